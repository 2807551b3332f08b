#pragma once

#include "commclient/QtPrinters.h"
#include "core/IniFile.h"
#include "foundation/utils/Messages.h"
#include "platform/dialup/FakeDialup.h"
#include "support/TempDir.h"
#include "tools/clientsetup/Assistente.h"
#include "tools/clientsetup/Inicio.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <QMap>
#include <memory>

namespace clientsetuptest {

// Records every box; questions get `resposta`.
class Caixas : public Utils::MessageSink
{
public:
    void show(const QString &kind, const QString &text, const QString &caption) override
    {
        // The parts join as kind|caption|text, for example ERRO|ClientSetup|..., so one comparison
        // covers all three.
        mostradas << kind + u'|' + caption + u'|' + text;
    }
    bool askYesNo(const QString &text, const QString &caption) override
    {
        perguntas << caption + u'|' + text;
        return resposta;
    }
    QStringList mostradas, perguntas;
    bool resposta = true;
};

// A configuration file with a company section, the fake dial-up layer with
// `modems` modems, and the start and wizard of one run.
class ClientSetupTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        Utils::setMessageSink(&caixas);
        platform::dialup::setBackend(&dialup);
        ini = pasta.file(QStringLiteral("FERROLO.INI"));
        // Without these two defaults the start would exit with code 2 or 3 before a wizard exists.
        definir("DIALUPNAME", "REDE");
        definir("PHONE", "3133334444");
    }
    void TearDown() override
    {
        // The wizard goes first, while the backend and the sink it may use are still installed.
        assistente.reset();
        platform::dialup::setBackend(nullptr);
        Utils::setMessageSink(nullptr);
    }

    void comModems(int n)
    {
        QStringList nomes;
        for (int i = 0; i < n; ++i) {
            nomes << QStringLiteral("Modem %1").arg(i + 1);
            dialup.deviceTypes.insert(nomes.last(), QStringLiteral("modem"));
        }
        // All names form one text split by CRLF: two modems give "Modem 1\r\nModem 2".
        dialup.deviceText = {nomes.join(QStringLiteral("\r\n"))};
    }

    // Writes the section's keys, starts and opens the wizard; the open's code.
    int abrir(QStringList args = {QStringLiteral("-ferrolo")})
    {
        core::IniFile f(ini);
        for (auto it = chaves.cbegin(); it != chaves.cend(); ++it)
            f.writeString(secao, it.key(), it.value());
        // These follow the caller's switches, and a later switch replaces an earlier one, so the
        // fixture's company, folder and file win.
        args << QStringLiteral("-cli=") + secao.toLower() << QStringLiteral("-dir=") + pasta.path()
             << QStringLiteral("-ini=") + ini;
        const int codigo = clientsetup::iniciar(clientsetup::Argumentos::ler(args), inicio);
        if (codigo != clientsetup::Concluido)
            return codigo;
        arquivo = std::make_unique<clientsetup::ArquivoConfiguracao>(ini);
        assistente = std::make_unique<clientsetup::Assistente>(inicio, *arquivo, escolha);
        return assistente->abrir();
    }

    void definir(const char *chave, const char *valor) { chaves.insert(QLatin1String(chave), QString::fromUtf8(valor)); }

    QString ler(const QString &chave, const QString &sec = {}) const
    {
        // A fresh read of the file; "<nenhum>" tells a missing key from one written empty.
        return core::IniFile(ini).readString(sec.isEmpty() ? secao : sec, chave, QStringLiteral("<nenhum>"));
    }

    testsupport::TempDir pasta;
    QString ini;
    QString secao = QStringLiteral("SORVANENET");
    QMap<QString, QString> chaves;
    Caixas caixas;
    platform::dialup::FakeBackend dialup;
    clientsetup::Inicio inicio;
    clientsetup::Assistente::EscolhaPasta escolha;
    std::unique_ptr<clientsetup::ArquivoConfiguracao> arquivo;
    std::unique_ptr<clientsetup::Assistente> assistente;
};

} // namespace clientsetuptest
