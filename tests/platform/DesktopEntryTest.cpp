/*
 * Checks the command line built for a desktop entry: the program and each argument come out in
 * double quotes, separated by a space.
 */
#include "platform/DesktopEntry.h"

#include <gtest/gtest.h>

namespace {

struct CasoExec
{
    QString programa;
    QStringList argumentos;
    QString esperado;
};

TEST(DesktopEntryTest, ExecLineQuotesEveryArgument)
{
    // Inside the quotes, a double quote, dollar sign, backtick or backslash gains a backslash. A
    // percent sign is doubled, since a single one starts a field code in an Exec line.
    const CasoExec casos[] = {
        {QStringLiteral("/opt/q/Atualizador"), {}, QStringLiteral("\"/opt/q/Atualizador\"")},
        {QStringLiteral("/opt/my q/Atualizador"), {QStringLiteral("a b")}, QStringLiteral("\"/opt/my q/Atualizador\" \"a b\"")},
        {QStringLiteral("/q/p"), {QStringLiteral("x\"$`\\y")}, QStringLiteral("\"/q/p\" \"x\\\"\\$\\`\\\\y\"")},
        {QStringLiteral("/q/p"), {QStringLiteral("100%")}, QStringLiteral("\"/q/p\" \"100%%\"")},
    };
    for (const CasoExec &c : casos) {
        platform::DesktopEntry e;
        e.program = c.programa;
        e.arguments = c.argumentos;
        EXPECT_EQ(platform::desktopExecLine(e), c.esperado) << c.programa.toStdString();
    }
}

} // namespace
