/*
 * Builds the statements over CONSULTA from two shared conditions, the time window and the price
 * group. Sharing them keeps the totals and the delete matching rows by the same rules.
 */
#include "model/consultas/uDmConsultas.h"

#include "model/common/Sql.h"
#include "model/consultas/Consultas.h"

Q_MODEL_DATA_MODULE(TdmConsultas, CriaDmConsultas)

namespace {

// Date and time are compared separately, so a window lies within one day: 08:00 to 12:00 includes
// both ends, while 22:00 to 02:00 matches nothing.
const QString janela = QStringLiteral("CAST(DATAHORACONSULTA AS DATE) = :P_DATA"
                                      " AND CAST(DATAHORACONSULTA AS TIME) BETWEEN :P_HORAINICIAL AND :P_HORAFINAL");
const QString grupo = QStringLiteral("(CODGRUPOPRECO = :P_GRUPOPRECO OR (:P_NAO_FILTRO_GRUPO) = 'T')");

} // namespace

// In qryConsulta P_TODOS bypasses the price group as well. In the totals the brackets end before
// the group condition, so P_TODOS lifts only the window and the group still applies.
TdmConsultas::TdmConsultas()
    : qryConsulta(triplo(QStringLiteral("Consulta"),
                         model::selectDe<Consulta>() + QStringLiteral(" WHERE (CODGRUPOPRECO = :P_GRUPOPRECO AND ")
                             + janela + QStringLiteral(") OR (:P_TODOS) = 'T'"),
                         {QStringLiteral("CONSULTA"), {QStringLiteral("CODCONSULTA")}, {QStringLiteral("DATAHORACONSULTA")}}))
    , qryConsultaPK(model::sql::maximo(QStringLiteral("CONSULTA"), QStringLiteral("CODCONSULTA")))
    , qryConsultaAgrupamento(triplo(QStringLiteral("ConsultaAgrupamento"),
                                    QStringLiteral("SELECT CODPRODUTOFORNEC, SUM(QUANTIDADE) AS QUANTIDADE FROM CONSULTA"
                                                   " WHERE (")
                                        + model::sql::ramo(janela, QStringLiteral("P_FILTRO"))
                                        + QStringLiteral(" OR (:P_TODOS) = 'T') AND ") + grupo
                                        + QStringLiteral(" GROUP BY CODPRODUTOFORNEC")))
    , qryRemover(QStringLiteral("DELETE FROM CONSULTA WHERE CODPRODUTOFORNEC = :P_CODPRODUTOFORNEC AND ")
                 + model::sql::ramo(janela, QStringLiteral("P_FILTRO")) + QStringLiteral(" AND ") + grupo)
{
}
