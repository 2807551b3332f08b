/*
 * Composes the SQL that reads table CLIENTE and refreshes the rows derived from it. The queries
 * that fill a whole Cliente take their select list from colunasC(), so a column added to
 * Q_CLIENTE_COLUMNS reaches them together, while the narrower ones name their few columns
 * themselves. The helpers only paste SQL text; customer codes, dates and sort choices come in
 * later as named parameters, so those names must match what the callers bind.
 */
#include "model/clientes/uDmClientes.h"

#include "model/clientes/Clientes.h"
#include "model/common/Sql.h"

Q_MODEL_DATA_MODULE(TdmClientes, CriaDmClientes)

namespace {

QString colunasC()
{
    // The two columns added here are not in Q_CLIENTE_COLUMNS, so listaSelect() cannot supply
    // them. SALDOUTILIZADO is computed by the database: a limit of 1000 with 300 used gives 700,
    // and a null on either side gives null. A statement that uses this list must name the table C.
    return model::listaSelect<Cliente>(u"C") + QStringLiteral(", C.DATAATUALIZACAO, C.LIMITECREDITO - C.CREDITOUTILIZADO AS SALDOUTILIZADO");
}

// The condition comes first and the name of its flag parameter second. Both go into the statement
// as SQL text, so they are literals of this file and not values.
QString r(const char *condicao, const char *flag)
{
    return model::sql::ramo(QLatin1String(condicao), QLatin1String(flag));
}

// Two sort keys chosen by P_ORDEM1 and P_ORDEM2: 0 CIDADE, 1 RAZAOSOCIAL,
// other values NOME.
QString chaveOrdem(const char *parametro)
{
    // The cast gives the parameter a type, which it would otherwise lack inside CASE. With
    // P_ORDEM1 = 1 and P_ORDEM2 = 0 the rows go by RAZAOSOCIAL, then CIDADE; CODCLIENTE after them
    // settles ties. A null also falls to NOME.
    return QStringLiteral("CASE CAST(:%1 AS INTEGER) WHEN 0 THEN C.CIDADE WHEN 1 THEN C.RAZAOSOCIAL ELSE C.NOME END")
        .arg(QLatin1String(parametro));
}

} // namespace

// The branches of sqlCliente are joined by OR inside one pair of parentheses, so REMOVIDO = 0
// holds for each of them. P_INICIOCODCLIENTE = -1 lets the placeholder row in and 0 keeps it out.
// The permit test needs both P_DATA and P_DATA_2; a permit that ends on that very date does not
// match, nor does a null one. The join to REPRESENTANTE drops customers without a representative.
// sqlClientesSAP and qryFlagDesconto do not test REMOVIDO, so they find removed customers too.
TdmClientes::TdmClientes()
    // A customer's key is unique, so rows never repeat: no grouping is needed.
    : sqlCliente(triplo(QStringLiteral("Cliente"),
                        QStringLiteral("SELECT ") + colunasC() + QStringLiteral(" FROM CLIENTE C WHERE C.REMOVIDO = 0 AND (")
                            + r("C.CODCLIENTE = :P_CODCLIENTE", "P_TODOS_CLIENTE") + QStringLiteral(" OR ")
                            + r("C.CODCLIENTE > 0", "P_NENHUM_CLIENTE") + QStringLiteral(" OR ")
                            + r("C.CODCLIENTE <> -1 AND (C.DATAALVARAPSICOTROPICO < :P_DATA"
                                " OR C.DATAALVARAENTORPECENTE < :P_DATA_2)",
                                "P_TODOS_ALVARA")
                            + QStringLiteral(" OR ")
                            + r("C.CODCLIENTEFORNEC = :P_CODCLIENTE_FORNEC", "P_TODOS_FORNECEDOR") + QStringLiteral(" OR ")
                            + r("C.NOME = :P_NOME", "P_NOME_CLIENTE") + QStringLiteral(" OR ")
                            + r("C.CODREPRESENTANTE = :P_CODREPRESENTANTE", "P_TODOS_REPRESENTANTE")
                            + QStringLiteral(" OR ") + r("C.CODCLIENTE >= :P_INICIOCODCLIENTE", "P_TODOS")
                            + QStringLiteral(") ORDER BY C.CODCLIENTE"),
                        {QStringLiteral("CLIENTE"), {QStringLiteral("CODCLIENTE")}, {QStringLiteral("SALDOUTILIZADO")}}))
    , sqlClienteRepresentante(triplo(
          QStringLiteral("ClienteRepresentante"),
          QStringLiteral("SELECT ") + colunasC()
              + QStringLiteral(", R.NOME AS REPRESENTANTENOME, R.TELEFONE AS REPRESENTANTETELEFONE,"
                               " R.EMAIL AS REPRESENTANTEEMAIL FROM CLIENTE C"
                               " JOIN REPRESENTANTE R ON R.CODREPRESENTANTE = C.CODREPRESENTANTE"
                               " WHERE C.REMOVIDO = 0 AND C.CODCLIENTE > 0 ORDER BY ")
              + chaveOrdem("P_ORDEM1") + QStringLiteral(", ") + chaveOrdem("P_ORDEM2") + QStringLiteral(", C.CODCLIENTE")))
    , sqlClientesRetorno(triplo(QStringLiteral("ClientesRetorno"),
                                QStringLiteral("SELECT ") + colunasC()
                                    + QStringLiteral(", R.CODRETORNO FROM CLIENTE C JOIN RETORNO R ON R.CODCLIENTE = C.CODCLIENTE"
                                                     " WHERE C.REMOVIDO = 0 ORDER BY C.NOME, C.CODCLIENTE, R.CODRETORNO")))
    , sqlRedes(triplo(QStringLiteral("Redes"),
                      QStringLiteral("SELECT DISTINCT REDE FROM CLIENTE WHERE REMOVIDO = 0 AND REDE <> 9999 ORDER BY REDE")))
    , sqlClientesRede(triplo(QStringLiteral("ClientesRede"),
                             QStringLiteral("SELECT ") + colunasC()
                                 + QStringLiteral(" FROM CLIENTE C WHERE C.REMOVIDO = 0 AND C.REDE = :P_REDE"
                                                  " AND EXISTS (SELECT 1 FROM TITULO T WHERE T.CODCLIENTE = C.CODCLIENTE)"
                                                  " ORDER BY C.CODCLIENTE")))
    // Row -1 first, then by name.
    , sqlClientesConcatenado(triplo(
          QStringLiteral("ClientesConcatenado"),
          QStringLiteral("SELECT CODCLIENTE, CODCLIENTEFORNEC, NOME,"
                         " CASE WHEN CODCLIENTE > 0 THEN TRIM(CODCLIENTEFORNEC) || ' - ' || NOME ELSE NOME END"
                         " AS NOMECONCATENADO, CONDICAOPAGAMENTO, CATEGORIALISTAPRECO FROM CLIENTE WHERE REMOVIDO = 0"
                         " ORDER BY CASE WHEN CODCLIENTE = -1 THEN 0 ELSE 1 END, NOME, CODCLIENTE")))
    , sqlClientesSAP(triplo(QStringLiteral("ClientesSAP"),
                            QStringLiteral("SELECT CODCLIENTE, ESTADO, CATEGORIALISTAPRECO,"
                                           " COALESCE(CONDICAOPAGAMENTO, 0) AS CONDICAOPAGAMENTO FROM CLIENTE"
                                           " WHERE CODCLIENTE = :P_CODCLIENTE")))
    , sqlClienteFilialFCompraTFat(triplo(
          QStringLiteral("ClienteFilialFCompraTFat"),
          QStringLiteral("SELECT NOMECLIENTE, NOMEFILIAL, DESCRICATIPOFATURAMENTO, DESCRICAOFORMADECOMPRA, CODCLIENTE,"
                         " CODFILIAL, CODFORMADECOMPRA, CODTIPOFATURAMENTO, CODTIPOFORMADECOMPRA"
                         " FROM CLIENTEFILIALFCOMPRATFAT WHERE CODCLIENTE = :P_CODCLIENTE AND CODTIPOFORMADECOMPRA <> 1"
                         " ORDER BY NOMECLIENTE, NOMEFILIAL, DESCRICATIPOFATURAMENTO, DESCRICAOFORMADECOMPRA, CODCLIENTE,"
                         " CODFILIAL, CODFORMADECOMPRA, CODTIPOFATURAMENTO")))
    , qryClienteImportacao(importacao({QStringLiteral("dspClienteImportacao"), QStringLiteral("cdsClienteImportacao")},
                                      QStringLiteral("CLIENTE")))
    , qryFlagDesconto(QStringLiteral("SELECT FLAGDESCONTO FROM CLIENTE WHERE CODCLIENTE = :P_CODCLIENTE"))
    , qryAtualizarClienteFilialFCompraTFat(QStringLiteral("EXECUTE PROCEDURE ATUALIZARCLIENTEFILIALFCOMPRATF(:P_NAMETABLE)"))
{
}
