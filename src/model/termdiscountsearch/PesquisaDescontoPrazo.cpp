/*
 * Reads the rows that link a pair of billing type and purchase mode to discount-term rules.
 * getPesquisaDescontoPrazo opens the list and keeps its count; primeiro and proximo then go
 * through mover, which moves and copies the row into the object. The rows carry only the rule's
 * code, and the rule itself is read through DescontoPrazo.
 */
#include "model/termdiscountsearch/PesquisaDescontoPrazo.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_TermDiscountSearch", "z8VERSAO=1.5.2.11")

PesquisaDescontoPrazo::PesquisaDescontoPrazo()
{
    setImportacao(m_dm.qryPesquisaDescontoPrazoImportacao, "PESQUISADESCONTOPRAZO");
    usar(m_dm.qryPesquisaDescontoPrazo);
}

int PesquisaDescontoPrazo::getPesquisaDescontoPrazo(int codFormaDeCompra, int codTipoFaturamento)
{
    usar(m_dm.qryPesquisaDescontoPrazo);
    m_quantidade = model::abrir(m_dm.qryPesquisaDescontoPrazo, {{"P_CODFORMADECOMPRA", codFormaDeCompra},
                                                                {"P_CODTIPOFATURAMENTO", codTipoFaturamento}});
    return m_quantidade;
}

int PesquisaDescontoPrazo::mover(const char *operacao, model::Movimento movimento)
{
    return entity::capturando(operacao, [&] {
        const ds::DataSet &cds = m_dm.qryPesquisaDescontoPrazo.cds;
        if (!cds.isActive() || cds.isEmpty())
            return -1;
        // With two rows, primeiro gives row 1, proximo gives row 2, and a further proximo stays on
        // row 2 and still returns 0. A walk is bounded by getQuantidade().
        const bool ultima = movimento == model::Movimento::Proximo && cds.recNo() == cds.recordCount();
        if (!ultima && navegar(m_dm.qryPesquisaDescontoPrazo, movimento) == 0)
            return -1;
        // Its result is passed on, so a row that was reached but could not be copied also gives
        // -1.
        return getAtributo();
    });
}

int PesquisaDescontoPrazo::primeiro()
{
    return mover("PesquisaDescontoPrazo::primeiro", model::Movimento::Primeiro);
}

int PesquisaDescontoPrazo::proximo()
{
    return mover("PesquisaDescontoPrazo::proximo", model::Movimento::Proximo);
}

int PesquisaDescontoPrazo::getAtributo(int)
{
    return entity::capturando("PesquisaDescontoPrazo::getAtributo", [&] {
        const ds::DataSet &cds = m_dm.qryPesquisaDescontoPrazo.cds;
        if (!cds.isActive() || cds.isEmpty())
            return -1;
        model::lerColunas(*this, cds.current());
        return 0;
    });
}

void PesquisaDescontoPrazo::getDataSet(QVariant &pacote)
{
    pacote = model::pacote(m_dm.qryPesquisaDescontoPrazo);
}
