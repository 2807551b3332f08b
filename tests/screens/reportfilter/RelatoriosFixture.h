#pragma once

// Responses over a copy of the reference database, the build's screen
// packages in the test's program folder, and the messages they show.
#include "model/retornos/RespostasFixture.h"
#include "support/ModalDriver.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/PackageLoader.h"
#include "foundation/utils/ProcessMaps.h"
#include "foundation/utils/RecordingSink.h"

#include <QFile>
#include <QWidget>

#include <functional>

namespace relatoriostest {

using testsupport::ModalDriver;

class Relatorios : public respostas::Fixture
{
protected:
    void TearDown() override
    {
        for (const QString &p : m_pacotes)
            EXPECT_FALSE(testsupport::isMapped(p));
        Utils::diretorioBpl.clear();
        respostas::Fixture::TearDown();
    }

    void instalaPacotes(const QStringList &nomes)
    {
        testsupport::writeFile(programa + QStringLiteral("FERROLO.INI"),
                               "[SORVANE]\r\nSUBMODEL=Q0005\r\n[VANTORIM]\r\nDIRETORIOBPL=bpl\\\r\n");
        QDir().mkpath(programa + QStringLiteral("bpl"));
        for (const QString &n : nomes) {
            const QString destino = programa + QStringLiteral("bpl/") + n + QStringLiteral(".Bpl");
            ASSERT_TRUE(QFile::copy(QStringLiteral(Q_TEST_DIST_DIR "/bpl/") + n + QStringLiteral(".Bpl"), destino));
            m_pacotes << destino;
        }
        if (!QFileInfo::exists(programa + QStringLiteral("lib"))) {
            ASSERT_TRUE(QFile::link(QStringLiteral(Q_TEST_DIST_DIR "/lib"), programa + QStringLiteral("lib")));
        }
        Utils::diretorioBpl = QStringLiteral("bpl\\");
    }

    // Calls the package's "IniciarProcesso" as its callers do; the error of a
    // failed call, empty when it succeeded.
    QString chama(const QString &pacote, const QVariant &argumento, const std::function<void(QWidget *)> &acao,
                  bool *mostrou = nullptr)
    {
        ModalDriver driver(acao);
        const Utils::ModuleHandle h = Utils::AbreBpl(pacote, Utils::getDiretorioBPL());
        EXPECT_NE(h, nullptr);
        QString erro, resultado;
        try {
            Utils::ExecutaBplVariant(h, argumento, QStringLiteral("IniciarProcesso"), resultado);
        } catch (const std::exception &e) {
            erro = QString::fromUtf8(e.what());
        }
        Utils::fechardBpl(h);
        if (mostrou)
            *mostrou = driver.shown;
        return erro;
    }

    // A response item with its supplier code "F<produto>", reason and PMC.
    void itemCompleto(int cod, int retorno, int produto, QVariantMap valores)
    {
        QVariantMap v{{"CODITEMRETORNO", cod}, {"CODRETORNO", retorno}, {"CODPRODUTO", produto},
                      {"CODPRODUTOFORNEC", QStringLiteral("F%1").arg(produto)}, {"QUANTIDADE", 1},
                      {"QUANTIDADEATENDIDA", 1}, {"QUANTIDADEREJEITADA", 0}, {"PRECO", QStringLiteral("10.00")},
                      {"DESCONTO", QStringLiteral("0")}};
        for (auto i = valores.cbegin(); i != valores.cend(); ++i)
            v.insert(i.key(), i.value());
        testsupport::insert(banco(), QStringLiteral("ITEMRETORNO"), v);
    }

    void executa(const QString &sql) { testsupport::exec(banco(), sql); }

    testsupport::ScopedRecordingSink sink;

private:
    QStringList m_pacotes;
};

} // namespace relatoriostest
