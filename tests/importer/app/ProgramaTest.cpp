#include "Programa.h"

#include <gtest/gtest.h>

using importertest::Instalacao;

// The built program end to end, without a load to import.
TEST(ImporterProgram, GateRestartAndExitStatus)
{
    struct Case
    {
        QStringList retorno; // files in Retorno/
        QString modo;
        int saida;           // 8-bit exit status
        QByteArray reinicio; // empty: the main program is not started
    };
    const Case cases[] = {
        {{}, "IMPCARGAEXTERNAL", 255, ""},                               // -1: no load file
        {{"carga.tbl"}, "IMPCARGAEXTERNAL", 255, ""},                    // wrong letter case
        {{"carga.atu"}, "IMPCARGAEXTERNAL", 0, "IMPCARGAEXTERNAL|0|\n"}, // nothing to import
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.modo + " " + c.retorno.join(',')).toStdString());
        Instalacao inst;
        for (const QString &f : c.retorno)
            testsupport::writeFile(inst.retorno(f), "x");
        const int saida = inst.executar(inst.arquivo(QStringLiteral("QUILLOTRA.FDB")), inst.retorno(),
                                        inst.retorno(QStringLiteral("QUILLOTRA.SQL")), c.modo);
        EXPECT_EQ(saida, c.saida);
        EXPECT_EQ(inst.reinicio(c.reinicio.isEmpty() ? 300 : 5000), c.reinicio);
    }
}
