#include "model/produtos/uDmProdutos.h"

#include "model/produtos/Produtos.h"

Q_MODEL_DATA_MODULE(TdmProdutos, CriaDmProdutos)

namespace {

// ESTADOATIVACAO 1, not removed, and deactivated after today or never.
const QString disponivel = QStringLiteral(
    " AND ESTADOATIVACAO = 1 AND REMOVIDO = 0"
    " AND (DATADESATIVACAO > CURRENT_DATE OR DATADESATIVACAO = DATE '1900-01-01')");
// A list of several products comes in key order, so "the first one" is
// always the same product. The few rows of a code are sorted ("+ 0"): an
// ORDER BY on the bare key makes the engine walk the whole key index.
const QString porChave = QStringLiteral(" ORDER BY CODPRODUTO");
const QString poucosPorChave = QStringLiteral(" ORDER BY CODPRODUTO + 0");

QString ramo(TdmProdutos::Ramo r)
{
    using R = TdmProdutos::Ramo;
    const QString select = model::selectDe<Produto>() + QStringLiteral(" WHERE ");
    switch (r) {
    case R::Original:
        return select + QStringLiteral("CODPRODUTO = :P_CODPRODUTO_ORIGINAL AND (:P_ORIGINAL) = 'T'");
    case R::Codigo:
        return select + QStringLiteral("CODPRODUTO = :P_CODPRODUTO") + disponivel;
    case R::Prefixo:
        // STARTING WITH: the prefix is taken as typed ("_" and "%" are no wildcards).
        return select + QStringLiteral("CODPRODUTOFORNEC STARTING WITH :P_LIKEPRODUTO") + disponivel + poucosPorChave;
    case R::Fornecedor:
        return select + QStringLiteral("CODPRODUTOFORNEC = :P_CODFORNEC") + disponivel + poucosPorChave;
    case R::Cadastro:
        return select + QStringLiteral("DATACADASTRO BETWEEN :P_DATAINICIAL AND :P_DATAFINAL") + disponivel + porChave;
    case R::Todos:
        return select + QStringLiteral("(:P_TODOS_LIKE) = 'T'") + disponivel + porChave;
    }
    return {};
}

} // namespace

TdmProdutos::TdmProdutos()
    : sqlProduto(triplo(QStringLiteral("Produto"), ramo(Ramo::Todos),
                        {QStringLiteral("PRODUTO"), {QStringLiteral("CODPRODUTO")}}))
    , qryProdutoImportacao(importacao({QStringLiteral("dspProdutoImportacao"), QStringLiteral("cdsProdutoImportacao")},
                                      QStringLiteral("PRODUTO")))
    , spSetEstadoAtivacao(QStringLiteral("EXECUTE PROCEDURE SETESTADOATIVACAO"))
{
}

const model::Triplo &TdmProdutos::produtos(Ramo r)
{
    static const QString ramos[] = {ramo(Ramo::Original), ramo(Ramo::Codigo),   ramo(Ramo::Prefixo),
                                    ramo(Ramo::Fornecedor), ramo(Ramo::Cadastro), ramo(Ramo::Todos)};
    const QString &sql = ramos[int(r)];
    if (sqlProduto.dsp.sql() != sql) {
        sqlProduto.cds.close();
        sqlProduto.dsp.setSql(sql);
    }
    return sqlProduto;
}

const model::Triplo &TdmProdutos::produtosDaLista(int n)
{
    QStringList marcas;
    for (int i = 0; i < n; ++i)
        marcas << QStringLiteral(":P_LISTA_%1").arg(i);
    // No ORDER BY: the rows are taken by code.
    const QString sql = model::selectDe<Produto>() + QStringLiteral(" WHERE CODPRODUTO IN (")
                        + marcas.join(QStringLiteral(", ")) + u')' + disponivel;
    if (sqlProduto.dsp.sql() != sql) {
        sqlProduto.cds.close();
        sqlProduto.dsp.setSql(sql);
    }
    return sqlProduto;
}
