// q_devinstall <installation folder> [edition section] [--distribuidor <port>]
// Writes the keys a working installation needs into <inst>/Sistema/FERROLO.INI.
// Keys already present are kept, so a configured installation is never reset.
// --distribuidor points the installation at a stand-in distributor on
// 127.0.0.1:<port> (the address and port are always rewritten) with a
// try-out user, for trying the system out.
#include "cipher/Criptografa.h"
#include "core/IniFile.h"
#include "foundation/utils/Edition.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <utility>

namespace {

// Returns the failing exit code, so that main can report and leave in one statement.
int fail(const QString &text)
{
    QTextStream(stderr) << text << '\n';
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    QString porta;
    // indexOf gives -1 when the option is absent, and index 0 is the program name, so only a
    // positive position counts.
    const qsizetype opcao = args.indexOf(QStringLiteral("--distribuidor"));
    if (opcao > 0) {
        // Taking the option and its port out of the list leaves the positional arguments in place:
        // "X --distribuidor 3050 SORVANENET" still has X at 1 and the edition at 2.
        porta = args.value(opcao + 1);
        args.remove(opcao, 2);
        bool ok = false;
        // toUShort yields 0 for text and for values above 65535, such as 70000, so these are
        // refused together with port 0.
        if (porta.toUShort(&ok) == 0 || !ok)
            return fail(QStringLiteral("--distribuidor needs a port"));
    }
    if (args.size() < 2)
        return fail(QStringLiteral("usage: q_devinstall <installation folder> [edition section] [--distribuidor <port>]"));

    // The paths below are built by plain concatenation and rely on this closing slash.
    const QString root = QDir(args.at(1)).absolutePath() + '/';
    const QString edition = args.size() > 2 ? args.at(2).toUpper() : QStringLiteral("SORVANENET");
    // The position found here also selects the submodel from the parallel list CSubModelStr, so
    // both lists must keep the same order.
    const int index = Utils::CCompanyStr().indexOf(edition);
    if (index < 0)
        return fail(QStringLiteral("unknown edition section: ") + edition);

    const QString sistema = root + QStringLiteral("Sistema/");
    // Checked before the first write, so a mistyped folder gets no keys.
    if (!QFileInfo(sistema).isDir())
        return fail(QStringLiteral("not an installation folder: ") + root);

    core::IniFile ini(sistema + QStringLiteral("FERROLO.INI"));
    bool ok = true;
    // The write stands to the left of && so that it is still tried after an earlier failure, while
    // ok stays false once any write has failed.
    auto keep = [&](const QString &section, const QString &key, const QString &value) {
        if (!ini.valueExists(section, key))
            ok = ini.writeString(section, key, value) && ok;
    };

    Criptografa cipher;
    const QString errorFile = sistema + QStringLiteral("Retorno/SORVANEERRO.TXT");
    keep(QStringLiteral("SORVANE"), QStringLiteral("SUBMODEL"), Utils::CSubModelStr().at(index));
    keep(QStringLiteral("SORVANE"), QStringLiteral("ERRORFILENAME"), errorFile);
    keep(edition, QStringLiteral("DIR0"), root);
    const char *folders[] = {"Envio/", "Retorno/", "Cadastro/", "Relat/", "Recebidos/"};
    // DIR0 is the root, so the numbering is shifted by one: Envio/ becomes DIR1 and Recebidos/
    // becomes DIR5.
    for (int i = 0; i < 5; ++i)
        keep(edition, QStringLiteral("DIR%1").arg(i + 1), sistema + QLatin1String(folders[i]));
    keep(edition, QStringLiteral("DIRETORIOBPL"), QStringLiteral("bpl\\"));
    keep(edition, QStringLiteral("DISCADOR_PRG"), sistema + QStringLiteral("Main"));
    keep(edition, QStringLiteral("DISCADOR_OPT"), QStringLiteral("-BLOQ -ERRO=") + errorFile);
    // The database path, user and password are stored as Cifrar returns them for this edition
    // name, not as plain text.
    keep(edition, QStringLiteral("DATABASE"),
         cipher.Cifrar(sistema + QStringLiteral("DB/QUILLOTRA.FDB"), edition));
    keep(edition, QStringLiteral("DBANAME"), cipher.Cifrar(QStringLiteral("SYSDBA"), edition));
    keep(edition, QStringLiteral("DATABASEPASSWORD"), cipher.Cifrar(QStringLiteral("masterkey"), edition));
    keep(edition, QStringLiteral("GRAVARLOGIMPORTACAO"), QStringLiteral("NAO"));
    keep(QStringLiteral("QUILLOTRA"), QStringLiteral("BRANCH"), QStringLiteral("default"));
    if (!porta.isEmpty()) {
        // Internet access to the stand-in, as the setup wizard leaves it.
        for (const auto &[chave, valor] : {std::pair{"IP_ADSL", "127.0.0.1"}, std::pair{"SERVERIP", "127.0.0.1"},
                                            std::pair{"ACCESSMODE", "4"}}) {
            // Written directly instead of through keep, so a second run with another port replaces
            // the old connection values; LOGIN and PASSWORD below keep what is already there.
            ok = ini.writeString(edition, QLatin1String(chave), QLatin1String(valor)) && ok;
        }
        ok = ini.writeString(edition, QStringLiteral("CMDPORT"), porta) && ok;
        keep(edition, QStringLiteral("LOGIN"), QStringLiteral("FARMACIA01"));
        keep(edition, QStringLiteral("PASSWORD"), QStringLiteral("experimente"));
    }

    // Failures are reported only once, at the end, so some keys may already be written; a new run
    // skips those present and tries the missing ones.
    if (!ok)
        return fail(QStringLiteral("could not write ") + ini.path());
    return 0;
}
