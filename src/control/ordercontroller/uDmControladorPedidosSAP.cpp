#include "control/ordercontroller/uDmControladorPedidos.h"

// The VANTORIM cost price of one product (P_CODPRODUTO): the first active
// row of the price dictionary with the MONTANTE of the first condition table
// that has a row for it (A910 customer state, A911 price-list category, A915
// branch state + customer + purchase mode, A916 branch state + customer
// state + purchase mode), else 0.00. Every value is a bound parameter.

namespace {

QString texto(const char *parametro)
{
    return QStringLiteral("UPPER(TRIM(CAST(:%1 AS VARCHAR(32))))").arg(QLatin1String(parametro));
}

QString coluna(const char *c)
{
    return QStringLiteral("UPPER(TRIM(A.%1))").arg(QLatin1String(c));
}

// The rows of one condition table for the product P.
QString condicao(int tabela)
{
    QString onde;
    switch (tabela) {
    case 910:
        onde = coluna("ESTADOCLIENTE") + QStringLiteral(" = ") + texto("I_ESTADOCLIENTE");
        break;
    case 911:
        onde = coluna("CTGLISTAPRECO") + QStringLiteral(" = ") + texto("I_CTGLISTAPRECO");
        break;
    case 915:
        onde = coluna("ESTADOFILIAL") + QStringLiteral(" = ") + texto("I_ESTADOFILIAL")
            + QStringLiteral(" AND A.CODCLIENTE = CAST(:I_CODCLIENTE AS INTEGER)"
                             " AND A.CODFORMADECOMPRA = CAST(:I_CODFORMADECOMPRA AS INTEGER)");
        break;
    default:
        onde = coluna("ESTADOFILIAL") + QStringLiteral(" = ") + texto("I_ESTADOFILIAL") + QStringLiteral(" AND ") + coluna("ESTADOCLIENTE") + QStringLiteral(" = ")
            + texto("I_ESTADOCLIENTE") + QStringLiteral(" AND A.CODFORMADECOMPRA = CAST(:I_CODFORMADECOMPRA AS INTEGER)");
        break;
    }
    return QStringLiteral("FROM A%1 A WHERE A.CODPRODUTO = P.CODPRODUTO AND ").arg(tabela) + onde;
}

const int tabelas[] = {910, 911, 915, 916};

QString precoCusto()
{
    QStringList montantes;
    for (int t : tabelas)
        montantes << QStringLiteral("(SELECT FIRST 1 A.MONTANTE %1 ORDER BY A.CODA%2)").arg(condicao(t)).arg(t);
    return QStringLiteral("CAST(COALESCE(") + montantes.join(QStringLiteral(", ")) + QStringLiteral(", 0) AS NUMERIC(11,2)) AS PRECOCUSTO");
}

QString algumaCondicao()
{
    QStringList existe;
    for (int t : tabelas)
        existe << QStringLiteral("EXISTS (SELECT 1 ") + condicao(t) + u')';
    return u'(' + existe.join(QStringLiteral(" OR ")) + u')';
}

// The discount-list rows of the product, of its laboratory or of its group.
const QString listaDoProduto = QStringLiteral(
    "FROM LISTA_DESCONTOS L WHERE L.ITEM_CODPRODUTO = P.CODPRODUTO OR L.LAB_CODLABORATORIO = P.CODLABORATORIO"
    " OR L.GRUPO_GRUPOSUBSORTIMENTO = P.GRUPOSUBSORTIMENTO");

QString selecao(const QString &colunasExtras, const QString &qualifica)
{
    return QStringLiteral("SELECT FIRST 1 P.CODPRODUTO, P.CODLABORATORIO, P.GRUPOSUBSORTIMENTO, P.PESO, ") + precoCusto()
        + colunasExtras
        + QStringLiteral(" FROM PRECOPRODUTO P WHERE P.CODPRODUTO = CAST(:P_CODPRODUTO AS INTEGER) AND P.ESTADOATIVACAO = 1"
                         " AND (P.DATADESATIVACAO > CURRENT_DATE OR P.DATADESATIVACAO = DATE '1900-01-01') AND ")
        + qualifica + QStringLiteral(" ORDER BY P.CODPRECOPRODUTO");
}

} // namespace

// With the discount of the highest-priority list row (0.00 without one);
// only products with a condition-table row; with P_PROMOCAO not 0 only
// products with a list row.
QString sqlBuscaDescontoSAP()
{
    return selecao(QStringLiteral(", CAST(COALESCE((SELECT FIRST 1 L.DESCONTO ") + listaDoProduto
                       + QStringLiteral(" ORDER BY L.PRIORIDADE DESC, L.CODDESCONTO), 0) AS NUMERIC(11,2)) AS DESCONTO"),
                   algumaCondicao() + QStringLiteral(" AND (CAST(:P_PROMOCAO AS INTEGER) = 0 OR EXISTS (SELECT 1 ")
                       + listaDoProduto + QStringLiteral("))"));
}

// No discount; a product of a category whose distributor code starts with
// "2" qualifies without a condition-table row (cost 0.00).
QString sqlBuscaPrecoSAP()
{
    return selecao(QString(), u'(' + algumaCondicao()
                                  + QStringLiteral(" OR SUBSTRING(P.CODCATEGORIAFORNEC FROM 1 FOR 1) = '2')"));
}
