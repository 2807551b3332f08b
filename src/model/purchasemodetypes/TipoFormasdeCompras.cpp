/*
 * Reads and maintains the kinds of purchase mode, table TIPOFORMADECOMPRA. Nearly everything goes
 * through one list, sqlTipoFormaCompra, so searching, computing a key and removing all affect the
 * same current row. To change a kind, load it with recuperaTipoFormaCompra(cod), set the fields
 * and call alterarTipoFormasdeCompras, which writes the object onto whichever row is current.
 */
#include "model/purchasemodetypes/TipoFormasdeCompras.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_PurchaseModeTypes", "z8VERSAO=1.5.2.11")

TipoFormadeCompra::TipoFormadeCompra()
{
    m_CodTipoFormadeCompra = -1;
    setImportacao(m_dm.qryTipoFormaCompraImportacao, "TIPOFORMADECOMPRA");
    usar(m_dm.sqlTipoFormaCompra);
}

int TipoFormadeCompra::recuperaTipoFormaCompra()
{
    return entity::capturando("TipoFormadeCompra::recuperaTipoFormaCompra",
                              [&] { return pesquisar(m_dm.sqlTipoFormaCompra, {{"P_TODOS", model::Sim}}); });
}

int TipoFormadeCompra::recuperaTipoFormaCompra(int cod)
{
    return entity::capturando("TipoFormadeCompra::recuperaTipoFormaCompra", [&] {
        return pesquisar(m_dm.sqlTipoFormaCompra, {{"P_CODTIPOFORMADECOMPRA", cod}}) > 0 ? 1 : 0;
    });
}

int TipoFormadeCompra::quantidadeTipoFormaCompra()
{
    return entity::capturando("TipoFormadeCompra::quantidadeTipoFormaCompra",
                              [&] { return m_dm.qryQuantidade.escalar().toInt(); });
}

int TipoFormadeCompra::buscaProximaChave()
{
    return entity::capturando("TipoFormadeCompra::buscaProximaChave", [&] {
        const model::Triplo &t = m_dm.sqlTipoFormaCompra;
        if (model::abrir(t, {{"P_TODOS", model::Sim}}) == 0)
            return 0;
        t.cds.last();
        // A last code of 7 gives 8, and an empty table gives 0 above. The result is the highest
        // code plus one only while the list is ordered by code. The list stays on its last row, so
        // load a row again before altering it.
        return t.cds.current().asInteger(QStringLiteral("CODTIPOFORMADECOMPRA")) + 1;
    });
}

int TipoFormadeCompra::adicionarTipoFormasdeCompras()
{
    return adicionarEm(m_dm.sqlTipoFormaCompra);
}

int TipoFormadeCompra::alterarTipoFormasdeCompras()
{
    return entity::capturando("TipoFormadeCompra::alterarTipoFormasdeCompras", [&] {
        ds::DataSet &cds = m_dm.sqlTipoFormaCompra.cds;
        // With no row to change the result is 0, the same as after a change.
        if (cds.state() != ds::DataSet::State::Browse || cds.isEmpty())
            return 0;
        usar(m_dm.sqlTipoFormaCompra);
        cds.edit();
        setAtributo();
        cds.post();
        aplicarAlteracoes();
        return 0;
    });
}

int TipoFormadeCompra::removerTipoFormasdeCompras(int cod)
{
    return entity::capturando("TipoFormadeCompra::removerTipoFormasdeCompras", [&] {
        const model::Triplo &t = m_dm.sqlTipoFormaCompra;
        // An open list is searched in place; otherwise the statement is opened for that code
        // alone.
        const bool achou = t.cds.isActive() && t.cds.state() == ds::DataSet::State::Browse
                               ? t.cds.locate(QStringLiteral("CODTIPOFORMADECOMPRA"), qint64(cod))
                               : model::abrir(t, {{"P_CODTIPOFORMADECOMPRA", cod}}) > 0;
        if (!achou)
            return -1;
        usar(t);
        t.cds.remove();
        return 0;
    });
}

void TipoFormadeCompra::setDadosTipoFormadeCompra()
{
    const ds::DataSet::State s = m_dm.sqlTipoFormaCompra.cds.state();
    // Fields are written only while a row is being inserted or edited; posting it is left to the
    // caller.
    if (s == ds::DataSet::State::Insert || s == ds::DataSet::State::Edit)
        model::gravarColunas(*this, m_dm.sqlTipoFormaCompra.cds);
}

void TipoFormadeCompra::dadosTipoFormaCompra()
{
    registroAtual(m_dm.sqlTipoFormaCompra);
}
