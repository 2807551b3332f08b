#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

// Every test binary runs with an offscreen QApplication and the build's
// embedded Firebird configuration root, whatever the caller's environment.
int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("FIREBIRD"))
        setenv("FIREBIRD", Q_TEST_FIREBIRD_ROOT, 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
