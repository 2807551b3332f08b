/*
 * Lists and maintains the components of kits. One list, sqlQryKit, serves both directions, from a
 * kit to its components and from a product to the kits that hold it, so a search replaces the rows
 * that quantProdKit counts and getData packs.
 */
#include "model/kits/Kits.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_Kits", "z8VERSAO=1.30.2.11")

kit::kit()
{
    m_CodKit = -1;
    setImportacao(m_dm.sqlQryKitImportacao, "KIT");
    usar(m_dm.sqlQryKit);
}

kit::kit(int codProdutoKit)
    : kit()
{
    recuperaKitProdutos(codProdutoKit);
}

int kit::recuperaKitProdutos(int codProdutoKit)
{
    usar(m_dm.sqlQryKit);
    return model::abrir(m_dm.sqlQryKit, {{"P_PRODUTOKIT", model::Sim}, {"P_CODPRODUTOKIT", codProdutoKit}});
}

int kit::recuperaKit(int codProduto)
{
    usar(m_dm.sqlQryKit);
    return model::abrir(m_dm.sqlQryKit, {{"P_PRODUTO", model::Sim}, {"P_CODPRODUTO", codProduto}});
}

int kit::quantProdKit()
{
    return model::contar(m_dm.sqlQryKit);
}

int kit::adicionarKit()
{
    return adicionarEm(m_dm.sqlQryKit);
}

int kit::alterarKit()
{
    // The row is looked up by the object's own CODKIT, so m_CodKit must be set first; the
    // constructor leaves it at -1.
    return alterarEm(m_dm.sqlQryKit, {"P_CODKIT", m_CodKit});
}

int kit::removerKit(int codProdutoKit)
{
    return entity::capturando("kit::removerKit", [&] {
        ds::DataSet &cds = m_dm.sqlQryKit.cds;
        if (recuperaKitProdutos(codProdutoKit) <= 0 || cds.state() != ds::DataSet::State::Browse)
            return 0;
        cds.first();
        // Removing a row brings the next one under the cursor, so the loop needs no next(); the
        // deletions are then applied together.
        while (!cds.isEmpty())
            cds.remove();
        aplicarAlteracoes();
        return 0;
    });
}

void kit::getData(QVariant &pacote)
{
    pacote = model::pacote(m_dm.sqlQryKit);
}

void kit::getAtributo()
{
    model::Entidade<kit, criaDmKits>::getAtributo();
    const ds::Row r = getCurrentCds()->current();
    // One test covers both fields, since sqlQryKit selects the two together; a list without them
    // leaves the old texts.
    if (r.fieldIndex(QStringLiteral("CODPRODUTOFORNEC")) >= 0) {
        m_CodProdutoFornec = r.asString(QStringLiteral("CODPRODUTOFORNEC"));
        m_Descricao = r.asString(QStringLiteral("DESCRICAO"));
    }
}

void kit::setAtributo()
{
    const auto estado = m_dm.sqlQryKit.cds.state();
    if (estado == ds::DataSet::State::Insert || estado == ds::DataSet::State::Edit)
        model::Entidade<kit, criaDmKits>::setAtributo();
}
