// Replacement of the price search engine for the screen logic's tests while
// the engine is not on this branch: the look-ups the lifecycle uses.
#include "screens/order/search/BuscaProdutos.h"

#include "foundation/connection/DmQuillotra.h"
#include "support/db/TestDatabase.h"

struct TBuscarProdutos::Estado
{
};

TBuscarProdutos::TBuscarProdutos() : d(std::make_unique<Estado>()) {}
TBuscarProdutos::~TBuscarProdutos() = default;

int TBuscarProdutos::getUltimoPedidoEdicao()
{
    return testsupport::scalar(DmQuillotra::instance().database(),
                               QStringLiteral("SELECT FIRST 1 P.CODPEDIDO FROM PEDIDO P"
                                              " JOIN USUARIO U ON U.CODUSUARIO = P.CODUSUARIO"
                                              " WHERE P.CODSTATUSPEDIDO IN (1, 101, 102, 103, 104)"
                                              " AND U.CODLICENCA > 0 AND U.NUMPROXPEDIDO > 0"
                                              " ORDER BY P.DATAATUALIZACAO DESC"))
        .toInt();
}

void TBuscarProdutos::apagaProdutosQTDPACOTES()
{
    testsupport::exec(DmQuillotra::instance().database(), QStringLiteral("DELETE FROM PACOTES_ITEMPEDIDO"));
}

void TBuscarProdutos::buscarProdutosOutrasCondicoes(const QString &, int) {}
