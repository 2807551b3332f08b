#pragma once

#include "model/common/ModuloDados.h"

// Statements of table CAMPO, the fields of a layout's records.
class TdmCampo : public model::ModuloDados
{
public:
    TdmCampo();

    model::Triplo qryCampoRegistro;     // the fields of P_CODREGISTRO, in CODCAMPO order, with MINIMO
    model::Triplo qryCampoImportacao;   // TMP_CAMPO
};

TdmCampo &criaDmCampo();
