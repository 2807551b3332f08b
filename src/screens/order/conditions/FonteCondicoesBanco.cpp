/*
 * Fills the lists of the condition cascade through the order controller, and answers which branch
 * is a customer's default and whether a payment condition is valid. Two loaders write straight
 * into the list they are given; the others hand back a packet in a QVariant, which carrega moves
 * into the list. On either path the list's filter is cleared, so one left from an earlier choice
 * cannot hide the new rows.
 */
#include "screens/order/conditions/FonteCondicoesBanco.h"

#include "control/ordercontroller/controladorPedidos.h"
#include "foundation/dataset/DataPacket.h"
#include "model/clientes/Clientes.h"
#include "model/filiais/Filiais.h"

namespace condicoes {

namespace {

void carrega(ds::DataSet &lista, const QVariant &pacote)
{
    // A variant without a DataPacket, such as one the loader left empty, closes the list instead
    // of leaving the previous choice's rows in it.
    lista.clearFilter();
    if (pacote.canConvert<ds::DataPacket>())
        lista.setData(pacote.value<ds::DataPacket>());
    else
        lista.close();
}

} // namespace

FonteCondicoesBanco::FonteCondicoesBanco()
    : m_controlador(std::make_unique<controladorPedido>()), m_cliente(std::make_unique<Cliente>()),
      m_filial(std::make_unique<Filial>())
{
}

FonteCondicoesBanco::~FonteCondicoesBanco() = default;

void FonteCondicoesBanco::clientes(ds::DataSet &lista)
{
    // A zero or negative result ends here with a closed list, before the controller is asked for a
    // packet.
    if (m_cliente->recuperarListaClientes(true) <= 0) {
        lista.clearFilter();
        lista.close();
        return;
    }
    QVariant pacote;
    m_controlador->carregarClientesConcatenado(pacote);
    carrega(lista, pacote);
}

void FonteCondicoesBanco::destinos(ds::DataSet &lista, int cliente)
{
    lista.clearFilter();
    m_controlador->carregarFilialDestino(&lista, cliente, -1);
}

void FonteCondicoesBanco::filiais(ds::DataSet &lista, int cliente)
{
    QVariant pacote;
    m_controlador->carregarFilial(cliente, pacote);
    carrega(lista, pacote);
}

void FonteCondicoesBanco::classes(ds::DataSet &lista, int cliente, int filial)
{
    QVariant pacote;
    m_controlador->carregarClasseDeCondicao(cliente, filial, pacote);
    carrega(lista, pacote);
}

void FonteCondicoesBanco::condicoes(ds::DataSet &lista, int cliente, int filial, int classe, const QString &destino)
{
    lista.clearFilter();
    m_controlador->carregarCondicaoPagamento(&lista, cliente, filial, classe, destino);
}

int FonteCondicoesBanco::filialPadrao(int cliente, int filial)
{
    return m_filial->retornaSeEFilialPadrao(cliente, filial);
}

bool FonteCondicoesBanco::condicaoValida(int cliente, const QString &codigo)
{
    return m_controlador->verificaCondicaoPagamentoValida(cliente, codigo, true);
}

} // namespace condicoes
