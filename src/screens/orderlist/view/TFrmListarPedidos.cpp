/*
 * Puts the order list and the export form on top of an OrderListPresenter, which owns the rows,
 * the marks, the selection count and the rules for what is enabled. The table model keeps no copy:
 * it reads the presenter's rows on demand, so after a presenter call that changes them the form
 * has to signal the model and then read panel, caption and buttons again. Buttons and function
 * keys meet in the virtual executar, where the export form puts its own file step. Showing the
 * form fills the list, except when it returns from another screen it was hidden for.
 */
#include "screens/orderlist/view/TFrmListarPedidos.h"

#include "core/RegionalFormat.h"
#include "screens/common/SlotGuard.h"

#include <QBrush>
#include <QEventLoop>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace screens {

namespace {

using Acao = OrderListPresenter::Acao;
using Botao = OrderListPresenter::Botao;

// Indexed by column number, so it needs ColunaMarca + 1 = 9 entries in the order data() uses. The
// last one is empty because the mark's column has no title.
const char *const Titulos[] = {"Nº Pedido", "Data", "Hora", "Condição de pagamento", "Nº Itens", "Unidades",
                               "Valor Total (R$)", "Situação", ""};

} // namespace

// Only a reference is held, so the presenter must outlive the model.
ListarPedidosModel::ListarPedidosModel(const OrderListPresenter &presenter, QObject *parent)
    : QAbstractTableModel(parent), m_presenter(presenter)
{
}

int ListarPedidosModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(m_presenter.linhas().size());
}

int ListarPedidosModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColunaMarca + 1;
}

QVariant ListarPedidosModel::data(const QModelIndex &index, int role) const
{
    // The row is checked against the current count because an index taken before a reload may
    // point past a list that has become shorter.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const OrderListPresenter::Linha &l = m_presenter.linhas()[size_t(index.row())];
    const core::RegionalFormat &f = core::RegionalFormat::current();
    // The mark's column answers the check state and nothing else, so it leaves before the colour
    // and alignment roles. The model does not make the cell checkable by the view itself; the mark
    // changes only through the form's alternar.
    if (index.column() == ColunaMarca)
        return role == Qt::CheckStateRole ? QVariant(l.marcado ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role == Qt::ForegroundRole)
        return QBrush(OrderListPresenter::emVermelho(l) ? Qt::red : Qt::black);
    // Columns 4 to 6 are the item count, the units and the total value, aligned right as numbers.
    if (role == Qt::TextAlignmentRole && index.column() >= 4 && index.column() <= 6)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case 0:
        return QString::number(l.numPedido);
    case 1:
        return f.formatDate(l.data);
    case 2:
        return f.formatTime(l.horaInicial);
    case 3:
        return l.formaDeCompra;
    case 4:
        return QString::number(l.totalItens);
    case 5:
        return QString::number(l.totalUnidades);
    case 6:
        return f.formatMoney(l.valorTotal);
    case 7:
        return l.situacao;
    default:
        return {};
    }
}

QVariant ListarPedidosModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > ColunaMarca)
        return {};
    return QString::fromUtf8(Titulos[section]);
}

void ListarPedidosModel::recarregar()
{
    // The presenter has already replaced its rows by now, so nothing happens between the two
    // calls. The reset makes the view read everything again and drops its current cell and
    // selection.
    beginResetModel();
    endResetModel();
}

void ListarPedidosModel::linhaMudou(int linha)
{
    // The whole row is announced, from column 0 to the mark.
    emit dataChanged(index(linha, 0), index(linha, ColunaMarca));
}

TFrmListarPedidos::TFrmListarPedidos(OrderListPresenter &presenter, QWidget *parent)
    : ScreenDialog(parent), m_presenter(presenter)
{
    setObjectName(presenter.tela() == OrderListPresenter::Tela::Exportar ? QStringLiteral("FrmExportarPedidos")
                                                                         : QStringLiteral("FrmListarPedidos"));
    setWindowTitle(presenter.titulo());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setMinimumSize(630, 460);

    m_barra = new QWidget(this);
    m_barra->setObjectName(QStringLiteral("pnlBotoes"));
    // The click goes through the virtual executar, so a button created here reaches the export
    // form's override too.
    const auto botao = [this](const char *nome, const char *texto, Acao acao) {
        QPushButton *b = botaoDaBarra(m_barra, nome, texto);
        connect(b, &QPushButton::clicked, this, [this, acao] { executar(acao); });
        return b;
    };
    BtnEnviar = botao("BtnEnviar", "F5 &Enviar", Acao::Enviar);
    spbNovoPedido = botao("spbNovoPedido", "F6 &Novo", Acao::Novo);
    spbEditar = botao("spbEditar", "F7 E&ditar", Acao::Editar);
    spbRelatorio = botao("spbRelatorio", "F8 &Visualizar", Acao::Relatorio);
    // Despite its name this button deletes: it carries Acao::Excluir.
    spbArquivar = botao("spbArquivar", "F9 E&xcluir", Acao::Excluir);
    BitVoltar = botao("BitVoltar", "F10 &Fechar", Acao::Fechar);
    m_barra->setFixedHeight(40);

    grbPedidos = new QGroupBox(QStringLiteral("Pedidos"), this);
    grbPedidos->setObjectName(QStringLiteral("grbPedidos"));
    dbgPedidos = new QTableView(grbPedidos);
    dbgPedidos->setObjectName(QStringLiteral("dbgPedidos"));
    gradeDeLinhas(dbgPedidos);
    dbgPedidos->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_model = new ListarPedidosModel(presenter, dbgPedidos);
    dbgPedidos->setModel(m_model);
    // The table receives the keys while it has the focus; the filter lets the form take space and
    // the function keys before it does.
    dbgPedidos->installEventFilter(this);
    connect(dbgPedidos, &QTableView::clicked, this, [this](const QModelIndex &i) { alternar(i); });
    auto *grade = new QVBoxLayout(grbPedidos);
    grade->addWidget(dbgPedidos);

    PnlQtdedeIntens = new QLabel(this);
    PnlQtdedeIntens->setObjectName(QStringLiteral("PnlQtdedeIntens"));
    PnlQtdedeIntens->setAlignment(Qt::AlignCenter);
    QPalette vermelho = PnlQtdedeIntens->palette();
    vermelho.setColor(QPalette::WindowText, Qt::red);
    PnlQtdedeIntens->setPalette(vermelho);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *logo = new BrandPanel(this);
    logo->setObjectName(QStringLiteral("pnlLogo"));
    layout->addWidget(logo);
    layout->addWidget(m_barra);
    layout->addWidget(grbPedidos, 1);
    layout->addWidget(PnlQtdedeIntens);
    setWindowState(Qt::WindowMaximized);
    // The presenter calls this around the order and report screens. m_oculta must still be true
    // while show() runs, because showEvent is delivered inside that call and would otherwise fill
    // the list a second time. It is cleared right after, so that a later show fills the list
    // again.
    m_presenter.setMostrarTela([this](bool visivel) {
        if (!visivel) {
            m_oculta = true;
            hide();
            return;
        }
        show();   // the presenter fills the list itself afterwards
        m_oculta = false;
        activateWindow();
    });
    atualizar();
}

TFrmListarPedidos::~TFrmListarPedidos()
{
    // The callback captures this form, and the presenter is only referenced and may live on, so
    // the callback is taken away here.
    m_presenter.setMostrarTela({});
}

void TFrmListarPedidos::executarModal()
{
    setWindowModality(Qt::ApplicationModal);
    // A loop of its own is used because QDialog::exec() would return as soon as the form is
    // hidden. This one ends only on finished, which hide() does not emit but reject() does.
    QEventLoop laco;
    connect(this, &QDialog::finished, &laco, &QEventLoop::quit);
    show();
    laco.exec();
}

// Closing is handled first, without the guarded run or a refresh. The other actions run with grid
// and bar disabled, then the view is read again from the presenter, whatever the action did to the
// rows.
void TFrmListarPedidos::executar(Acao acao)
{
    switch (acao) {
    case Acao::Fechar:
        reject();
        return;
    case Acao::Nenhuma:
    case Acao::Exportar:
        return;
    default:
        break;
    }
    {
        Ampulheta ampulheta;
        // An action can open another screen with its own event loop; with these two disabled, no
        // click here starts a second action meanwhile.
        dbgPedidos->setEnabled(false);
        m_barra->setEnabled(false);
        runGuarded(this, [&] {
            switch (acao) {
            case Acao::Enviar:
                // The state is asked again at the moment of running, as for the other actions on
                // marked orders. Novo needs no marked order and has no such check.
                if (m_presenter.habilitado(Botao::Enviar))
                    m_presenter.enviar();
                break;
            case Acao::Novo:
                m_presenter.novo();
                break;
            case Acao::Editar:
                if (m_presenter.habilitado(Botao::Editar))
                    m_presenter.editar();
                break;
            case Acao::Relatorio:
                if (m_presenter.habilitado(Botao::Relatorio))
                    m_presenter.relatorio();
                break;
            case Acao::Excluir:
                if (m_presenter.habilitado(Botao::Excluir))
                    m_presenter.excluir();
                break;
            default:
                break;
            }
        });
        m_barra->setEnabled(true);
        dbgPedidos->setEnabled(true);
    }
    // The refresh comes before the closing test, so model and buttons match the presenter even
    // when the form stays open.
    recarregar();
    if (m_presenter.encerrar())
        reject();
}

void TFrmListarPedidos::alternar(const QModelIndex &index)
{
    // A click on another column only moves the current cell; it does not change the mark.
    if (!index.isValid() || index.column() != ListarPedidosModel::ColunaMarca)
        return;
    // The presenter flips the mark first; the row, the count text and the buttons are read from it
    // afterwards.
    m_presenter.alternar(index.row());
    m_model->linhaMudou(index.row());
    atualizar();
}

void TFrmListarPedidos::espaco()
{
    if (m_model->rowCount() == 0)
        return;
    // The mark's column is selected first.
    const QModelIndex marca = m_model->index(qMax(dbgPedidos->currentIndex().row(), 0), ListarPedidosModel::ColunaMarca);
    dbgPedidos->setCurrentIndex(marca);
    alternar(marca);
}

// Copies the presenter's state to the widgets. It must follow each change of marks or rows, since
// the presenter sends no signal; the caption is included because mostrar() changes it.
void TFrmListarPedidos::atualizar()
{
    const std::pair<QPushButton *, Botao> botoes[] = {{BtnEnviar, Botao::Enviar},     {spbNovoPedido, Botao::Novo},
                                                      {spbEditar, Botao::Editar},     {spbRelatorio, Botao::Relatorio},
                                                      {spbArquivar, Botao::Excluir}, {BitVoltar, Botao::Fechar}};
    for (const auto &[b, tipo] : botoes) {
        b->setVisible(m_presenter.visivel(tipo));
        b->setEnabled(m_presenter.habilitado(tipo));
    }
    PnlQtdedeIntens->setText(m_presenter.painel());
    setWindowTitle(m_presenter.titulo());
}

void TFrmListarPedidos::recarregar()
{
    m_model->recarregar();
    atualizar();
    dispor();
}

// Recomputes fonts, button places and column widths from the current size. It runs on each resize
// and after each reload through recarregar, and the export form extends it.
void TFrmListarPedidos::dispor()
{
    const OrderListPresenter::Leiaute l = OrderListPresenter::leiaute(width(), height());
    QFont grupo = grbPedidos->font();
    grupo.setPointSize(l.fonteGrupo);
    grbPedidos->setFont(grupo);
    QFont painel = PnlQtdedeIntens->font();
    painel.setPointSize(l.fonteForm);
    painel.setBold(l.painelNegrito);
    PnlQtdedeIntens->setFont(painel);
    PnlQtdedeIntens->setFixedHeight(l.alturaPainel);

    QFont fonte = BtnEnviar->font();
    fonte.setPointSize(l.fonteBotao);
    fonte.setBold(l.botaoNegrito);
    const QList<QPushButton *> botoes{BtnEnviar, spbNovoPedido, spbEditar, spbRelatorio, spbArquivar, BitVoltar};
    // All six buttons get a place at one common width, hidden ones included.
    const std::vector<int> esquerdas =
        OrderListPresenter::posicoesBotoes(m_barra->width(), std::vector<int>(size_t(botoes.size()), l.larguraBotao));
    for (int i = 0; i < botoes.size(); ++i) {
        botoes[i]->setFont(fonte);
        // 4 pixels stay free above and below: in the 40 pixel bar a button is 32 high.
        botoes[i]->setGeometry(esquerdas[size_t(i)], 4, l.larguraBotao, m_barra->height() - 8);
    }
    dbgPedidos->horizontalHeader()->setFont(fonte);
    QFont grade = dbgPedidos->font();
    grade.setPointSize(l.fonteBotao);
    dbgPedidos->setFont(grade);
    // The viewport's width leaves out frame and vertical scroll bar. The columns have to fit in
    // it, as the horizontal scroll bar is switched off.
    const std::vector<int> larguras = OrderListPresenter::largurasColunas(dbgPedidos->viewport()->width());
    for (size_t i = 0; i < larguras.size(); ++i)
        dbgPedidos->setColumnWidth(int(i), larguras[i]);
}

void TFrmListarPedidos::resizeEvent(QResizeEvent *event)
{
    ScreenDialog::resizeEvent(event);
    dispor();
}

void TFrmListarPedidos::showEvent(QShowEvent *event)
{
    ScreenDialog::showEvent(event);
    // Returning from another screen: the presenter reloads the list itself.
    if (m_oculta)
        return;
    runGuarded(this, [this] { m_presenter.mostrar(); });
    recarregar();
}

void TFrmListarPedidos::keyPressEvent(QKeyEvent *event)
{
    const Acao acao = m_presenter.tecla(event->key());
    if (acao == Acao::Nenhuma) {
        // F5 to F9 without their button do nothing; Esc is a key of the table.
        if (event->key() >= Qt::Key_F5 && event->key() <= Qt::Key_F9)
            return;
        ScreenDialog::keyPressEvent(event);
        return;
    }
    executar(acao);
}

bool TFrmListarPedidos::eventFilter(QObject *watched, QEvent *event)
{
    // Keys with an action go to the form's handler and are consumed, so that the table neither
    // uses them nor passes them up to the form a second time. Keys without an action, such as the
    // arrows, stay with the table.
    if (watched == dbgPedidos && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Space) {
            espaco();
            return true;
        }
        if (m_presenter.tecla(k->key()) != Acao::Nenhuma) {
            keyPressEvent(k);
            return true;
        }
    }
    return ScreenDialog::eventFilter(watched, event);
}

// The export form

QString TFrmExportarPedidos::escolheArquivoPadrao(QWidget *parent)
{
    QFileDialog dialogo(parent, QStringLiteral("Exportar pedido"), QString(), QStringLiteral("Documentos XML (*.xml)"));
    dialogo.setObjectName(QStringLiteral("SDExportarArquivo"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets one: "pedidos" becomes "pedidos.xml".
    dialogo.setDefaultSuffix(QStringLiteral("xml"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    if (dialogo.exec() != QDialog::Accepted)
        return {};
    return dialogo.selectedFiles().value(0);
}

TFrmExportarPedidos::TFrmExportarPedidos(OrderListPresenter &presenter, EscolheArquivo escolhe, QWidget *parent)
    : TFrmListarPedidos(presenter, parent), m_escolhe(std::move(escolhe))
{
    // The inherited send button is relabelled, not replaced, so its click still brings
    // Acao::Enviar; executar treats that as the export.
    BtnEnviar->setText(QStringLiteral("F9 &Exportar"));
    BitVoltar->setMinimumWidth(145);
}

void TFrmExportarPedidos::executar(Acao acao)
{
    // The send button is the export button here.
    if (acao != Acao::Exportar && acao != Acao::Enviar) {
        TFrmListarPedidos::executar(acao);
        return;
    }
    // Checked before the dialog opens, so no file is asked for when there is nothing to export.
    if (!m_presenter.habilitado(Botao::Enviar))
        return;
    // No chooser and a cancelled dialog both give an empty name. The presenter is not called then
    // and the marks stay as they are.
    const QString arquivo = m_escolhe ? m_escolhe(this) : QString();
    if (arquivo.isEmpty())
        return;
    {
        Ampulheta ampulheta;
        runGuarded(this, [&] { m_presenter.exportar(arquivo); });
    }
    m_model->recarregar();
    atualizar();
}

// An empty list needs no test here: the current index is invalid then and alternar ignores it.
void TFrmExportarPedidos::espaco()
{
    // Only on the mark's column: it is not selected first here.
    alternar(dbgPedidos->currentIndex());
}

void TFrmExportarPedidos::dispor()
{
    // The base pass sets fonts, heights and the top edge for all buttons. Only then are the two
    // used here spread over the bar again, with at least 145 pixels for the close button: a common
    // width of 95 gives 95 and 145.
    TFrmListarPedidos::dispor();
    const int exportar = BtnEnviar->width();
    const int fechar = qMax(BitVoltar->width(), 145);
    const std::vector<int> esquerdas = OrderListPresenter::posicoesBotoes(m_barra->width(), {exportar, fechar});
    BtnEnviar->move(esquerdas[0], BtnEnviar->y());
    BitVoltar->setGeometry(esquerdas[1], BitVoltar->y(), fechar, BitVoltar->height());
}

} // namespace screens
