/*
 * Builds the file query and the load record set; the three conditions are joined by OR, so a
 * look-up sets just one parameter and leaves the others NULL, where the comparison is never true.
 */
#include "model/arquivo/uDmArquivo.h"

#include "model/arquivo/Arquivo.h"

Q_MODEL_DATA_MODULE(TdmArquivo, criaDmArquivo)

TdmArquivo::TdmArquivo()
    : qryArquivo(triplo(QStringLiteral("Arquivo"),
                        model::selectDe<Arquivo>()
                            + QStringLiteral(" WHERE TIPOARQUIVO = :P_TIPOARQUIVO OR CODARQUIVO = :P_CODARQUIVO"
                                             " OR CODLAYOUT = :P_CODLAYOUT"),
                        {QStringLiteral("ARQUIVO"), {QStringLiteral("CODARQUIVO")}}))
    , qryArquivoImportacao(importacao({QStringLiteral("dspArquivoImportacao"), QStringLiteral("cdsArquivoImportacao")},
                                      QStringLiteral("ARQUIVO")))
{
}
