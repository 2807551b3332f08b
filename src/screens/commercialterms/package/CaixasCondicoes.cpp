/*
 * Builds the look-up combos of a conditions form from a static table and keeps each in step with
 * one list of the cascade. Control runs both ways: a model reset or a row change in a list calls
 * sincroniza, which redraws the combo, while a choice by the user moves the list's current row and
 * then tells the cascade. The m_sincronizando flag and a signal blocker keep the first path from
 * setting off the second.
 */
#include "screens/commercialterms/package/CaixasCondicoes.h"

#include "foundation/dataset/DataSetModel.h"
#include "screens/common/SlotGuard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace commercialterms {

using condicoes::Caixa;

namespace {

struct Definicao
{
    Caixa caixa;
    const char *rotulo;
    const char *nome;
    const char *exibido;
};

// sincroniza picks a row of this table with int(caixa), so the rows must stand in the numeric
// order of the Caixa values; a row out of place would show another list's column.
const Definicao definicoes[] = {
    {Caixa::Cliente, "&Cliente:", "DBLCmbCliente", "NOMECONCATENADO"},
    {Caixa::FilialDestino, "Filial &Destino:", "DBLCmbPromocao", "DESCRICAO"},
    {Caixa::Filial, "&Filial:", "DBLCBoxFilial", "NOME"},
    {Caixa::ClasseCondicao, "C&lasse de condição:", "DBLCmbFaturamento", "DESCRICAO"},
    {Caixa::CondicaoPagamento, "C&ondição de pagamento:", "dblCmbTV", "DESCRICAO"},
};

} // namespace

CaixasCondicoes::CaixasCondicoes(QWidget *form, QGridLayout *grade, condicoes::CascataCondicoes &cascata)
    : m_form(form), m_cascata(cascata)
{
    int linha = 0;
    for (const Definicao &d : definicoes) {
        auto *rotulo = new QLabel(QString::fromUtf8(d.rotulo), form);
        auto *combo = new QComboBox(form);
        combo->setObjectName(QString::fromLatin1(d.nome));
        rotulo->setBuddy(combo);
        auto *modelo = new ds::DataSetModel(&cascata.lista(d.caixa), combo);
        combo->setModel(modelo);
        const int k = int(d.caixa);
        m_combos.insert(k, combo);
        m_modelos.insert(k, modelo);
        m_rotulos.insert(k, rotulo);
        grade->addWidget(rotulo, linha, 0);
        grade->addWidget(combo, linha, 1);
        QObject::connect(modelo, &QAbstractItemModel::modelReset, &m_contexto, [this, d] { sincroniza(d.caixa); });
        QObject::connect(modelo, &ds::DataSetModel::currentRowChanged, &m_contexto, [this, d] {
            if (!m_sincronizando)
                sincroniza(d.caixa);
        });
        // activated comes from a choice by the user, not from setCurrentIndex. The list's row
        // moves first, so the chosen record is already the current one when escolhido runs.
        QObject::connect(combo, &QComboBox::activated, &m_contexto, [this, d](int linhaEscolhida) {
            screens::runGuarded(m_form, [&] {
                if (m_sincronizando)
                    return;
                m_modelos.value(int(d.caixa))->setCurrentRow(linhaEscolhida);
                m_cascata.escolhido(d.caixa);
            });
        });
        ++linha;
    }
    m_digitada = new QLineEdit(form);
    m_digitada->setObjectName(QStringLiteral("edtTV"));
    m_digitada->setMaxLength(4);
    m_digitada->hide();
    // After the five rows linha is 5, so the typed-code box goes into row 4, the same cell as the
    // payment combo; it starts hidden there.
    grade->addWidget(m_digitada, linha - 1, 1);
}

QWidget *CaixasCondicoes::widget(Caixa c) const
{
    if (c == Caixa::CondicaoDigitada)
        return m_digitada;
    return m_combos.value(int(c));
}

// The typed code has no label of its own and answers with that of the payment condition.
QLabel *CaixasCondicoes::rotulo(Caixa c) const
{
    return m_rotulos.value(int(c == Caixa::CondicaoDigitada ? Caixa::CondicaoPagamento : c));
}

void CaixasCondicoes::sincroniza(Caixa c)
{
    // The typed-code box is not in m_combos, so a call for it ends here.
    QComboBox *combo = m_combos.value(int(c));
    if (!combo)
        return;
    const ds::DataSet &lista = m_cascata.lista(c);
    m_sincronizando = true;
    const QSignalBlocker bloqueio(combo);
    // A negative field index becomes column 0, as a combo cannot show column -1.
    combo->setModelColumn(qMax(0, lista.fieldIndex(QString::fromLatin1(definicoes[int(c)].exibido))));
    // Index -1 leaves the combo blank when the list is closed or empty.
    combo->setCurrentIndex(lista.isActive() && !lista.isEmpty() ? m_modelos.value(int(c))->currentRow() : -1);
    m_sincronizando = false;
}

void CaixasCondicoes::setHabilitado(Caixa c, bool h) { widget(c)->setEnabled(h); }
bool CaixasCondicoes::habilitado(Caixa c) const { return widget(c)->isEnabled(); }
void CaixasCondicoes::setVisivel(Caixa c, bool v) { widget(c)->setVisible(v); }
// isHidden tells of the box's own state, so a box that was not hidden itself counts as visible
// even while the form is off screen.
bool CaixasCondicoes::visivel(Caixa c) const { return !widget(c)->isHidden(); }

void CaixasCondicoes::focar(Caixa c)
{
    if (widget(c)->isEnabled())
        widget(c)->setFocus();
}

void CaixasCondicoes::abrirLista(Caixa c)
{
    // Lists open only on a form the user sees.
    if (QComboBox *combo = m_combos.value(int(c)); combo && combo->isVisible() && combo->isEnabled())
        combo->showPopup();
}

void CaixasCondicoes::fecharLista(Caixa c)
{
    if (QComboBox *combo = m_combos.value(int(c)))
        combo->hidePopup();
}

void CaixasCondicoes::listaAlterada(Caixa c) { sincroniza(c); }

void CaixasCondicoes::setLinhasLista(Caixa c, int linhas)
{
    if (QComboBox *combo = m_combos.value(int(c)))
        combo->setMaxVisibleItems(linhas);
}

QString CaixasCondicoes::textoDigitado() const { return m_digitada->text(); }
void CaixasCondicoes::setTextoDigitado(const QString &t) { m_digitada->setText(t); }

} // namespace commercialterms
