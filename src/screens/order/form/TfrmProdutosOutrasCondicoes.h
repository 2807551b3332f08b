#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QPushButton;
class QTableWidget;

namespace pedidotela {

// "Produto em outras condições de pagamento": the other conditions of one
// product, read only. Each row: condition, term text, discount text.
class TfrmProdutosOutrasCondicoes : public QDialog
{
    Q_OBJECT
public:
    TfrmProdutosOutrasCondicoes(const QString &descricaoProduto, const QList<QStringList> &linhas,
                                QWidget *parent = nullptr);

    // F11 and Esc close the dialog.
    static bool fecha(int key);

    QLabel *lblProduto = nullptr;
    QTableWidget *grdCondicoes = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace pedidotela
