#pragma once

#include "foundation/config/Configuracao.h"
#include "core/IniFile.h"
#include "foundation/db/Db.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "platform/Paths.h"
#include "support/db/TestDatabase.h"

#include <QDir>
#include <QMap>

#include <optional>

#include <gtest/gtest.h>

namespace configtest {

inline const QString QL = QStringLiteral("\r\n");
inline const QString Verifique =
    QStringLiteral("Verifique a instalação do sistema ou entre em contato com o suporte técnico.");

struct Mensagem
{
    QString tipo, texto, titulo;
};

// Records messages; answers questions with `sim`.
struct Gravador : Utils::MessageSink
{
    void show(const QString &tipo, const QString &texto, const QString &titulo) override
    {
        mensagens.append({tipo, texto, titulo});
    }
    bool askYesNo(const QString &texto, const QString &titulo) override
    {
        perguntas.append({QStringLiteral("PERGUNTA"), texto, titulo});
        return sim;
    }
    QList<Mensagem> mensagens;
    QList<Mensagem> perguntas;
    bool sim = true;
};

// A program folder with FERROLO.INI and a copy of the reference database
// (table CONFIGURACAO empty), connected as the shared connection.
class ConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Utils::setMessageSink(&sink);
        programa = dir.path() + QStringLiteral("/prog/");
        QDir().mkpath(programa);
        platform::setProgramFolderForTests(programa);
        Utils::CompanyStr.clear();

        const QString arquivo = testsupport::copyReferenceDatabase(dir, QStringLiteral("config.fdb"));
        DmQuillotra::instance().configure(arquivo, testsupport::Owner, testsupport::OwnerPassword);
        ASSERT_TRUE(DmQuillotra::instance().connect()) << DmQuillotra::instance().errorText().toStdString();
    }

    void TearDown() override
    {
        DmQuillotra::instance().disconnect();
        platform::setProgramFolderForTests({});
        Utils::setMessageSink(nullptr);
        Utils::CompanyStr.clear();
    }

    QString ini() const { return programa + QStringLiteral("FERROLO.INI"); }

    // FERROLO.INI of the VANTORIM edition (code Q0005) with more lines.
    void escreverIni(const QByteArray &resto, const QByteArray &codigo = "Q0005")
    {
        testsupport::writeFile(ini(), "[SORVANE]\r\nSUBMODEL=" + codigo + "\r\n" + resto);
    }

    // Statements in one committed transaction of the shared connection.
    void exec(const QStringList &sqls) { testsupport::immediate(DmQuillotra::instance().database(), sqls); }

    // The exit code the configuration hands to main when it is made now;
    // nullopt when it comes up.
    std::optional<int> encerramento()
    {
        try {
            Configuracao::Ref cfg;
        } catch (const Configuracao::Encerramento &e) {
            return e.exitCode();
        }
        return std::nullopt;
    }

    // Rows of the edition: SUBCHAVE -> VALOR ("<NULL>" for NULL).
    void linhas(const QList<QPair<QString, QVariant>> &valores, const QString &chave = QStringLiteral("VANTORIM"))
    {
        db::Transaction tr(DmQuillotra::instance().database());
        db::Statement q(tr, QStringLiteral("INSERT INTO CONFIGURACAO (CHAVE, SUBCHAVE, VALOR) VALUES (:C, :S, :V)"));
        for (const auto &[sub, valor] : valores) {
            q.bind(QStringLiteral("C"), chave);
            q.bind(QStringLiteral("S"), sub);
            q.bind(QStringLiteral("V"), valor);
            q.execute();
        }
        tr.commit();
    }

    // VALOR of every row "CHAVE/SUBCHAVE" ("<NULL>" for NULL).
    QMap<QString, QString> tabela()
    {
        db::Transaction tr(DmQuillotra::instance().database());
        db::Statement q(tr, QStringLiteral("SELECT CHAVE, SUBCHAVE, VALOR FROM CONFIGURACAO"));
        q.execute();
        QMap<QString, QString> m;
        while (q.next())
            m.insert(q.toString(0) + u'/' + q.toString(1), q.isNull(2) ? QStringLiteral("<NULL>") : q.toString(2));
        return m;
    }

    testsupport::TempDir dir;
    QString programa;
    Gravador sink;
};

} // namespace configtest
