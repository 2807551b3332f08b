/*
 * Checks the dial-up book functions and the update of a dial-up entry without a modem or a Windows
 * system. ScopedBackend puts a FakeBackend in place of the real one; the fake holds entries in
 * memory, records calls and can be told to fail. updateDialupEntry takes its settings from the
 * company section of the INI file and writes through the fake, so the tests compare the INI
 * values, the stored entry and the dialogs shown.
 */
#include "ClientFixture.h"

#include "commclient/DialupUpdate.h"
#include "platform/dialup/FakeDialup.h"
#include "platform/dialup/U_Cipher.h"

using namespace commclient;
using namespace platform::dialup;

namespace {

TEST(Dialbook, DevicesOfOneType)
{
    FakeBackend fake;
    ScopedBackend scoped(fake);
    // The backend delivers the names as one text separated by CR LF. The quoted name contains a
    // comma, so splitting at commas would break it.
    fake.deviceText = {QStringLiteral("Modem A\r\nVPN\r\n\"Modem, B\"")};
    fake.deviceTypes = {{"Modem A", "modem"}, {"VPN", "vpn"}, {"\"Modem, B\"", "modem"}};
    QStringList list;
    EXPECT_EQ(Dialbook_GetAllDevices(list, QStringLiteral("modem")), 0);
    EXPECT_EQ(list, (QStringList{"Modem A", "\"Modem, B\""}));
    // An empty type switches the filter off, and all three devices come back.
    EXPECT_EQ(Dialbook_GetAllDevices(list, {}), 0);
    EXPECT_EQ(list.size(), 3);
    fake.devicesResult = 5;
    EXPECT_EQ(Dialbook_GetAllDevices(list, QStringLiteral("modem")), 5);

    // The phone number is missing here, and the call must be refused before it reaches the
    // backend; the next call differs only in having one.
    EXPECT_EQ(Dialbook_SetEntry("E", true, {}, {}, "Modem A", {}, {}, {}, "u", "p"), MissingEntryData);
    EXPECT_TRUE(fake.setEntryCalls.isEmpty());
    EXPECT_EQ(Dialbook_SetEntry("E", true, {}, "123", "Modem A", {}, {}, {}, "u", "p"), 0);
    ASSERT_EQ(fake.setEntryCalls.size(), 1);
    EXPECT_EQ(fake.setEntryCalls[0].flag, 1);
}

TEST(Dialbook, LinuxHasNoDevicesAndNoDialling)
{
    // No fake is installed in this test. The old element shows that the list is emptied even when
    // there are no devices, which is a result of 0 and not an error.
    QStringList list{QStringLiteral("stale")};
    EXPECT_EQ(Dialbook_GetAllDevices(list, QStringLiteral("modem")), 0);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_NE(Dialbook_SetEntry("E", true, {}, "1", "d", {}, {}, {}, {}, {}), 0);
    EntryProperties props;
    EXPECT_FALSE(backend().readEntry(QStringLiteral("E"), props));
}

class DialupUpdateTest : public ClientFixture
{
protected:
    void SetUp() override
    {
        // The base creates ctx, so it must run before the lines that write to it.
        ClientFixture::SetUp();
        ctx->write("TESTE", "DIALUPNAME", "Sorvane");
        ctx->write("TESTE", "PHONE", "0800 123");
        ctx->ui = &ui;
        ctx->servico = QStringLiteral("NAO");
        // The entry starts with another number and with its flags false, so each change made by an
        // update shows.
        fake.entries.insert(QStringLiteral("Sorvane"), EntryProperties{QStringLiteral("999"), QStringLiteral("Modem A"),
                                                                      QStringLiteral("modem"), false, false});
        dialler = fake.createDialler();
    }
    FakeBackend fake;
    // Must stay declared after the fake it refers to: members are built in order and destroyed in
    // reverse.
    ScopedBackend scoped{fake};
    RecordingUi ui;
    std::unique_ptr<Dialler> dialler;
};

TEST_F(DialupUpdateTest, KnownCredentialsAreStoredEnciphered)
{
    ASSERT_TRUE(updateDialupEntry(*ctx, *dialler, QStringLiteral("user"), QStringLiteral("pass")));
    // The plain keys stay empty; only the enciphered pair is written, with the company name as the
    // key text.
    EXPECT_EQ(ctx->read("TESTE", "RASLOGIN"), QString());
    EXPECT_EQ(ctx->read("TESTE", "RASPASSWORD"), QString());
    EXPECT_EQ(U_Cipher::DecryptText(ctx->read("TESTE", "CRIPTRASLOGIN"), QStringLiteral("TESTE")), QStringLiteral("user"));
    EXPECT_EQ(U_Cipher::DecryptText(ctx->read("TESTE", "CRIPTRASPASSWORD"), QStringLiteral("TESTE")),
              QStringLiteral("pass"));
    const EntryProperties e = fake.entries.value(QStringLiteral("Sorvane"));
    // The blank in the configured "0800 123" is removed before the number is stored.
    EXPECT_EQ(e.localPhoneNumber, QStringLiteral("0800123"));
    EXPECT_TRUE(e.tcpIpOnly);
    EXPECT_TRUE(e.ppp);
    EXPECT_EQ(fake.dialParams.value(QStringLiteral("Sorvane")), qMakePair(QStringLiteral("user"), QStringLiteral("pass")));
    EXPECT_TRUE(ui.shown.isEmpty());
    // The entry is changed in place. Deleting it first would lose it if the following write
    // failed.
    EXPECT_FALSE(fake.operations.join(u' ').contains(QStringLiteral("delete")));

    // The next run reads the enciphered form back.
    fake.dialParams.clear();
    // Without arguments the credentials must come from the INI file; the fake's copy was cleared
    // so that an old value cannot pass.
    ASSERT_TRUE(updateDialupEntry(*ctx, *dialler, {}, {}));
    EXPECT_EQ(fake.dialParams.value(QStringLiteral("Sorvane")), qMakePair(QStringLiteral("user"), QStringLiteral("pass")));
}

TEST_F(DialupUpdateTest, MissingCredentialsLeaveTheEntryAlone)
{
    EXPECT_FALSE(updateDialupEntry(*ctx, *dialler, {}, {}));
    EXPECT_EQ(ui.shown, (QStringList{"Não foi encontrado o login e a senha da Dial-Up.\r\nFavor entrar em contato com o suporte.",
                                     "Erro: Não foi possível ler as informações da Dial-Up."}));
    EXPECT_EQ(ui.captions, (QStringList{"Aviso:Dial-Up não atualizada.", "Alteração da Dial-Up"}));
    // The credentials are checked before anything is done to the entry, so the backend records no
    // operation.
    EXPECT_TRUE(fake.operations.isEmpty());
}

TEST_F(DialupUpdateTest, MissingEntryAndOlderWindows)
{
    fake.entries.clear();
    EXPECT_FALSE(updateDialupEntry(*ctx, *dialler, QStringLiteral("u"), QStringLiteral("p")));
    EXPECT_EQ(ui.shown.value(0), QStringLiteral("Erro: Não foi possível localizar a Dial-Up a ser alterada."));

    fake.entries.insert(QStringLiteral("Sorvane"), EntryProperties{{}, QStringLiteral("Modem B"), {}, false, false});
    // On this family the update goes through one SetEntry call. The device is kept from the
    // existing entry, the number comes from the INI file, and the script name is made absolute
    // from the program folder.
    fake.windowsFamily = WindowsFamily::Win9x;
    ctx->write("TESTE", "DIALUPSCRIPT", "login.scp");
    ASSERT_TRUE(updateDialupEntry(*ctx, *dialler, QStringLiteral("u"), QStringLiteral("p")));
    ASSERT_EQ(fake.setEntryCalls.size(), 1);
    EXPECT_EQ(fake.setEntryCalls[0].device, QStringLiteral("Modem B"));
    EXPECT_EQ(fake.setEntryCalls[0].phone, QStringLiteral("0800123"));
    EXPECT_EQ(fake.setEntryCalls[0].script, root + QStringLiteral("login.scp"));
    EXPECT_FALSE(fake.operations.join(u' ').contains(QStringLiteral("delete")));
}

TEST_F(DialupUpdateTest, AFailedWriteKeepsTheOldEntry)
{
    fake.createFails = true;
    EXPECT_FALSE(updateDialupEntry(*ctx, *dialler, QStringLiteral("u"), QStringLiteral("p")));
    // The old number must survive a failed write, so a user can still dial with the previous
    // entry.
    EXPECT_EQ(fake.entries.value(QStringLiteral("Sorvane")).localPhoneNumber, QStringLiteral("999"));
}

} // namespace
