/*
 * Runs TdmBanco against a copy of the reference database and against paths that cannot be opened.
 * The connection data travels through an INI file: the helper ini enciphers it, Configuracao
 * deciphers it and conectarBanco uses it. Messages for the user go to a global sink, which the
 * tests replace with a recorder so that no dialog is needed and the texts can be compared.
 */
#include "cipher/Criptografa.h"
#include "core/IniFile.h"
#include "foundation/utils/Edition.h"
#include "foundation/utils/Messages.h"
#include "support/TempDir.h"
#include "support/db/TestDatabase.h"
#include "tools/maintenance/ConfiguracaoIni.h"
#include "tools/maintenance/DmBanco.h"

#include <gtest/gtest.h>

namespace {

// Keeps only the message texts, in the order shown, and answers no to any question.
struct Mensagens : Utils::MessageSink
{
    QStringList textos;
    void show(const QString &, const QString &text, const QString &) override { textos << text; }
    bool askYesNo(const QString &, const QString &) override { return false; }
};

// Writes just the section choice and the three values needed to connect. They are enciphered with
// the section name because Configuracao deciphers them with it.
QString ini(const testsupport::TempDir &dir, const QString &banco)
{
    const QString secao = QStringLiteral("VANTORIM");
    const QString path = dir.file(QStringLiteral("FERROLO.INI"));
    core::IniFile f(path);
    f.writeString(QStringLiteral("SORVANE"), QStringLiteral("SUBMODEL"),
                  Utils::CSubModelStr().at(Utils::CCompanyStr().indexOf(secao)));
    const Criptografa c;
    f.writeString(secao, QStringLiteral("DATABASE"), c.Cifrar(banco, secao));
    f.writeString(secao, QStringLiteral("DBANAME"), c.Cifrar(testsupport::Owner, secao));
    f.writeString(secao, QStringLiteral("DATABASEPASSWORD"), c.Cifrar(testsupport::OwnerPassword, secao));
    return path;
}

} // namespace

TEST(DmBanco, ConnectsReadsTheVersionAndRunsCommands)
{
    testsupport::TempDir dir;
    const QString banco = testsupport::copyReferenceDatabase(dir);
    Mensagens m;
    Utils::setMessageSink(&m);
    maintenance::Configuracao config(ini(dir, banco));
    maintenance::TdmBanco dm;
    ASSERT_TRUE(dm.conectarBanco(config));
    EXPECT_EQ(dm.versaoBanco(), 32);
    // A second connection is refused with a message, and the open one stays usable for the
    // commands that follow.
    EXPECT_FALSE(dm.conectarBanco(config));
    // The rollback must bring 32 back, while the commit below must keep 41. Using different
    // numbers shows which command took effect.
    dm.executar(QStringLiteral("UPDATE VERSAOFDB SET VERSAO = 40"));
    dm.rollback();
    EXPECT_EQ(dm.versaoBanco(), 32);
    dm.executar(QStringLiteral("UPDATE VERSAOFDB SET VERSAO = 41"));
    dm.commit();
    EXPECT_EQ(dm.versaoBanco(), 41);
    EXPECT_TRUE(dm.desconectarBanco());
    EXPECT_FALSE(dm.conectado());
    EXPECT_EQ(m.textos, QStringList{QStringLiteral("O banco de dados já está aberto!")});
    // The global pointer refers to a local object, so it is cleared before that object goes out of
    // scope.
    Utils::setMessageSink(nullptr);
}

TEST(DmBanco, FailuresAreReported)
{
    testsupport::TempDir dir;
    Mensagens m;
    Utils::setMessageSink(&m);
    maintenance::TdmBanco dm;
    maintenance::Configuracao semArquivo(dir.file(QStringLiteral("nada.ini")));
    EXPECT_FALSE(dm.conectarBanco(semArquivo));
    // A missing INI file fails silently, whereas a database that cannot be opened is reported.
    EXPECT_TRUE(m.textos.isEmpty());
    maintenance::Configuracao config(ini(dir, dir.file(QStringLiteral("NADA.FDB"))));
    EXPECT_FALSE(dm.conectarBanco(config));
    // The size is asserted first because first() must not be called on an empty list. Only the
    // start of the text is compared, as the reason after it comes from the failure itself.
    ASSERT_EQ(m.textos.size(), 1);
    EXPECT_TRUE(m.textos.first().startsWith(QStringLiteral("Erro ao abrir banco de dados!\r\nMotivo: ")));
    Utils::setMessageSink(nullptr);
}
