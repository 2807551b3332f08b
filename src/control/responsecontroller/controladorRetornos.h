#pragma once

#include <QString>

#include <memory>

class Filial;
class ItemRetorno;
class Pedido;
class Preco;
class Produto;
class Retorno;
class Usuario;

// Declared by the package; it has no members.
class teste
{
};

// Turns the shortages of a distributor response into a new order (status 2)
// whose items are the quantities still missing, priced again at the sale
// price of the customer and branch's price group.
class controladorRetorno
{
public:
    controladorRetorno();
    ~controladorRetorno();
    controladorRetorno(const controladorRetorno &) = delete;
    controladorRetorno &operator=(const controladorRetorno &) = delete;

    // The billing type of the new order; set by the caller before the call.
    int codTipoFaturamento = 0;
    QString tipoFaturamento;

    // The new order's code; 0 when the response does not exist, has no
    // missing item, or anything failed. The header, the items and the
    // advance of the user's next order number are written in one
    // transaction: a failure leaves none of them. The answered order is
    // never written.
    int gerarPedidoDasFaltas(int codRetorno);

private:
    std::unique_ptr<Retorno> m_retorno;
    std::unique_ptr<ItemRetorno> m_itemRetorno;
    std::unique_ptr<Filial> m_filial;
    std::unique_ptr<Usuario> m_usuario;
    std::unique_ptr<Pedido> m_pedido;
    std::unique_ptr<Produto> m_produto;
    std::unique_ptr<Preco> m_preco;
};
