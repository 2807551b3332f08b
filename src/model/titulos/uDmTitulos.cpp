/*
 * Builds the two SELECTs for bills, one general and one for open bills, and the sort orders and
 * sums taken from the general list. The general statement holds several conditions joined by OR,
 * and the parameters given by Titulo choose between them. Its original text is kept beside the
 * live one so that Titulo can rebuild the statement with another ORDER BY.
 */
#include "model/titulos/uDmTitulos.h"

#include "model/common/Sql.h"
#include "model/titulos/Titulos.h"

Q_MODEL_DATA_MODULE(TdmTitulos, CriaDmTitulos)

namespace {

// A bill with no credit for returned goods owes its whole value.
const QString aPagar = QStringLiteral("T.VALOR - COALESCE(T.VALORCREDITODEVOLUCAO, 0)");

// A comparison with a null parameter is not true, so a condition without values adds no rows. The
// totals use names ending in _SUM to keep apart from the due date look-ups: P_CODCLIENTE must not
// switch on the sum condition. The LEFT JOIN keeps bills whose customer row is absent. The text
// must end with GROUP BY, since reiniciaConsulta appends the ORDER BY to it.
QString listaOriginal()
{
    const QString colunas = model::listaSelect<Titulo>(u"T");
    return QStringLiteral("SELECT ") + colunas + QStringLiteral(", ") + aPagar
        + QStringLiteral(" AS VALORTOTAL FROM TITULO T LEFT JOIN CLIENTE C ON C.CODCLIENTE = T.CODCLIENTE WHERE "
                         "(T.CODTITULO = :P_CODTITULO OR (:P_TODOSTITULO) = 'T')"
                         " OR ((T.DATAVENCIMENTO < :P_DATAVENC OR (:P_TODASDATAS) = 'T')"
                         " AND (T.CODCLIENTE = :P_CODCLIENTE OR (:P_TODOSCLIENTES) = 'T'))"
                         // an open bill may hold QUITADO null, as in the open-bill list
                         " OR ((COALESCE(T.QUITADO, 0) = :P_QUITADO OR (:P_TODOS_QUIT) = 'T')"
                         " AND (T.CODCLIENTE = :P_CODCLIENTE_SUM OR (:P_TODOS_CLI) = 'T')"
                         " AND (T.DATAVENCIMENTO = :P_DATAVENC_SUM OR (:P_TODAS_DAT) = 'T'))"
                         " OR (C.REDE = :P_REDE)"
                         " GROUP BY ")
        + colunas;
}

// The inner JOIN drops a bill without a customer row, which the general list keeps. VALORPAGAR is
// 70 for a VALOR of 100 with a credit of 30. SALDOCREDITO is what was used minus the limit, so
// 1200 used of 1000 gives 200, and a positive value means the limit is exceeded.
QString listaAberta()
{
    return QStringLiteral("SELECT ") + model::listaSelect<Titulo>(u"T") + QStringLiteral(", ") + aPagar
        + QStringLiteral(" AS VALORPAGAR, C.CREDITOUTILIZADO - C.LIMITECREDITO AS SALDOCREDITO,"
                         " C.NOME, C.CNPJ, C.ENDERECO, C.NUMERO, C.BAIRRO, C.CIDADE, C.STATUS, C.NIVEL"
                         " FROM TITULO T JOIN CLIENTE C ON C.CODCLIENTE = T.CODCLIENTE"
                         " WHERE COALESCE(T.QUITADO, 0) = 0"
                         " AND ((T.CODCLIENTE = :P_CODCLIENTE OR (:P_TODOS_CLI) = 'T')"
                         " OR (C.REDE = :P_REDE OR (:P_TODAS_REDE) = 'T'))"
                         // the client order is chosen by the caller; ties by key
                         " ORDER BY T.CODTITULO");
}

} // namespace

// Members are initialised in the order of their declaration, so sqlQryTituloOriginal has to be
// declared before sqlQryTitulo, which reads it here.
TdmTitulos::TdmTitulos()
    : sqlQryTituloOriginal(listaOriginal())
    , sqlQryTitulo(triplo(model::Nomes{QStringLiteral("dspTitulo"), QStringLiteral("cdsTitulo"), QStringLiteral("dsTitulo")},
                          sqlQryTituloOriginal,
                          {QStringLiteral("TITULO"), {QStringLiteral("CODTITULO")}, {QStringLiteral("VALORTOTAL")}}))
    , sqlQryTituloAberto(triplo(model::Nomes{QStringLiteral("dspTituloAberto"), QStringLiteral("cdsTituloAberto"),
                                             QStringLiteral("dsTituloAberto")},
                                listaAberta()))
    , qryTituloImportacao(importacao({QStringLiteral("dspTituloImportacao"), QStringLiteral("cdsTituloImportacao")},
                                     QStringLiteral("TITULO")))
{
}

// Ties are kept in key order, so a list reads the same whichever statement
// filled it.
const std::vector<ds::SortField> &TdmTitulos::idxDATAVENCIMENTO()
{
    // The flag true sorts descending, so the latest due date comes first while equal dates run by
    // ascending key. The vector is static, so the returned reference stays valid.
    static const std::vector<ds::SortField> campos{{QStringLiteral("DATAVENCIMENTO"), true},
                                                   {QStringLiteral("CODTITULO"), false}};
    return campos;
}

const std::vector<ds::SortField> &TdmTitulos::idxDATAEMISSAO()
{
    static const std::vector<ds::SortField> campos{{QStringLiteral("DATAEMISSAO"), true},
                                                   {QStringLiteral("CODTITULO"), false}};
    return campos;
}

core::Money TdmTitulos::SOMA() const
{
    // A closed list sums to zero instead of being read.
    return sqlQryTitulo.cds.isActive() ? sqlQryTitulo.cds.sumMoney(QStringLiteral("VALOR")) : core::Money();
}

core::Money TdmTitulos::SOMAFINAL() const
{
    // VALORTOTAL already has the credit taken off: bills of 100 with a credit of 30 and of 50 with
    // none give 120 here and 150 in SOMA.
    return sqlQryTitulo.cds.isActive() ? sqlQryTitulo.cds.sumMoney(QStringLiteral("VALORTOTAL")) : core::Money();
}
