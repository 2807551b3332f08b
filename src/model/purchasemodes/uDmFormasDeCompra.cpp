/*
 * Builds the SQL by which purchase modes are listed, counted, looked up and deleted once expired.
 * Date conditions, the column list and the customer selection are kept as text fragments and
 * joined into whole statements when the module is constructed, so changing one fragment changes
 * each statement that includes it. The fragments name their tables by alias, F for FORMADECOMPRA
 * and T for TIPOFATURAMENTO, and a statement that includes them must define the same aliases.
 * FormadeCompra fills the parameters by name, so a parameter renamed here has to be renamed there
 * as well.
 */
#include "model/purchasemodes/uDmFormasDeCompra.h"

#include "model/purchasemodes/FormasDeCompra.h"

Q_MODEL_DATA_MODULE(TdmFormasDeCompra, CriaDmFormasDeCompra)

namespace {

// Unexpired: a placeholder, or DATAFINAL on or after today or on or before
// 01/01/1900.
const QString naoVencida = QStringLiteral(
    "(F.CODTIPOFORMADECOMPRA = -1 OR F.DATAFINAL >= CURRENT_DATE OR F.DATAFINAL <= DATE '1900-01-01')");
// Unlike naoVencida, this makes no exception for kind -1, so a placeholder also needs an end date
// that is open or not yet past. It is wider than vigente, which accepts exactly 01/01/1900 as
// open: a DATAFINAL of 30/12/1899 passes here and fails there. A NULL DATAFINAL passes none of
// these tests, because a comparison with NULL is unknown.
const QString finalValido = QStringLiteral("(F.DATAFINAL >= CURRENT_DATE OR F.DATAFINAL <= DATE '1900-01-01')");
// Current: started (or no start) and not ended (or no end).
const QString vigente = QStringLiteral(
    "(F.DATAINICIAL <= CURRENT_DATE OR F.DATAINICIAL = DATE '1900-01-01')"
    " AND (F.DATAFINAL >= CURRENT_DATE OR F.DATAFINAL = DATE '1900-01-01')");
// An active billing type: deactivated after today, or no date (on or before
// 01/01/1900, or NULL).
const QString tipoAtivo = QStringLiteral("(T.DATADESATIVACAO > CURRENT_DATE OR T.DATADESATIVACAO <= DATE '1900-01-01'"
                                         " OR T.DATADESATIVACAO IS NULL)");

// The mode's columns, of alias F.
QString colunasF()
{
    // The kind is appended by hand because the column macro leaves it out.
    // FormadeCompra::getAtributo looks the column up by name and silently keeps the old kind when
    // it is absent, so a selection that loads objects should take its columns from here.
    // FLAGDESCONTO is not selected either; it has its own query.
    return model::listaSelect<FormadeCompra>(u"F") + QStringLiteral(", F.CODTIPOFORMADECOMPRA");
}

// The modes customer P_CODCLIENTE may use at branch P_CODFILIAL under
// billing type P_CODTIPOFATURAMENTO: one row per combination of link rows.
QString promocoes()
{
    // The text ends inside the WHERE clause with no ORDER BY, so a user can append further
    // conditions with AND before adding porDescricao. An appended OR would need parentheses around
    // the whole condition, as vigente is a bare chain of AND terms. The joins do not remove
    // duplicates: if two CLIENTEFORMADECOMPRA rows link the same customer and mode, and the other
    // links exist once, that mode is listed twice. A mode missing any one of the three links is
    // not listed at all.
    return QStringLiteral("SELECT ") + colunasF()
         + QStringLiteral(" FROM FORMADECOMPRA F"
                          " JOIN CLIENTEFORMADECOMPRA CF ON CF.CODFORMADECOMPRA = F.CODFORMADECOMPRA"
                          " JOIN FILIALFORMADECOMPRA FF ON FF.CODFORMADECOMPRA = F.CODFORMADECOMPRA"
                          " JOIN FORMADECOMPRATIPOFATURAMENTO FT ON FT.CODFORMADECOMPRA = F.CODFORMADECOMPRA"
                          " JOIN TIPOFATURAMENTO T ON T.CODTIPOFATURAMENTO = FT.CODTIPOFATURAMENTO"
                          " WHERE CF.CODCLIENTE = :P_CODCLIENTE AND FF.CODFILIAL = :P_CODFILIAL"
                          " AND FT.CODTIPOFATURAMENTO = :P_CODTIPOFATURAMENTO AND ")
         + tipoAtivo + QStringLiteral(" AND ") + vigente;
}

// By description; rows of one description keep the order of their codes.
const QString porDescricao = QStringLiteral(" ORDER BY F.DESCRICAO, F.CODFORMADECOMPRA");

// Names the table and key column behind the main list, through which FormadeCompra adds its rows.
// The other selections of modes, joined or distinct, are built without a table. The key column has
// to stay in the main list's SELECT, where colunasF supplies it.
const model::Tabela formadecompra{QStringLiteral("FORMADECOMPRA"), {QStringLiteral("CODFORMADECOMPRA")}};

} // namespace

// In the main and distinct lists a branch whose parameter is NULL compares as unknown and selects
// nothing, so a caller picks a branch by setting only its parameters; setting those of two
// branches merges their rows. DESCRICAO_ORDER drops the first five characters, turning "0001-Cash"
// into "Cash", while the rows are still sorted by the whole DESCRICAO. In qryRemoverVencidas, if
// today is 10 March, an end date of 9 March is deleted and 10 March stays; a NULL end date or kind
// fails the test, so that row stays too.
TdmFormasDeCompra::TdmFormasDeCompra()
    : sqlFormadeCompra(triplo(
          QStringLiteral("FormadeCompra"),
          QStringLiteral("SELECT ") + colunasF() + QStringLiteral(" FROM FORMADECOMPRA F WHERE ") + naoVencida
              + QStringLiteral(" AND (F.CODFORMADECOMPRA = :P_CODFORMADECOMPRA"
                               " OR F.CODFORMADECOMPRAFORNEC <> :P_FORNECDIFERENTE"
                               " OR F.CODTIPOFORMADECOMPRA = :P_CODTIPOFORMADECOMPRA"
                               " OR F.CODFORMADECOMPRA <> :P_DIFERENTE"
                               " OR (F.CODTIPOFORMADECOMPRA <> 1 AND ")
              + vigente + QStringLiteral(" AND (:P_NAOGLOBAIS) = 'T'))"
                               " ORDER BY F.CODFORMADECOMPRA"),
          formadecompra))
    // The destination is a pattern "%" + text, its own "%", "_" and "\"
    // escaped by the caller.
    , sqlListaPorFilialDestino(triplo(QStringLiteral("ListaPorFilialDestino"),
                                      promocoes()
                                          + QStringLiteral(" AND TRIM(F.DESCRICAO) LIKE '%' ||"
                                                           " CAST(:P_DESTINO AS VARCHAR(400)) ESCAPE '\\'")
                                          + porDescricao))
    , sqlListaPromocoes(triplo(QStringLiteral("ListaPromocoes"), promocoes() + porDescricao))
    , sqlListaPorClienteFilial(triplo(
          QStringLiteral("ListaPorClienteFilial"),
          QStringLiteral("SELECT ") + colunasF()
              + QStringLiteral(" FROM FORMADECOMPRA F"
                               " JOIN CLIENTEFORMADECOMPRA CF ON CF.CODFORMADECOMPRA = F.CODFORMADECOMPRA"
                               " JOIN FILIALFORMADECOMPRA FF ON FF.CODFORMADECOMPRA = F.CODFORMADECOMPRA"
                               " WHERE CF.CODCLIENTE = :P_CODCLIENTE AND FF.CODFILIAL = :P_CODFILIAL AND ")
              + vigente + porDescricao))
    , sqlListaVantorimSAP(triplo(
          QStringLiteral("ListaVantorimSAP"),
          QStringLiteral("SELECT ") + colunasF()
              + QStringLiteral(", CAST(SUBSTRING(F.DESCRICAO FROM 6 FOR 128) AS VARCHAR(128)) AS DESCRICAO_ORDER"
                               " FROM FORMADECOMPRA F"
                               " JOIN CLIENTEFORMADECOMPRA CF ON CF.CODFORMADECOMPRA = F.CODFORMADECOMPRA"
                               " JOIN FORMADECOMPRATIPOFATURAMENTO FT ON FT.CODFORMADECOMPRA = F.CODFORMADECOMPRA"
                               " JOIN TIPOFATURAMENTO T ON T.CODTIPOFATURAMENTO = FT.CODTIPOFATURAMENTO"
                               " WHERE CF.CODCLIENTE = :P_CODCLIENTE AND FT.CODTIPOFATURAMENTO = :P_CODTIPOFATURAMENTO"
                               " AND POSITION('_' IN F.CODFORMADECOMPRAFORNEC) = 0 AND ")
              + tipoAtivo + QStringLiteral(" AND ") + vigente + porDescricao))
    , sqlDescricao(triplo(QStringLiteral("Descricao"),
                          QStringLiteral("SELECT DESCRICAO FROM FORMADECOMPRA WHERE CODFORMADECOMPRA = :P_CODFORMADECOMPRA")))
    , sqlTipoFormaDeCompra(triplo(QStringLiteral("TipoFormaDeCompra"),
                                  QStringLiteral("SELECT CODTIPOFORMADECOMPRA, DESCRICAO, CODTIPOFORMADECOMPRAFORNEC,"
                                                 " DATAATUALIZACAO FROM TIPOFORMADECOMPRA WHERE CODTIPOFORMADECOMPRA = -1"),
                                  {QStringLiteral("TIPOFORMADECOMPRA"), {QStringLiteral("CODTIPOFORMADECOMPRA")}}))
    // Customer-branch branch: the mode in CLIENTEFILIALFCOMPRATFAT for
    // P_CODCLIENTE and P_CODFILIAL, with a discount and kind 4 or -1.
    // Billing-type branch: linked to the active type P_CODTIPOFATURAMENTO,
    // kind not 1, and only while CLIENTEFILIALFCOMPRATFAT has rows.
    , sqlDistinctFormaDeCompra(triplo(
          QStringLiteral("DistinctFormaDeCompra"),
          QStringLiteral("SELECT DISTINCT ") + colunasF() + QStringLiteral(" FROM FORMADECOMPRA F WHERE ") + finalValido
              + QStringLiteral(" AND ((F.TIPODESCONTO <> 0 AND F.CODTIPOFORMADECOMPRA IN (4, -1)"
                               " AND EXISTS (SELECT 1 FROM CLIENTEFILIALFCOMPRATFAT X"
                               " WHERE X.CODFORMADECOMPRA = F.CODFORMADECOMPRA AND X.CODCLIENTE = :P_CODCLIENTE"
                               " AND X.CODFILIAL = :P_CODFILIAL))"
                               " OR (F.CODTIPOFORMADECOMPRA <> 1 AND EXISTS (SELECT 1 FROM CLIENTEFILIALFCOMPRATFAT)"
                               " AND EXISTS (SELECT 1 FROM FORMADECOMPRATIPOFATURAMENTO FT"
                               " JOIN TIPOFATURAMENTO T ON T.CODTIPOFATURAMENTO = FT.CODTIPOFATURAMENTO"
                               " WHERE FT.CODFORMADECOMPRA = F.CODFORMADECOMPRA"
                               " AND FT.CODTIPOFATURAMENTO = :P_CODTIPOFATURAMENTO AND ")
              + tipoAtivo + QStringLiteral("))) ORDER BY F.CODFORMADECOMPRA")))
    , sqlFormadeCompraPorTipoContrato(triplo(
          QStringLiteral("FormadeCompraPorTipoContrato"),
          QStringLiteral("SELECT ") + colunasF() + QStringLiteral(" FROM FORMADECOMPRA F WHERE ") + finalValido
              + QStringLiteral(" AND F.CODTIPOFORMADECOMPRA <> 1"
                               " AND EXISTS (SELECT 1 FROM FORMADECOMPRATIPOFATURAMENTO FT"
                               " JOIN TIPOFATURAMENTO T ON T.CODTIPOFATURAMENTO = FT.CODTIPOFATURAMENTO"
                               " WHERE FT.CODFORMADECOMPRA = F.CODFORMADECOMPRA"
                               " AND FT.CODTIPOFATURAMENTO = :P_CODTIPOFATURAMENTO AND ")
              + tipoAtivo + QStringLiteral(") ORDER BY F.CODFORMADECOMPRA")))
    , qryFormadeCompraImportacao(importacao({QStringLiteral("dspFormadeCompraImportacao"),
                                             QStringLiteral("cdsFormadeCompraImportacao")},
                                            QStringLiteral("FORMADECOMPRA")))
    , qryQuorvelMix(QStringLiteral("SELECT FIRST 1 F.CODFORMADECOMPRA FROM FORMADECOMPRA F WHERE ") + naoVencida
                    + QStringLiteral(" AND LOWER(F.DESCRICAO) IN ('quorvelmix', 'quorvel mix') ORDER BY F.CODFORMADECOMPRA"))
    , qryFlagDesconto(QStringLiteral("SELECT FLAGDESCONTO FROM FORMADECOMPRA WHERE CODFORMADECOMPRA = :P_CODFORMADECOMPRA"))
    , qryExisteGlobal(QStringLiteral("SELECT COUNT(*) FROM FORMADECOMPRATIPOFATURAMENTO FT"
                                     " JOIN FORMADECOMPRA F ON F.CODFORMADECOMPRA = FT.CODFORMADECOMPRA"
                                     " JOIN TIPOFATURAMENTO T ON T.CODTIPOFATURAMENTO = FT.CODTIPOFATURAMENTO"
                                     " WHERE FT.CODFORMADECOMPRA = :P_CODFORMADECOMPRA"
                                     " AND FT.CODTIPOFATURAMENTO = :P_CODTIPOFATURAMENTO AND ")
                      + finalValido + QStringLiteral(" AND ") + tipoAtivo)
    , qryQuantidadeClienteFilialFCompraTFat(QStringLiteral("SELECT COUNT(*) FROM CLIENTEFILIALFCOMPRATFAT"))
    , qryVerificaFormadeCompraTipoFaturamento(
          QStringLiteral("SELECT COUNT(DISTINCT X.CODTIPOFATURAMENTO) FROM CLIENTEFILIALFCOMPRATFAT X"
                         " JOIN FORMADECOMPRA F ON F.CODFORMADECOMPRA = X.CODFORMADECOMPRA"
                         " JOIN TIPOFATURAMENTO T ON T.CODTIPOFATURAMENTO = X.CODTIPOFATURAMENTO"
                         " WHERE X.CODCLIENTE = :P_CODCLIENTE AND X.CODFILIAL = :P_CODFILIAL"
                         " AND X.CODFORMADECOMPRA = :P_CODFORMADECOMPRA AND X.CODTIPOFATURAMENTO = :P_CODTIPOFATURAMENTO"
                         " AND ")
          + finalValido + QStringLiteral(" AND ") + tipoAtivo)
    // Placeholders (kind -1) never expire: they stay whatever their dates.
    , qryRemoverVencidas(QStringLiteral("DELETE FROM FORMADECOMPRA WHERE DATAFINAL < CURRENT_DATE"
                                        " AND DATAFINAL > DATE '1900-01-01' AND CODTIPOFORMADECOMPRA <> -1"))
{
}
