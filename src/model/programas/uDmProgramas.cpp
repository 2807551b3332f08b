/*
 * Sets up the statements of the programs. One select serves the look-up and the full listing:
 * callers bind either the key or the flag. It sets no order, so the engine decides which program
 * is listed first.
 */
#include "model/programas/uDmProgramas.h"

#include "model/common/Sql.h"
#include "model/programas/Programas.h"

Q_MODEL_DATA_MODULE(TdmProgramas, CriaDmProgramas)

TdmProgramas::TdmProgramas()
    : sqlPrograma(triplo(QStringLiteral("Programa"),
                         model::selectDe<Programa>() + QStringLiteral(" WHERE ")
                             + model::sql::chaveOuTodos(QStringLiteral("CODPROGRAMA"), QStringLiteral("C_CODPROGRAMA"),
                                                        QStringLiteral("C_TODOS")),
                         {QStringLiteral("PROGRAMA"), {QStringLiteral("CODPROGRAMA")}}))
    , sqlProgramasImportacao(importacao({QStringLiteral("dsProgramasImportacao"), QStringLiteral("cdsProgramasImportacao")},
                                        QStringLiteral("PROGRAMA")))
{
}
