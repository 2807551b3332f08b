/*
 * Builds the SQL behind the branch entity: branches by code, the branches linked to a customer,
 * one customer-branch pair, and the customer's default branch with its ICMS rate. The entity
 * chooses rows by the parameters it sets. A comparison with a null parameter is unknown in SQL, so
 * a condition whose parameter is null selects nothing.
 */
#include "model/filiais/uDmFiliais.h"

#include "model/common/Sql.h"
#include "model/filiais/Filiais.h"

Q_MODEL_DATA_MODULE(TdmFiliais, CriaDmFiliais)

namespace {

// DATAATUALIZACAO is not among the entity's columns, so it is added by hand; without it
// Filial::setAtributo would not find the field and would stamp no date.
QString colunasF()
{
    return model::listaSelect<Filial>(u"F") + QStringLiteral(", F.DATAATUALIZACAO");
}

} // namespace

// ORDEM puts the -1 row (0) before the linked ones (1): for links to 3, 5 and 7 with 7 the
// default, the customer's list reads -1, 7, 3, 5. Both halves of the UNION must keep the same
// columns in the same order. The category follows the branch's state (F.UF), but ICMS follows the
// customer's (C.ESTADO). A pair linked twice gives two rows in sqlClienteFilial;
// qryRetornaSeEFilialPadrao sorts by the same CODCLIENTEFILIAL, so both start from the same link.
TdmFiliais::TdmFiliais()
    : sqlFilial(triplo(QStringLiteral("Filial"),
                       QStringLiteral("SELECT ") + colunasF() + QStringLiteral(" FROM FILIAL F WHERE ")
                           + model::sql::chaveOuTodos(QStringLiteral("F.CODFILIAL"), QStringLiteral("P_CODFILIAL"))
                           + QStringLiteral(" OR F.CODFILIAL <> :P_DIFERENTE ORDER BY F.CODFILIAL"),
                       {QStringLiteral("FILIAL"), {QStringLiteral("CODFILIAL")}}))
    // The default branch first (FILIALPADRAO descending), the others by code;
    // CATEGORIALISTAPRECO of the branch's state, "0" when it has none (a
    // state with several categories lists the branch once for each).
    , sqlFiliaisCliente(triplo(
          QStringLiteral("FiliaisCliente"),
          QStringLiteral("SELECT * FROM (SELECT 0 AS ORDEM, ") + colunasF()
              + QStringLiteral(", 0 AS FILIALPADRAO, CAST('0' AS VARCHAR(2)) AS CATEGORIALISTAPRECO"
                               " FROM FILIAL F WHERE F.CODFILIAL = -1 AND (:P_SENTINELA) = 'T'"
                               " UNION ALL SELECT DISTINCT 1, ")
              + colunasF()
              + QStringLiteral(", CF.FILIALPADRAO, CAST(COALESCE(E.CATEGORIALISTAPRECO, '0') AS VARCHAR(2))"
                               " FROM CLIENTEFILIAL CF JOIN FILIAL F ON F.CODFILIAL = CF.CODFILIAL"
                               " LEFT JOIN ESTADOALIQUOTAICMS E ON E.ESTADO = F.UF"
                               " WHERE CF.CODCLIENTE = :P_CODCLIENTE AND F.CODFILIAL <> -1)"
                               " ORDER BY ORDEM, FILIALPADRAO DESC, CODFILIAL, CATEGORIALISTAPRECO")))
    , sqlClienteFilial(triplo(QStringLiteral("ClienteFilial"),
                              QStringLiteral("SELECT ") + colunasF()
                                  + QStringLiteral(", CF.FILIALPADRAO FROM CLIENTEFILIAL CF"
                                                   " JOIN FILIAL F ON F.CODFILIAL = CF.CODFILIAL"
                                                   " WHERE CF.CODCLIENTE = :P_CODCLIENTE AND CF.CODFILIAL = :P_CODFILIAL"
                                                   " ORDER BY CF.CODCLIENTEFILIAL")))
    , sqlFilialPadrao(triplo(QStringLiteral("FilialPadrao"),
                             QStringLiteral("SELECT DISTINCT CF.CODFILIAL AS FILIALPADRAO, E.ICMS FROM CLIENTEFILIAL CF"
                                            " JOIN CLIENTE C ON C.CODCLIENTE = CF.CODCLIENTE"
                                            " LEFT JOIN ESTADOALIQUOTAICMS E ON E.ESTADO = C.ESTADO"
                                            " WHERE CF.CODCLIENTE = :P_CODCLIENTE AND CF.FILIALPADRAO = 1 ORDER BY 1, 2")))
    , qryFilialImportacao(importacao({QStringLiteral("dspFilialImportacao"), QStringLiteral("cdsFilialImportacao")},
                                     QStringLiteral("FILIAL")))
    , qryRetornaSeEFilialPadrao(QStringLiteral("SELECT FIRST 1 FILIALPADRAO FROM CLIENTEFILIAL"
                                               " WHERE CODCLIENTE = :P_CODCLIENTE AND CODFILIAL = :P_CODFILIAL"
                                               " ORDER BY CODCLIENTEFILIAL"))
{
}
