#pragma once

#include "screens/common/ScreenDialog.h"
#include "screens/orderlist/presenter/OrderListPresenter.h"

#include <QAbstractTableModel>

#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;

namespace screens {

// The order list; the last column holds the mark.
class ListarPedidosModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ListarPedidosModel(const OrderListPresenter &presenter, QObject *parent = nullptr);
    static constexpr int ColunaMarca = 8;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void recarregar();
    void linhaMudou(int linha);

private:
    const OrderListPresenter &m_presenter;
};

// "FrmListarPedidos": the order list and send screen.
class TFrmListarPedidos : public ScreenDialog
{
    Q_OBJECT
public:
    explicit TFrmListarPedidos(OrderListPresenter &presenter, QWidget *parent = nullptr);
    ~TFrmListarPedidos() override;

    // Shows the form modally until it is closed; hiding it for another
    // screen does not end the loop.
    void executarModal();

    QPushButton *BtnEnviar = nullptr;
    QPushButton *spbNovoPedido = nullptr;
    QPushButton *spbEditar = nullptr;
    QPushButton *spbRelatorio = nullptr;
    QPushButton *spbArquivar = nullptr;
    QPushButton *BitVoltar = nullptr;
    QGroupBox *grbPedidos = nullptr;
    QTableView *dbgPedidos = nullptr;
    QLabel *PnlQtdedeIntens = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    virtual void executar(OrderListPresenter::Acao acao);
    // Space in the grid.
    virtual void espaco();
    virtual void dispor();   // FormResize
    void alternar(const QModelIndex &index);
    void atualizar();
    void recarregar();

    OrderListPresenter &m_presenter;
    ListarPedidosModel *m_model = nullptr;
    QWidget *m_barra = nullptr;
    bool m_oculta = false;   // hidden for another screen: no refill at show
};

// "FrmExportarPedidos": the same list (status group 113) with one export
// button and the save dialog.
class TFrmExportarPedidos : public TFrmListarPedidos
{
    Q_OBJECT
public:
    // Asks for the XML file; empty when cancelled.
    using EscolheArquivo = std::function<QString(QWidget *parent)>;
    static QString escolheArquivoPadrao(QWidget *parent);

    explicit TFrmExportarPedidos(OrderListPresenter &presenter, EscolheArquivo escolhe = escolheArquivoPadrao,
                                 QWidget *parent = nullptr);

protected:
    void executar(OrderListPresenter::Acao acao) override;
    void espaco() override;
    void dispor() override;

private:
    EscolheArquivo m_escolhe;
};

} // namespace screens
