#include "control/purchasemodecontroller/controladorFormasDeCompra.h"

#include "control/purchasemodecontroller/uDmControladorFormasDeCompra.h"
#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_purchaseModeController", "z8VERSAO=1.29.2.11")

core::Money valorItemComDesconto(int, core::Money, core::Money) { return {}; }
int TDesconto::compareItem(const TDesconto &, const TDesconto &) { return 0; }
controladorFormaDeCompra::controladorFormaDeCompra(ds::DataSet *pedido, ds::DataSet *itens, ds::DataSet *itensAlocados,
                                                   ds::DataSet *itensPedidoProduto, bool)
    : m_pedido(pedido), m_itens(itens), m_alocacao(itensAlocados), m_itensPedidoProduto(itensPedidoProduto)
{
}
controladorFormaDeCompra::~controladorFormaDeCompra() = default;
int controladorFormaDeCompra::aplicaDescontos() { return 0; }
int controladorFormaDeCompra::aplicaDescontoNormal() { return 0; }
std::unique_ptr<ds::DataSet> controladorFormaDeCompra::AplicarDescontoOtimizado(ds::DataSet *, ds::DataSet *)
{
    return std::make_unique<ds::DataSet>();
}
int controladorFormaDeCompra::aplicaDescontoPrazoUnico() { return 0; }
int controladorFormaDeCompra::aplicaDescontoSAP(const QString &) { return 0; }
int controladorFormaDeCompra::carregarFormasdeCompra() { return 0; }
int controladorFormaDeCompra::carregarDecontoPrazoUnico() { return 0; }
int controladorFormaDeCompra::eDescontoPrazoUnico() { return 0; }
void controladorFormaDeCompra::desalocarDesconto() { m_lista.clear(); }
int controladorFormaDeCompra::LstFormadeCompraCompare(const TDesconto &a, const TDesconto &b)
{
    return TDesconto::compareItem(a, b);
}
void controladorFormaDeCompra::calcularPrecoTotalSemDesconto() { m_valorTotal = {}; }
