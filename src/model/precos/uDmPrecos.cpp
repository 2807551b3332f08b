/*
 * Builds the price statements and runs them all through one data set. precos compares the wanted
 * text with the one in use and swaps it when they differ; the caller then binds the parameters and
 * opens the data set. The reference returned is sqlPreco for each branch, so a switch drops the
 * rows an earlier caller was reading.
 */
#include "model/precos/uDmPrecos.h"

#include "model/common/Sql.h"

Q_MODEL_DATA_MODULE(TdmPrecos, CriaDmPrecos)

namespace {

QString ramo(TdmPrecos::Ramo r)
{
    using R = TdmPrecos::Ramo;
    const QString select = QStringLiteral(
        "SELECT CODPRECO, CODGRUPOPRECO, CODPRODUTO, PRECOVENDA, PRECOVENDAANTERIOR, PRECOCUSTO,"
        " PRECOCUSTOANTERIOR, PISCOFINS, DESCONTO, DATAALTERACAO, DATAATUALIZACAO FROM PRECO WHERE ");
    const QString porChave = QStringLiteral(" ORDER BY CODPRECO");
    // The few prices of one product are sorted ("+ 0"): an ORDER BY on the
    // bare key makes the engine walk the whole key index.
    const QString poucosPorChave = QStringLiteral(" ORDER BY CODPRECO + 0");
    switch (r) {
    case R::Grupo:
        return select + model::sql::chaveOuTodos(QStringLiteral("CODGRUPOPRECO"), QStringLiteral("P_CODGRUPOPRECO"),
                                                 QStringLiteral("P_TODOS_FILIAL"))
               + porChave;
    case R::ProdutoGrupo:
        return select + QStringLiteral("CODGRUPOPRECO = :P1_CODGRUPOPRECO AND CODPRODUTO = :P_CODPRODUTO") + poucosPorChave;
    case R::Codigo:
        return select + QStringLiteral("CODPRECO = :P_CODPRECO");
    }
    return {};
}

} // namespace

TdmPrecos::TdmPrecos()
    : sqlPreco(triplo(QStringLiteral("Preco"), ramo(Ramo::Grupo), {QStringLiteral("PRECO"), {QStringLiteral("CODPRECO")}}))
    , qryPrecoImportacao(importacao({QStringLiteral("dspPrecoImportacao"), QStringLiteral("cdsPrecoImportacao")},
                                    QStringLiteral("PRECO")))
{
}

const model::Triplo &TdmPrecos::precos(Ramo r)
{
    // Built once and in the order of the enum, whose value is the index: Ramo::Codigo is 2 and
    // takes the third text. A new branch needs the same position in both.
    static const QString ramos[] = {ramo(Ramo::Grupo), ramo(Ramo::ProdutoGrupo), ramo(Ramo::Codigo)};
    const QString &sql = ramos[int(r)];
    if (sqlPreco.dsp.sql() != sql) {
        // Closed before the text changes, so that rows of the old statement are not taken for rows
        // of the new one. With the same text the data set is left as it was, open or closed.
        sqlPreco.cds.close();
        sqlPreco.dsp.setSql(sql);
    }
    return sqlPreco;
}
