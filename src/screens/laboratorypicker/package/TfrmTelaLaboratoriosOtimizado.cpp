/*
 * Lets the user search a list of laboratories, choose one and confirm it. The presenter holds the
 * list, its filter and the result, while this dialog turns typing, keys and clicks into presenter
 * calls and then reads its state back. Grid and presenter share one current row: a search moves
 * the row in the dataset, the model reports it and the grid selects it, and a click travels the
 * other way. Each load goes through carregar, which covers the grid with a waiting panel and ends
 * in atualizar.
 */
#include "screens/laboratorypicker/package/TfrmTelaLaboratoriosOtimizado.h"

#include "foundation/dataset/DataSetModel.h"
#include "screens/common/ScreenHelpers.h"
#include "screens/common/SlotGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace screens {

namespace {

// Serves both as the grid's tooltip and, with a heading, as the hint shown when focus first moves
// from the search box to the grid.
const QString DicaGrade = QStringLiteral("Utilize as setas direcionais ou o mouse \r\npara selecionar o laboratório desejado.");
constexpr int LarguraQuantidadeMinima = 90;

// Qt gives the main Enter key and the keypad one different codes, so both are tested.
bool isEnter(const QKeyEvent *k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

} // namespace

TfrmTelaLaboratoriosOtimizado::TfrmTelaLaboratoriosOtimizado(LaboratoryPickerPresenter &presenter, QWidget *parent)
    : ScreenDialog(parent), m_presenter(presenter)
{
    setObjectName(QStringLiteral("frmTelaLaboratoriosOtimizado"));
    setWindowTitle(QStringLiteral("Laboratório"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(592, 352);
    QFont fonte = font();
    if (presenter.tamanhoFonte() > 0)
        fonte.setPointSize(presenter.tamanhoFonte());
    fonte.setBold(presenter.negrito());
    setFont(fonte);

    auto *lblPesquisa = new QLabel(QStringLiteral("&Pesquisar laboratório"), this);
    EdtLaboratorio = new QLineEdit(this);
    EdtLaboratorio->setObjectName(QStringLiteral("EdtLaboratorio"));
    lblPesquisa->setBuddy(EdtLaboratorio);
    if (Utils::QdeCores() == 16 || Utils::QdeCores() == 256) {
        QPalette p = EdtLaboratorio->palette();
        p.setColor(QPalette::Base, Qt::white);
        EdtLaboratorio->setPalette(p);
    }

    chkQuantidade = new QCheckBox(QStringLiteral("&Exibir quantidade de produtos"), this);
    chkQuantidade->setObjectName(QStringLiteral("chkQuantidade"));
    chkQuantidade->setToolTip(QStringLiteral(
        "Exibe ao lado do laborário a quantidade de produtos \r\ndisponíveis na condição comercial selecionada"));
    chrExibirLaboratorios = new QCheckBox(QStringLiteral("Incluir &laboratórios sem produtos"), this);
    chrExibirLaboratorios->setObjectName(QStringLiteral("chrExibirLaboratorios"));
    chrExibirLaboratorios->setToolTip(QStringLiteral("Exibe também os laboratórios que tem quantidade de produtos igual a zero"));
    // Hidden until atualizar learns from the presenter whether the box applies.
    chrExibirLaboratorios->hide();

    GridLaboratorios = new QTableView(this);
    GridLaboratorios->setObjectName(QStringLiteral("GridLaboratorios"));
    GridLaboratorios->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridLaboratorios->setSelectionMode(QAbstractItemView::SingleSelection);
    GridLaboratorios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridLaboratorios->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridLaboratorios->verticalHeader()->hide();
    GridLaboratorios->setToolTip(DicaGrade);
    m_model = new ds::DataSetModel(&presenter.lista(), GridLaboratorios);
    m_model->setColumns({{QStringLiteral("DESCRICAO"), QStringLiteral("Laboratórios")},
                         {QStringLiteral("QUANTIDADEPRODUTO"), QStringLiteral("Qtd. Produtos")}});
    GridLaboratorios->setModel(m_model);
    GridLaboratorios->horizontalHeader()->setFont(fonte);
    // Keys reach the table itself but mouse presses reach its viewport, so both are watched.
    GridLaboratorios->installEventFilter(this);
    GridLaboratorios->viewport()->installEventFilter(this);

    lblInformacao = new QLabel(
        QStringLiteral(" Após a pesquisa, selecione o laboratório e clique no botão \"F9 Confirmar\" ou pressione \"Enter\"."), this);
    lblInformacao->setObjectName(QStringLiteral("lblInformacao"));
    lblInformacao->setWordWrap(true);
    QFont fonteInformacao = fonte;
    fonteInformacao.setPointSize(presenter.tamanhoFonteInformacao());
    lblInformacao->setFont(fonteInformacao);

    spbConfirmar = new QPushButton(QStringLiteral("F9 &Selecionar"), this);
    spbConfirmar->setObjectName(QStringLiteral("spbConfirmar"));
    spbConfirmar->setToolTip(QStringLiteral("Filtra os produtos pelo laboratório selecionado"));
    spbFechar = new QPushButton(QStringLiteral("F10 &Fechar"), this);
    spbFechar->setObjectName(QStringLiteral("spbFechar"));
    spbFechar->setToolTip(QStringLiteral("Fecha e retorna à tela anterior"));
    for (QPushButton *b : {spbConfirmar, spbFechar}) {
        b->setAutoDefault(false);
        // Clicking a button leaves the focus in the search box or the grid, so typing and arrow
        // keys go on working there.
        b->setFocusPolicy(Qt::NoFocus);
    }
    bindKey(Qt::Key_F9, spbConfirmar);
    bindKey(Qt::Key_F10, spbFechar);

    // A child of the grid, so it can lie over the rows; carregar sizes it before each use.
    pnlMensagem = new QWidget(GridLaboratorios);
    pnlMensagem->setObjectName(QStringLiteral("pnlMensagem"));
    pnlMensagem->setAutoFillBackground(true);
    auto *mensagem = new QVBoxLayout(pnlMensagem);
    mensagem->addStretch();
    mensagem->addWidget(new QLabel(QStringLiteral("Buscando os laboratórios..."), pnlMensagem), 0, Qt::AlignCenter);
    mensagem->addWidget(new QLabel(QStringLiteral("   Aguarde o processamento..."), pnlMensagem), 0, Qt::AlignCenter);
    mensagem->addStretch();
    pnlMensagem->hide();

    connect(spbConfirmar, &QPushButton::clicked, this, guardSlot(this, [this] { confirmar(); }));
    connect(spbFechar, &QPushButton::clicked, this, guardSlot(this, [this] { reject(); }));
    connect(GridLaboratorios, &QTableView::doubleClicked, this, guardSlot(this, [this] { confirmar(); }));
    // textEdited fires only for the user's input, so the setText below does not call this handler
    // again. It does raise textChanged, which runs the search with the upper-case text.
    connect(EdtLaboratorio, &QLineEdit::textEdited, this, [this](const QString &texto) {
        // The box takes upper case only.
        if (texto != texto.toUpper()) {
            // setText puts the cursor at the end. With "b" typed between "A" and "C", the cursor
            // stays at 2 in "ABC" instead of jumping to 3.
            const int cursor = EdtLaboratorio->cursorPosition();
            EdtLaboratorio->setText(texto.toUpper());
            EdtLaboratorio->setCursorPosition(cursor);
        }
    });
    connect(EdtLaboratorio, &QLineEdit::textChanged, this, [this](const QString &texto) {
        runGuarded(this, [&] { m_presenter.pesquisar(texto); });
    });
    connect(m_model, &ds::DataSetModel::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            GridLaboratorios->selectRow(row);
    });
    // setModel gives the view a new selection model, so this connection must come after it. The
    // comparison with the model's current row ends the round trip between the two handlers, and an
    // invalid index, when nothing is current, is ignored.
    connect(GridLaboratorios->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && current.row() != m_model->currentRow())
                    m_model->setCurrentRow(current.row());
            });
    // Switching the counts needs another query, hence a full load with the waiting panel.
    connect(chkQuantidade, &QCheckBox::toggled, this, guardSlot(this, [this] {
                carregar([this] { m_presenter.setExibirQuantidade(chkQuantidade->isChecked()); });
            }));
    // Only the filter changes here, so the rows already loaded are kept and the search text stays.
    connect(chrExibirLaboratorios, &QCheckBox::toggled, this, guardSlot(this, [this] {
                m_presenter.setIncluirSemProdutos(chrExibirLaboratorios->isChecked());
                atualizar();
            }));
    EdtLaboratorio->installEventFilter(this);

    auto *boxes = new QHBoxLayout;
    boxes->addWidget(chkQuantidade);
    boxes->addWidget(chrExibirLaboratorios);
    boxes->addStretch();
    auto *search = new QVBoxLayout;
    search->setContentsMargins(8, 4, 8, 0);
    search->addWidget(lblPesquisa);
    search->addWidget(EdtLaboratorio);
    search->addLayout(boxes);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblInformacao, 1);
    buttons->addWidget(spbConfirmar);
    buttons->addWidget(spbFechar);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 8, 8);
    layout->addWidget(new BrandPanel(this));
    layout->addLayout(search);
    layout->addWidget(GridLaboratorios, 1);
    layout->addLayout(buttons);
}

// The load passed in works on the presenter alone; clearing the search before it and refreshing
// the widgets after it happen here.
template <typename Load>
void TfrmTelaLaboratoriosOtimizado::carregar(Load load)
{
    // Clearing the box would otherwise raise textChanged and start a search in the list that is
    // about to be replaced.
    QSignalBlocker semPesquisa(EdtLaboratorio);
    EdtLaboratorio->clear();
    EdtLaboratorio->setFocus();
    // Leaves one pixel free on each side, so a grid of 560 by 200 gets a panel of 558 by 198. It
    // is computed per load because the layout sets the grid's size after construction.
    pnlMensagem->setGeometry(GridLaboratorios->rect().adjusted(1, 1, -1, -1));
    pnlMensagem->show();
    pnlMensagem->raise();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores panel, cursor and widgets even when the load throws. As fim is
    // declared after the signal blocker it is destroyed first, so atualizar still runs with the
    // search box silent.
    struct Fim
    {
        TfrmTelaLaboratoriosOtimizado *form;
        ~Fim()
        {
            form->pnlMensagem->hide();
            QApplication::restoreOverrideCursor();
            form->atualizar();
        }
    } fim{this};
    load();
}

// Brings the widgets in line with the presenter after a load or a filter change. An empty list
// disables search, grid and confirmation, while the count box and the close button stay usable.
void TfrmTelaLaboratoriosOtimizado::atualizar()
{
    const bool habilitado = m_presenter.habilitado();
    EdtLaboratorio->setEnabled(habilitado);
    GridLaboratorios->setEnabled(habilitado);
    spbConfirmar->setEnabled(habilitado);
    {
        // The presenter clears this choice itself when the counts are switched, and the box must
        // follow. Without the blocker, setChecked would raise toggled, whose slot sets the filter
        // and calls atualizar again.
        QSignalBlocker semSinal(chrExibirLaboratorios);
        chrExibirLaboratorios->setChecked(m_presenter.incluirSemProdutos());
    }
    chrExibirLaboratorios->setVisible(m_presenter.incluirSemProdutosVisivel());
    ajustarColunas();
    if (m_model->currentRow() >= 0)
        GridLaboratorios->selectRow(m_model->currentRow());
}

void TfrmTelaLaboratoriosOtimizado::ajustarColunas()
{
    // Comes before the measuring below, because Qt gives a hidden section a size hint of 0.
    GridLaboratorios->setColumnHidden(1, !m_presenter.colunaQuantidadeVisivel());
    // At least as wide as its title in the grid's font.
    QHeaderView *titulos = GridLaboratorios->horizontalHeader();
    // A title hint of 72 gives 90, one of 118 gives 118.
    const int quantidade = std::max(LarguraQuantidadeMinima, titulos->sectionSizeHint(1));
    GridLaboratorios->setColumnWidth(1, quantidade);
    GridLaboratorios->setColumnWidth(0, m_presenter.larguraColunaNome(GridLaboratorios->viewport()->width(), quantidade));
}

// The dialog stays open when the presenter has no visible row to take.
void TfrmTelaLaboratoriosOtimizado::confirmar()
{
    if (m_presenter.confirmar())
        accept();
}

void TfrmTelaLaboratoriosOtimizado::reject()
{
    // Runs only when the dialog is cancelled; accept does not pass through reject, so a confirmed
    // choice does not reach this call.
    m_presenter.fechar();
    ScreenDialog::reject();
}

void TfrmTelaLaboratoriosOtimizado::done(int r)
{
    // The hint is a window of its own with a display time of five seconds and could otherwise
    // outlast the dialog. Both accept and reject end here.
    QToolTip::hideText();
    Utils::fechaClientDataSetsAtivos(this, true);
    ScreenDialog::done(r);
}

void TfrmTelaLaboratoriosOtimizado::showEvent(QShowEvent *event)
{
    ScreenDialog::showEvent(event);
    centerOnDesktop(this);
    if (!m_carregado) {
        // Set before loading, so another show event cannot start a second load. The first list
        // comes without counts, matching the unticked box.
        m_carregado = true;
        runGuarded(this, [this] { carregar([this] { m_presenter.mostraLaboratorios(false); }); });
    }
}

// Handles Enter and the vertical arrows before the widgets do. Returning true consumes the event;
// false lets it go on to the widget.
bool TfrmTelaLaboratoriosOtimizado::eventFilter(QObject *watched, QEvent *event)
{
    const bool tecla = event->type() == QEvent::KeyPress;
    if (watched == EdtLaboratorio && tecla) {
        using Acao = LaboratoryPickerPresenter::Acao;
        // The default sends the key on to the box if the guarded call yields no action.
        Acao acao = Acao::Nenhuma;
        runGuarded(this, [&] { acao = m_presenter.teclaPesquisa(static_cast<QKeyEvent *>(event)->key()); });
        if (acao == Acao::Confirmar) {
            runGuarded(this, [this] { confirmar(); });
            return true;
        }
        // The presenter has already moved the row by one, so only the focus is left to hand over.
        // The hint appears the first time only.
        if (acao == Acao::FocarGrade) {
            GridLaboratorios->setFocus();
            if (m_presenter.consumirDica())
                QToolTip::showText(GridLaboratorios->mapToGlobal(GridLaboratorios->rect().center()),
                                   QStringLiteral("Atenção\n") + DicaGrade, GridLaboratorios, {}, 5000);
            return true;
        }
        // Letters, editing keys and the rest go on to the box.
        return false;
    }
    if (watched == GridLaboratorios || watched == GridLaboratorios->viewport()) {
        // A key or click in the grid shows that the hint has been noticed. Arrow keys then go on
        // to the table, which moves the selection itself.
        if (tecla || event->type() == QEvent::MouseButtonPress)
            QToolTip::hideText();
        if (tecla && isEnter(static_cast<QKeyEvent *>(event))) {
            runGuarded(this, [this] { confirmar(); });
            return true;
        }
    }
    return ScreenDialog::eventFilter(watched, event);
}

} // namespace screens
