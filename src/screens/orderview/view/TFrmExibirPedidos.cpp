/*
 * Shows the presenter's orders in a grid with a check column, under a row of action buttons. The
 * model stores no rows: it reads them from the presenter on request, so after a reload
 * recarregar() must tell the grid and atualizar() must bring the buttons in line with the marks.
 * The action buttons and the shortcut keys meet in executar(), which runs the action and then does
 * both. Clicks in the grid and the space bar go to alternar(), which changes one mark.
 */
#include "screens/orderview/view/TFrmExibirPedidos.h"

#include "core/RegionalFormat.h"
#include "screens/common/ScreenHelpers.h"
#include "screens/common/SlotGuard.h"

#include <QBrush>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace screens {

ListaPedidosModel::ListaPedidosModel(const OrderViewPresenter &presenter, QObject *parent)
    : QAbstractTableModel(parent), m_presenter(presenter)
{
}

int ListaPedidosModel::rowCount(const QModelIndex &parent) const
{
    // A flat table has no children, so a valid parent must give 0 rows; the column count follows
    // the same rule.
    return parent.isValid() ? 0 : int(m_presenter.linhas().size());
}

int ListaPedidosModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 7;
}

QVariant ListaPedidosModel::data(const QModelIndex &index, int role) const
{
    // The presenter can replace its rows before the model is reset, so an index the grid still
    // holds may lie past the end of the new list.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const OrderViewPresenter::Linha &l = m_presenter.linhas()[size_t(index.row())];
    const core::RegionalFormat &f = core::RegionalFormat::current();
    // The mark column answers the check state and nothing else. Testing it first keeps the text,
    // colour and alignment roles below away from it.
    if (index.column() == ColunaMarca)
        return role == Qt::CheckStateRole ? QVariant(l.marcado ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role == Qt::ForegroundRole)
        return QBrush(OrderViewPresenter::emVermelho(l) ? Qt::red : Qt::black);
    if (role == Qt::TextAlignmentRole && index.column() == 4)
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
        return f.formatTime(l.horaFinal);
    case 4:
        return f.formatMoney(l.valorTotal);
    case 5:
        return l.situacao;
    default:
        return {};
    }
}

QVariant ListaPedidosModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The titles hold non-ASCII letters as UTF-8 bytes, hence fromUtf8(). Their order must match
    // the cases in data(); the last one is empty because it heads the mark column.
    static const char *const titulos[] = {"Nº Pedido", "Data", "Hora Inicial", "Hora Final", "Valor Total (R$)", "Situação", ""};
    return section >= 0 && section < 7 ? QString::fromUtf8(titulos[section]) : QString();
}

void ListaPedidosModel::recarregar()
{
    // Nothing happens between the two calls because the presenter has already changed its rows.
    // The pair makes the grid ask for the row count again and forget its current cell and
    // selection.
    beginResetModel();
    endResetModel();
}

TFrmExibirPedidos::TFrmExibirPedidos(OrderViewPresenter &presenter, QWidget *parent)
    : ScreenDialog(parent), m_presenter(presenter)
{
    setObjectName(QStringLiteral("FrmExibirPedidos"));
    setWindowTitle(presenter.titulo());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setMinimumSize(630, 460);

    const auto botao = [this](const char *nome, const char *texto) { return botaoDaBarra(this, nome, texto); };
    BitNovoPedido = botao("BitNovoPedido", "F7 &Novo");
    BitCopiarPedido = botao("BitCopiarPedido", "F8 &Copiar");
    BitExcluirPedido = botao("BitExcluirPedido", "F9 &Excluir");
    BtnVoltar = botao("BtnVoltar", "F10 &Fechar");
    BitEditarPedido = botao("BitEditarPedido", "F9 &Editar");
    using Acao = OrderViewPresenter::Acao;
    connect(BitNovoPedido, &QPushButton::clicked, this, [this] { executar(Acao::Novo); });
    connect(BitCopiarPedido, &QPushButton::clicked, this, [this] { executar(Acao::Copiar); });
    connect(BitExcluirPedido, &QPushButton::clicked, this, [this] { executar(Acao::Excluir); });
    connect(BitEditarPedido, &QPushButton::clicked, this, [this] { executar(Acao::Editar); });
    connect(BtnVoltar, &QPushButton::clicked, this, [this] { reject(); });

    DbgridListaPedidosRel = new QTableView(this);
    DbgridListaPedidosRel->setObjectName(QStringLiteral("DbgridListaPedidosRel"));
    gradeDeLinhas(DbgridListaPedidosRel);
    // The grid is the model's parent and deletes it. The presenter is only referenced, so it must
    // outlive this window.
    m_model = new ListaPedidosModel(presenter, DbgridListaPedidosRel);
    DbgridListaPedidosRel->setModel(m_model);
    // The grid has the focus while it is in use and would handle keys such as space itself; the
    // filter sees them first.
    DbgridListaPedidosRel->installEventFilter(this);
    connect(DbgridListaPedidosRel, &QTableView::clicked, this, [this](const QModelIndex &i) { alternar(i); });
    connect(DbgridListaPedidosRel, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { alternar(i); });

    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {BitNovoPedido, BitCopiarPedido, BitExcluirPedido, BtnVoltar, BitEditarPedido})
        botoes->addWidget(b);
    botoes->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new BrandPanel(this));
    layout->addLayout(botoes);
    layout->addWidget(DbgridListaPedidosRel, 1);
    setWindowState(Qt::WindowMaximized);
}

void TFrmExibirPedidos::executar(OrderViewPresenter::Acao acao)
{
    using Acao = OrderViewPresenter::Acao;
    runGuarded(this, [&] {
        switch (acao) {
        case Acao::Novo:
            // The order screen runs with this window hidden.
            hide();
            {
                // Shows the window again when the block ends, also if novo() throws; otherwise it
                // would stay hidden.
                struct Mostra
                {
                    TFrmExibirPedidos *f;
                    ~Mostra() { f->show(); }
                } mostra{this};
                m_presenter.novo();
            }
            break;
        case Acao::Copiar:
            if (m_presenter.habilitado(OrderViewPresenter::Botao::Copiar))
                m_presenter.copiar();
            break;
        case Acao::Excluir:
            // The test matters here because excluir() asks its question before it looks at the
            // marks.
            if (m_presenter.habilitado(OrderViewPresenter::Botao::Excluir))
                m_presenter.excluir();
            break;
        case Acao::Editar:
            if (m_presenter.habilitado(OrderViewPresenter::Botao::Editar))
                m_presenter.editar();
            break;
        case Acao::Fechar:
            reject();
            // Leaves only the lambda; the model reset and atualizar() below are outside it.
            return;
        case Acao::Nenhuma:
            return;
        }
    });
    // The action may have replaced the presenter's rows, so the grid must drop what it knows about
    // the old ones before it paints again.
    m_model->recarregar();
    atualizar();
}

void TFrmExibirPedidos::alternar(const QModelIndex &index)
{
    // A click in another column only moves the selection.
    if (!index.isValid() || index.column() != ListaPedidosModel::ColunaMarca)
        return;
    m_presenter.alternar(index.row());
    // Sent after the presenter has changed, since the grid answers it by reading the row again.
    // The buttons follow separately, as the count of marks may have crossed 0 or 1.
    m_model->dataChanged(m_model->index(index.row(), 0), m_model->index(index.row(), ListaPedidosModel::ColunaMarca));
    atualizar();
}

void TFrmExibirPedidos::atualizar()
{
    using Botao = OrderViewPresenter::Botao;
    const std::pair<QPushButton *, Botao> botoes[] = {{BitNovoPedido, Botao::Novo},
                                                      {BitCopiarPedido, Botao::Copiar},
                                                      {BitExcluirPedido, Botao::Excluir},
                                                      {BitEditarPedido, Botao::Editar}};
    for (const auto &[b, tipo] : botoes) {
        b->setVisible(m_presenter.visivel(tipo));
        b->setEnabled(m_presenter.habilitado(tipo));
    }
    DbgridListaPedidosRel->setEnabled(m_presenter.gradeHabilitada());
}

void TFrmExibirPedidos::ajustarColunas()
{
    constexpr int LarguraMarca = 25;
    // Six columns share what the mark column leaves, and the offsets shift width towards the
    // status text. A viewport of 925 gives w = 150 and widths of 125, 130, 130, 125, 150, 235 and
    // 25, 920 in all. The offsets add up to -5, so the columns stay just inside the viewport and
    // need no horizontal scroll bar.
    const int w = (DbgridListaPedidosRel->viewport()->width() - LarguraMarca) / 6;
    const int larguras[] = {w - 25, w - 20, w - 20, w - 25, w, w + 85, LarguraMarca};
    for (int i = 0; i < 7; ++i)
        DbgridListaPedidosRel->setColumnWidth(i, larguras[i]);
}

void TFrmExibirPedidos::resizeEvent(QResizeEvent *event)
{
    ScreenDialog::resizeEvent(event);
    ajustarColunas();
}

void TFrmExibirPedidos::showEvent(QShowEvent *event)
{
    ScreenDialog::showEvent(event);
    // This event comes again whenever executar() has hidden the window for a new order, and novo()
    // has reloaded the list by then. The flag limits the first load to the first show.
    if (m_carregado)
        return;
    m_carregado = true;
    runGuarded(this, [this] { m_presenter.carregar(); });
    m_model->recarregar();
    atualizar();
    ajustarColunas();
}

void TFrmExibirPedidos::keyPressEvent(QKeyEvent *event)
{
    const OrderViewPresenter::Acao acao = m_presenter.tecla(event->key());
    if (acao == OrderViewPresenter::Acao::Nenhuma) {
        // Keys without an action go to the base class. Escape does not get there, as tecla() maps
        // it to closing.
        ScreenDialog::keyPressEvent(event);
        return;
    }
    executar(acao);
}

bool TFrmExibirPedidos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DbgridListaPedidosRel && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Space) {
            // With no current cell the index is invalid and alternar() ignores it, as it does
            // outside the mark column. The key is consumed either way.
            alternar(DbgridListaPedidosRel->currentIndex());
            return true;
        }
        if (m_presenter.tecla(k->key()) != OrderViewPresenter::Acao::Nenhuma) {
            keyPressEvent(k);
            // Consuming the key keeps it from the grid and stops it from reaching the dialog a
            // second time, which would run the action twice.
            return true;
        }
    }
    return ScreenDialog::eventFilter(watched, event);
}

} // namespace screens
