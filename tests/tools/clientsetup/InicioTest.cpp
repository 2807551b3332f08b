// The command line, the start-up exits and the start-up keys.
#include "Fixture.h"

#include "cipher/Criptografa.h"
#include "platform/Paths.h"

#include <QDir>

using clientsetup::Argumentos;
using clientsetup::Modo;
using clientsetuptest::ClientSetupTest;

TEST(ClientSetupArgumentos, SwitchesInAnyCaseAndPathValuesKeepTheirCase)
{
    // The list mixes upper and lower case in the switch names and gives -cli twice; the unknown
    // -outro has no visible effect on the values checked below.
    const Argumentos a = Argumentos::ler({QStringLiteral("-QUILLOTRA"), QStringLiteral("-Cli=telvano"),
                                          QStringLiteral("-DIR=/Opt/Quillotra"), QStringLiteral("-INI=/Opt/Q/Ferrolo.INI"),
                                          QStringLiteral("-WXP=TRUE"), QStringLiteral("-Ver=5.4A"),
                                          QStringLiteral("-outro"), QStringLiteral("-cli=Corvatto")});
    EXPECT_EQ(a.modo, Modo::Quillotra);
    EXPECT_EQ(a.empresa, QStringLiteral("CORVATTO"));   // a later switch replaces an earlier one
    // The folder keeps its case but gains a closing slash, so later names can simply be appended
    // to it.
    EXPECT_EQ(a.diretorio, QStringLiteral("/Opt/Quillotra/"));
    EXPECT_EQ(a.ini, QStringLiteral("/Opt/Q/Ferrolo.INI"));
    EXPECT_EQ(a.wxp, QStringLiteral("true"));
    EXPECT_EQ(a.versao, QStringLiteral("5.4a"));
    // The two mode switches also follow the rule that the last one wins.
    EXPECT_EQ(Argumentos::ler({QStringLiteral("-quillotra"), QStringLiteral("-Ferrolo")}).modo, Modo::Ferrolo);
    EXPECT_EQ(Argumentos::ler({}).versao, QStringLiteral("0.00"));
    // A folder that already ends in a backslash gets no second separator.
    EXPECT_EQ(Argumentos::ler({QStringLiteral("-dir=C:\\Q\\")}).diretorio, QStringLiteral("C:\\Q\\"));
}

TEST_F(ClientSetupTest, StartExitsWithItsCodeAndMessage)
{
    struct Caso
    {
        QStringList args;   // "$D" the folder, "$I" the configuration file
        const char *dialupName, *phone;
        int codigo;
        QString mensagem;
    };
    // Only the name is made; no file is created there, so the start must report this path as not
    // found.
    const QString iniInexistente = pasta.file(QStringLiteral("Nada.ini"));
    // The first cases add one switch at a time, which fixes the order of the checks: with
    // everything missing the program is reported (9), then the company (5), the folder (6) and the
    // configuration file (4). The later cases have all four and fail on the version (1), the
    // network name (2) or the phone (3), and the last one passes with 0 and no box. For -ver=a1
    // the message quotes just 'a', and for an empty version it quotes an empty text.
    const QList<Caso> casos = {
        {{}, "REDE", "1", 9, QStringLiteral("Erro: o programa não foi especificado")},
        {{"-ferrolo"}, "REDE", "1", 5, QStringLiteral("Erro: a empresa não foi especificada")},
        {{"-ferrolo", "-cli=sorvanenet"}, "REDE", "1", 6, QStringLiteral("Erro: o diretório de instalação não foi especificado")},
        {{"-ferrolo", "-cli=sorvanenet", "-dir=$D"}, "REDE", "1", 4, QStringLiteral("Erro: arquivo INI  não encontrado")},
        {{"-ferrolo", "-cli=sorvanenet", "-dir=$D", "-ini=" + iniInexistente}, "REDE", "1", 4,
         QStringLiteral("Erro: arquivo INI ") + iniInexistente + QStringLiteral(" não encontrado")},
        {{"-ferrolo", "-cli=sorvanenet", "-dir=$D", "-ini=$I", "-ver=a1"}, "REDE", "1", 1,
         QStringLiteral("Erro: abrindo arquivo INI: 'a' não é um valor inteiro válido")},
        {{"-ferrolo", "-cli=sorvanenet", "-dir=$D", "-ini=$I", "-ver="}, "REDE", "1", 1,
         QStringLiteral("Erro: abrindo arquivo INI: '' não é um valor inteiro válido")},
        {{"-ferrolo", "-cli=sorvanenet", "-dir=$D", "-ini=$I"}, "", "1", 2,
         QStringLiteral("Erro: o nome da rede dial-up não foi especificado")},
        {{"-ferrolo", "-cli=sorvanenet", "-dir=$D", "-ini=$I"}, "REDE", "", 3,
         QStringLiteral("Erro: o telefone da rede dial-up não foi especificado")},
        {{"-ferrolo", "-cli=sorvanenet", "-dir=$D", "-ini=$I"}, "REDE", "1", 0, QString()},
    };
    for (const Caso &c : casos) {
        core::IniFile f(ini);
        // Both keys are rewritten for every case because the cases share one file; otherwise an
        // empty name from one case would spoil the next.
        f.writeString(secao, QStringLiteral("DIALUPNAME"), QString::fromLatin1(c.dialupName));
        f.writeString(secao, QStringLiteral("PHONE"), QString::fromLatin1(c.phone));
        QStringList args = c.args;
        // Works on a copy of the case's switches and replaces inside each string, so "-dir=$D"
        // becomes "-dir=" followed by the real folder.
        args.replaceInStrings(QStringLiteral("$D"), pasta.path()).replaceInStrings(QStringLiteral("$I"), ini);
        caixas.mostradas.clear();
        EXPECT_EQ(clientsetup::iniciar(Argumentos::ler(args), inicio), c.codigo) << args.join(u' ').toStdString();
        // The whole list is compared, so a failing start must show exactly one box and a
        // successful one none.
        EXPECT_EQ(caixas.mostradas, c.mensagem.isEmpty() ? QStringList()
                                                         : QStringList{QStringLiteral("ERRO|ClientSetup|") + c.mensagem})
            << args.join(u' ').toStdString();
    }
    // Codes 2 and 3 come after the start-up keys were written.
    EXPECT_EQ(ler(QStringLiteral("ERRORFILENAME"), QStringLiteral("SORVANE")), QString());
}

TEST_F(ClientSetupTest, StartUpKeysPerModeAndVersion)
{
    // The expected paths start from the folder in the form platform::shortPath gives, not from the
    // raw path of the temporary folder.
    const QString s = platform::shortPath(pasta.path()) + u'/';
    const Criptografa cifra;
    // The cipher key is the company's section name. The section is looked up when the lambda is
    // called, so it reads TELVANO once secao is changed below.
    auto decifrar = [&](const QString &chave) { return cifra.Decifrar(ler(chave), QStringLiteral("TELVANO")); };
    const QString nenhum = QStringLiteral("<nenhum>");
    struct Caso
    {
        QStringList args;
        QString base;   // where the folders go; empty: no folder layout written
        bool novo;
    };
    // Version 4.99 still expects the old layout directly under the installation folder, while 5.04
    // expects the one under Sistema/. The case with no version falls under the old layout too,
    // since the default is 0.00. In Ferrolo mode even 7.0 writes no folder layout.
    const QList<Caso> casos = {
        {{"-ferrolo", "-ver=7.0"}, QString(), false},
        {{"-quillotra"}, s, false},
        {{"-quillotra", "-ver=4.99"}, s, false},
        {{"-quillotra", "-ver=5.04"}, s + QStringLiteral("Sistema/"), true},
    };
    secao = QStringLiteral("TELVANO");
    for (const Caso &c : casos) {
        // Each case starts without a file, so a "<nenhum>" below means that this start did not
        // write the key, not that an earlier case left things that way.
        QFile::remove(ini);
        // Stored in plain text on purpose: the new layout must turn it into an encrypted value,
        // the old one must leave it as it is.
        definir("DBANAME", "SYSDBA");
        EXPECT_EQ(abrir(c.args), clientsetup::Concluido);
        const std::string nome = c.args.join(u' ').toStdString();
        EXPECT_TRUE(core::IniFile(ini).readSections().contains(QStringLiteral("TELVANO"))) << nome;
        if (c.base.isEmpty()) {
            // The key exists but is empty here, whereas the folder keys checked next are missing
            // altogether.
            EXPECT_EQ(ler(QStringLiteral("ERRORFILENAME"), QStringLiteral("SORVANE")), QString()) << nome;
            EXPECT_EQ(ler(QStringLiteral("DIR1")), nenhum) << nome;
            EXPECT_EQ(ler(QStringLiteral("DISCADOR_PRG")), nenhum) << nome;
            continue;
        }
        const QString erro = c.base + QStringLiteral("Retorno/SORVANEERRO.TXT");
        EXPECT_EQ(ler(QStringLiteral("ERRORFILENAME"), QStringLiteral("SORVANE")), erro) << nome;
        // DIR0 is the installation folder itself, without Sistema/, and appears only in the new
        // layout.
        EXPECT_EQ(ler(QStringLiteral("DIR0")), c.novo ? s : nenhum) << nome;
        const char *const pastas[] = {"Envio/", "Retorno/", "Cadastro/", "Relat/", "Recebidos/"};
        // The array counts from 0 and the keys from 1: i = 0 checks DIR1, which for 5.04 is the
        // folder plus Sistema/Envio/.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(ler(QStringLiteral("DIR%1").arg(i + 1)), c.base + QLatin1String(pastas[i])) << nome;
        EXPECT_EQ(ler(QStringLiteral("DISCADOR_PRG")), c.base + QStringLiteral("Main")) << nome;
        EXPECT_EQ(ler(QStringLiteral("DISCADOR_OPT")), QStringLiteral("-BLOQ -ERRO=") + erro) << nome;
        if (c.novo) {
            EXPECT_EQ(decifrar(QStringLiteral("DATABASE")), c.base + QStringLiteral("DB/QUILLOTRA.FDB")) << nome;
            EXPECT_EQ(decifrar(QStringLiteral("DBANAME")), QStringLiteral("SYSDBA")) << nome;
            // The new layout also writes an empty password key; a missing one would read
            // "<nenhum>" and fail.
            EXPECT_EQ(ler(QStringLiteral("DATABASEPASSWORD")), QString()) << nome;
        } else {
            EXPECT_EQ(ler(QStringLiteral("DATABASE")), nenhum) << nome;
            EXPECT_EQ(ler(QStringLiteral("DBANAME")), QStringLiteral("SYSDBA")) << nome;
        }
    }
}

TEST_F(ClientSetupTest, AMissingInstallationFolderGivesRelativeFolders)
{
    // Remembered because the start must leave the process in the folder it was in, even when the
    // installation folder can't be found.
    const QString cwd = QDir::currentPath();
    QStringList args{QStringLiteral("-quillotra"), QStringLiteral("-ver=5"), QStringLiteral("-cli=sorvanenet"),
                     QStringLiteral("-dir=") + pasta.file(QStringLiteral("nao/existe")), QStringLiteral("-ini=") + ini};
    // Written directly instead of through abrir, which would append its own -dir with an existing
    // folder and so override the missing one.
    core::IniFile(ini).writeString(secao, QStringLiteral("DIALUPNAME"), QStringLiteral("REDE"));
    core::IniFile(ini).writeString(secao, QStringLiteral("PHONE"), QStringLiteral("1"));
    ASSERT_EQ(clientsetup::iniciar(Argumentos::ler(args), inicio), clientsetup::Concluido);
    // With no usable folder the base is empty, leaving "" + Sistema/ + Envio/. The bare version 5
    // is enough to select the new layout.
    EXPECT_EQ(ler(QStringLiteral("DIR1")), QStringLiteral("Sistema/Envio/"));
    // DIR0 is written as an empty value, not left out.
    EXPECT_EQ(ler(QStringLiteral("DIR0")), QString());
    EXPECT_EQ(QDir::currentPath(), cwd);
}
