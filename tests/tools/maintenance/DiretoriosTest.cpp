/*
 * Checks how the folders of an installation are worked out from the place of the program, and how
 * the edition of an installation is named. Diretorios has two factories, one for a program inside
 * Sistema and one for a program in the root, and both look at the disk to find how the folders are
 * really spelled. The last test covers edicaoInstalacao, which reads the INI file and otherwise
 * uses the name of a folder. The tests must therefore create folders and files before they call
 * this code.
 */
#include "core/IniFile.h"
#include "foundation/utils/Edition.h"
#include "support/TempDir.h"
#include "tools/maintenance/Diretorios.h"
#include "tools/maintenance/Utilitarios.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using maintenance::Diretorios;

TEST(Diretorios, BothModesFromTheProgramsFolder)
{
    testsupport::TempDir dir;
    // The canonical path has symbolic links resolved, so the expected texts do not depend on how
    // the temporary folder is reached. The final slash matches the form of the results.
    const QString r = QFileInfo(dir.path()).canonicalFilePath() + u'/';
    for (const char *f : {"Sistema/DB", "NOVOS", "BACKUP"})
        QDir().mkpath(r + QString::fromLatin1(f));

    struct Case { const char *nome; Diretorios d; Diretorios esperado; };
    // The factories run while this list is being built, so the folders above must already exist.
    // The first one receives Sistema without a final slash and still has to return it with one. In
    // root mode db stays empty although Sistema/DB is there.
    const QList<Case> cases = {
        {"program in Sistema", Diretorios::programaEmSistema(r + QStringLiteral("Sistema")),
         {r, r + QStringLiteral("Sistema/"), r + QStringLiteral("NOVOS/"), r + QStringLiteral("BACKUP/"),
          r + QStringLiteral("Sistema/DB/")}},
        {"program in the root", Diretorios::programaNaRaiz(r),
         {r, r + QStringLiteral("Sistema/"), r + QStringLiteral("NOVOS/"), r + QStringLiteral("BACKUP/"), QString()}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.d.raiz, c.esperado.raiz) << c.nome;
        EXPECT_EQ(c.d.sistema, c.esperado.sistema) << c.nome;
        EXPECT_EQ(c.d.novos, c.esperado.novos) << c.nome;
        EXPECT_EQ(c.d.backup, c.esperado.backup) << c.nome;
        EXPECT_EQ(c.d.db, c.esperado.db) << c.nome;
    }
}

// A folder found in another case is returned with its spelling on disk, such as sistema/ or
// Backup/. NOVOS does not exist here and gets its standard name.
TEST(Diretorios, ExistingFoldersAreFoundInAnyCaseAndMissingOnesNamed)
{
    testsupport::TempDir dir;
    const QString r = QFileInfo(dir.path()).canonicalFilePath() + u'/';
    QDir().mkpath(r + QStringLiteral("sistema"));
    QDir().mkpath(r + QStringLiteral("Backup"));
    const Diretorios d = Diretorios::programaNaRaiz(r);
    EXPECT_EQ(d.sistema, r + QStringLiteral("sistema/"));
    EXPECT_EQ(d.backup, r + QStringLiteral("Backup/"));
    EXPECT_EQ(d.novos, r + QStringLiteral("NOVOS/"));
}

TEST(Diretorios, InstallationEdition)
{
    const QString vantorim = Utils::CSubModelStr().at(Utils::CCompanyStr().indexOf(QStringLiteral("VANTORIM")));
    struct Case { const char *nome; QString subModel; QString subFolder; QString esperada; };
    // The fallback is the upper-cased last part of the second path, so programas becomes
    // PROGRAMAS.
    const QList<Case> cases = {
        {"edition of FERROLO.INI", vantorim, QString(), QStringLiteral("VANTORIM")},
        {"unknown code: the exe folder's name", QStringLiteral("X0000"), QString(), QStringLiteral("PROGRAMAS")},
        {"no FERROLO.INI: the exe folder's name", QString(), QString(), QStringLiteral("PROGRAMAS")},
        {"FERROLO.INI of a sub-folder", vantorim, QStringLiteral("Cliente"), QStringLiteral("VANTORIM")},
    };
    for (const Case &c : cases) {
        testsupport::TempDir dir;
        const QString sistema = dir.file(QStringLiteral("Sistema/"));
        const QString pastaIni = c.subFolder.isEmpty() ? sistema : sistema + c.subFolder + u'/';
        QDir().mkpath(pastaIni);
        // An empty code means that no INI file is written at all. The name Ferrolo.ini differs in
        // case from FERROLO.INI and must still be found.
        if (!c.subModel.isEmpty())
            core::IniFile(pastaIni + QStringLiteral("Ferrolo.ini"))
                .writeString(QStringLiteral("SORVANE"), QStringLiteral("SUBMODEL"), c.subModel);
        EXPECT_EQ(maintenance::edicaoInstalacao(sistema, dir.file(QStringLiteral("programas")), c.subFolder), c.esperada)
            << c.nome;
    }
}
