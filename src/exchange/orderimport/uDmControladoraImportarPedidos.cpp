/*
 * Sets up the in-memory tables of an order import and the query for the layout fields that carry
 * the commercial condition. Small factory functions turn a name, a type and a size into a column
 * definition, two list builders group the order and item columns, and the constructor hands them
 * to the data sets. The query text is split between a constant and the constructor, so both pieces
 * have to be changed together.
 */
#include "exchange/orderimport/uDmControladoraImportarPedidos.h"

#include "model/common/Sql.h"

Q_MODEL_DATA_MODULE(TdmControladoraImportarPedidos, criaDmControladoraImportarPedidos)

namespace {

using ds::FieldDef;
using ds::FieldType;

FieldDef inteiro(const char *nome) { return {QLatin1String(nome), FieldType::Integer}; }
FieldDef texto(const char *nome, int tamanho) { return {QLatin1String(nome), FieldType::Text, tamanho}; }
// Weights and discounts use this type as well as prices. The defaults are precision 15 and scale
// 2; FATORESTOQUE asks for 9 and 4.
FieldDef dinheiro(const char *nome, int precisao = 15, int escala = 2)
{
    FieldDef d{QLatin1String(nome), FieldType::Money};
    d.precision = precisao;
    d.scale = escala;
    return d;
}
FieldDef tipo(const char *nome, FieldType t) { return {QLatin1String(nome), t}; }

// The codes ending in FORNEC are text, so they keep letters and leading zeros that their integer
// counterparts would lose. The column here is CODFORMACOMPRA, while the condition query and
// cdsRetornoCondicaoComercial say CODFORMADECOMPRA, so a copy by column name does not match them.
QList<FieldDef> camposPedido()
{
    return {inteiro("CODPEDIDO"), inteiro("CODSTATUSPEDIDO"), tipo("DATA", FieldType::Date),
            tipo("HORAINICIAL", FieldType::Time), tipo("HORAFINAL", FieldType::Time), dinheiro("VALORTOTAL"),
            inteiro("CODTIPOFATURAMENTO"), dinheiro("PESOTOTAL"), inteiro("INTERESTADUAL"), inteiro("CODFORMACOMPRA"),
            inteiro("CODCLIENTE"), inteiro("CODFILIAL"), inteiro("CODUSUARIO"), dinheiro("DESCONTOTOTAL"),
            texto("PRAZOESTIMADO", 64), texto("IMP_CODPEDIDO", 64), inteiro("IMP_NUMITENS"), inteiro("CODLAYOUT"),
            texto("CODCLIENTEFORNEC", 32), texto("CODFILIALFORNEC", 32), texto("CODFORMADECOMPRAFORNEC", 32),
            texto("CODTIPOFATURAMENTOFORNEC", 32), inteiro("TIPODESCONTO"), texto("FORMADECOMPRA", 32),
            texto("TIPOFATURAMENTO", 32), dinheiro("IMP_UNIDADESPEDIDA"), texto("CODPEDIDOFORNEC", 32),
            inteiro("NUMPEDIDO"), inteiro("CODLICENCA"), tipo("DATAATUALIZACAO", FieldType::DateTime)};
}

QList<FieldDef> camposItem()
{
    return {inteiro("CODITEMPEDIDO"), dinheiro("PESO"), dinheiro("PRECO"), dinheiro("DESCONTO"), inteiro("CODPRODUTO"),
            inteiro("QUANTIDADE"), inteiro("CODPEDIDO"), texto("CODPRODUTOFORNEC", 32), inteiro("PRAZO"),
            texto("CODPRODUTOCLIENTE", 128), tipo("DATAATUALIZACAO", FieldType::DateTime), inteiro("CODUNIDADEVENDA"),
            dinheiro("FATORESTOQUE", 9, 4), dinheiro("FATORPRECO"), inteiro("FLAGINDICERELACAOVENDAESTOQUE")};
}

// The LEFT JOIN keeps fields that have no relationship, with the RL columns null. Field names are
// compared in upper case, so a name added to the list must be written in capitals. The text ends
// inside an open parenthesis.
const QString selectCondicao = QStringLiteral(
    "SELECT A.CODARQUIVO, A.NOMENCLATURA, L.CODLAYOUT, L.NOME, R.CODREGISTRO, R.TIPOREGISTRO,"
    " R.TAMANHOTOTAL AS REGISTROTAMANHOTOTAL, R.TAMANHOMINIMO AS REGISTROTAMANHOMINIMO,"
    " R.TAMANHOMAXIMO AS REGISTROTAMANHOMAXIMO, C.CODCAMPO, UPPER(C.CAMPOQUILLOTRA) AS CAMPOQUILLOTRA,"
    " C.CODRELACIONAMENTO, C.FORMATO, C.POSICAOINICIAL, C.TAMANHOTOTAL, C.ALINHAMENTO, C.COMPLEMENTO,"
    " C.CASASDECIMAIS, RL.RELACIONAMENTOSQL, UPPER(RL.CAMPOPESQUISA) AS CAMPOPESQUISA, RL.TABELAPESQUISA,"
    " RL.CAMPORESULTADOPK, RL.CONSULTAIMPORTACAO"
    " FROM CAMPO C JOIN REGISTRO R ON R.CODREGISTRO = C.CODREGISTRO"
    " JOIN ARQUIVO A ON A.CODARQUIVO = R.CODARQUIVO"
    " JOIN LAYOUT L ON L.CODLAYOUT = A.CODLAYOUT"
    " LEFT JOIN RELACIONAMENTO RL ON RL.CODRELACIONAMENTO = C.CODRELACIONAMENTO"
    " WHERE C.IGNORADO = 0 AND UPPER(C.CAMPOQUILLOTRA) IN ('CODCLIENTE', 'CODFILIAL', 'CODTIPOFATURAMENTO',"
    " 'CODFORMADECOMPRA', 'CODCLIENTEFORNEC', 'CODFILIALFORNEC', 'CODTIPOFATURAMENTOFORNEC',"
    " 'CODFORMADECOMPRAFORNEC', 'TIPOFATURAMENTO', 'FORMADECOMPRA') AND (");

} // namespace

// The layout test and the P_TODOS test are joined by OR inside the parenthesis opened in
// selectCondicao and closed here. AND binds tighter than OR, so without it P_TODOS = 'T' would
// also let in ignored fields and fields outside the name list.
TdmControladoraImportarPedidos::TdmControladoraImportarPedidos()
    : cdsLog({inteiro("CODPEDIDO"), texto("LOGARQUIVO", 250)})
    , cdsPedido(camposPedido())
    , cdsItemPedido(camposItem())
    , qryCondicaoComercial(triplo(QStringLiteral("CondicaoComercial"),
                                  selectCondicao
                                      + model::sql::ramo(QStringLiteral("L.CODLAYOUT = :P_CODLAYOUT"),
                                                         QStringLiteral("P_LAYOUT"))
                                      + QStringLiteral(" OR (:P_TODOS) = 'T')")))
    , cdsRetornoCondicaoComercial({inteiro("CODCLIENTE"), inteiro("CODFILIAL"), inteiro("CODTIPOFATURAMENTO"),
                                   inteiro("CODFORMADECOMPRA"), texto("TIPOFATURAMENTO", 128),
                                   texto("FORMADECOMPRA", 128)})
{
}
