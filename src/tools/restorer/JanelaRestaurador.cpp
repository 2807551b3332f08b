/*
 * Shows the archive list in a grid and starts backups and restores from it. Grid row n stands for
 * entry n of m_lista, which holds the marks: a click changes the list first, and the check box is
 * then set from it. recarregar() rebuilds list and grid from the backup folder when the window is
 * shown, after a backup and after a confirmed restore. The operations run in Restaurador, whose
 * messages come back through mostrar() and setStatus().
 */
#include "tools/restorer/JanelaRestaurador.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace restaurador {

namespace {

QMessageBox::Icon icone(Caixa::Icone i)
{
    switch (i) {
    case Caixa::Icone::Informacao: return QMessageBox::Information;
    case Caixa::Icone::Aviso: return QMessageBox::Warning;
    case Caixa::Icone::Erro: return QMessageBox::Critical;
    case Caixa::Icone::Pergunta: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The result tells whether Q_MAINTENANCE_BOXES is set, not whether the write succeeded, so
// mostrar() never stops an unattended run at a modal box while it is set.
bool gravarCaixa(const Caixa &caixa)
{
    const QString arquivo = qEnvironmentVariable("Q_MAINTENANCE_BOXES");
    if (arquivo.isEmpty())
        return false;
    QFile f(arquivo);
    if (f.open(QIODevice::Append)) {
        QString texto = caixa.texto;
        // Keeps one box on one line of the file: a CR LF pair becomes a backslash and an n.
        texto.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
        f.write((caixa.titulo + u'|' + texto + u'\n').toUtf8());
    }
    return true;
}

} // namespace

void InterfaceSilenciosa::mostrar(const Caixa &caixa)
{
    if (!gravarCaixa(caixa))
        QMessageBox(icone(caixa.icone), caixa.titulo, caixa.texto).exec();
}

// restaurador is held by reference and must outlive the window. The grid stays empty here;
// showEvent() fills it.
JanelaRestaurador::JanelaRestaurador(Restaurador &restaurador, QWidget *parent)
    : QWidget(parent), m_restaurador(restaurador)
{
    setWindowTitle(tituloJanela());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Restaurador do Quillotra de Pedidos"), this));
    m_informacao = new QLabel(this);
    layout->addWidget(m_informacao);
    m_grade = new QTableWidget(0, 4, this);
    m_grade->setHorizontalHeaderLabels({QStringLiteral("Versão"), QStringLiteral("Data"), QStringLiteral("Hora"), {}});
    m_grade->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionMode(QAbstractItemView::NoSelection);
    m_grade->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_grade);
    connect(m_grade, &QTableWidget::cellClicked, this, [this](int linha, int) {
        m_lista.alternar(linha);
        // Set from the list rather than inverted: a click on the box itself has already toggled it
        // in the view, and a second inversion would undo that.
        if (auto *item = m_grade->item(linha, 3))
            item->setCheckState(m_lista.linhas().at(linha).marcado ? Qt::Checked : Qt::Unchecked);
        atualizarBotoes();
    });
    connect(m_grade, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu;
        menu.addAction(QStringLiteral("&Desmarcar Todos"), this, [this] {
            m_lista.desmarcarTodos();
            for (int i = 0; i < m_grade->rowCount(); ++i)
                m_grade->item(i, 3)->setCheckState(Qt::Unchecked);
            atualizarBotoes();
        });
        // pos is in viewport coordinates for a scroll area, hence the mapping through the
        // viewport. exec() blocks, so the menu on the stack outlives its action.
        menu.exec(m_grade->viewport()->mapToGlobal(pos));
    });
    auto *botoes = new QHBoxLayout;
    m_restaurar = new QPushButton(QStringLiteral("&Restaurar Backup"), this);
    m_backup = new QPushButton(QStringLiteral("Fazer &Backup"), this);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addWidget(m_restaurar);
    botoes->addWidget(m_backup);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    m_status = new QLabel(this);
    layout->addWidget(m_status);
    connect(m_restaurar, &QPushButton::clicked, this, &JanelaRestaurador::restaurar);
    // The result can be ignored because fazerBackup() reports failures itself. The reload shows
    // the new archive and drops one that the limit removed.
    connect(m_backup, &QPushButton::clicked, this, [this] {
        m_restaurador.fazerBackup();
        recarregar();
    });
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
}

void JanelaRestaurador::mostrar(const Caixa &caixa)
{
    if (!gravarCaixa(caixa))
        QMessageBox(icone(caixa.icone), caixa.titulo, caixa.texto, QMessageBox::Ok, this).exec();
}

void JanelaRestaurador::setStatus(const QString &texto)
{
    m_status->setText(texto);
}

void JanelaRestaurador::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    recarregar();
}

// Marks do not survive a reload: the list is read anew with no row marked.
void JanelaRestaurador::recarregar()
{
    const maintenance::Diretorios &p = m_restaurador.ambiente().pastas;
    const bool pastaOk = QDir().mkpath(p.backup);
    if (!pastaOk)
        mostrar({Caixa::Icone::Aviso, QStringLiteral("Atenção"),
                 QStringLiteral("Não foi possível criar o diretório de restauração em:\r\n") + p.backup});
    // Without the backup folder restoring stays disabled even with a row marked; the backup button
    // depends on Sistema alone.
    m_lista.setRestauracaoPermitida(pastaOk);
    m_backup->setEnabled(QFileInfo(p.sistema).isDir());
    m_lista.recarregar(p.backup);
    // Emptying the grid first makes the new row numbers start at 0, matching the indexes of
    // m_lista that the click handler uses.
    m_grade->setRowCount(0);
    for (const Versao &v : m_lista.linhas()) {
        const int r = m_grade->rowCount();
        m_grade->insertRow(r);
        m_grade->setItem(r, 0, new QTableWidgetItem(v.versao));
        m_grade->setItem(r, 1, new QTableWidgetItem(v.data));
        m_grade->setItem(r, 2, new QTableWidgetItem(v.hora));
        auto *marca = new QTableWidgetItem;
        marca->setCheckState(Qt::Unchecked);
        m_grade->setItem(r, 3, marca);
    }
    m_informacao->setText(m_lista.informacao());
    // Comes last, since the button's state follows from the list and the permission set above.
    atualizarBotoes();
}

void JanelaRestaurador::atualizarBotoes()
{
    m_restaurar->setEnabled(m_lista.restaurarHabilitado());
}

void JanelaRestaurador::restaurar()
{
    const auto resposta = QMessageBox::question(
        this, QStringLiteral("Atenção"),
        QStringLiteral("Os novos dados serão perdidos se você prosseguir com a restauração.\r\nDeseja realmente "
                       "restaurar o Quillotra de Pedidos de Pedidos para a versão selecionada?"));
    // Closing the question without an answer also ends here, with nothing changed.
    if (resposta != QMessageBox::Yes)
        return;
    // v points into m_lista, so it is used before recarregar() clears the rows.
    if (const Versao *v = m_lista.marcada())
        m_restaurador.restaurarBackup(v->caminho);
    else
        mostrar({Caixa::Icone::Aviso, QStringLiteral("Atenção"),
                 QStringLiteral("Não foi possível restaurar a versão \"\"\r\nNenhuma versão selecionada!")});
    recarregar();
}

} // namespace restaurador
