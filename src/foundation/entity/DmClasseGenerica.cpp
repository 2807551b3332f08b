/*
 * Sets up three provider and data set pairs, for a table's column description, the database
 * version and the SYSPARAM settings, and gives access to one file-wide instance. Only the
 * description query takes a parameter, P_TABELA.
 */
#include "foundation/entity/DmClasseGenerica.h"

namespace {

entity::PackageDataModule<TdmClasseGenerica> g_dm;

} // namespace

// Initialisers run in the class's declaration order, not the order written here, so each provider
// must be declared ahead of the data set that receives its address.
TdmClasseGenerica::TdmClasseGenerica()
    : dspDescricao(addProvider(QStringLiteral("dspDescricao"),
                               QStringLiteral("SELECT O_CAMPO, O_TIPO, O_INDICE, O_TAMANHO, O_VALORPADRAO,"
                                              " O_PRECISAO, O_NULABILIDADE, O_DESCRICAO"
                                              " FROM BUSCADESCRICAO(:P_TABELA)")))
    , cdsDescricao(addDataSet(QStringLiteral("cdsDescricao"), &dspDescricao))
    , dspVersaoBanco(addProvider(QStringLiteral("dspVersaoBanco"),
                                 QStringLiteral("SELECT VERSAOSERVIDOR, VERSAO FROM VERSAOFDB")))
    , cdsVersaoBanco(addDataSet(QStringLiteral("cdsVersaoBanco"), &dspVersaoBanco))
    , dspSysParam(addProvider(QStringLiteral("dspSysParam"),
                              QStringLiteral("SELECT CLIENTE, FILIAL, TIPOFATURAMENTO, FORMADECOMPRA, GRUPOPRECO,"
                                             " QUANTIDADEPRECOPRODUTO, QUANTIDADEPEDIDOS FROM SYSPARAM")))
    , cdsSysParam(addDataSet(QStringLiteral("cdsSysParam"), &dspSysParam))
{
    dspSysParam.setTableName(QStringLiteral("SYSPARAM"));
    // Maintained by the procedures that build the price list.
    dspSysParam.resolver().setFieldFlags(QStringLiteral("QUANTIDADEPRECOPRODUTO"), {false, false, true});
}

TdmClasseGenerica &dmClasseGenerica()
{
    return g_dm.get();
}

// Asks the holder directly instead of calling get(), so a caller can test for the module without
// requesting it.
bool dmClasseGenericaExiste()
{
    return g_dm.exists();
}
