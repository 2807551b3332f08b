/*
 * Builds the order window and carries events between its widgets and the order logic. Clicks,
 * choices and timers enter the logic through naLogica, which counts nested calls, and the logic
 * acts on widgets by their Controle value, looked up in m_controles. The data sets' cursors and
 * the views follow each other, with m_sincronizando marking moves made by the program so they are
 * not taken for the user's. Grids and lists are linked after construction, and ativar() runs once,
 * on the first show or activation. Keys pass an application-wide filter before the focused control
 * gets them.
 */
#include "screens/order/form/TfrmPedidosOtimizado.h"

#include "foundation/dataset/DataSet.h"
#include "foundation/dataset/DataSetModel.h"
#include "foundation/utils/Erro.h"
#include "foundation/utils/Globals.h"
#include "screens/common/ScreenDialog.h"
#include "screens/common/ScreenHelpers.h"
#include "screens/common/SlotGuard.h"
#include "screens/order/form/CoresGrade.h"
#include "screens/order/form/ModeloGrade.h"
#include "screens/order/form/TeclasPedido.h"
#include "screens/order/form/TfrmMensagemInformacao.h"
#include "screens/order/form/TfrmMensagemPedidos.h"
#include "screens/order/form/TfrmMensagemValidacao.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace pedidotela {

const QString TfrmPedidosOtimizado::textoInformacaoPadrao = QStringLiteral("Informe a descrição ou o código do produto!");
const QString TfrmPedidosOtimizado::rodapeInformacaoPadrao =
    QStringLiteral("Atenção: O valor real do pedido após o faturamento pode não ser o valor calculado pelo Quillotra!");

namespace {

const QColor kCreme = QColor(0xFF, 0xFF, 0xE1); // $E1FFFF

const QString kDicaResumo = QStringLiteral(
    "O valor real do pedido pode não ser o valor calculado pelo Quillotra porque o\r\nvalor final depende de fatores "
    "externos (nível de estoque no distribuidor, etc)");

// Sets both text roles, so the same helper colours labels and buttons. The font is copied from the
// widget, which keeps its family and size.
void vermelhoNegrito(QWidget *w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    p.setColor(QPalette::ButtonText, Qt::red);
    w->setPalette(p);
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

// The parent owns the new widget. The object name is what style sheets and findChild can find it
// by.
template <typename T>
T *criar(QWidget *pai, const char *nome)
{
    auto *w = new T(pai);
    w->setObjectName(QLatin1String(nome));
    return w;
}

QPixmap figuraStatus(Icone icone, const QStyle *estilo)
{
    QStyle::StandardPixmap f = QStyle::SP_MessageBoxInformation;
    switch (icone) {
    case Icone::Aviso: f = QStyle::SP_MessageBoxWarning; break;
    case Icone::Carregando: f = QStyle::SP_BrowserReload; break;
    case Icone::Verificando: f = QStyle::SP_DialogApplyButton; break;
    case Icone::Informacao: f = QStyle::SP_MessageBoxInformation; break;
    }
    return estilo->standardIcon(f).pixmap(48, 48);
}

} // namespace

// ---- Grid drawing ------------------------------------------------------------

void GradePedido::paintEvent(QPaintEvent *event)
{
    // The cells are painted first, so the frame lies on top of them.
    QTableView::paintEvent(event);
    // The highlighted row is a plain number that can outlive the rows it pointed to; -1 stands for
    // no highlight.
    if (linhaDestacada < 0 || !model() || linhaDestacada >= model()->rowCount())
        return;
    const QRect linha = visualRect(model()->index(linhaDestacada, 0));
    if (!linha.isValid())
        return;
    QPainter p(viewport());
    p.setPen(QPen(Qt::blue, 2));
    // The frame spans the viewport rather than the columns, and is inset so the 2-pixel pen stays
    // within the row: for a row at top 40 and height 20 the rectangle starts at 41 with height 18,
    // and its strokes cover 40 to 60.
    p.drawRect(QRect(0, linha.top() + 1, viewport()->width() - 1, linha.height() - 2));
}

// Paints the cells of both grids. m_produtos selects the rule: product cells can become a picture,
// a plain block of colour or coloured text, while basket cells just get a text colour from the
// condition class and the row's COREXIBICAO.
class DelegadoGrade : public QStyledItemDelegate
{
public:
    DelegadoGrade(TfrmPedidosOtimizado *form, bool produtos)
        : QStyledItemDelegate(form), m_form(form), m_produtos(produtos) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto *modelo = qobject_cast<const ModeloGrade *>(index.model());
        if (!modelo) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt(option);
        const int linha = index.row();
        const QString cor = modelo->valor(linha, QStringLiteral("COREXIBICAO"));
        QColor texto;
        if (m_produtos) {
            const CelulaProduto c = celulaProduto(index.column(), cor, modelo->valor(linha, QStringLiteral("FLAGKIT")).toInt(),
                                                  classeOutra(), m_form->produtoOutraCondicao(linha));
            // The base painter is skipped for a kit cell, so its background is filled here. The
            // picture is centred as a square that shrinks with the cell: a 20 by 24 cell keeps the
            // 16-pixel figure, a 10-pixel-wide column scales it to 10.
            if (c.figuraKit) {
                painter->fillRect(opt.rect, opt.palette.base());
                const QPixmap kit = TfrmPedidosOtimizado::figuraKit();
                const int lado = qMin(kit.width(), qMin(opt.rect.width(), opt.rect.height()));
                const QRect alvo(opt.rect.center() - QPoint(lado / 2, lado / 2), QSize(lado, lado));
                painter->drawPixmap(alvo, kit);
                return;
            }
            // A valid background colour replaces the whole cell, and its text is not drawn.
            if (c.fundo.isValid()) {
                painter->fillRect(opt.rect, c.fundo);
                return;
            }
            texto = c.texto;
        } else {
            texto = textoCesta(m_form->classeCondicao(), cor);
        }
        // Both roles get the colour, so the text keeps it when the cell is selected. An invalid
        // colour leaves the palette as it was.
        if (texto.isValid()) {
            opt.palette.setColor(QPalette::Text, texto);
            opt.palette.setColor(QPalette::HighlightedText, texto);
        }
        QStyledItemDelegate::paint(painter, opt, index);
    }

private:
    // Compared trimmed and in upper case, so " fixa " counts as FIXA.
    bool classeOutra() const
    {
        const QString c = m_form->classeCondicao().trimmed().toUpper();
        return c == QLatin1String("FIXA") || c == QLatin1String("NEGOCIADA");
    }

    TfrmPedidosOtimizado *m_form;
    bool m_produtos;
};

QPixmap TfrmPedidosOtimizado::figuraKit()
{
    return QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16, 16);
}

// ---- Creation ----------------------------------------------------------------

TfrmPedidosOtimizado::TfrmPedidosOtimizado(QWidget *parent)
    : QDialog(parent)
{
    try {
        setObjectName(QStringLiteral("frmPedidosOtimizado"));
        setWindowTitle(QStringLiteral("Pedido"));
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                       | Qt::WindowCloseButtonHint);
        setModal(true);

        // Button bar.
        const auto botao = [this](const QString &texto, const char *nome, const QString &dica) {
            auto *b = criar<QPushButton>(this, nome);
            b->setText(texto);
            b->setToolTip(dica);
            // In a QDialog an auto-default button would be pressed by Enter, which here belongs to
            // the search box and the grids.
            b->setAutoDefault(false);
            // A click on the bar leaves the focus where it was, so it causes no focus-out in the
            // control being used.
            b->setFocusPolicy(Qt::NoFocus);
            return b;
        };
        spbEnviarPedidos = botao(QStringLiteral("F9 Finalizar"), "spbEnviarPedidos",
                                 QStringLiteral("Salva este pedido e permite enviá-lo para faturamento."));
        spbSair = botao(QStringLiteral("F10 Fechar"), "spbSair", QStringLiteral("Fecha a criação/edição do pedido."));
        spbValidarPedido = botao(QStringLiteral("F11 Validar Pedido"), "spbValidarPedido",
                                 QStringLiteral("Verifica se o pedido atingiu o valor mínimo da fatura \r\ne se os "
                                                "descontos e prazos são válidos."));
        spbVerCondicoes = botao(QStringLiteral("F12 Ver condições"), "spbVerCondicoes",
                                QStringLiteral("Verifica em quais Condições de pagamento o produto selecionado está "
                                               "disponível"));
        lblNumeroPedidoText = criar<QLabel>(this, "lblNumeroPedidoText");
        lblNumeroPedidoText->setText(QStringLiteral("Nº do pedido:"));
        vermelhoNegrito(lblNumeroPedidoText);

        // Commercial conditions.
        const auto rotulo = [this](const QString &texto, const char *nome) {
            auto *l = criar<QLabel>(this, nome);
            l->setText(texto);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            return l;
        };
        lblCliente = rotulo(QStringLiteral("&Cliente:"), "lblCliente");
        lblFilialDestino = rotulo(QStringLiteral("Filial de &destino:"), "lblFilialDestino");
        lblFilial = rotulo(QStringLiteral("&Filial:"), "lblFilial");
        lblClasse = rotulo(QStringLiteral("C&lasse de condição:"), "lblClasse");
        lblCondicao = rotulo(QStringLiteral("C&ondição de pagamento:"), "lblCondicao");
        DBLCmbCliente = criar<QComboBox>(this, "DBLCmbCliente");
        DBLCmbCliente->setFrame(false);
        DBLCmbPromocao = criar<QComboBox>(this, "DBLCmbPromocao");
        DBLCBoxFilial = criar<QComboBox>(this, "DBLCBoxFilial");
        DBLCmbFaturamento = criar<QComboBox>(this, "DBLCmbFaturamento");
        dblCmbTV = criar<QComboBox>(this, "dblCmbTV");
        edtTV = criar<QLineEdit>(this, "edtTV");
        edtTV->setMaxLength(4);
        edtTV->hide();
        lblCliente->setBuddy(DBLCmbCliente);
        lblFilialDestino->setBuddy(DBLCmbPromocao);
        lblFilial->setBuddy(DBLCBoxFilial);
        lblClasse->setBuddy(DBLCmbFaturamento);
        lblCondicao->setBuddy(dblCmbTV);
        pnlLogo = new screens::BrandPanel(this);
        // setFixedHeight sets minimum and maximum together; putting the minimum back to 0 leaves
        // the height free in both directions, so arranjaControles can give the panel the size it
        // computes.
        pnlLogo->setFixedHeight(QWIDGETSIZE_MAX);
        pnlLogo->setMinimumHeight(0);

        // Search.
        lblFiltro = rotulo(QStringLiteral("F&iltro:"), "lblFiltro");
        lblBusca = rotulo(QStringLiteral("&Busca de Produtos:"), "lblBusca");
        vermelhoNegrito(lblBusca);
        DBLCBoxCategoria = criar<QComboBox>(this, "DBLCBoxCategoria");
        dblCmbCategoria1 = criar<QComboBox>(this, "dblCmbCategoria1");
        dblCmbCategoria2 = criar<QComboBox>(this, "dblCmbCategoria2");
        lblFiltro->setBuddy(DBLCBoxCategoria);
        EdtPesquisa = criar<QLineEdit>(this, "EdtPesquisa");
        lblBusca->setBuddy(EdtPesquisa);
        chkBuscaEAN13 = criar<QCheckBox>(this, "chkBuscaEAN13");
        chkBuscaEAN13->setText(QStringLiteral("Buscar por EA&N13"));
        CheckBoxFiltroProdutos = criar<QCheckBox>(this, "CheckBoxFiltroProdutos");
        CheckBoxFiltroProdutos->setText(QStringLiteral("&Exibir todos os produtos da condição de pagamento"));
        CheckBoxFiltroProdutosEmEstoque = criar<QCheckBox>(this, "CheckBoxFiltroProdutosEmEstoque");
        CheckBoxFiltroProdutosEmEstoque->setText(QStringLiteral("Filtrar produtos em esto&que"));
        QPalette vermelho = CheckBoxFiltroProdutosEmEstoque->palette();
        vermelho.setColor(QPalette::WindowText, Qt::red);
        CheckBoxFiltroProdutosEmEstoque->setPalette(vermelho);

        // Grids.
        const auto grade = [this](const char *quadro, const char *nome, QFrame *&pnl) {
            // The frame and the grid are siblings, both children of the form. The frame is created
            // first, so it lies behind the grid, and each gets its own rectangle in
            // arranjaControles.
            pnl = criar<QFrame>(this, quadro);
            pnl->setFrameShape(QFrame::StyledPanel);
            auto *g = criar<GradePedido>(this, nome);
            g->setSelectionMode(QAbstractItemView::SingleSelection);
            g->setSelectionBehavior(QAbstractItemView::SelectItems);
            // Typing on a cell opens its editor at once, provided the model's flags allow editing
            // there.
            g->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::SelectedClicked);
            g->verticalHeader()->hide();
            // The user cannot drag the columns; their widths come from arranjarColunas.
            g->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
            g->horizontalHeader()->setMinimumSectionSize(8);
            // Tab leaves the grid instead of moving from cell to cell.
            g->setTabKeyNavigation(false);
            // The column titles look the same while the grid is disabled.
            QPalette titulos = g->horizontalHeader()->palette();
            for (const QPalette::ColorRole papel : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
                titulos.setColor(QPalette::Disabled, papel, titulos.color(QPalette::Active, papel));
            g->horizontalHeader()->setPalette(titulos);
            return g;
        };
        GrdProdutos = grade("pnlProdutos", "GrdProdutos", pnlProdutos);
        GrdPedido = grade("pnlCesta", "GrdPedido", pnlCesta);
        GrdProdutos->setItemDelegate(new DelegadoGrade(this, true));
        GrdPedido->setItemDelegate(new DelegadoGrade(this, false));

        // Status panel over the product grid.
        pnlStatusUsuario = criar<QFrame>(this, "pnlStatusUsuario");
        pnlStatusUsuario->setFrameShape(QFrame::Box);
        pnlStatusUsuario->setAutoFillBackground(true);
        QPalette branco = pnlStatusUsuario->palette();
        branco.setColor(QPalette::Window, Qt::white);
        pnlStatusUsuario->setPalette(branco);
        // This label and the two that follow are children of the panel, so their positions count
        // from its corner and not from the form's.
        lblStatusUsuario = criar<QLabel>(pnlStatusUsuario, "lblStatusUsuario");
        lblStatusUsuario->setWordWrap(true);
        lblStatusUsuario->setAlignment(Qt::AlignCenter);
        vermelhoNegrito(lblStatusUsuario);
        imgStatusUsuario = criar<QLabel>(pnlStatusUsuario, "imgStatusUsuario");
        lblStatusRodape = criar<QLabel>(pnlStatusUsuario, "lblStatusRodape");
        lblStatusRodape->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        lblStatusRodape->setAutoFillBackground(true);
        pnlStatusUsuario->hide();

        // Summary and status line.
        const char *titulos[Arranjo::NResumo] = {"Nº Itens", "Unidades", "Valor do Pedido", "Qtd. Min/Max",
                                                 "Valor Mim/Max (R$)", "Prazo"};
        const char *iniciais[Arranjo::NResumo] = {"0", "0", "R$ 0,00", "0 / 0", "0,00 / 0,00", ""};
        // Titles, initial texts, boxes and labels share one index, the same that Arranjo uses for
        // its rectangles. A new summary field needs an entry in both arrays at the matching
        // position.
        for (int i = 0; i < Arranjo::NResumo; ++i) {
            grpResumo[i] = new QGroupBox(QString::fromUtf8(titulos[i]), this);
            lblResumo[i] = new QLabel(QString::fromUtf8(iniciais[i]), grpResumo[i]);
            lblResumo[i]->setAlignment(Qt::AlignCenter);
            auto *l = new QVBoxLayout(grpResumo[i]);
            l->setContentsMargins(2, 0, 2, 2);
            l->addWidget(lblResumo[i]);
            // Prazo gets no common hint, because setTexto puts its own text in the tool tip.
            if (i != Arranjo::Prazo)
                grpResumo[i]->setToolTip(kDicaResumo);
        }
        lblTextoFiltro = criar<QLabel>(this, "lblTextoFiltro");
        lblTextoFiltro->setText(QStringLiteral(" Todos os produtos "));
        lblEstoque = criar<QLabel>(this, "lblEstoque");
        lblEstoque->setText(QStringLiteral(" Estoque: "));
        lblInformacao = criar<QLabel>(this, "lblInformacao");
        vermelhoNegrito(lblInformacao);

        // Basket title.
        imgCarrinho = criar<QLabel>(this, "imgCarrinho");
        imgCarrinho->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(13, 13));
        lblItensPedido = criar<QLabel>(this, "lblItensPedido");
        lblItensPedido->setText(QStringLiteral(" Itens do pedido  "));

        // The table behind widget(). Each widget appears once, which the combo handler needs when
        // it goes back from a combo to its Controle with key(). The summary entries are the
        // labels, not their boxes, so hiding one leaves its box standing.
        m_controles = {
            {Controle::Cliente, DBLCmbCliente}, {Controle::FilialDestino, DBLCmbPromocao},
            {Controle::Filial, DBLCBoxFilial}, {Controle::ClasseCondicao, DBLCmbFaturamento},
            {Controle::CondicaoPagamento, dblCmbTV}, {Controle::CondicaoDigitada, edtTV},
            {Controle::Filtro, DBLCBoxCategoria}, {Controle::Grupo, dblCmbCategoria1},
            {Controle::SubCategoria, dblCmbCategoria2}, {Controle::Pesquisa, EdtPesquisa},
            {Controle::BuscaEAN13, chkBuscaEAN13}, {Controle::FiltroEstoque, CheckBoxFiltroProdutosEmEstoque},
            {Controle::ExibirTodos, CheckBoxFiltroProdutos}, {Controle::F9, spbEnviarPedidos},
            {Controle::F10, spbSair}, {Controle::F11, spbValidarPedido}, {Controle::F12, spbVerCondicoes},
            {Controle::GradeProdutos, GrdProdutos}, {Controle::GradeCesta, GrdPedido},
            {Controle::NumeroPedido, lblNumeroPedidoText}, {Controle::RotuloBusca, lblBusca},
            {Controle::RotuloCondicao, lblCondicao}, {Controle::TextoFiltro, lblTextoFiltro},
            {Controle::Estoque, lblEstoque}, {Controle::Informacao, lblInformacao},
            {Controle::NumItens, lblResumo[Arranjo::NumItens]}, {Controle::Unidades, lblResumo[Arranjo::Unidades]},
            {Controle::ValorPedido, lblResumo[Arranjo::ValorPedido]},
            {Controle::LimiteItens, lblResumo[Arranjo::QtdMinMax]},
            {Controle::LimiteValor, lblResumo[Arranjo::ValorMinMax]}, {Controle::Prazo, lblResumo[Arranjo::Prazo]},
        };

        // No control takes its parent's themed background.
        for (QWidget *w : findChildren<QWidget *>())
            w->setAttribute(Qt::WA_NoSystemBackground, false);

        // User events.
        connect(spbEnviarPedidos, &QPushButton::clicked, this, [this] { naLogica([this] { F9(); }); });
        // The keys F9 to F12 click these same buttons in tratarTecla, so mouse and keyboard follow
        // one path into the logic.
        connect(spbSair, &QPushButton::clicked, this, [this] { naLogica([this] { F10(); }); });
        connect(spbValidarPedido, &QPushButton::clicked, this, [this] { naLogica([this] { F11(); }); });
        connect(spbVerCondicoes, &QPushButton::clicked, this, [this] { naLogica([this] { F12(); }); });
        connect(EdtPesquisa, &QLineEdit::returnPressed, this, [this] { naLogica([this] { pesquisaEnter(); }); });
        connect(edtTV, &QLineEdit::returnPressed, this, [this] { naLogica([this] { condicaoDigitadaEnter(); }); });
        // clicked is emitted for the user's action and not by setChecked, so a change made through
        // setMarcado does not come back as a user event.
        connect(CheckBoxFiltroProdutos, &QCheckBox::clicked, this, [this] { naLogica([this] { exibirTodosClicado(); }); });
        connect(CheckBoxFiltroProdutosEmEstoque, &QCheckBox::clicked, this,
                [this] { naLogica([this] { filtroEstoqueClicado(); }); });
        connect(chkBuscaEAN13, &QCheckBox::clicked, this, [this] { naLogica([this] { buscaEAN13Clicado(); }); });
        for (QComboBox *combo : {DBLCmbCliente, DBLCmbPromocao, DBLCBoxFilial, DBLCmbFaturamento, dblCmbTV,
                                 DBLCBoxCategoria, dblCmbCategoria1, dblCmbCategoria2}) {
            // The logic opens the next list after a choice: a click elsewhere still acts.
            Utils::repassaCliqueForaDaLista(combo);
            // activated reports a choice by the user, even of the entry already current; setting
            // the index from code does not emit it.
            connect(combo, &QComboBox::activated, this, [this, combo](int linha) {
                const auto it = m_listas.constFind(combo);
                if (it == m_listas.constEnd())
                    return;
                // The data set's cursor must stand on the chosen row before escolhido runs. The
                // flag keeps that move from resynchronising the combo in the middle of the step.
                m_sincronizando = true;
                it->modelo->setCurrentRow(linha);
                m_sincronizando = false;
                naLogica([this, combo] { escolhido(m_controles.key(combo)); });
            });
        }
        for (GradePedido *g : {GrdProdutos, GrdPedido}) {
            connect(g, &QAbstractItemView::clicked, this, [this, g](const QModelIndex &i) { cliqueNaGrade(g, i); });
            g->viewport()->installEventFilter(this);
        }
        connect(GrdPedido, &QAbstractItemView::doubleClicked, this, [this] { focar(Controle::Pesquisa); });

        m_timerPesquisa.setParent(this);
        // The timer repeats, so a tick skipped while the logic is busy is followed by another
        // after the same interval.
        connect(&m_timerPesquisa, &QTimer::timeout, this, [this] {
            if (m_profundidade == 0) // not inside another step that pumps events
                naLogica([this] { tickPesquisa(); });
        });
        m_timerBalao.setParent(this);
        m_timerBalao.setSingleShot(true);
        connect(&m_timerBalao, &QTimer::timeout, this, [this] { cancelarBalao(Controle::CondicaoDigitada); });
        m_timerAtivacao.setParent(this);
        // Single shot: started with 0 in showEvent, it fires once control is back in the event
        // loop, when the window has been shown.
        m_timerAtivacao.setSingleShot(true);
        connect(&m_timerAtivacao, &QTimer::timeout, this, [this] { ativarUmaVez(); });

        // The form sees every key before its controls.
        qApp->installEventFilter(this);
        // The height comes first: 600 high by 800 wide. The widgets must exist by now, since they
        // are measured and placed; the column widths wait for vincularGrades, as the grids have no
        // model yet.
        arranjaControles(600, 800);
    } catch (const std::exception &e) {
        // The destructor does not run for an object whose constructor throws, so the filter has to
        // come off here. The caller gets one error type with the reason attached.
        qApp->removeEventFilter(this);
        throw Utils::Erro(QStringLiteral("Erro configurando controles!\r\nMotivo: ") + QString::fromUtf8(e.what()));
    }
}

TfrmPedidosOtimizado::~TfrmPedidosOtimizado()
{
    qApp->removeEventFilter(this);
    // Override cursors form a stack in Qt, so each wait still open needs its own restore: with
    // m_esperas at 2 the loop runs twice. Otherwise the application would keep the wait cursor
    // after the form is gone.
    while (m_esperas-- > 0)
        QApplication::restoreOverrideCursor();
    if (m_balao)
        QToolTip::hideText();
}

void TfrmPedidosOtimizado::aplicarCores()
{
    const qint64 cores = QdeCores();
    // On a display of 16 or 256 colours the fields are white; with other counts, such as 65536,
    // they are cream.
    const QColor fundo = (cores == 16 || cores == 256) ? QColor(Qt::white) : kCreme;
    for (QWidget *w : std::initializer_list<QWidget *>{DBLCmbCliente, DBLCmbPromocao, DBLCBoxFilial, DBLCmbFaturamento,
                                                       dblCmbTV, edtTV, DBLCBoxCategoria, dblCmbCategoria1,
                                                       dblCmbCategoria2}) {
        QPalette p = w->palette();
        // Both roles are set because, depending on the style, a combo is filled with Button or
        // with Base.
        p.setColor(QPalette::Base, fundo);
        p.setColor(QPalette::Button, fundo);
        w->setPalette(p);
    }
}

qint64 TfrmPedidosOtimizado::QdeCores() const
{
    return Utils::QdeCores();
}

void TfrmPedidosOtimizado::vincularGrades(ds::DataSet *produtos, ds::DataSet *cesta)
{
    // May be called again with other data sets: the earlier models are deleted, and the new ones
    // need their connections, callbacks and column widths set once more, which the rest of this
    // method does. The form is the models' parent.
    delete m_produtos;
    delete m_cesta;
    // Column order carries meaning here. Column 0 is the kit column for the click and column
    // handlers, the delegate picks its drawing by column number, and arranjarColunas hands out
    // widths by position.
    m_produtos = new ModeloGrade(produtos,
                                 {{QStringLiteral("FLAGKIT"), QString()},
                                  {QStringLiteral("CODPRODUTOFORNEC"), QStringLiteral("Código")},
                                  {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                                  {QStringLiteral("DESCRICAOLABORATORIO"), QStringLiteral("Laboratório")},
                                  {QStringLiteral("PRECOCUSTO"), QStringLiteral("Preço Unitário")},
                                  {QStringLiteral("DESCONTO"), QStringLiteral("Desc (%)")},
                                  // The quantity cache's value when it holds the product.
                                  {QStringLiteral("QUANTIDADE"), QStringLiteral("Qtde."), QStringLiteral("QUANTIDADE_ITEM")}},
                                 this);
    m_cesta = new ModeloGrade(cesta,
                              {{QStringLiteral("CODPRODUTOFORNEC"), QStringLiteral("Código")},
                               {QStringLiteral("PRODUTODESCRICAO"), QStringLiteral("Descrição")},
                               {QStringLiteral("LABORATORIODESCRICAO"), QStringLiteral("Laboratório")},
                               {QStringLiteral("PRECOCUSTOCALCULADO"), QStringLiteral("Preço Unitário")},
                               {QStringLiteral("DESCONTO"), QStringLiteral("Desc (%)")},
                               {QStringLiteral("PRECOFINAL"), QStringLiteral("Preço Total")},
                               {QStringLiteral("QUANTIDADE"), QStringLiteral("Qtde.")}},
                              this);
    for (GradePedido *g : {GrdProdutos, GrdPedido}) {
        ModeloGrade *m = modelo(g);
        // Setting a model gives the view a new selection model, so the connections to
        // selectionModel() below have to come after this.
        g->setModel(m);
        // The data set's cursor moved: the grid follows without a user row change.
        connect(m, &ModeloGrade::currentRowChanged, g, [this, g, m](int linha) {
            m_sincronizando = true;
            // Keeps the user's column. A grid without a current cell reports column -1, which
            // becomes 0.
            const int coluna = qMax(0, g->currentIndex().column());
            g->setCurrentIndex(m->index(linha, coluna));
            m_sincronizando = false;
            if (g == GrdPedido)
                destacarLinha(Controle::GradeCesta, -1); // a program move drops the basket's highlight
        });
        connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, g](const QModelIndex &atual) {
                    // Only a change made by the user goes on to linhaDoUsuario; the flag filters
                    // out the moves that came from the data set.
                    if (!m_sincronizando && atual.isValid())
                        linhaDoUsuario(g, atual.row());
                });
        connect(g->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
                [this, g](const QModelIndex &atual) {
                    // Entering another column moves to the quantity (the kit column of the product grid stays).
                    const int quantidade = modelo(g)->colunaQuantidade();
                    if (m_sincronizando || !atual.isValid() || atual.column() == quantidade)
                        return;
                    if (g == GrdProdutos && atual.column() == 0)
                        return;
                    // Queued, so the current cell is not changed again while the selection model
                    // is still reporting a change. The column is tested once more inside, because
                    // the current cell may have moved by the time the call runs.
                    QMetaObject::invokeMethod(g, [g, quantidade] {
                        const QModelIndex i = g->currentIndex();
                        if (i.isValid() && i.column() != quantidade)
                            g->setCurrentIndex(i.sibling(i.row(), quantidade));
                    }, Qt::QueuedConnection);
                });
    }
    ligarCesta();
    arranjarColunas();
}

void TfrmPedidosOtimizado::ligarCesta()
{
    // Despite the method's name, both models get the callbacks. They capture the model itself, so
    // vincularGrades repeats this for each new pair.
    for (GradePedido *g : {GrdProdutos, GrdPedido}) {
        ModeloGrade *m = modelo(g);
        const Controle c = g == GrdProdutos ? Controle::GradeProdutos : Controle::GradeCesta;
        m->quantidadeDigitada = [this, c](const QString &texto) {
            bool tomada = true;   // a logic that failed has taken it too
            naLogica([&] { tomada = quantidadeDigitada(c, texto); });
            return tomada;
        };
        m->textoDesconto = [this, m](int linha) {
            const ds::DataSet *d = m->dados();
            // The field is looked up at each call, since a data set may have no fields until it is
            // opened. Without the field the null text makes the model show the value's own text.
            const int f = d ? d->fieldIndex(QStringLiteral("DESCONTO")) : -1;
            return f < 0 ? QString() : textoDesconto(d->valueAt(linha, f));
        };
    }
}

bool TfrmPedidosOtimizado::naCesta(const QObject *o) const
{
    // Starts at the object itself and climbs its parents, so the cell editor inside the basket
    // counts as part of it. A null object, as when nothing has the focus, gives false.
    for (; o; o = o->parent()) {
        if (o == GrdPedido)
            return true;
    }
    return false;
}

ModeloGrade *TfrmPedidosOtimizado::modelo(const GradePedido *g) const
{
    // Null until vincularGrades has run. A grid other than the product grid is taken for the
    // basket.
    return g == GrdProdutos ? m_produtos : m_cesta;
}

// ---- Arrangement -------------------------------------------------------------

Medidas TfrmPedidosOtimizado::medidasDaFonte() const
{
    // Works on a copy, so the configured minimum sizes in m_medidas stay intact and a smaller font
    // later can shrink the result again.
    Medidas m = m_medidas;
    // Raises a measure to the largest hint among the controls and does not lower it. With a
    // measure of 90 and hints of 70 and 110 the result is 110. Group boxes are asked for their
    // minimum hint.
    const auto maior = [](int &medida, std::initializer_list<const QWidget *> controles, bool altura = false) {
        for (const QWidget *w : controles) {
            const QSize s = qobject_cast<const QGroupBox *>(w) ? w->minimumSizeHint() : w->sizeHint();
            medida = std::max(medida, altura ? s.height() : s.width());
        }
    };
    int rotulos = 0;
    maior(rotulos, {lblCliente, lblFilialDestino, lblFilial, lblClasse, lblCondicao, lblFiltro, lblBusca});
    // The labels' right edge is the margin plus the widest label: with a margin of 8 and a label
    // of 150 it is at least 158.
    m.direitaRotulos = std::max(m.direitaRotulos, m.margem + rotulos);
    maior(m.alturaCombo, {DBLCmbCliente, edtTV}, true);
    // The two check boxes sit under the logo panel, as wide as it.
    maior(m.larguraLogo, {CheckBoxFiltroProdutos, CheckBoxFiltroProdutosEmEstoque});
    m.larguraCheck = m.larguraLogo;
    maior(m.alturaCheck, {CheckBoxFiltroProdutos, CheckBoxFiltroProdutosEmEstoque}, true);
    // The one measure that may shrink: a check box is held to the height of a combo, so a hint of
    // 26 beside a combo of 22 gives 22.
    m.alturaCheck = std::min(m.alturaCheck, m.alturaCombo);
    maior(m.larguraF9, {spbEnviarPedidos});
    maior(m.larguraF10, {spbSair});
    maior(m.larguraNumeroPedido, {lblNumeroPedidoText});
    maior(m.larguraNumItens, {grpResumo[Arranjo::NumItens]});
    maior(m.larguraUnidades, {grpResumo[Arranjo::Unidades]});
    maior(m.larguraValorPedido, {grpResumo[Arranjo::ValorPedido]});
    maior(m.alturaResumoMin, {grpResumo[Arranjo::ValorPedido]}, true);
    // The maximum follows a raised minimum, so the range does not turn inside out with a large
    // font. The status line below gets the same treatment.
    m.alturaResumoMax = std::max(m.alturaResumoMax, m.alturaResumoMin);
    maior(m.alturaStatusMin, {lblTextoFiltro, lblEstoque, lblInformacao}, true);
    m.alturaStatusMax = std::max(m.alturaStatusMax, m.alturaStatusMin);
    maior(m.larguraEstoque, {lblEstoque});
    maior(m.larguraRotuloCesta, {lblItensPedido});
    maior(m.alturaRotuloCesta, {lblItensPedido}, true);
    return m;
}

void TfrmPedidosOtimizado::arranjaControles(int H, int W)
{
    // The fonts first: the sizes no rule fixes follow them.
    const Arranjo fontes = pedidotela::arranjaControles(H, W, m_medidas);
    // Two passes are needed. The first supplies the font sizes for this window size; the widgets
    // then take those fonts, and the second pass measures them and yields the rectangles.
    // Measuring before the fonts are set would fit the controls to the old text size.
    QFont fonte = font();
    fonte.setPointSize(fontes.fonte);
    fonte.setBold(fontes.negrito);
    setFont(fonte);
    for (QWidget *w : std::initializer_list<QWidget *>{lblTextoFiltro, lblBusca, lblEstoque, pnlStatusUsuario,
                                                       lblStatusUsuario, lblStatusRodape}) {
        // Changes the size alone, so labels made bold at creation stay bold.
        QFont f = w->font();
        f.setPointSize(fontes.fonte);
        w->setFont(f);
    }
    QFont numero = lblNumeroPedidoText->font();
    numero.setPointSize(fontes.fonteNumeroPedido);
    numero.setBold(true);
    lblNumeroPedidoText->setFont(numero);

    // The qualified name reaches the free function, which the member of the same name would hide.
    m_arranjo = pedidotela::arranjaControles(H, W, medidasDaFonte());
    const Arranjo &a = m_arranjo;

    spbEnviarPedidos->setGeometry(a.f9);
    spbSair->setGeometry(a.f10);
    spbValidarPedido->setGeometry(a.f11);
    spbVerCondicoes->setGeometry(a.f12);
    lblNumeroPedidoText->setGeometry(a.numeroPedido);
    QLabel *rotulos[] = {lblCliente, lblFilialDestino, lblFilial, lblClasse, lblCondicao};
    QComboBox *combos[] = {DBLCmbCliente, DBLCmbPromocao, DBLCBoxFilial, DBLCmbFaturamento, dblCmbTV};
    for (int i = 0; i < Arranjo::NCondicoes; ++i) {
        rotulos[i]->setGeometry(a.rotulos[i]);
        combos[i]->setGeometry(a.combos[i]);
    }
    edtTV->setGeometry(a.condicaoDigitada);
    // Brought to the front, so a combo sharing its area cannot cover the typed condition field.
    edtTV->raise();
    pnlLogo->setGeometry(a.logo);
    CheckBoxFiltroProdutos->setGeometry(a.exibirTodos);
    CheckBoxFiltroProdutosEmEstoque->setGeometry(a.filtroEstoque);
    lblFiltro->setGeometry(a.rotuloFiltro);
    QComboBox *filtros[] = {DBLCBoxCategoria, dblCmbCategoria1, dblCmbCategoria2};
    for (int i = 0; i < 3; ++i)
        filtros[i]->setGeometry(a.filtros[i]);
    lblBusca->setGeometry(a.rotuloBusca);
    EdtPesquisa->setGeometry(a.pesquisa);
    chkBuscaEAN13->setGeometry(a.ean13);
    pnlProdutos->setGeometry(a.quadroProdutos);
    GrdProdutos->setGeometry(a.gradeProdutos);
    pnlStatusUsuario->setGeometry(a.status);
    // The arrangement gives form coordinates, but the three labels live inside the panel. With the
    // panel at (100, 200), a text at (110, 210) goes to (10, 10).
    const QPoint origem = a.status.topLeft();
    lblStatusUsuario->setGeometry(a.statusTexto.translated(-origem));
    imgStatusUsuario->setGeometry(a.statusIcone.translated(-origem));
    lblStatusRodape->setGeometry(a.statusRodape.translated(-origem));
    // The panel and the product grid are siblings, so it must be raised to be seen over the grid.
    pnlStatusUsuario->raise();
    for (int i = 0; i < Arranjo::NResumo; ++i)
        grpResumo[i]->setGeometry(a.resumo[i]);
    lblTextoFiltro->setGeometry(a.textoFiltro);
    lblTextoFiltro->setMaximumWidth(a.larguraMaximaTextoFiltro);
    lblEstoque->setGeometry(a.rotuloEstoque);
    lblInformacao->setGeometry(a.informacao);
    imgCarrinho->setGeometry(a.carrinho);
    lblItensPedido->setGeometry(a.rotuloCesta);
    pnlCesta->setGeometry(a.quadroCesta);
    GrdPedido->setGeometry(a.gradeCesta);
    arranjarColunas();
}

void TfrmPedidosOtimizado::arranjarColunas()
{
    // A grid without a model is skipped; vincularGrades calls this again once it has one. The loop
    // stops at the shorter of the width list and the columns.
    const auto aplicar = [](GradePedido *g, const QList<int> &larguras) {
        if (!g->model())
            return;
        for (int i = 0; i < larguras.size() && i < g->model()->columnCount(); ++i)
            g->setColumnWidth(i, larguras[i]);
    };
    aplicar(GrdProdutos, m_arranjo.colunasProdutos);
    aplicar(GrdPedido, m_arranjo.colunasCesta);
}

// ---- Controls ------------------------------------------------------------------

QWidget *TfrmPedidosOtimizado::widget(Controle c) const
{
    // Null for a Controle that is not in the table; the methods below test for that and then do
    // nothing or answer false or empty.
    return m_controles.value(c);
}

GradePedido *TfrmPedidosOtimizado::grade(Controle c) const
{
    // A value other than GradeCesta yields the product grid, so the result is not null but is also
    // no check of the argument.
    return c == Controle::GradeCesta ? GrdPedido : GrdProdutos;
}

void TfrmPedidosOtimizado::setHabilitado(Controle c, bool h)
{
    if (QWidget *w = widget(c))
        w->setEnabled(h);
}

bool TfrmPedidosOtimizado::habilitado(Controle c) const
{
    const QWidget *w = widget(c);
    return w && w->isEnabled();
}

void TfrmPedidosOtimizado::setVisivel(Controle c, bool v)
{
    if (QWidget *w = widget(c))
        w->setVisible(v);
}

bool TfrmPedidosOtimizado::visivel(Controle c) const
{
    const QWidget *w = widget(c);
    // Asks whether the control itself was hidden. isVisible() would be false for each control as
    // long as the form is not on screen.
    return w && !w->isHidden();
}

void TfrmPedidosOtimizado::focar(Controle c)
{
    if (QWidget *w = widget(c))
        w->setFocus(Qt::OtherFocusReason);
}

bool TfrmPedidosOtimizado::temFoco(Controle c) const
{
    const QWidget *w = widget(c);
    // This is the form's own focus widget, which it remembers while another window or a dialog is
    // active, so the answer can be true without the keyboard being there.
    return w && focusWidget() == w;
}

void TfrmPedidosOtimizado::setTexto(Controle c, const QString &texto)
{
    QWidget *w = widget(c);
    // Stock comes first because its widget is a label too. The bare value is kept in m_estoque:
    // setting "12" shows " Estoque: 12", while texto() still returns "12". Combos are not written
    // here; their text follows the linked data set.
    if (c == Controle::Estoque) {
        m_estoque = texto;
        lblEstoque->setText(QStringLiteral(" Estoque: ") + texto);
    } else if (auto *l = qobject_cast<QLabel *>(w)) {
        l->setText(texto);
        if (c == Controle::Prazo)
            l->setToolTip(texto);
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->setText(texto);
    } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        b->setText(texto);
    }
}

QString TfrmPedidosOtimizado::texto(Controle c) const
{
    const QWidget *w = widget(c);
    if (c == Controle::Estoque)
        return m_estoque;
    if (const auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (const auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->currentText();
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    return {};
}

void TfrmPedidosOtimizado::setDica(Controle c, const QString &dica)
{
    if (QWidget *w = widget(c))
        w->setToolTip(dica);
}

void TfrmPedidosOtimizado::setMarcado(Controle c, bool m)
{
    if (auto *b = qobject_cast<QAbstractButton *>(widget(c))) {
        // The signals are blocked, so a change made by the logic does not set off handlers for the
        // button.
        const QSignalBlocker bloqueio(b);
        b->setChecked(m);
    }
}

bool TfrmPedidosOtimizado::marcado(Controle c) const
{
    const auto *b = qobject_cast<const QAbstractButton *>(widget(c));
    return b && b->isChecked();
}

void TfrmPedidosOtimizado::setTextoFiltroDestacado(bool destacado)
{
    QPalette p = lblTextoFiltro->palette();
    p.setColor(QPalette::WindowText, destacado ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    lblTextoFiltro->setPalette(p);
    // Highlighted, the label takes the form's font, otherwise the application's. The size comes
    // from the current arrangement in both cases, so the switch does not change the text size.
    QFont f = destacado ? font() : QApplication::font();
    f.setPointSize(m_arranjo.fonte);
    lblTextoFiltro->setFont(f);
}

void TfrmPedidosOtimizado::setAtalhoRotulo(Controle rotulo, Controle alvo)
{
    // The label's mnemonic then moves the focus to the given control, which lets one label serve
    // controls that take turns in the same place.
    if (auto *l = qobject_cast<QLabel *>(widget(rotulo)))
        l->setBuddy(widget(alvo));
}

// ---- Look-up lists -----------------------------------------------------------------

void TfrmPedidosOtimizado::vincularLista(Controle c, ds::DataSet *lista, const QString &, const QString &campoExibido)
{
    auto *combo = qobject_cast<QComboBox *>(widget(c));
    if (!combo)
        return;
    // Linking a combo again replaces its model. Deleting the old one also ends its connections, so
    // the combo stops following the earlier data set.
    if (const auto it = m_listas.constFind(combo); it != m_listas.constEnd())
        delete it->modelo;
    Lista l;
    l.dados = lista;
    l.modelo = new ds::DataSetModel(lista, this);
    l.campoExibido = campoExibido;
    m_listas.insert(combo, l);
    combo->setModel(l.modelo);
    // When the logic moves the data set's cursor the combo follows. During a choice by the user
    // the combo already shows the row, so the flag suppresses this.
    connect(l.modelo, &ds::DataSetModel::currentRowChanged, combo, [this, combo] {
        if (!m_sincronizando)
            sincronizarCombo(combo);
    });
    // A reset can change fields as well as rows, so the combo is set up again regardless of the
    // flag.
    connect(l.modelo, &QAbstractItemModel::modelReset, combo, [this, combo] { sincronizarCombo(combo); });
    sincronizarCombo(combo);
}

void TfrmPedidosOtimizado::sincronizarCombo(QComboBox *combo)
{
    const Lista l = m_listas.value(combo);
    if (!l.dados)
        return;
    const QSignalBlocker bloqueio(combo);
    // The shown column is found by field name at each synchronisation, because the field may
    // appear only once the data set is open. Until then the index of -1 is raised to 0.
    combo->setModelColumn(qMax(0, l.dados->fieldIndex(l.campoExibido)));
    // A closed or empty data set leaves the combo with no selection instead of an old row. Signals
    // are blocked, so this does not look like a change to listeners.
    combo->setCurrentIndex(l.dados->isActive() && !l.dados->isEmpty() ? l.modelo->currentRow() : -1);
}

void TfrmPedidosOtimizado::listaAlterada(Controle c)
{
    if (auto *combo = qobject_cast<QComboBox *>(widget(c)))
        sincronizarCombo(combo);
}

void TfrmPedidosOtimizado::abrirLista(Controle c)
{
    // isVisible() also requires the form to be on screen, so a request made before that opens
    // nothing.
    if (auto *combo = qobject_cast<QComboBox *>(widget(c)); combo && combo->isVisible())
        combo->showPopup();
}

bool TfrmPedidosOtimizado::listaAberta(Controle c) const
{
    const auto *combo = qobject_cast<const QComboBox *>(widget(c));
    return combo && combo->view()->isVisible();
}

void TfrmPedidosOtimizado::setLinhasLista(Controle c, int linhas)
{
    if (auto *combo = qobject_cast<QComboBox *>(widget(c)))
        combo->setMaxVisibleItems(linhas);
}

// ---- Balloon, status panel, waits ----------------------------------------------------

void TfrmPedidosOtimizado::mostrarBalao(Controle c, const QString &texto, const QString &titulo, int ms)
{
    QWidget *w = widget(c);
    if (!w)
        return;
    // Remembers that the tool tip on screen is this form's, so cancelarBalao and the destructor do
    // not hide one that belongs to another control.
    m_balao = true;
    // Placed at the control's lower left corner. Title and text are escaped because the tip is
    // rich text, and are filled in by a single arg call, so a "%2" inside the title is not
    // replaced.
    QToolTip::showText(w->mapToGlobal(QPoint(0, w->height())),
                       QStringLiteral("<b>%1</b><br>%2").arg(titulo.toHtmlEscaped(), texto.toHtmlEscaped()), w);
    m_timerBalao.start(ms);
}

void TfrmPedidosOtimizado::cancelarBalao(Controle)
{
    // The Controle argument is ignored, as there is one balloon at a time. Stopping the timer
    // keeps an old deadline from closing the next balloon early.
    m_timerBalao.stop();
    if (m_balao)
        QToolTip::hideText();
    m_balao = false;
}

void TfrmPedidosOtimizado::exibeInformacao(const QString &texto, Icone icone, const QString &rodape)
{
    if (texto.isEmpty()) {
        pnlStatusUsuario->hide();
    } else {
        QString t = texto;
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        lblStatusUsuario->setText(t);
        imgStatusUsuario->setPixmap(figuraStatus(icone, style()));
        lblStatusRodape->setText(QStringLiteral("  ") + rodape);
        pnlStatusUsuario->show();
        pnlStatusUsuario->raise();
    }
    // The logic that asked for the message goes on working without returning to the event loop, so
    // the panel would not appear or vanish until it had finished.
    processarEventos();
}

void TfrmPedidosOtimizado::processarEventos()
{
    // Repaints only: the user's keys and clicks wait until the logic is done.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The way into the logic. m_profundidade counts nested entries: a click raises it to 1 and sets
// "ocupado"; an event handled during a pump raises it to 2 and back to 1; the property is cleared
// at 0. While it is above 0, key presses to the form are dropped and search ticks skipped. The
// count stays right only as long as runGuarded returns and lets no exception out.
void TfrmPedidosOtimizado::naLogica(const std::function<void()> &corpo)
{
    if (++m_profundidade == 1)
        setProperty("ocupado", true);
    screens::runGuarded(this, corpo);
    if (--m_profundidade == 0)
        setProperty("ocupado", false);
}

void TfrmPedidosOtimizado::cursorEspera(bool espera)
{
    if (espera) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Counted so that calls pair up: a false without an earlier true is ignored and cannot
        // remove a cursor set by someone else.
        ++m_esperas;
    } else if (m_esperas > 0) {
        QApplication::restoreOverrideCursor();
        --m_esperas;
    }
}

// ---- Grids ----------------------------------------------------------------------------

void TfrmPedidosOtimizado::destacarLinha(Controle c, int linha)
{
    GradePedido *g = grade(c);
    // -1 removes the highlight. The frame is drawn in GradePedido::paintEvent, so storing the row
    // and asking for a repaint is enough.
    g->linhaDestacada = linha;
    g->viewport()->update();
}

void TfrmPedidosOtimizado::focarColunaQuantidade(Controle c)
{
    GradePedido *g = grade(c);
    ModeloGrade *m = modelo(g);
    if (!m)
        return;
    // Uses the data set's cursor and not the view's current cell, so a view that has drifted is
    // brought back to it. The flag keeps the move from being read as a row change by the user.
    // With no row the grid still gets the focus.
    m_sincronizando = true;
    const int linha = m->fonte()->currentRow();
    if (linha >= 0)
        g->setCurrentIndex(m->index(linha, m->colunaQuantidade()));
    m_sincronizando = false;
    g->setFocus(Qt::OtherFocusReason);
}

void TfrmPedidosOtimizado::atualizarGrade(Controle c)
{
    grade(c)->viewport()->update();
}

void TfrmPedidosOtimizado::editarCaret(Controle c, int posicao)
{
    if (auto *e = qobject_cast<QLineEdit *>(widget(c)))
        e->setCursorPosition(posicao);
}

// Carries a row change by the user to the data set and then to the logic. The logic comes last, so
// linhaAlterada finds the cursor on the new row, the stock text updated and the quantity column
// current.
void TfrmPedidosOtimizado::linhaDoUsuario(GradePedido *g, int linha)
{
    ModeloGrade *m = modelo(g);
    m_sincronizando = true;
    m->fonte()->setCurrentRow(linha);
    m_sincronizando = false;
    const Controle c = g == GrdProdutos ? Controle::GradeProdutos : Controle::GradeCesta;
    if (g == GrdProdutos)
        setTexto(Controle::Estoque, m->valor(linha, QStringLiteral("ESTOQUE")));
    // Must follow the cursor move above: that move can return through the model's
    // currentRowChanged, whose handler clears the basket's highlight.
    destacarLinha(c, linha);
    focarColunaQuantidade(c);
    naLogica([this, c] { linhaAlterada(c); });
}

void TfrmPedidosOtimizado::cliqueNaGrade(GradePedido *g, const QModelIndex &index)
{
    ModeloGrade *m = modelo(g);
    // The kit opens only from column 0 and only where FLAGKIT is 1; an empty or missing flag
    // converts to 0.
    if (g == GrdProdutos && index.column() == 0 && m->valor(index.row(), QStringLiteral("FLAGKIT")).toInt() == 1)
        naLogica([this] { mostrarKit(); });
    // A click on the row that is already current emits no row change, so the basket reports the
    // click itself.
    if (g == GrdPedido)
        naLogica([this] { linhaAlterada(Controle::GradeCesta); });
    focarColunaQuantidade(g == GrdProdutos ? Controle::GradeProdutos : Controle::GradeCesta);
}

// ---- Timer and dialogs ------------------------------------------------------------------

void TfrmPedidosOtimizado::iniciarTimerPesquisa(int intervaloMs)
{
    // Starting a running timer begins the interval again, so repeated calls postpone the tick.
    m_timerPesquisa.start(intervaloMs);
}

void TfrmPedidosOtimizado::pararTimerPesquisa()
{
    m_timerPesquisa.stop();
}

bool TfrmPedidosOtimizado::timerPesquisaAtivo() const
{
    return m_timerPesquisa.isActive();
}

QString TfrmPedidosOtimizado::ExibeMensagem(const QString &tipo, const QString &texto, const QString &legendaDada)
{
    // Created at the first message and reused until the form closes.
    if (!m_mensagem)
        m_mensagem = std::make_unique<TfrmMensagemInformacao>(this);
    // Taken at each call, because the form may have moved or changed size since the last message.
    m_mensagem->setCentro(frameGeometry());
    m_mensagem->ExibeMensagem(tipo, texto, legendaDada);
    m_mensagem->exec();
    processarEventos();
    // exec() blocks in its own event loop, so the answer is final when it is read here. The events
    // processed just before let the form repaint where the dialog was.
    return m_mensagem->resposta();
}

void TfrmPedidosOtimizado::exibeListaMensagens(const QString &texto)
{
    TfrmMensagemPedidos dialogo(this);
    dialogo.setCentro(frameGeometry());
    dialogo.setMensagem(texto);
    dialogo.exec();
}

bool TfrmPedidosOtimizado::lembreteValidacao(QString &mostrarDeNovo)
{
    TfrmMensagemValidacao dialogo(this);
    dialogo.exec();
    processarEventos();
    // Both results are read before the local dialog is destroyed. The first goes out through the
    // reference parameter, the second is the return value.
    mostrarDeNovo = dialogo.valor();
    return dialogo.validar();
}

QString TfrmPedidosOtimizado::legenda() const
{
    return windowTitle();
}

void TfrmPedidosOtimizado::fechar()
{
    // Goes through closeEvent, so podeFechar can still refuse.
    close();
}

// ---- Window ------------------------------------------------------------------------------

void TfrmPedidosOtimizado::showEvent(QShowEvent *event)
{
    // Done at the first show only. A second pass would put the main form's caption in front again:
    // "X - Pedido" would become "X - X - Pedido".
    if (!m_legendaAjustada) {
        m_legendaAjustada = true;
        if (!Utils::pFormPrincipalCaption.isEmpty())
            setWindowTitle(Utils::pFormPrincipalCaption + QStringLiteral(" - ") + windowTitle());
        spbVerCondicoes->setEnabled(false);
        aplicarCores();
    }
    QDialog::showEvent(event);
    // Activation waits for the event loop, so the window is shown before the logic starts its
    // work. If the window becomes active earlier, changeEvent runs ativarUmaVez first and the
    // timer finds nothing to do.
    if (!m_ativado)
        m_timerAtivacao.start(0);
}

void TfrmPedidosOtimizado::ativarUmaVez()
{
    if (m_ativado)
        return;
    // Set before ativar(), which may process events: a timer or activation event arriving
    // meanwhile must not start it a second time.
    m_ativado = true;
    m_timerAtivacao.stop();
    // The basket and F9 start disabled. This precedes ativar(), so the logic can enable them as it
    // loads the order.
    GrdPedido->setEnabled(false);
    spbEnviarPedidos->setEnabled(false);
    naLogica([this] { ativar(); });
}

void TfrmPedidosOtimizado::paintEvent(QPaintEvent *event)
{
    // Resizes before the first paint are ignored; from here on resizeEvent rearranges the
    // controls.
    boSetaResize = true;
    QDialog::paintEvent(event);
}

void TfrmPedidosOtimizado::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (boSetaResize)
        arranjaControles(height(), width());
}

void TfrmPedidosOtimizado::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_ativado) {
        ativarUmaVez();
    } else if (event->type() == QEvent::WindowStateChange) {
        // The event carries the previous state, which is how a restore is told apart from other
        // state changes such as maximising.
        const auto anterior = static_cast<QWindowStateChangeEvent *>(event)->oldState();
        QWidget *principal = Utils::mainForm();
        if (isMinimized()) {
            // The order form is modal, so the main form is minimised along with it; the test for
            // this avoids minimising itself again.
            if (principal && principal != this)
                principal->showMinimized();
        } else if (anterior & Qt::WindowMinimized) {
            raise();
            activateWindow();
            arranjaControles(height(), width());
        }
    }
}

void TfrmPedidosOtimizado::closeEvent(QCloseEvent *event)
{
    // Starts as true, so a podeFechar that fails inside naLogica does not trap the user in the
    // form.
    bool pode = true;
    naLogica([&] { pode = podeFechar(); });
    if (!pode) {
        event->ignore();
        return;
    }
    // Stopped before aoFechar, so no search tick reaches the logic once it has begun to close.
    m_timerPesquisa.stop();
    naLogica([this] { aoFechar(); });
    if (m_mensagem)
        m_mensagem.reset();
    QDialog::closeEvent(event);
}

void TfrmPedidosOtimizado::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return; // Esc does not close the order form
    QDialog::keyPressEvent(event);
}

// ---- Keys ----------------------------------------------------------------------------------

bool TfrmPedidosOtimizado::dentroDoFormulario(QObject *o) const
{
    // Climbs the widget parents, so dialogs that have the form as parent count as inside it. An
    // object that is not a widget gives false.
    for (auto *w = qobject_cast<QWidget *>(o); w; w = w->parentWidget()) {
        if (w == this)
            return true;
    }
    return false;
}

bool TfrmPedidosOtimizado::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Once per key: at its first receiver, the focused control.
        QWidget *foco = QApplication::focusWidget();
        QWidget *popup = QApplication::activePopupWidget();
        QWidget *alvo = qobject_cast<QWidget *>(watched);
        // A key that a widget ignores is sent on to its parent, and the filter sees each delivery:
        // editor, viewport, grid, form. Only the first receiver passes, which is the focused
        // control, an open popup, or the form when nothing has the focus. Deliveries to the native
        // window are no widget and stop here too.
        if (!alvo || (alvo != foco && alvo != popup && !(foco == nullptr && alvo == this)))
            break;
        // A message dialog counts as inside the form by parentage, so the modal test is what lets
        // its keys through while the logic waits in exec().
        if (!dentroDoFormulario(alvo) || QApplication::activeModalWidget() != this)
            break;
        if (m_profundidade > 0)
            return true; // a key that arrives while the logic runs is dropped
        bool tratado = false;
        // Guarded without raising m_profundidade. The Escape that tratarTecla sends to cancel an
        // edit passes this filter again, and with the depth above 0 it would be dropped before
        // reaching the editor. If the handler fails, tratado stays false and the control gets the
        // key.
        screens::runGuarded(this, [&] { tratado = tratarTecla(alvo, static_cast<QKeyEvent *>(event)); });
        return tratado;
    }
    // The filter runs before the control sees the event, so these hooks act ahead of the control's
    // own focus handling.
    case QEvent::FocusIn:
        if (watched == EdtPesquisa)
            naLogica([this] { entrarPesquisa(); });
        else if (watched == edtTV)
            naLogica([this] { entrarCondicaoDigitada(); });
        else if (watched == GrdPedido && m_cesta)
            destacarLinha(Controle::GradeCesta, m_cesta->fonte()->currentRow());
        break;
    case QEvent::FocusOut:
        if (watched == edtTV) {
            naLogica([this] { sairCondicaoDigitada(); });
        } else if (naCesta(watched) && !naCesta(QApplication::focusWidget()) && isVisible()) {
            // After the editor's own commit of a typed quantity.
            QMetaObject::invokeMethod(this, [this] {
                // Tested again because the focus may have returned to the basket before the queued
                // call ran. Opening or closing a cell editor moves the focus within the basket and
                // does not count as leaving it.
                if (!naCesta(QApplication::focusWidget()))
                    naLogica([this] { sairGradeCesta(); });
            }, Qt::QueuedConnection);
        }
        break;
    case QEvent::MouseButtonPress:
        // A click in an empty grid goes to the search box.
        for (GradePedido *g : {GrdProdutos, GrdPedido}) {
            if (watched == g->viewport() && (!g->model() || g->model()->rowCount() == 0)) {
                focar(Controle::Pesquisa);
                // The click is swallowed, so the empty grid does not handle it after the focus has
                // moved.
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

bool TfrmPedidosOtimizado::tratarTecla(QWidget *alvo, QKeyEvent *e)
{
    // A key press dismisses the balloon even if the key itself turns out to have no action.
    if (m_balao)
        cancelarBalao(Controle::CondicaoDigitada);

    GradePedido *g = nullptr;
    // The receiver may be the grid or the editor within it, so the parents are searched until one
    // of the two grids turns up. Otherwise g stays null and the state keeps Lugar::Outro.
    for (GradePedido *candidata : {GrdProdutos, GrdPedido}) {
        for (QWidget *w = alvo; w && !g; w = w->parentWidget()) {
            if (w == candidata)
                g = candidata;
        }
    }
    EstadoTeclas estado;
    if (g) {
        ModeloGrade *m = modelo(g);
        estado.lugar = g == GrdProdutos ? EstadoTeclas::Lugar::GradeProdutos : EstadoTeclas::Lugar::GradeCesta;
        estado.gradeVazia = !m || m->rowCount() == 0;
        estado.colunaQuantidade = m && g->currentIndex().column() == m->colunaQuantidade();
        estado.editando = g->editando();
        auto *editor = qobject_cast<QLineEdit *>(alvo);
        estado.quantidadeDigitada = estado.editando && editor && editor->isModified();
    }
    estado.pesquisaHabilitada = EdtPesquisa->isEnabled();
    estado.f9Habilitado = spbEnviarPedidos->isEnabled();
    estado.f11Habilitado = spbValidarPedido->isEnabled();
    // Not hidden rather than visible, as in visivel().
    estado.f11Visivel = !spbValidarPedido->isHidden();
    estado.f12Habilitado = spbVerCondicoes->isEnabled();
    estado.f12Visivel = !spbVerCondicoes->isHidden();

    AcaoTecla acao = teclaDoFormulario(e->key(), e->modifiers(), estado);
    if (acao == AcaoTecla::Seguir)
        acao = teclaDaGrade(e->key(), e->modifiers(), estado);

    // Sends Escape to the editor, which makes the item delegate close it without writing the text
    // to the model. The event passes the form's filter again, where Escape maps to Seguir and so
    // reaches the editor.
    const auto cancelarEdicao = [&] {
        if (g && g->editando()) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(alvo, &esc);
        }
    };
    switch (acao) {
    case AcaoTecla::Seguir:
        return false;
    case AcaoTecla::Ignorar:
        return true;
    case AcaoTecla::ClicarF9:
        spbEnviarPedidos->click();
        return true;
    case AcaoTecla::ClicarF10:
        // An open combo list is closed first, so it does not stay in front of what F10 brings up.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        // The key rules return ClicarF10 without asking whether the button is enabled; click()
        // does nothing on a disabled button.
        spbSair->click();
        return true;
    case AcaoTecla::ClicarF11:
        spbValidarPedido->click();
        return true;
    case AcaoTecla::ClicarF12:
        spbVerCondicoes->click();
        return true;
    case AcaoTecla::Enter:
        // Leaving the editor posts the typed quantity.
        focar(Controle::Pesquisa);
        return true;
    case AcaoTecla::ZerarQuantidade:
        // Replaces the text in the editor only. The 0 reaches the model when the editor is
        // committed, as a typed value would.
        if (auto *editor = qobject_cast<QLineEdit *>(alvo))
            editor->setText(QStringLiteral("0"));
        return true;
    case AcaoTecla::IrParaPesquisa:
        // The edit is cancelled before the focus moves, because leaving the editor would commit
        // the quantity typed so far.
        cancelarEdicao();
        focar(Controle::Pesquisa);
        // Written after the focus change, so entrarPesquisa has run by then. The letter comes from
        // the key code, hence upper case with or without Shift: D is 3 past A and gives "D". It
        // replaces the previous search text.
        EdtPesquisa->setText(QString(QChar(u'A' + (e->key() - Qt::Key_A))));
        EdtPesquisa->setCursorPosition(1);
        return true;
    case AcaoTecla::CancelarEdicao:
        cancelarEdicao();
        return true;
    }
    return false;
}

} // namespace pedidotela
