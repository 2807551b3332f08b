/*
 * An order list dialog and the table model behind its view, each holding an OrderViewPresenter by
 * reference. The presenter has to outlive both: criaInterfaceExibirPedidos declares it before the
 * form, so it is destroyed after it. The model has const access only; the dialog can also change
 * the presenter.
 */
#pragma once

#include "screens/common/ScreenDialog.h"
#include "screens/orderview/presenter/OrderViewPresenter.h"

#include <QAbstractTableModel>

class QPushButton;
class QTableView;

namespace screens {

// The order list of the view screen; the last column holds the mark.
class ListaPedidosModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ListaPedidosModel(const OrderViewPresenter &presenter, QObject *parent = nullptr);
    // Counted from zero, so the mark is the seventh column; a column put before it has to move
    // this number.
    static constexpr int ColunaMarca = 6;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void recarregar();

private:
    const OrderViewPresenter &m_presenter;
};

class TFrmExibirPedidos : public ScreenDialog
{
    Q_OBJECT
public:
    explicit TFrmExibirPedidos(OrderViewPresenter &presenter, QWidget *parent = nullptr);

    QPushButton *BitNovoPedido = nullptr;
    QPushButton *BitCopiarPedido = nullptr;
    QPushButton *BitExcluirPedido = nullptr;
    QPushButton *BtnVoltar = nullptr;
    QPushButton *BitEditarPedido = nullptr;
    QTableView *DbgridListaPedidosRel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Sees another object's events only after installEventFilter on that object; returning true
    // stops the event there.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void executar(OrderViewPresenter::Acao acao);
    void alternar(const QModelIndex &index);
    void atualizar();
    void ajustarColunas();

    OrderViewPresenter &m_presenter;
    ListaPedidosModel *m_model = nullptr;
    bool m_carregado = false;
};

} // namespace screens
