/*
 * Checks how device names are split and filtered by type, and how a dial-up entry is validated and
 * written. A fake backend, in force through ScopedBackend, supplies device texts, types and error
 * codes and records the calls it receives, so the tests can compare both the results and what was
 * passed on.
 */
#include "platform/dialup/FakeDialup.h"

#include <gtest/gtest.h>

using namespace platform::dialup;

namespace {

TEST(DialbookDevices, SplittingAndFiltering)
{
    // The type asked for in that case has 66 characters, this one plus "xyz"; it matches only
    // because it is cut to 63.
    const QString longType = QStringLiteral("m").repeated(63);
    const struct
    {
        const char *caso;
        QStringList texto;
        QString tipo;
        int esperado;
        QStringList lista;
    } casos[] = {
        {"CR LF pieces of one type", {QStringLiteral("A\r\nB\r\nV")}, QStringLiteral("modem"), 0, {"A", "B"}},
        {"lone CR and LF, empty pieces skipped", {QStringLiteral("\r\nA\r\r\nB\n\nV\r\n")}, QStringLiteral("modem"), 0, {"A", "B"}},
        {"a quoted name is one piece", {QStringLiteral("\"Q\r\nR\"\r\nA")}, QStringLiteral("modem"), 0, {"\"Q\r\nR\"", "A"}},
        {"no type keeps every name", {QStringLiteral("A\r\nV")}, QString(), 0, {"A", "V"}},
        {"types compared with case", {QStringLiteral("A\r\nV")}, QStringLiteral("Modem"), 0, {}},
        {"type cut to 63 characters", {QStringLiteral("L\r\nA")}, longType + QStringLiteral("xyz"), 0, {"L"}},
        {"no devices", {}, QStringLiteral("modem"), 0, {}},
        {"a failing type query ends the walk", {QStringLiteral("A\r\nV\r\nX\r\nB")}, QStringLiteral("modem"), NotAvailable,
         {"A", "X", "B"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        FakeBackend fake;
        ScopedBackend scoped(fake);
        fake.deviceText = c.texto;
        // X has no type here, so its query fails. By then V has been taken out; the walk stops,
        // and X and the unchecked B stay in the list beside the NotAvailable result.
        fake.deviceTypes = {{"A", "modem"}, {"B", "modem"}, {"V", "vpn"}, {"\"Q\r\nR\"", "modem"}, {"L", longType}};
        // The old content must go on each of these calls, even when there are no devices.
        QStringList lista{QStringLiteral("antigo")};
        EXPECT_EQ(Dialbook_GetAllDevices(lista, c.tipo), c.esperado);
        EXPECT_EQ(lista, c.lista);
    }

    // An error of the device list is returned at once; the list is left alone.
    FakeBackend fake;
    ScopedBackend scoped(fake);
    fake.devicesResult = 610;
    QStringList lista{QStringLiteral("antigo")};
    EXPECT_EQ(Dialbook_GetAllDevices(lista, QStringLiteral("modem")), 610);
    EXPECT_EQ(lista, QStringList{QStringLiteral("antigo")});
}

TEST(DialbookEntry, RequiredTextsAndTheHelpersResult)
{
    // Each row leaves out one required text: the entry name, the phone number or the device.
    const struct
    {
        QString entrada, fone, dispositivo;
    } faltando[] = {{{}, "1", "M"}, {"E", {}, "M"}, {"E", "1", {}}};
    FakeBackend fake;
    ScopedBackend scoped(fake);
    for (const auto &f : faltando)
        EXPECT_EQ(Dialbook_SetEntry(f.entrada, true, {}, f.fone, f.dispositivo, {}, {}, {}, "u", "p"), MissingEntryData);
    // The missing text is noticed before the backend is asked to write anything.
    EXPECT_TRUE(fake.setEntryCalls.isEmpty());

    // The backend's code comes back unchanged, and the call is still recorded, with false passed
    // on as flag 0.
    fake.setRasEntryResult = 623;
    EXPECT_EQ(Dialbook_SetEntry("E", false, {}, "1", "M", {}, {}, "s.scp", "u", "p"), 623);
    ASSERT_EQ(fake.setEntryCalls.size(), 1);
    const auto &c = fake.setEntryCalls[0];
    EXPECT_EQ(c.flag, 0);
    EXPECT_EQ(c.script, QStringLiteral("s.scp"));
    EXPECT_EQ(c.user, QStringLiteral("u"));
    EXPECT_EQ(c.password, QStringLiteral("p"));
    // Writing an entry never deletes one.
    EXPECT_TRUE(fake.operations.isEmpty());
}

} // namespace
