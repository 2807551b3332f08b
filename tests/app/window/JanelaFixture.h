#pragma once

#include "app/ComServerFalso.h"
#include "app/VisaoFalsa.h"
#include "app/principal/Principal.h"
#include "foundation/config/ConfigFixture.h"
#include "foundation/utils/Erro.h"
#include "support/TempDir.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QSet>

#include <memory>
#include <optional>

namespace janelatest {

using app::Principal;

inline const QString QL = QStringLiteral("\r\n");

// Screen packages for tests: every call is recorded as a line, with the
// window's state at the time ("tag=1 visivel=0"); results come from tables.
struct PacotesFalsos : Principal::Pacotes
{
    Principal *principal = nullptr;
    testsupport::VisaoFalsa *visao = nullptr;
    QStringList chamadas;                 // "carregar _OrderListScreen ''", "abrir _OrderScreen", ...
    QStringList estados;                  // the window's state at each screen call
    QHash<QString, QString> textos;       // text result of IniciarProcesso2 by package
    QHash<QString, int> inteiros;         // result of IniciarProcesso4 by package
    QSet<QString> faltando;               // packages that do not load

    static QString arg(const QVariant &v) { return v.typeId() == QMetaType::QString ? u'\'' + v.toString() + u'\'' : v.toString(); }
    void estado()
    {
        estados << QStringLiteral("tag=%1 visivel=%2 acoes=%3")
                       .arg(principal->tag)
                       .arg(visao->visivel)
                       .arg(principal->acoesHabilitadas);
    }
    void falhaSe(const QString &nome)
    {
        if (faltando.contains(nome))
            throw Utils::Erro(QStringLiteral("Erro na abertura do modulo\rMotivo: ") + nome + QStringLiteral(" faltando"));
    }
    void carregar(const QString &nome) override
    {
        chamadas << QStringLiteral("carregar ") + nome;
        estado();
        falhaSe(nome);
    }
    void carregar(const QString &nome, const QVariant &argumento) override
    {
        chamadas << QStringLiteral("carregar ") + nome + u' ' + arg(argumento);
        estado();
        falhaSe(nome);
    }
    void descarregar(const QString &nome) override { chamadas << QStringLiteral("descarregar ") + nome; }
    void carregarBase(const QString &nome) override { chamadas << QStringLiteral("base ") + nome; }
    QStringList abertos;
    void *abrir(const QString &nome) override
    {
        chamadas << QStringLiteral("abrir ") + nome;
        if (faltando.contains(nome))
            return nullptr;
        abertos << nome;
        return reinterpret_cast<void *>(quintptr(abertos.size()));
    }
    QString nomeDe(void *p) const { return abertos.value(int(reinterpret_cast<quintptr>(p)) - 1); }
    void fechar(void *p) override { chamadas << QStringLiteral("fechar ") + nomeDe(p); }
    void executar(void *p, const QString &argumento, const QString &exportacao, QString &resultado) override
    {
        executarVariant(p, QVariant(argumento), exportacao, resultado);
    }
    void executarVariant(void *p, const QVariant &argumento, const QString &exportacao, QString &resultado) override
    {
        chamadas << QStringLiteral("executar ") + nomeDe(p) + u' ' + exportacao + u' ' + arg(argumento);
        estado();
        resultado = textos.value(nomeDe(p));
    }
    std::optional<int> executarInteiro(void *p, const QVariant &argumento, const QString &exportacao) override
    {
        chamadas << QStringLiteral("inteiro ") + nomeDe(p) + u' ' + exportacao + u' ' + arg(argumento);
        estado();
        return inteiros.value(nomeDe(p), 0);
    }
};

// A program folder with FERROLO.INI (DIR1 in the temporary folder), a copy
// of the reference database with one valid user, the shared settings in a
// state where no gate refuses (no pending full load, load dated today), and
// Principal over a fake window with the fake packages.
class JanelaTest : public configtest::ConfigTest
{
protected:
    void SetUp() override
    {
        configtest::ConfigTest::SetUp();
        dir1 = dir.path() + QStringLiteral("/upload");
        QDir().mkpath(dir1);
        escreverIni("[VANTORIM]\r\nDIR1=" + dir1.toUtf8() + "\r\n");
        DmQuillotra::instance().closeAllDataSets();
        testsupport::insert(DmQuillotra::instance().database(), QStringLiteral("USUARIO"),
                            {{"CODUSUARIO", 1}, {"CODLICENCA", 5}, {"NUMPROXPEDIDO", 10}, {"REMOVIDO", 0}});
        msgs.emplace();
        cfg = Configuracao::Create();
        cfg->APAGARDB = QStringLiteral("0");
        cfg->APAGARBANCOATUALIZACAOAUTOMATICA = 0;
        cfg->ERROCONEXAOPEDIDO = 0;
        cfg->NUMDIASUSUARIODESATUALIZADO = 0;
        cfg->DATAATUCARGA = hoje(0);
        cfg->LOGIN = QStringLiteral("fulano");
        principal = std::make_unique<Principal>(visao, QStringList{});
        principal->configuracao = Configuracao::Create();   // Principal frees its own reference
        principal->acoesHabilitadas = true;
        principal->pacotes = &pacotes;
        pacotes.principal = principal.get();
        pacotes.visao = &visao;
        // Connections run a client that does nothing; the operations are kept.
        principal->fabricaComServer = [this](const QString &pasta) {
            auto com = std::make_unique<testsupport::ComServerFalso>(pasta);
            com->operacoes = &conexoes;
            return com;
        };
    }

    void TearDown() override
    {
        principal.reset();
        if (cfg)
            cfg->Free();
        msgs.reset();
        DmQuillotra::instance().closeAllDataSets();
        configtest::ConfigTest::TearDown();
    }

    // Today plus dias, as DATAATUCARGA holds it.
    QStringList conexoes;                 // "OPERACAO=<mode>" of every connection run
    static QString hoje(int dias) { return QDate::currentDate().addDays(dias).toString(QStringLiteral("yyyy-MM-dd")); }

    QStringList perguntas() const
    {
        QStringList r;
        for (const QStringList &p : msgs->perguntas)
            r << p.at(0);
        return r;
    }

    QString dir1;
    testsupport::VisaoFalsa visao;
    std::optional<testsupport::MensagensFalsas> msgs;
    PacotesFalsos pacotes;
    Configuracao *cfg = nullptr;
    std::unique_ptr<Principal> principal;
};

} // namespace janelatest
