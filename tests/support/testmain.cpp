#include "screens/common/Aparencia.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string lockFolder;

void removeLockFolder()
{
    QDir(QString::fromStdString(lockFolder)).removeRecursively();
}

} // namespace

// Every test binary runs with an offscreen QApplication, set up as the
// programs set theirs up (Portuguese Qt texts, the screens' face), and the
// build's embedded Firebird configuration root, whatever the caller's
// environment.
// The engine's lock files go to a folder of this process (and of the programs
// it starts), so a process killed while holding one of the engine's shared
// locks cannot stall the other tests.
int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("FIREBIRD"))
        setenv("FIREBIRD", Q_TEST_FIREBIRD_ROOT, 1);
    if (!std::getenv("FIREBIRD_LOCK")) {
        std::string pattern = "/tmp/q-fblock-XXXXXX";
        if (mkdtemp(pattern.data())) {
            lockFolder = pattern;
            setenv("FIREBIRD_LOCK", lockFolder.c_str(), 1);
            std::atexit(removeLockFolder); // first registered: runs after the engine's own exit work
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    screens::prepararAplicacao();
    return RUN_ALL_TESTS();
}
