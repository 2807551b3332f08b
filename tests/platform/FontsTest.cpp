/*
 * Checks which folder is chosen for the user's fonts as XDG_DATA_HOME and HOME change.
 */
#include "platform/Fonts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

// Puts both variables back on leaving the test, since the environment belongs to the whole process
// and later tests would see the changed values.
struct Ambiente
{
    Ambiente() : data(qgetenv("XDG_DATA_HOME")), home(qgetenv("HOME")) {}
    ~Ambiente()
    {
        qputenv("XDG_DATA_HOME", data);
        qputenv("HOME", home);
    }
    QByteArray data, home;
};

} // namespace

TEST(Fonts, UserFontFolderFromTheEnvironment)
{
    Ambiente guarda;
    testsupport::TempDir dir;
    struct Case { QString data; QString home; QString esperada; };
    // A relative XDG_DATA_HOME is ignored in favour of HOME; with both empty, the result is an
    // empty text.
    const QList<Case> cases = {
        {dir.file(QStringLiteral("dados")), dir.file(QStringLiteral("casa")), dir.file(QStringLiteral("dados/fonts/"))},
        {QString(), dir.file(QStringLiteral("casa")), dir.file(QStringLiteral("casa/.local/share/fonts/"))},
        {QStringLiteral("relativo"), dir.file(QStringLiteral("casa")), dir.file(QStringLiteral("casa/.local/share/fonts/"))},
        {QString(), QString(), QString()},
    };
    for (const Case &c : cases) {
        qputenv("XDG_DATA_HOME", c.data.toUtf8());
        qputenv("HOME", c.home.toUtf8());
        const QString folder = platform::userFontFolder();
        EXPECT_EQ(folder, c.esperada) << c.data.toStdString();
        if (!folder.isEmpty()) {
            // The test does not create the fonts folder itself, so the call has to.
            EXPECT_TRUE(QFileInfo(folder).isDir());
        }
    }
}
