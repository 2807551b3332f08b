#pragma once

// The build's screen packages installed in a test's program folder, found as
// the programs find them, and called as their callers call them.
#include "foundation/utils/Globals.h"
#include "foundation/utils/PackageLoader.h"
#include "foundation/utils/Package.h"
#include "support/ModalDriver.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

class ScreenPackages
{
public:
    // The packages in <programa>/bpl, FERROLO.INI pointing there.
    void instala(const QString &programa, const QStringList &nomes)
    {
        writeFile(programa + QStringLiteral("FERROLO.INI"),
                  "[SORVANE]\r\nSUBMODEL=Q0005\r\n[VANTORIM]\r\nDIRETORIOBPL=bpl\\\r\n");
        QDir().mkpath(programa + QStringLiteral("bpl"));
        for (const QString &n : nomes) {
            const QString destino = programa + QStringLiteral("bpl/") + n + QStringLiteral(".Bpl");
            ASSERT_TRUE(QFile::copy(QStringLiteral(Q_TEST_DIST_DIR "/bpl/") + n + QStringLiteral(".Bpl"), destino));
            m_instalados << destino;
        }
        if (!QFileInfo::exists(programa + QStringLiteral("lib"))) {
            ASSERT_TRUE(QFile::link(QStringLiteral(Q_TEST_DIST_DIR "/lib"), programa + QStringLiteral("lib")));
        }
        Utils::diretorioBpl = QStringLiteral("bpl\\");
    }

    // Every installed package closed again; the package folder forgotten.
    void encerra()
    {
        for (const QString &p : m_instalados)
            EXPECT_EQ(Utils::Package::openCount(p), 0);
        Utils::diretorioBpl.clear();
    }

    // Calls the package's "IniciarProcesso" as its callers do, acao driving
    // the modal windows it shows; the error of a failed call, empty when it succeeded.
    static QString chama(const QString &pacote, const QVariant &argumento, const std::function<void(QWidget *)> &acao,
                         bool *mostrou = nullptr)
    {
        ModalDriver driver(acao);
        const Utils::ModuleHandle h = Utils::AbreBpl(pacote, Utils::getDiretorioBPL());
        EXPECT_NE(h, nullptr);
        QString erro, resultado;
        try {
            Utils::ExecutaBplVariant(h, argumento, QStringLiteral("IniciarProcesso"), resultado);
        } catch (const std::exception &e) {
            erro = QString::fromUtf8(e.what());
        }
        Utils::fechardBpl(h);
        if (mostrou)
            *mostrou = driver.shown;
        return erro;
    }

private:
    QStringList m_instalados;
};

} // namespace testsupport
