/*
 * Sets up the provider and the two client data sets through which the rows of CONFIGURACAO pass.
 * One data set is fed by the provider; the other has none, so its columns are declared here.
 */
#include "foundation/config/DmConfiguracao.h"

TDmConfiguracaoSingleton::TDmConfiguracaoSingleton()
    : dspConfiguracao(addProvider(QStringLiteral("dspConfiguracao"),
                                  // VALOR as stored: a NULL reads as the text "NULL" does.
                                  QStringLiteral("SELECT CHAVE, SUBCHAVE, VALOR FROM CONFIGURACAO ORDER BY SUBCHAVE")))
    , cdsConfiguracao(addDataSet(QStringLiteral("cdsConfiguracao"), &dspConfiguracao))
    , cdsConfiguracaoTMP(addDataSet(QStringLiteral("cdsConfiguracaoTMP")))
{
    dspConfiguracao.setTableName(QStringLiteral("CONFIGURACAO"));
    // gravarDump writes these same names, widths and required flags into the dump's METADATA, so a
    // change here belongs there too.
    cdsConfiguracaoTMP.setFieldDefs({
        {QStringLiteral("CHAVE"), ds::FieldType::Text, 128, true},
        {QStringLiteral("SUBCHAVE"), ds::FieldType::Text, 128, true},
        {QStringLiteral("VALOR"), ds::FieldType::Text, 4096, false},
    });
}

QString TDmConfiguracaoSingleton::qryCarregaConfiguracao()
{
    return QStringLiteral("INSERT INTO CONFIGURACAO (CHAVE, SUBCHAVE, VALOR) VALUES (:P_CHAVE, :P_SUBCHAVE, :P_VALOR)");
}
