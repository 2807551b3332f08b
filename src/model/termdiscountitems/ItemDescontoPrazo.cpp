/*
 * Opens the product rows of one discount-term rule and gives them out one at a time or as a
 * packet. The look-up only opens the list and counts it, so getAtributo has to follow before the
 * object's fields can be used.
 */
#include "model/termdiscountitems/ItemDescontoPrazo.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_TermDiscountItems", "z8VERSAO=1.5.2.11")

ItemDescontoPrazo::ItemDescontoPrazo()
{
    setImportacao(m_dm.qryItemDescontoPrazoImportacao, "ITEMDESCONTOPRAZO");
    usar(m_dm.qryItemDescontoPrazo);
}

int ItemDescontoPrazo::getItemDescontoPrazo(int codDescontoPrazo)
{
    usar(m_dm.qryItemDescontoPrazo);
    m_quantidade = model::abrir(m_dm.qryItemDescontoPrazo, {{"P_CODDESCONTOPRAZO", codDescontoPrazo}});
    return m_quantidade;
}

int ItemDescontoPrazo::getAtributo(int)
{
    return entity::capturando("ItemDescontoPrazo::getAtributo", [&] {
        const ds::DataSet &cds = m_dm.qryItemDescontoPrazo.cds;
        // Tested before current() is asked for a row; a list never opened and one without rows
        // both give -1.
        if (!cds.isActive() || cds.isEmpty())
            return -1;
        model::lerColunas(*this, cds.current());
        return 0;
    });
}

void ItemDescontoPrazo::getDataSet(QVariant &pacote)
{
    pacote = model::pacote(m_dm.qryItemDescontoPrazo);
}
