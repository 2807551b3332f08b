/*
 * Asks whether the basket's products of other payment conditions go into a new order, and under
 * which condition. The constructor picks one of two layouts by the number of conditions: up to one
 * gives a fixed-size question, more give a grid to choose from. Keys are translated by tecla(),
 * called from eventFilter for the grid and from keyPressEvent for the rest, and both click the
 * real buttons, so the answer is stored in one place. After the dialog closes, the caller reads
 * separar() and escolhida().
 */
#include "screens/order/form/TfrmSepararProdutosOutrasCondicoes.h"

#include "screens/order/form/TfrmMensagemInformacao.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pedidotela {

TfrmSepararProdutosOutrasCondicoes::TfrmSepararProdutosOutrasCondicoes(const QStringList &condicoes,
                                                                       int tamanhoFonte, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSepararProdutosOutrasCondicoes"));
    estiloDialogoPedido(this);
    setWindowTitle(QStringLiteral("Separar produtos em outra Condição de pagamento"));
    // Zero or less keeps the inherited font, since setPointSize needs a positive size. It is set
    // before the controls exist, so they start with it and the size hints below are measured with
    // it.
    if (tamanhoFonte > 0) {
        QFont f = font();
        f.setPointSize(tamanhoFonte);
        setFont(f);
    }
    const auto rotulo = [this](const QString &texto, const char *nome) {
        auto *l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nome));
        return l;
    };
    lblExistem = rotulo(QStringLiteral("Existem produtos incluídos na cesta de compras que estão em outra Condição de "
                                       "pagamento!"),
                        "lblExistem");
    lblDeseja = rotulo(QStringLiteral("Deseja separar os produtos em um novo pedido?"), "lblDeseja");
    btnSim = new QPushButton(QStringLiteral("     F9 &Sim"), this);
    btnSim->setObjectName(QStringLiteral("btnSim"));
    btnSim->setToolTip(QStringLiteral("Separa os produtos em um novo pedido"));
    btnNao = new QPushButton(QStringLiteral("     F11 &Não"), this);
    btnNao->setObjectName(QStringLiteral("btnNao"));
    btnNao->setToolTip(QStringLiteral("Finaliza o pedido com todos os produtos comprados"));
    // Keeps Enter from answering the question by accident; an answer needs a click, a mnemonic or
    // a function key.
    for (QPushButton *b : {btnSim, btnNao})
        b->setAutoDefault(false);
    // The answer is stored before accept(), because accept() ends exec() and separar() may be read
    // right after.
    connect(btnSim, &QPushButton::clicked, this, [this] {
        m_separar = true;
        accept();
    });
    connect(btnNao, &QPushButton::clicked, this, [this] {
        m_separar = false;
        reject();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblExistem);
    layout->addWidget(lblDeseja);
    // An empty list also lands here: value(0) then gives an empty name. grdCondicoes stays null in
    // this layout, which escolhida(), eventFilter and showEvent allow for.
    if (condicoes.size() <= 1) {
        // Compact: the one condition named, the buttons side by side.
        lblCondicao = rotulo(QStringLiteral("Será utilizada a condição de pagamento: ") + condicoes.value(0).trimmed(),
                             "lblCondicao");
        layout->addWidget(lblCondicao);
        auto *botoes = new QHBoxLayout;
        botoes->addStretch();
        botoes->addWidget(btnSim);
        botoes->addWidget(btnNao);
        botoes->addStretch();
        layout->addLayout(botoes);
        // Taken last, when the layout holds all the controls and its size hint is complete.
        setFixedSize(sizeHint());
        return;
    }
    // Taller: a grid of the conditions, the buttons stacked at its right.
    lblCondicao = rotulo(QStringLiteral("&Favor selecionar uma das Condição de pagamento abaixo:"), "lblCondicao");
    grdCondicoes = new QTableWidget(int(condicoes.size()), 1, this);
    grdCondicoes->setObjectName(QStringLiteral("grdCondicoes"));
    grdCondicoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCondicoes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCondicoes->setSelectionMode(QAbstractItemView::SingleSelection);
    grdCondicoes->horizontalHeader()->hide();
    grdCondicoes->verticalHeader()->hide();
    grdCondicoes->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < condicoes.size(); ++i)
        grdCondicoes->setItem(i, 0, new QTableWidgetItem(condicoes[i]));
    // A row is current from the start, so escolhida() has an answer even when the user doesn't
    // touch the grid.
    grdCondicoes->setCurrentCell(0, 0);
    // The grid has the focus and gets the keys first; the filter sees them before the grid does.
    grdCondicoes->installEventFilter(this);
    // The "&F" of the label becomes Alt+F, which moves the focus to the grid.
    lblCondicao->setBuddy(grdCondicoes);
    layout->addWidget(lblCondicao);
    auto *grade = new QGridLayout;
    // The grid spans three rows; the buttons take rows 0 and 1, and the stretch on row 2 keeps
    // them at the top.
    grade->addWidget(grdCondicoes, 0, 0, 3, 1);
    grade->addWidget(btnSim, 0, 1);
    grade->addWidget(btnNao, 1, 1);
    grade->setRowStretch(2, 1);
    layout->addLayout(grade, 1);
    resize(sizeHint().width(), sizeHint().height() + 60);
}

TfrmSepararProdutosOutrasCondicoes::Tecla TfrmSepararProdutosOutrasCondicoes::tecla(int key, bool naGrade)
{
    switch (key) {
    case Qt::Key_F9:
        return Tecla::Sim;
    case Qt::Key_F11:
    case Qt::Key_Escape:
        return Tecla::Nao;
    case Qt::Key_Period:
        return naGrade ? Tecla::Ignorar : Tecla::Nada;
    default:
        return Tecla::Nada;
    }
}

int TfrmSepararProdutosOutrasCondicoes::escolhida() const
{
    // currentRow() is -1 when no cell is current; that and the layout without a grid both give 0,
    // the first condition.
    return grdCondicoes ? qMax(0, grdCondicoes->currentRow()) : 0;
}

bool TfrmSepararProdutosOutrasCondicoes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grdCondicoes && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        switch (tecla(k->key(), true)) {
        case Tecla::Ignorar:
            // Returning true swallows the ".", which would otherwise start the view's search by
            // typed text.
            return true;
        case Tecla::Sim:
            btnSim->click();
            return true;
        case Tecla::Nao:
            btnNao->click();
            return true;
        case Tecla::Nada:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmSepararProdutosOutrasCondicoes::keyPressEvent(QKeyEvent *event)
{
    switch (tecla(event->key(), false)) {
    case Tecla::Sim:
        btnSim->click();
        break;
    case Tecla::Nao:
        btnNao->click();
        break;
    // tecla() gives Ignorar only for the grid, so this label just completes the switch.
    case Tecla::Ignorar:
    case Tecla::Nada:
        QDialog::keyPressEvent(event);
        break;
    }
}

void TfrmSepararProdutosOutrasCondicoes::showEvent(QShowEvent *event)
{
    // Clears a "Sim" left from an earlier showing; closing the window by other means than btnSim
    // then leaves the answer at no.
    m_separar = false;
    QDialog::showEvent(event);
    if (grdCondicoes)
        grdCondicoes->setFocus();
}

} // namespace pedidotela
