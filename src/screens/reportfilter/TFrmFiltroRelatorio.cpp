/*
 * Builds the fixed-size filter window and the small calendar dialog it can open. The controls keep
 * no choices of their own: a handler passes the index or date to the presenter, and after a list
 * choice mostraEscolhas copies the presenter's state back, because choosing in one list can change
 * the other two. The constructor leaves the three look-up lists empty, so the owner must load the
 * presenter and then call mostraListas. Running the report is left to the presenter as well.
 */
#include "screens/reportfilter/TFrmFiltroRelatorio.h"

#include "screens/common/ScreenHelpers.h"
#include "screens/common/SlotGuard.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace screens::filtro {

namespace {

// `linhas` limits the rows of the open list; longer lists scroll.
QComboBox *combo(QWidget *pai, const char *nome, int linhas)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMaxVisibleItems(linhas);
    return c;
}

// The entries must keep the order of `lista`, because the handlers pass the combo's index, not the
// key stored with the entry, to the presenter. Adding to an empty combo makes its first entry
// current, so a caller has to set the real choice afterwards. An empty list leaves the combo
// disabled.
void preenche(QComboBox *c, const std::vector<Opcao> &lista)
{
    c->clear();
    for (const Opcao &o : lista)
        c->addItem(o.texto, o.codigo);
    c->setEnabled(!lista.empty());
}

} // namespace

// Blocks in exec until the dialog closes. Cancel, Esc and the window's close button give no date,
// so the caller can tell "unchanged" from a date picked again.
std::optional<QDate> selecionaData(QWidget *parent, const QDate &atual)
{
    QDialog dialogo(parent);
    dialogo.setObjectName(QStringLiteral("SelecionaData"));
    dialogo.setWindowTitle(QStringLiteral("Selecione a data"));
    auto *calendario = new QCalendarWidget(&dialogo);
    calendario->setSelectedDate(atual);
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    // A double click or Enter on a day confirms at once, without the OK button.
    QObject::connect(calendario, &QCalendarWidget::activated, &dialogo, &QDialog::accept);
    auto *layout = new QVBoxLayout(&dialogo);
    layout->addWidget(calendario);
    layout->addWidget(botoes);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return calendario->selectedDate();
}

// The presenter is kept by reference and must outlive the form.
TFrmFiltroRelatorio::TFrmFiltroRelatorio(FiltroRelatorio &presenter, const Aparencia &aparencia, QWidget *parent)
    : ScreenDialog(parent), m_presenter(presenter)
{
    setObjectName(aparencia.objeto);
    setWindowTitle(aparencia.titulo);
    // This replaces the whole set of flags, which is how the maximize button is left out.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(657, 308);

    auto *grupo = new QGroupBox(QStringLiteral("Informe os dados abaixo"), this);
    DBLCmbNumeroPedido = combo(grupo, "DBLCmbNumeroPedido", 5);
    DBLCmbNumeroNotaFiscal = combo(grupo, "DBLCmbNumeroNotaFiscal", 5);
    DBLCmbCliente = combo(grupo, "DBLCmbCliente", 3);
    data = new QDateEdit(grupo);
    data->setObjectName(aparencia.nomeData);
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    CmbOrdem = combo(grupo, "CmbOrdem", 8);
    CmbOrdem->addItems(aparencia.ordens);
    // For these two results the input fields get a plain white background; otherwise they keep the
    // colour of the style.
    if (Utils::QdeCores() == 16 || Utils::QdeCores() == 256) {
        for (QWidget *w : std::initializer_list<QWidget *>{DBLCmbNumeroPedido, DBLCmbNumeroNotaFiscal, DBLCmbCliente,
                                                           CmbOrdem, data}) {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, Qt::white);
            w->setPalette(p);
        }
    }

    auto *campos = new QGridLayout(grupo);
    // The buddy gives the label's "&" letter its effect: Alt and that letter move the focus to the
    // field.
    const auto rotulo = [grupo](const QString &texto, QWidget *buddy) {
        auto *l = new QLabel(texto, grupo);
        l->setBuddy(buddy);
        return l;
    };
    campos->addWidget(rotulo(aparencia.rotuloPedido, DBLCmbNumeroPedido), 0, 0);
    campos->addWidget(DBLCmbNumeroPedido, 0, 1);
    campos->addWidget(new QLabel(QStringLiteral("ou"), grupo), 0, 2);
    campos->addWidget(rotulo(aparencia.rotuloNota, DBLCmbNumeroNotaFiscal), 1, 0);
    campos->addWidget(DBLCmbNumeroNotaFiscal, 1, 1);
    campos->addWidget(new QLabel(QStringLiteral("ou"), grupo), 1, 2);
    campos->addWidget(rotulo(QStringLiteral("&Cliente:"), DBLCmbCliente), 2, 0);
    campos->addWidget(DBLCmbCliente, 2, 1);
    campos->addWidget(rotulo(QStringLiteral("&Data:"), data), 2, 3);
    campos->addWidget(data, 2, 4);
    campos->addWidget(rotulo(QStringLiteral("&Ordenar por:"), CmbOrdem), 3, 0);
    campos->addWidget(CmbOrdem, 3, 1);

    ok = new QPushButton(QStringLiteral("F9 &Visualizar"), this);
    ok->setObjectName(aparencia.nomeOk);
    ok->setToolTip(QStringLiteral("Visualizar Relatório"));
    fechar = new QPushButton(QStringLiteral("F10 &Fechar"), this);
    fechar->setObjectName(aparencia.nomeFechar);
    fechar->setToolTip(QStringLiteral("Fecha e retorna à tela anterior"));
    for (QPushButton *b : {ok, fechar}) {
        // In a dialog push buttons are auto-default, so Enter in a field would press one of them;
        // this leaves the report to F9 or a click.
        b->setAutoDefault(false);
        b->setFlat(true);
    }
    bindKey(Qt::Key_F9, ok);
    bindKey(Qt::Key_F10, fechar);
    auto *f8 = new QShortcut(QKeySequence(Qt::Key_F8), this);
    // Works wherever the focus is in this window; escolheData itself checks that the date may be
    // changed.
    f8->setContext(Qt::WindowShortcut);
    connect(f8, &QShortcut::activated, this, guardSlot(this, [this] { escolheData(); }));

    connect(fechar, &QPushButton::clicked, this, [this] { reject(); });
    connect(ok, &QPushButton::clicked, this, guardSlot(this, [this] {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                // The destructor restores the cursor when the handler is left, also by an
                // exception from visualizar. Override cursors are stacked, so each set needs its
                // own restore.
                struct Cursor
                {
                    ~Cursor() { QApplication::restoreOverrideCursor(); }
                } cursor;
                m_presenter.visualizar();
            }));
    // `activated` comes only from the user, not from setCurrentIndex, so the update in
    // mostraEscolhas cannot call these handlers again.
    connect(DBLCmbNumeroPedido, &QComboBox::activated, this, [this](int i) {
        m_presenter.fechaPedidos(i);
        mostraEscolhas();
    });
    connect(DBLCmbNumeroNotaFiscal, &QComboBox::activated, this, [this](int i) {
        m_presenter.fechaNotas(i);
        mostraEscolhas();
    });
    connect(DBLCmbCliente, &QComboBox::activated, this, [this](int i) {
        m_presenter.fechaClientes(i);
        mostraEscolhas();
    });
    connect(data, &QDateEdit::dateChanged, this, [this](const QDate &d) { m_presenter.setData(d); });
    // Connected after the entries were added, so the index 0 that the combo takes on filling does
    // not overwrite the presenter's sort.
    connect(CmbOrdem, &QComboBox::currentIndexChanged, this, [this](int i) { m_presenter.setOrdem(i); });

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(fechar);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 8, 8);
    layout->addWidget(new BrandPanel(this));
    layout->addWidget(grupo, 1);
    layout->addLayout(botoes);
}

// Call it again whenever the presenter's lists or choices were changed from outside the form.
// Setting the date and sort here sends the same values back to the presenter, which changes
// nothing.
void TFrmFiltroRelatorio::mostraListas()
{
    preenche(DBLCmbNumeroPedido, m_presenter.pedidos());
    preenche(DBLCmbNumeroNotaFiscal, m_presenter.notas());
    preenche(DBLCmbCliente, m_presenter.clientes());
    ok->setEnabled(!m_presenter.pedidos().empty() || !m_presenter.notas().empty() || !m_presenter.clientes().empty());
    data->setDate(m_presenter.data());
    CmbOrdem->setCurrentIndex(m_presenter.ordem());
    // Has to follow the filling, which selects the first entry of a list. With pedido() 0 and
    // nota() -1, the invoice combo would otherwise show an invoice that is not chosen.
    mostraEscolhas();
    switch (m_presenter.selecao()) {
    case FiltroRelatorio::PorPedido: DBLCmbNumeroPedido->setFocus(); break;
    case FiltroRelatorio::PorNota: DBLCmbNumeroNotaFiscal->setFocus(); break;
    case FiltroRelatorio::PorCliente: DBLCmbCliente->setFocus(); break;
    case FiltroRelatorio::Nenhuma: break;
    }
}

// An index of -1 leaves a combo blank. The date follows the presenter's flag, so it opens or locks
// together with the choice.
void TFrmFiltroRelatorio::mostraEscolhas()
{
    DBLCmbNumeroPedido->setCurrentIndex(m_presenter.pedido());
    DBLCmbNumeroNotaFiscal->setCurrentIndex(m_presenter.nota());
    DBLCmbCliente->setCurrentIndex(m_presenter.cliente());
    data->setEnabled(m_presenter.dataHabilitada());
}

void TFrmFiltroRelatorio::escolheData()
{
    if (!data->isEnabled())
        return;
    // Setting the control is enough: its dateChanged signal carries the new date to the presenter.
    if (const std::optional<QDate> d = selecionaData(this, data->date()))
        data->setDate(*d);
}

void TFrmFiltroRelatorio::showEvent(QShowEvent *event)
{
    ScreenDialog::showEvent(event);
    // Done on each show, since the window has its size and screen by then.
    centerOnDesktop(this);
}

} // namespace screens::filtro
