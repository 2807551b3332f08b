/*
 * Holds the SQL of the price list in one data module, built once in the constructor. Searches take
 * a list's data set through lista and replace its starting statement, while the procedures and
 * small queries keep their fixed text and get new parameter values per call.
 */
#include "control/productprices/uDmPrecoProduto.h"

#include "foundation/connection/Erro.h"

Q_MODEL_DATA_MODULE(TdmPrecoProduto, CriaDmPrecoProduto)

namespace {

// A list's statement until its first search writes the real one.
QString vazia()
{
    // The false condition gives the list's columns and no rows, so a list opened before its first
    // search is empty but already has its fields.
    return QStringLiteral("SELECT ") + precos::colunasLista() + QStringLiteral(" FROM PRECOPRODUTO P WHERE 1 = 0");
}

} // namespace

// Initialisation follows the order of declaration in the class, whatever the order here. In
// qryGranularidade the rows are made distinct and sorted before FIRST 1 takes one, so a mode with
// granularities 4 and 2 gives 2. The two existence queries stop at one row because just its
// presence matters.
TdmPrecoProduto::TdmPrecoProduto()
    : sqlPrecoProduto(triplo(QStringLiteral("PrecoProduto"), vazia()))
    , sqlPromocao(triplo(QStringLiteral("Promocao"), vazia()))
    , sqlFaixa(triplo(QStringLiteral("Faixa"), vazia()))
    , sqlVerificaPromocao(triplo(QStringLiteral("VerificaPromocao"), vazia()))
    , sqlConsulta(triplo(QStringLiteral("Consulta"), vazia()))
    , sqlPrecoProdutoSAP(triplo(QStringLiteral("PrecoProdutoSAP"), vazia()))
    , spBuscaCodGrupoPrecoValido(QStringLiteral(
          "SELECT V_GRUPOPRECO FROM BUSCACODGRUPOPRECOVALIDO(:P_CODCLIENTE, :P_CODFILIAL)"))
    , spBuscaGrupoEstoqueValido(QStringLiteral(
          "SELECT V_GRUPOESTOQUE FROM BUSCAGRUPOESTOQUEVALIDO(:P_CODFILIAL, :P_CODCLIENTE)"))
    , spAtualizaPrecoProduto(QStringLiteral(
          "EXECUTE PROCEDURE ATUALIZA_PRECOPRODUTO(:P_CODCLIENTE, :P_CODFILIAL, :P_CODFORMADECOMPRA,"
          " :P_EXISTEQUORVELMIX, :P_TIPODESCONTO)"))
    , spAtualizaPrecoProdutoSAP(QStringLiteral("EXECUTE PROCEDURE ATUALIZA_PRECOPRODUTO_SAP"))
    , spPreparaIndices(QStringLiteral("EXECUTE PROCEDURE PREPARA_INDICES_PRECOPRODUTO(:P_FLAG)"))
    , spCarregaDescontosPedidos(QStringLiteral(
          "EXECUTE PROCEDURE CARREGA_DESCONTOS_PEDIDOS(:I_CODCLIENTE, :I_CODFORMADECOMPRAFORNEC)"))
    , qryEsvaziaPrecoProduto(QStringLiteral("DELETE FROM PRECOPRODUTO"))
    , qryZeraQuantidade(QStringLiteral("UPDATE SYSPARAM SET QUANTIDADEPRECOPRODUTO = 0"))
    , qryGranularidade(QStringLiteral(
          "SELECT FIRST 1 DISTINCT D.GRANULARIDADE FROM PESQUISADESCONTO PD"
          " JOIN DESCONTO D ON D.CODDESCONTO = PD.CODDESCONTO"
          " WHERE PD.CODFORMADECOMPRA = :P_CODFORMADECOMPRA ORDER BY 1"))
    , qryTipoDesconto(QStringLiteral(
          "SELECT TIPODESCONTO FROM FORMADECOMPRA WHERE CODFORMADECOMPRA = :P_CODFORMADECOMPRA"))
    , qryTemPreco(QStringLiteral("SELECT FIRST 1 1 FROM PRECOPRODUTO P WHERE P.CODGRUPOPRECO = :P_CODGRUPOPRECO"))
    , qryTemPromocao(QStringLiteral(
          "SELECT FIRST 1 1 FROM PRECOPRODUTO P WHERE P.CODGRUPOPRECO = :P_CODGRUPOPRECO AND P.PROMOCAO = :P_PROMOCAO"))
{
}

const model::Triplo &TdmPrecoProduto::lista(precos::Lista lista) const
{
    switch (lista) {
    case precos::Lista::Promocao:
        return sqlPromocao;
    case precos::Lista::Faixa:
        return sqlFaixa;
    case precos::Lista::Verificacao:
        return sqlVerificaPromocao;
    case precos::Lista::Consulta:
        return sqlConsulta;
    // Leaves the switch for the return below, which also serves a value outside the enumeration.
    // With no default label, the compiler can warn about a new list that has no case.
    case precos::Lista::Preco:
        break;
    }
    return sqlPrecoProduto;
}

QList<QPair<QString, ds::DataSet *>> getListDataSourceProgramas()
{
    return CriaDmPrecoProduto().listaDataSource();
}
