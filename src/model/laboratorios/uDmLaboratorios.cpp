/*
 * Builds the laboratory queries: the plain list, the list with upper-cased names, and three
 * product counts. The simple count joins PRECOPRODUTO and groups; the two condition counts share
 * the text of contagemSAP and differ in the promotion test passed to it. Laboratories with
 * REMOVIDO other than 0 stay out of these queries, and the counts also leave out codes of 0 and
 * below. The entity sets the parameters and chooses between the two condition counts by its mode.
 */
#include "model/laboratorios/uDmLaboratorios.h"

#include "foundation/connection/Erro.h"
#include "model/common/Sql.h"
#include "model/laboratorios/Laboratorios.h"

Q_MODEL_DATA_MODULE(TdmLaboratorios, criaDmLaboratorios)

namespace {

// Shared by sqlLaboratorio and the simple count, which must both call the table L. Being a global
// filled at start-up, it has to exist before a TdmLaboratorios is built, so none may be created
// while another source file's globals are initialised.
const QString chaveOuTodos = model::sql::chaveOuTodos(QStringLiteral("L.CODLABORATORIO"), QStringLiteral("P_CODLABORATORIO"));

// Products of PRECOPRODUTO P counted for laboratory L under the condition
// price tables. Each price-list row counts once, however many price,
// stock or discount rows match it.
QString contagemSAP(const QString &promocao)
{
    // Here %1 takes the parameter's name, giving for example UPPER(CAST(:P_ESTADOCLIENTE AS
    // VARCHAR(32))). The cast gives the parameter a text type, and the column is upper-cased too,
    // so case does not matter.
    const QString estado = QStringLiteral("UPPER(CAST(:%1 AS VARCHAR(32)))");
    // A price-list row counts when it is active, priced through at least one of A910, A911, A915
    // and A916 (or typed, category "2..."), in stock if asked, and passes the promotion test %4. A
    // deactivation date of today already excludes it, while 1900-01-01 stands for no deactivation.
    // Stock must be above 0 in the given group with a situation other than 'N'; a null situation
    // passes. The count is a subquery, so a laboratory with no such row is still listed with 0.
    // The four-argument arg fills the places in one pass and does not rescan inserted text.
    return QStringLiteral(
               "SELECT L.CODLABORATORIO, UPPER(TRIM(L.DESCRICAO)) AS DESCRICAO, L.DATAATUALIZACAO,"
               " L.CODLABORATORIOFORNEC,"
               " (SELECT COUNT(*) FROM PRECOPRODUTO P WHERE P.CODLABORATORIO = L.CODLABORATORIO"
               "  AND P.ESTADOATIVACAO = 1"
               "  AND (P.DATADESATIVACAO > CURRENT_DATE OR P.DATADESATIVACAO = DATE '1900-01-01')"
               "  AND (EXISTS (SELECT 1 FROM A910 A WHERE A.CODPRODUTO = P.CODPRODUTO AND A.MONTANTE IS NOT NULL"
               "        AND UPPER(A.ESTADOCLIENTE) = %1)"
               "    OR EXISTS (SELECT 1 FROM A911 A WHERE A.CODPRODUTO = P.CODPRODUTO AND A.MONTANTE IS NOT NULL"
               "        AND UPPER(A.CTGLISTAPRECO) = %2)"
               "    OR EXISTS (SELECT 1 FROM A915 A WHERE A.CODPRODUTO = P.CODPRODUTO AND A.MONTANTE IS NOT NULL"
               "        AND UPPER(A.ESTADOFILIAL) = %3 AND A.CODCLIENTE = :P_CODCLIENTE"
               "        AND A.CODFORMADECOMPRA = :P_CODFORMADECOMPRA)"
               "    OR EXISTS (SELECT 1 FROM A916 A WHERE A.CODPRODUTO = P.CODPRODUTO AND A.MONTANTE IS NOT NULL"
               "        AND UPPER(A.ESTADOFILIAL) = %3 AND UPPER(A.ESTADOCLIENTE) = %1"
               "        AND A.CODFORMADECOMPRA = :P_CODFORMADECOMPRA)"
               "    OR ((:F_CONDDIGITADA) = 'T' AND P.CODCATEGORIAFORNEC STARTING WITH '2'))"
               "  AND ((:P_FILTRARESTOQUE) = 0 OR EXISTS (SELECT 1 FROM ESTOQUE E WHERE E.CODPRODUTO = P.CODPRODUTO"
               "        AND E.CODGRUPOESTOQUE = :P_CODGRUPOESTOQUE AND E.ESTOQUE > 0"
               "        AND COALESCE(E.SITUACAOESTOQUE, '') <> 'N'))"
               "  AND %4) AS QUANTIDADEPRODUTO"
               " FROM LABORATORIO L WHERE L.REMOVIDO = 0 AND L.CODLABORATORIO > 0 AND (:P_TODOS) = 'T'"
               " ORDER BY 2, 1")
        .arg(estado.arg(QStringLiteral("P_ESTADOCLIENTE")), estado.arg(QStringLiteral("P_CTGLISTAPRECO")),
             estado.arg(QStringLiteral("P_ESTADOFILIAL")), promocao);
}

} // namespace

// In the simple count P.PROMOCAO is tested in the join, not in WHERE, so a laboratory without
// matching rows stays and COUNT, which skips nulls, gives 0. For the _PROMOCAO query the CASE
// yields 1 when the discount list names the product, its laboratory or its group, else 0, and that
// is compared with P_PROMOCAO; P_TODOSPRODUTO 'T' passes the whole test.
TdmLaboratorios::TdmLaboratorios()
    : sqlLaboratorio(triplo({QStringLiteral("dspLaboratorio"), QStringLiteral("cdsLaboratorio"), QStringLiteral("DsLaboratorio")},
                            QStringLiteral("SELECT ") + model::listaSelect<Laboratorio>()
                                + QStringLiteral(" FROM LABORATORIO L WHERE L.REMOVIDO = 0 AND ") + chaveOuTodos
                                + QStringLiteral(" ORDER BY L.DESCRICAO, L.CODLABORATORIO"),
                            {QStringLiteral("LABORATORIO"), {QStringLiteral("CODLABORATORIO")}}))
    , sqlQuantidadeProdutosPorLaboratorio(triplo(
          {QStringLiteral("dspQuantidadeProdutosPorLaboratorio"), QStringLiteral("cdsQuantidadeProdutosPorLaboratorio")},
          QStringLiteral("SELECT L.CODLABORATORIO, L.DESCRICAO, L.DATAATUALIZACAO, L.CODLABORATORIOFORNEC,"
                         " COUNT(P.CODPRECOPRODUTO) AS QUANTIDADEPRODUTO"
                         " FROM LABORATORIO L LEFT JOIN PRECOPRODUTO P ON P.CODLABORATORIO = L.CODLABORATORIO"
                         " AND P.PROMOCAO = :P_PROMOCAO"
                         " WHERE L.REMOVIDO = 0 AND L.CODLABORATORIO > 0 AND ")
              + chaveOuTodos
              + QStringLiteral(" GROUP BY L.CODLABORATORIO, L.DESCRICAO, L.DATAATUALIZACAO, L.CODLABORATORIOFORNEC"
                               " ORDER BY L.DESCRICAO, L.CODLABORATORIO")))
    , qryQuantidadeProdutosPorLaboratorioSAP(triplo({QStringLiteral("dspQuantidadeProdutosPorLaboratorioSAP"), QStringLiteral("cdsQuantidadeProdutosPorLaboratorioSAP")},
                                                    contagemSAP(QStringLiteral("P.PROMOCAO = :P_PROMOCAO"))))
    , qryQuantidadeProdutosPorLaboratorioSAP_PROMOCAO(triplo(
          {QStringLiteral("dspQuantidadeProdutosPorLaboratorioSAP_PROMOCAO"), QStringLiteral("cdsQuantidadeProdutosPorLaboratorioSAP_PROMOCAO")},
          contagemSAP(QStringLiteral(
              "((:P_TODOSPRODUTO) = 'T' OR (CASE WHEN EXISTS (SELECT 1 FROM LISTA_DESCONTOS D"
              " WHERE D.ITEM_CODPRODUTO = P.CODPRODUTO OR D.LAB_CODLABORATORIO = P.CODLABORATORIO"
              " OR D.GRUPO_GRUPOSUBSORTIMENTO = P.GRUPOSUBSORTIMENTO) THEN 1 ELSE 0 END) = :P_PROMOCAO)"))))
    , qryLaboratorioSAP(triplo({QStringLiteral("dspLaboratorioSAP"), QStringLiteral("cdsLaboratorioSAP")},
                               QStringLiteral("SELECT CODLABORATORIO, UPPER(TRIM(DESCRICAO)) AS DESCRICAO, DATAATUALIZACAO,"
                                              " CODLABORATORIOFORNEC, 0 AS QUANTIDADEPRODUTO FROM LABORATORIO"
                                              " WHERE REMOVIDO = 0 ORDER BY 2, 1")))
    , qryLaboratorioImportacao(importacao({QStringLiteral("dspLaboratorioImportacao"), QStringLiteral("cdsLaboratorioImportacao")},
                                          QStringLiteral("LABORATORIO")))
{
}

const QList<QPair<QString, ds::DataSet *>> &TdmLaboratorios::setDataSourceProgramas()
{
    // Kept in a member because a reference is returned; a later call assigns it anew, so a caller
    // that needs the old list must copy it.
    m_dataSources = listaDataSource();
    return m_dataSources;
}
