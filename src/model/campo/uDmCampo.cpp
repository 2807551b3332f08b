/*
 * Builds the field look-up and the import statement of CAMPO. The column list comes from Campo's
 * column macro, so a column added there is also selected here; MINIMO repeats CODCAMPO.
 */
#include "model/campo/uDmCampo.h"

#include "model/campo/Campo.h"

Q_MODEL_DATA_MODULE(TdmCampo, criaDmCampo)

TdmCampo::TdmCampo()
    : qryCampoRegistro(triplo(QStringLiteral("CampoRegistro"),
                              QStringLiteral("SELECT C.CODCAMPO AS MINIMO, ") + model::listaSelect<Campo>(u"C")
                                  + QStringLiteral(" FROM CAMPO C WHERE C.CODREGISTRO = :P_CODREGISTRO"
                                                   " ORDER BY C.CODCAMPO")))
    , qryCampoImportacao(importacao({QStringLiteral("dspCampoImportacao"), QStringLiteral("cdsCampoImportacao")},
                                    QStringLiteral("CAMPO")))
{
}
