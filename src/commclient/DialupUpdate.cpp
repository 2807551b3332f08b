/*
 * Updates the phone number and log-in of a dial-up entry that already exists. The entry name and
 * number come from the ini file, the log-in from the caller or, failing that, from the encrypted
 * values stored earlier. Missing data is reported and ends the run before the entry is touched.
 * After that the Windows family decides the way: on NT the entry is read, changed and written back
 * through the backend, otherwise Dialbook_SetEntry does the work.
 */
#include "commclient/DialupUpdate.h"

#include "commclient/Tokenizer.h"
#include "platform/dialup/U_Cipher.h"

namespace commclient {

using namespace platform::dialup;

bool updateDialupEntry(ClientContext &ctx, Dialler &dialler, const QString &knownUser, const QString &knownPassword)
{
    const QString update = QStringLiteral("Atualização da Dial-Up");
    const QString change = QStringLiteral("Alteração da Dial-Up");
    // Collected instead of returning at once, so a missing entry and a missing log-in are both
    // reported in the same run.
    bool failed = false;

    // A second reader of the same file: the values as they are now.
    const core::IniFile fresh(ctx.iniPath);
    const QString entry = fresh.readString(ctx.company, QStringLiteral("DIALUPNAME"));
    const QString phone = removeBlanks(fresh.readString(ctx.company, QStringLiteral("PHONE")));
    // Unlike the name and the number, the script is read through the context's own ini object.
    const QString script = ctx.read(ctx.company, QStringLiteral("DIALUPSCRIPT"));
    if (entry.isEmpty() || phone.isEmpty()) {
        // The number in front appears only in the log text; it tells which check failed where the
        // dialog texts are alike.
        ctx.notify(Ui::Kind::Error, QStringLiteral("Erro: Não foi possível ler no arquivo ini as informações da Dial-Up."),
                   update, QStringLiteral("1- Erro: Não foi possível ler no arquivo ini as informações da Dial-Up."));
        failed = true;
    }

    QString user, password;
    bool credentials = true;
    // One known value is enough to take this branch; the other is then stored and used even if
    // empty.
    if (!knownUser.isEmpty() || !knownPassword.isEmpty()) {
        // The company is both the section and the cipher key, so the values can be read back only
        // under the same company name.
        ctx.write(ctx.company, QStringLiteral("CRIPTRASLOGIN"), U_Cipher::EncryptText(knownUser, ctx.company));
        ctx.write(ctx.company, QStringLiteral("CRIPTRASPASSWORD"), U_Cipher::EncryptText(knownPassword, ctx.company));
        // Empties the plain-text keys, so the log-in is kept in its encrypted form only.
        ctx.write(ctx.company, QStringLiteral("RASLOGIN"), QString());
        ctx.write(ctx.company, QStringLiteral("RASPASSWORD"), QString());
        user = knownUser;
        password = knownPassword;
    } else {
        const QString cl = ctx.read(ctx.company, QStringLiteral("CRIPTRASLOGIN"));
        const QString cp = ctx.read(ctx.company, QStringLiteral("CRIPTRASPASSWORD"));
        // Both stored values are needed. The warning here is a dialog only; the log line comes
        // from the notify below.
        if (cl.isEmpty() || cp.isEmpty()) {
            if (ctx.interactive() && ctx.ui)
                ctx.ui->showMessage(Ui::Kind::Warning,
                                    QStringLiteral("Não foi encontrado o login e a senha da Dial-Up.\r\nFavor entrar em "
                                                   "contato com o suporte."),
                                    QStringLiteral("Aviso:Dial-Up não atualizada."));
            credentials = false;
        } else {
            user = U_Cipher::DecryptText(cl, ctx.company);
            password = U_Cipher::DecryptText(cp, ctx.company);
        }
    }
    if (!credentials) {
        ctx.notify(Ui::Kind::Error, QStringLiteral("Erro: Não foi possível ler as informações da Dial-Up."), change,
                   QStringLiteral("2- Erro: Não foi possível ler as informações da Dial-Up."));
        failed = true;
    }
    if (failed)
        return false;

    Backend &b = backend();
    EntryProperties props;
    const QString notFound = QStringLiteral("Erro: Não foi possível localizar a Dial-Up a ser alterada.");
    if (b.family() == WindowsFamily::NT) {
        // Reading first matters: the properties that are not changed below go back into the entry
        // as they were.
        if (!b.readEntry(entry, props)) {
            ctx.notify(Ui::Kind::Error, notFound, update, QStringLiteral("5- ") + notFound);
            return false;
        }
        props.localPhoneNumber = phone;
        props.tcpIpOnly = true;
        props.ppp = true;
        // Written over the old entry, never deleted first: a failed write
        // leaves the old one usable.
        const bool created = b.createEntry(entry, props);
        dialler.setUserName(user);
        dialler.setPassword(password);
        // The log-in is handed to the dialler and the entry before the result of the write is
        // examined.
        b.setDialParams(entry, user, password);
        if (!created) {
            ctx.notify(Ui::Kind::Error, QStringLiteral("Erro: Não foi possível alterar a Dial-Up."), update,
                       QStringLiteral("4- Erro: Não foi possível alterar a Dial-Up."));
            return false;
        }
        return true;
    }
    // Here the read proves that the entry exists and supplies its device name; the properties are
    // not written back.
    if (!b.readEntry(entry, props)) {
        ctx.notify(Ui::Kind::Error, notFound, update, QStringLiteral("6- ") + notFound);
        return false;
    }
    QString device = dialler.currentDevice();
    // The dialler's current device comes first; the one stored in the entry is used only when
    // there is none.
    if (device.isEmpty())
        device = props.deviceName;
    // programFolder ends with "/", so the script name can simply be appended. Without a script an
    // empty path is passed, not the bare folder.
    const int rc = Dialbook_SetEntry(entry, true, {}, phone, device, {}, {},
                                     script.isEmpty() ? QString() : ctx.programFolder + script, user, password);
    // Zero means success here, unlike the backend calls above, which return true.
    if (rc != 0) {
        ctx.notify(Ui::Kind::Error, QStringLiteral("Erro: Não foi possível ler as informações da Dial-Up."), change);
        return false;
    }
    return true;
}

} // namespace commclient
