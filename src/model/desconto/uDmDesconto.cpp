/*
 * Builds the SQL for the discount rules and for the searches that reach them through
 * PESQUISADESCONTO. Desconto opens these statements by parameter name, so a name changed here must
 * change there too. The searches test PESQUISADESCONTO with EXISTS instead of joining it, so a
 * rule attached by three search rows is not repeated three times. The two statements that match a
 * distributor code share modoDoCodigo and therefore apply the same prefix test.
 */
#include "model/desconto/uDmDesconto.h"

#include "model/desconto/Descontos.h"

// Names the accessor CriaDmDesconto, which Desconto takes as its template argument.
Q_MODEL_DATA_MODULE(TdmDesconto, CriaDmDesconto)

namespace {

// Select list of the entity's columns under the given table alias. Both rule-list statements use
// it, so their packets have the same columns and buscarDescontoTF_FC can load the rows of one into
// the dataset of the other.
QString colunasDe(const QString &apelido)
{
    return model::listaSelect<Desconto>(apelido);
}

// A mode whose distributor code begins with the given code and is at least
// one character longer. STARTING WITH, not LIKE: a "_" or "%" inside the
// code is a character of the code, never a wildcard.
const QString modoDoCodigo = QStringLiteral(
    "F.CODFORMADECOMPRAFORNEC STARTING WITH CAST(:P_CODFORMADECOMPRAFORNEC AS VARCHAR(128))"
    " AND CHAR_LENGTH(F.CODFORMADECOMPRAFORNEC) > CHAR_LENGTH(CAST(:P_CODFORMADECOMPRAFORNEC AS VARCHAR(128)))");

// The discount of a detail row: DESCONTO when it is above 0, else
// DESCONTOFINANCEIRO when that is, else 0.
QString descontoDe(const QString &a)
{
    return QStringLiteral("CASE WHEN %1.DESCONTO > 0 THEN %1.DESCONTO"
                          " WHEN %1.DESCONTOFINANCEIRO > 0 THEN %1.DESCONTOFINANCEIRO ELSE 0 END")
        .arg(a);
}

} // namespace

// In sqlBuscaDescontoSAP, GRANULARIDADE picks the detail table that supplies DESCONTO: 2 reads I,
// 5 reads L, 7 reads G, and other values give 0. The three LEFT JOINs multiply, so a rule with 2
// items and 3 laboratories returns 6 rows. Limits are inclusive; a null limit or a maximum of 0
// does not restrict. For quantity 10, minimum 5 with maximum 0 passes, while minimum 11 fails.
// This statement accepts any billing type, but qryDescontoSAP accepts only search rows with type
// -1 and keeps the rule of highest PRIORIDADE, the lowest key on a tie.
TdmDesconto::TdmDesconto()
    : sqlDesconto(triplo(
          QStringLiteral("Desconto"),
          QStringLiteral("SELECT ") + colunasDe(QStringLiteral("D")) + QStringLiteral(" FROM DESCONTO D WHERE"
              " (D.CODDESCONTO = :P_CODDESCONTO AND (:P_VERIFICADESCONTO) = 'S')"
              " OR (EXISTS (SELECT 1 FROM PESQUISADESCONTO P WHERE P.CODDESCONTO = D.CODDESCONTO"
              "     AND P.CODFORMADECOMPRA = :P_CODFORMADECOMPRA) AND (:P_VERIFICAFC) = 'S')"
              " OR (EXISTS (SELECT 1 FROM PESQUISADESCONTO P WHERE P.CODDESCONTO = D.CODDESCONTO"
              "     AND P.CODFORMADECOMPRA = :P_CODFORMADECOMPRA AND P.CODTIPOFATURAMENTO = :P_CODTIPOFATURAMENTO)"
              "     AND (:P_VERIFICAFCETF) = 'S')"
              // Equal priorities: by key, so a list reads the same every time.
              " ORDER BY D.PRIORIDADE, D.CODDESCONTO"),
          {QStringLiteral("DESCONTO"), {QStringLiteral("CODDESCONTO")}}))
    , sqlDescontoTF_FC(triplo(
          QStringLiteral("DescontoTF_FC"),
          QStringLiteral("SELECT ") + colunasDe(QStringLiteral("D")) + QStringLiteral(" FROM DESCONTO D WHERE"
              " EXISTS (SELECT 1 FROM PESQUISADESCONTO P WHERE P.CODDESCONTO = D.CODDESCONTO"
              "     AND P.CODTIPOFATURAMENTO = :P_CODTIPOFATURAMENTO AND P.CODFORMADECOMPRA = :P_CODFORMADECOMPRA)"
              " ORDER BY D.PRIORIDADE DESC, D.CODDESCONTO")))
    , qryDescontoImportacao(importacao({QStringLiteral("dspDescontoImportacao"), QStringLiteral("cdsDescontoImportacao")},
                                       QStringLiteral("DESCONTO")))
    // The procedure returns FLOAT columns: read as fixed point, never as double.
    , qryBuscaDescontoProduto(triplo(
          QStringLiteral("BuscaDescontoProduto"),
          QStringLiteral("SELECT R_CODDESCONTO, R_GRANULARIDADE, R_CODPRODUTO,"
                         " CAST(R_DESCONTO AS NUMERIC(15,2)) AS R_DESCONTO,"
                         " CAST(R_DESCONTOFINANCEIRO AS NUMERIC(15,2)) AS R_DESCONTOFINANCEIRO,"
                         " R_QUANTIDADEMINIMA, R_PRIORIDADE, R_CATEGORIA, R_QUANTIDADEMINIMAOBRIGATORIA,"
                         " CAST(R_VALORMINIMO AS NUMERIC(15,2)) AS R_VALORMINIMO"
                         " FROM BUSCA_DESCONTO(:P_TIPOFATURAMENTO, :P_FORMACOMPRA, :P_CODPRODUTO)")))
    , qryDescontoSAP(triplo(
          QStringLiteral("DescontoSAP"),
          QStringLiteral("SELECT FIRST 1 D.CODDESCONTO, D.PRIORIDADE, D.QUANTIDADEMINIMA, D.QUANTIDADEMAXIMA,"
                         " D.VALORMINIMO, D.VALORMAXIMO FROM DESCONTO D WHERE EXISTS (SELECT 1 FROM PESQUISADESCONTO P"
                         " JOIN FORMADECOMPRA F ON F.CODFORMADECOMPRA = P.CODFORMADECOMPRA"
                         " WHERE P.CODDESCONTO = D.CODDESCONTO AND P.CODTIPOFATURAMENTO = -1 AND ")
              + modoDoCodigo + QStringLiteral(") ORDER BY D.PRIORIDADE DESC, D.CODDESCONTO")))
    , sqlBuscaDescontoSAP(triplo(
          QStringLiteral("BuscaDescontoSAP"),
          QStringLiteral("SELECT D.PRIORIDADE, D.GRANULARIDADE, I.CODPRODUTO AS ITEM_CODPRODUTO,"
                         " L.CODLABORATORIO AS LAB_CODLABORATORIO, G.GRUPOSUBSORTIMENTO AS GRUPO_GRUPOSUBSORTIMEBTO,"
                         " D.QUANTIDADEMINIMA, D.QUANTIDADEMAXIMA, D.VALORMINIMO, D.VALORMAXIMO,"
                         " CAST(CASE D.GRANULARIDADE WHEN 2 THEN ")
              + descontoDe(QStringLiteral("I")) + QStringLiteral(" WHEN 5 THEN ") + descontoDe(QStringLiteral("L"))
              + QStringLiteral(" WHEN 7 THEN ") + descontoDe(QStringLiteral("G"))
              + QStringLiteral(" ELSE 0 END AS NUMERIC(15,2)) AS DESCONTO"
                               " FROM DESCONTO D"
                               " LEFT JOIN ITEMDESCONTO I ON I.CODDESCONTO = D.CODDESCONTO"
                               " LEFT JOIN LABORATORIODESCONTO L ON L.CODDESCONTO = D.CODDESCONTO"
                               " LEFT JOIN GRUPOSUBSORTIMENTODESCONTO G ON G.CODDESCONTO = D.CODDESCONTO"
                               " WHERE EXISTS (SELECT 1 FROM PESQUISADESCONTO P"
                               " JOIN FORMADECOMPRA F ON F.CODFORMADECOMPRA = P.CODFORMADECOMPRA"
                               " JOIN CLIENTEFORMADECOMPRA C ON C.CODFORMADECOMPRA = F.CODFORMADECOMPRA"
                               " AND C.CODCLIENTE = :P_CODCLIENTE WHERE P.CODDESCONTO = D.CODDESCONTO AND ")
              + modoDoCodigo
              + QStringLiteral(")"
                               " AND (D.QUANTIDADEMINIMA IS NULL OR D.QUANTIDADEMINIMA <= :P_QUANTIDADE)"
                               " AND (D.VALORMINIMO IS NULL OR D.VALORMINIMO <= :P_VALOR)"
                               " AND (D.QUANTIDADEMAXIMA IS NULL OR D.QUANTIDADEMAXIMA = 0 OR D.QUANTIDADEMAXIMA >= :P_QUANTIDADE)"
                               " AND (D.VALORMAXIMO IS NULL OR D.VALORMAXIMO = 0 OR D.VALORMAXIMO >= :P_VALOR)"
                               // The reader sorts by priority; the rest pinned so a run reads the same.
                               " ORDER BY D.PRIORIDADE DESC, D.CODDESCONTO, I.CODITEMDESCONTO,"
                               " L.CODLABORATORIODESCONTO, G.CODGRUPOSUBSORTIMENTODESCONTO")))
{
}
