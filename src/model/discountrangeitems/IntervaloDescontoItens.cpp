/*
 * Finds the quantity band of a discount row. Both recuperarDesconto() forms fill the same list
 * through different branches of one statement and copy its first row, so each call replaces the
 * bands of the one before.
 */
#include "model/discountrangeitems/IntervaloDescontoItens.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_DiscountRangeItems", "z8VERSAO=1.30.2.11")

IntervaloDescontoItem::IntervaloDescontoItem()
{
    setImportacao(m_dm.qryIntervaloDescontoItemImportacao, "INTERVALODESCONTOITEM");
    usar(m_dm.sqlQryIntervaloDescontoItem);
}

int IntervaloDescontoItem::recuperarDesconto(int codItemDesconto, int quantidade)
{
    return entity::capturando("IntervaloDescontoItem::recuperarDesconto", [&] {
        // With bands from 1, 10 and 50, a quantity of 12 selects 10 and 1: band 10 is copied and
        // the count is 2. A quantity of 0 selects none and gives -1.
        const int linhas = pesquisar(m_dm.sqlQryIntervaloDescontoItem,
                                     {{"P_CODITEMDESCONTO", codItemDesconto}, {"P_QUANTIDADEMINIMA", quantidade}});
        return linhas > 0 ? linhas : -1;
    });
}

int IntervaloDescontoItem::recuperarDesconto(int codItemDesconto)
{
    return entity::capturando("IntervaloDescontoItem::recuperarDesconto", [&] {
        // No quantity is compared here, so the copied band is the highest one.
        const int linhas = pesquisar(m_dm.sqlQryIntervaloDescontoItem, {{"P2_CODITEMDESCONTO", codItemDesconto}});
        return linhas > 0 ? linhas : -1;
    });
}

int IntervaloDescontoItem::recuperarQuantidadeMinima(int codItemDesconto)
{
    return entity::capturando("IntervaloDescontoItem::recuperarQuantidadeMinima", [&] {
        const QVariant qtd = m_dm.sqlQryIntervaloDescontoItem2.escalar({{"P_CODITEMDESCONTO", codItemDesconto}});
        return qtd.isValid() ? qtd.toInt() : 0;
    });
}

void IntervaloDescontoItem::dadoIntervaloDescontoItens()
{
    registroAtual(m_dm.sqlQryIntervaloDescontoItem);
}
