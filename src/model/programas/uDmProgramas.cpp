#include "model/programas/uDmProgramas.h"

#include "model/common/Sql.h"

entity::PackageDataModule<TdmProgramas> dmProgramas;

TdmProgramas &CriaDmProgramas()
{
    return dmProgramas.get();
}

TdmProgramas::TdmProgramas()
    : sqlPrograma(triplo(QStringLiteral("Programa"),
                         QStringLiteral("SELECT CODPROGRAMA, CODLAYOUT, CODCOMPANY, DESCRICAO, DIRPEDIDO, DIRTABELA,"
                                        " DIRRESPOSTA, ARQPEDIDO, ARQTABELA, ARQRESPOSTA, DATAATUALIZACAO"
                                        " FROM PROGRAMA WHERE ")
                             + model::sql::chaveOuTodos(QStringLiteral("CODPROGRAMA"), QStringLiteral("C_CODPROGRAMA"),
                                                        QStringLiteral("C_TODOS")),
                         {QStringLiteral("PROGRAMA"), {QStringLiteral("CODPROGRAMA")}}))
    , sqlProgramasImportacao(importacao({QStringLiteral("dsProgramasImportacao"), QStringLiteral("cdsProgramasImportacao")},
                                        QStringLiteral("PROGRAMA")))
{
}
