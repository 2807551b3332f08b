#include "model/estoques/uDmEstoques.h"

#include "model/estoques/Estoques.h"

Q_MODEL_DATA_MODULE(TdmEstoques, CriaDmEstoques)

namespace {

QString ramo(TdmEstoques::Ramo r)
{
    using R = TdmEstoques::Ramo;
    const QString select = model::selectDe<Estoque>() + QStringLiteral(" WHERE ");
    const QString porChave = QStringLiteral(" ORDER BY CODESTOQUE");
    // The few rows of one product are sorted ("+ 0"): an ORDER BY on the
    // bare key makes the engine walk the whole key index.
    const QString poucosPorChave = QStringLiteral(" ORDER BY CODESTOQUE + 0");
    switch (r) {
    case R::Codigo:
        return select + QStringLiteral("CODESTOQUE = :P_CODESTOQUE");
    case R::GrupoProduto:
        return select + QStringLiteral("CODGRUPOESTOQUE = :P1_CODGRUPOESTOQUE AND CODPRODUTO = :P1_CODPRODUTO") + poucosPorChave;
    case R::Produto:
        return select + QStringLiteral("CODPRODUTO = :P_CODPRODUTO") + poucosPorChave;
    case R::Grupo:
        return select + QStringLiteral("CODGRUPOESTOQUE = :P_CODGRUPOESTOQUE") + porChave;
    // The three flags have the same effect: one 'T' is enough for the whole table.
    case R::Todos:
        return select
               + QStringLiteral("(:P_TODOS_ESTOQUES) = 'T' OR (:P_TODOS_PRODUTOS) = 'T' OR (:P_TODAS_FILIAIS) = 'T'")
               + porChave;
    }
    return {};
}

} // namespace

TdmEstoques::TdmEstoques()
    : sqlEstoque(triplo(QStringLiteral("Estoque"), ramo(Ramo::Todos),
                        {QStringLiteral("ESTOQUE"), {QStringLiteral("CODESTOQUE")}}))
    , qryEstoqueImportacao(importacao({QStringLiteral("dspEstoqueImportacao"), QStringLiteral("cdsEstoqueImportacao")},
                                      QStringLiteral("ESTOQUE")))
{
}

const model::Triplo &TdmEstoques::estoques(Ramo r)
{
    static const QString ramos[] = {ramo(Ramo::Codigo), ramo(Ramo::GrupoProduto), ramo(Ramo::Produto),
                                    ramo(Ramo::Grupo), ramo(Ramo::Todos)};
    const QString &sql = ramos[int(r)];
    // Repeating a branch with other codes keeps the statement and leaves the list as it is.
    if (sqlEstoque.dsp.sql() != sql) {
        // Closed before the change, so rows read by the old statement do not stay in the list
        // under the new one.
        sqlEstoque.cds.close();
        sqlEstoque.dsp.setSql(sql);
    }
    return sqlEstoque;
}
