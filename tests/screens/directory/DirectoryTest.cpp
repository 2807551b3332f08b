/*
 * Tests how a folder dialog is asked for and how it answers. PedidoPasta turns one argument text
 * into a file mask and a starting folder and turns the chosen path back into Windows form. The
 * fixture then builds a program folder in a temporary directory, loads the real package from it
 * and drives the dialog with a timer, because the package call blocks until the dialog closes.
 */
#include "screens/directory/presenter/PedidoPasta.h"

#include "foundation/utils/PackageLoader.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using screens::PedidoPasta;

namespace {

TEST(PedidoPasta, ReadsMaskAndFolder)
{
    // The first case has no separator: the mask ends where "DIRETORIO=" begins, giving "*.PED". In
    // the second the line break is dropped, but the folder keeps its closing backslash.
    const struct
    {
        const char *argumento, *extensao, *diretorio;
    } casos[] = {
        {"EXTENSAO=*.PEDDIRETORIO=C:\\PEDIDOS", "*.PED", "C:\\PEDIDOS"},
        {"EXTENSAO=*.txt\r\nDIRETORIO=C:\\A B\\", "*.txt", "C:\\A B\\"},
        {"EXTENSAO=*.PED", "*.PED", ""},
        {"DIRETORIO=\\dic", "", "\\dic"},
        {"", "", ""},
    };
    for (const auto &c : casos) {
        const PedidoPasta p = PedidoPasta::ler(QString::fromLatin1(c.argumento));
        EXPECT_EQ(p.extensao, QString::fromLatin1(c.extensao)) << c.argumento;
        EXPECT_EQ(p.diretorio, QString::fromLatin1(c.diretorio)) << c.argumento;
    }
    testsupport::TempDir dir;
    // A Windows path to an existing folder comes back as the local path; one that does not exist
    // gives an empty start.
    EXPECT_EQ(PedidoPasta::ler(QStringLiteral("DIRETORIO=") + platform::toWindows(dir.path())).inicio(), dir.path());
    EXPECT_EQ(PedidoPasta::ler(QStringLiteral("DIRETORIO=\\nao\\existe")).inicio(), QString());
    EXPECT_EQ(PedidoPasta::resposta(QStringLiteral("/tmp/x")), QStringLiteral("\\tmp\\x"));
    EXPECT_EQ(PedidoPasta::resposta(QString()), QString());
}

class DirectoryScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        programa = dir.path() + QStringLiteral("/prog/");
        QDir().mkpath(programa + QStringLiteral("bpl"));
        QDir().mkpath(dir.path() + QStringLiteral("/escolha"));
        platform::setProgramFolderForTests(programa);
        ASSERT_TRUE(QFile::copy(QStringLiteral(Q_TEST_DIST_DIR "/bpl/_DirectoryScreen.Bpl"),
                                programa + QStringLiteral("bpl/_DirectoryScreen.Bpl")));
        ASSERT_TRUE(QFile::link(QStringLiteral(Q_TEST_DIST_DIR "/lib"), programa + QStringLiteral("lib")));
    }
    // The program folder is process-wide, so it is reset for later tests.
    void TearDown() override { platform::setProgramFolderForTests({}); }

    QString escolher(const QString &argumento, const std::function<void(QFileDialog *)> &acao)
    {
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto *w = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!w)
                return;
            timer.stop();
            // Read before `acao`, which closes the dialog.
            inicio = w->directory().absolutePath();
            acao(w);
        });
        timer.start(10);
        const Utils::ModuleHandle h = Utils::AbreBpl(QStringLiteral("_DirectoryScreen"), QStringLiteral("bpl\\"));
        EXPECT_NE(h, nullptr);
        // The "?" tells a result that was not written from the empty text a cancelled dialog
        // returns.
        QString resultado = QStringLiteral("?");
        Utils::ExecutaBpl(h, argumento, QStringLiteral("IniciarProcesso"), resultado);
        Utils::fechardBpl(h);
        return resultado;
    }

    testsupport::TempDir dir;
    QString programa;
    QString inicio;
};

TEST_F(DirectoryScreen, ChosenFolderOrEmpty)
{
    const QString escolha = dir.path() + QStringLiteral("/escolha");
    // QFileDialog::accept() is protected. Through the QDialog base it can be called, and being
    // virtual it still runs the file dialog's version.
    EXPECT_EQ(escolher(QStringLiteral("EXTENSAO=*.PEDDIRETORIO=") + platform::toWindows(escolha),
                       [](QFileDialog *w) { static_cast<QDialog *>(w)->accept(); }),
              platform::toWindows(escolha));
    EXPECT_EQ(inicio, escolha);
    EXPECT_EQ(escolher(QStringLiteral("EXTENSAO=*.PED"), [](QFileDialog *w) { w->reject(); }), QString());
}

} // namespace
