/*
 * Finds discount-term rules and walks through them. A look-up by pair runs on
 * qryDescontoPrazoUnico and hands its rows to qryDescontoPrazo, while a look-up by key opens
 * qryDescontoPrazo directly. Moving, copying and packing read only that second list, so they work
 * alike after either look-up.
 */
#include "model/termdiscount/DescontoPrazo.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_TermDiscount", "z8VERSAO=1.5.2.11")

DescontoPrazo::DescontoPrazo()
{
    setImportacao(m_dm.qryDescontoPrazoImportacao, "DESCONTOPRAZO");
    usar(m_dm.qryDescontoPrazo);
}

int DescontoPrazo::getPesquisaDescontoPrazo(int codFormaDeCompra, int codTipoFaturamento)
{
    const model::Triplo &unico = m_dm.qryDescontoPrazoUnico;
    unico.cds.close();
    // If this throws, the assignment is not reached and m_quantidade keeps the count of the
    // look-up before.
    m_quantidade = model::abrir(unico, {{"P_CODFORMADECOMPRA", codFormaDeCompra},
                                        {"P_CODTIPOFATURAMENTO", codTipoFaturamento}});
    if (m_quantidade > 0) {
        // The rows must be handed over before unico is closed below.
        m_dm.qryDescontoPrazo.cds.setData(unico.cds.data());
        usar(m_dm.qryDescontoPrazo);
        m_dm.qryDescontoPrazo.cds.first();
        // The base's copy is named in full because getAtributo(int) hides it and would turn an
        // error into -1, while this look-up lets errors through.
        model::Entidade<DescontoPrazo, CriaDmDescontoPrazo>::getAtributo();
    }
    unico.cds.close();
    return m_quantidade;
}

int DescontoPrazo::getDescontoPrazo(int codDescontoPrazo)
{
    m_quantidade = pesquisar(m_dm.qryDescontoPrazo, {{"P_CODDESCONTOPRAZO", codDescontoPrazo}});
    return m_quantidade;
}

int DescontoPrazo::mover(const char *operacao, model::Movimento movimento)
{
    return entity::capturando(operacao, [&] {
        const ds::DataSet &cds = m_dm.qryDescontoPrazo.cds;
        if (!cds.isActive() || cds.isEmpty())
            return -1;
        // On row 3 of 3, proximo skips navegar, copies row 3 again and returns 0. The return value
        // therefore does not end a loop; the row count must.
        const bool ultima = movimento == model::Movimento::Proximo && cds.recNo() == cds.recordCount();
        if (!ultima && navegar(m_dm.qryDescontoPrazo, movimento) == 0)
            return -1;
        return getAtributo();
    });
}

int DescontoPrazo::primeiro()
{
    return mover("DescontoPrazo::primeiro", model::Movimento::Primeiro);
}

int DescontoPrazo::proximo()
{
    return mover("DescontoPrazo::proximo", model::Movimento::Proximo);
}

int DescontoPrazo::getAtributo(int)
{
    return entity::capturando("DescontoPrazo::getAtributo", [&] {
        const ds::DataSet &cds = m_dm.qryDescontoPrazo.cds;
        if (!cds.isActive() || cds.isEmpty())
            return -1;
        model::lerColunas(*this, cds.current());
        return 0;
    });
}

void DescontoPrazo::getDataSet(QVariant &pacote)
{
    pacote = model::pacote(m_dm.qryDescontoPrazo);
}
