#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QTableWidget;

namespace pedidotela {

// "Separar produtos em outra Condição de pagamento": asks whether to split
// the products of other conditions into a new order. With one condition
// it names it; with several the user picks one in a grid.
class TfrmSepararProdutosOutrasCondicoes : public QDialog
{
    Q_OBJECT
public:
    enum class Tecla { Nada, Sim, Nao, Ignorar };

    TfrmSepararProdutosOutrasCondicoes(const QStringList &condicoes, int tamanhoFonte, QWidget *parent = nullptr);

    // F9 answers "Sim", F11 and Esc "Não"; a "." typed in the grid is ignored.
    static Tecla tecla(int key, bool naGrade);

    bool separar() const { return m_separar; }
    // The condition chosen (its index in the list given).
    int escolhida() const;

    QLabel *lblExistem = nullptr, *lblDeseja = nullptr, *lblCondicao = nullptr;
    QTableWidget *grdCondicoes = nullptr; // only with several conditions
    QPushButton *btnSim = nullptr, *btnNao = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_separar = false;
};

} // namespace pedidotela
