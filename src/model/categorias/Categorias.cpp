/*
 * Looks up and edits product categories through one statement whose parameters choose the filter.
 * Each look-up reopens the same list in the data module, so counting, the next code and the data
 * packet all refer to whatever was opened last. Edits are addressed by the code held in the
 * object.
 */
#include "model/categorias/Categorias.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_Categorias", "z8VERSAO=1.30.2.11")

Categoria::Categoria()
{
    m_CodCategoria = -1;
    setImportacao(m_dm.qryCategoriaImportacao, "CATEGORIA");
    usar(m_dm.sqlQryCategoria);
}

Categoria::Categoria(int codCategoria)
    : Categoria()
{
    recuperaCategoria(codCategoria);
}

int Categoria::exibirCategoria()
{
    usar(m_dm.sqlQryCategoria);
    return model::abrir(m_dm.sqlQryCategoria, {{"P_TODOS", model::Sim}});
}

int Categoria::quantidadeCategoria()
{
    return model::abrir(m_dm.sqlQryCategoria, {{"P_TODOS", model::Sim}});
}

int Categoria::exibirCategoriasDiferentesDesconto()
{
    // The statement compares in upper case, so "Desconto" also leaves out "DESCONTO".
    return model::abrir(m_dm.sqlQryCategoria, {{"P_NOMECATEGORIA", "Desconto"}});
}

int Categoria::recuperaCategoria(int codCategoria)
{
    return pesquisar(m_dm.sqlQryCategoria, {{"P_CODCATEGORIA", codCategoria}});
}

int Categoria::recuperaCategoria(const QString &texto)
{
    // The statement appends the closing %, so "abc" is matched as %ABC%.
    return model::abrir(m_dm.sqlQryCategoria, {{"P_LIKECATEGORIA", QStringLiteral("%") + texto}});
}

int Categoria::quantidade()
{
    return entity::capturando("Categoria::quantidade", [&] { return model::contar(m_dm.sqlQryCategoria); });
}

int Categoria::proximoCodigo()
{
    return entity::capturando("Categoria::proximoCodigo", [&] {
        const ds::DataSet &cds = m_dm.sqlQryCategoria.cds;
        if (!cds.isActive() || cds.isEmpty())
            return 0;
        // The list is ordered by code, so its last row has the highest: 3, 7 and 12 give 13. A
        // filtered list counts from its own last row.
        return cds.rowAt(cds.recordCount() - 1).asInteger(QStringLiteral("CODCATEGORIA")) + 1;
    });
}

int Categoria::adicionarCategoria()
{
    return adicionarEm(m_dm.sqlQryCategoria);
}

int Categoria::alterarCategoria()
{
    return alterarEm(m_dm.sqlQryCategoria, {"P_CODCATEGORIA", m_CodCategoria});
}

int Categoria::removerCategoria()
{
    return removerEm(m_dm.sqlQryCategoria, {"P_CODCATEGORIA", m_CodCategoria});
}

void Categoria::getData(QVariant &pacote)
{
    pacote = model::pacote(m_dm.sqlQryCategoria);
}

void Categoria::setAtributo()
{
    // Outside an insert or edit there is no row open for writing, so the call is ignored.
    const auto estado = m_dm.sqlQryCategoria.cds.state();
    if (estado == ds::DataSet::State::Insert || estado == ds::DataSet::State::Edit)
        model::Entidade<Categoria, CriaDmCategorias>::setAtributo();
}
