/*
 * Joins each record to its file, so one row carries the columns of both. A null P_CODLAYOUT
 * switches the layout test off, but P_TIPOARQUIVO needs a value, since a comparison with null
 * matches no row. MINIMO is CODREGISTRO under a second name.
 */
#include "model/registro/uDmRegistro.h"

#include "model/registro/Registro.h"

Q_MODEL_DATA_MODULE(TdmRegistro, criaDmRegistro)

TdmRegistro::TdmRegistro()
    : qryRegistroArquivo(triplo(
          QStringLiteral("RegistroArquivo"),
          QStringLiteral("SELECT R.CODREGISTRO AS MINIMO, ") + model::listaSelect<Registro>(u"R")
              + QStringLiteral(", A.CODLAYOUT, A.QUANTREGISTROS, A.TIPOARQUIVO"
                               " FROM REGISTRO R JOIN ARQUIVO A ON A.CODARQUIVO = R.CODARQUIVO"
                               " WHERE (A.CODLAYOUT = :P_CODLAYOUT OR CAST(:P_CODLAYOUT AS INTEGER) IS NULL)"
                               " AND A.TIPOARQUIVO = :P_TIPOARQUIVO"
                               " ORDER BY R.CODREGISTRO")))
    , qryRegistroImportacao(importacao({QStringLiteral("dspRegistroImportacao"), QStringLiteral("cdsRegistroImportacao")},
                                       QStringLiteral("REGISTRO")))
{
}
