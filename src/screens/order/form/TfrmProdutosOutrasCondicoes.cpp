/*
 * Builds a read-only table with the payment conditions passed in for one product. The constructor
 * does all the work: it copies the texts into labels and table items, so the caller's list is not
 * needed afterwards. Closing has one path for mouse and keyboard: keyPressEvent asks fecha() about
 * the key and clicks btnFechar, whose signal accepts the dialog.
 */
#include "screens/order/form/TfrmProdutosOutrasCondicoes.h"

#include "screens/order/form/TfrmMensagemInformacao.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pedidotela {

TfrmProdutosOutrasCondicoes::TfrmProdutosOutrasCondicoes(const QString &descricaoProduto,
                                                         const QList<QStringList> &linhas, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProdutosOutrasCondicoes"));
    estiloDialogoPedido(this);
    setWindowTitle(QStringLiteral("Produto em outras condições de pagamento"));
    lblProduto = new QLabel(descricaoProduto, this);
    lblProduto->setObjectName(QStringLiteral("lblProduto"));
    // Plain text, so that a description containing something like "<b>" is shown as typed and not
    // read as markup.
    lblProduto->setTextFormat(Qt::PlainText);
    QFont negrito = lblProduto->font();
    negrito.setBold(true);
    lblProduto->setFont(negrito);

    grdCondicoes = new QTableWidget(int(linhas.size()), 3, this);
    grdCondicoes->setObjectName(QStringLiteral("grdCondicoes"));
    grdCondicoes->setHorizontalHeaderLabels(
        {QStringLiteral("Condição de pagamento"), QStringLiteral("Prazo"), QStringLiteral("Desc. (%)")});
    grdCondicoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCondicoes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCondicoes->setSelectionMode(QAbstractItemView::SingleSelection);
    grdCondicoes->verticalHeader()->hide();
    for (int i = 0; i < linhas.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            // value(c) gives an empty string when a row has fewer than three texts, so a short row
            // leaves blank cells; texts after the third are not shown.
            auto *item = new QTableWidgetItem(linhas[i].value(c));
            if (c == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdCondicoes->setItem(i, c, item);
        }
    }
    // The condition column fills what the term and the discount leave.
    grdCondicoes->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdCondicoes->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    grdCondicoes->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);

    btnFechar = new QPushButton(QStringLiteral("F11 Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setToolTip(QStringLiteral("Fechar esta tela"));
    // Buttons in a QDialog are auto-default; without this, Enter would click the button and close
    // the dialog.
    btnFechar->setAutoDefault(false);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblProduto);
    layout->addWidget(grdCondicoes, 1);
    layout->addLayout(botoes);
    resize(560, 260);
}

bool TfrmProdutosOutrasCondicoes::fecha(int key)
{
    return key == Qt::Key_F11 || key == Qt::Key_Escape;
}

void TfrmProdutosOutrasCondicoes::keyPressEvent(QKeyEvent *event)
{
    // Esc is caught here because QDialog would answer it with reject(); through the button, both
    // keys end in accept().
    if (fecha(event->key()))
        btnFechar->click();
    else
        QDialog::keyPressEvent(event);
}

} // namespace pedidotela
