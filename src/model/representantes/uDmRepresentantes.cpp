/*
 * Builds the SQL statements for representatives and for the customers they serve. The two customer
 * lists are put together from shared text pieces, so both select the same columns from the same
 * joined rows and differ only in the name column and the balance. Each statement is composed once,
 * when the module is constructed.
 */
#include "model/representantes/uDmRepresentantes.h"

#include "model/common/Sql.h"
#include "model/representantes/Representantes.h"

Q_MODEL_DATA_MODULE(TdmRepresentantes, CriaDmRepresentantes)

namespace {

// Starts without a comma, so the name column placed before it has to bring its own. The customer's
// phone is renamed because R.TELEFONE already uses that name.
const QString colunasCliente = QStringLiteral(
    " R.TELEFONE, R.EMAIL, R.CODREPRESENTANTEFORNEC, C.CODCLIENTEFORNEC, C.REDE, C.RAZAOSOCIAL, C.ENDERECO,"
    " C.BAIRRO, C.CIDADE, C.LIMITECREDITO, C.NIVEL, C.CODREPRESENTANTE, C.TELEFONE AS TELEFONE_1, C.FLAGBLOQUEADO");
const QString clientesServidos = QStringLiteral(
    " FROM CLIENTE C JOIN REPRESENTANTE R ON R.CODREPRESENTANTE = C.CODREPRESENTANTE"
    " WHERE C.REMOVIDO = 0 AND C.CODCLIENTE <> -1");

} // namespace

// In sqlRepresentante a null P_CODREPRESENTANTEDIFERENTE makes its comparison unknown, so that
// branch adds no row. SALDO is limit minus credit used: 1000 and 250 give 750.00, and a null on
// either side gives null.
TdmRepresentantes::TdmRepresentantes()
    : sqlRepresentante(triplo(QStringLiteral("Representante"),
                              model::selectDe<Representante>() + QStringLiteral(" WHERE ")
                                  + model::sql::chaveOuTodos(QStringLiteral("CODREPRESENTANTE"),
                                                             QStringLiteral("P_CODREPRESENTANTE"))
                                  + QStringLiteral(" OR CODREPRESENTANTE <> :P_CODREPRESENTANTEDIFERENTE")
                                  // the first one listed is always the same one
                                  + QStringLiteral(" ORDER BY CODREPRESENTANTE"),
                              {QStringLiteral("REPRESENTANTE"), {QStringLiteral("CODREPRESENTANTE")}}))
    , qryRepresentanteImportacao(importacao({QStringLiteral("dspRepresentanteImportacao"),
                                             QStringLiteral("cdsRepresentanteImportacao")},
                                            QStringLiteral("REPRESENTANTE")))
    , sqlRepresentanteCliente(triplo(QStringLiteral("RepresentanteCliente"),
                                     QStringLiteral("SELECT DISTINCT R.NOME,") + colunasCliente + clientesServidos))
    , sqlRelatorioCliente(triplo(QStringLiteral("RelatorioCliente"),
                                 QStringLiteral("SELECT DISTINCT IIF(R.CODREPRESENTANTE > 0, R.NOME, '') AS NOME,")
                                     + colunasCliente
                                     + QStringLiteral(", CAST(C.LIMITECREDITO - C.CREDITOUTILIZADO AS NUMERIC(18, 2))"
                                                      " AS SALDO")
                                     + clientesServidos))
{
}
