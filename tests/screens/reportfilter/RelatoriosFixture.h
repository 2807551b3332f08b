#pragma once

// Responses over a copy of the reference database, the build's screen
// packages in the test's program folder, and the messages they show.
#include "model/retornos/RespostasFixture.h"
#include "support/ScreenPackages.h"
#include "foundation/utils/RecordingSink.h"

namespace relatoriostest {

using testsupport::ModalDriver;

class Relatorios : public respostas::Fixture
{
protected:
    void TearDown() override
    {
        m_pacotes.encerra();
        respostas::Fixture::TearDown();
    }

    void instalaPacotes(const QStringList &nomes) { m_pacotes.instala(programa, nomes); }
    static QString chama(const QString &pacote, const QVariant &argumento,
                         const std::function<void(QWidget *)> &acao, bool *mostrou = nullptr)
    {
        return testsupport::ScreenPackages::chama(pacote, argumento, acao, mostrou);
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
    testsupport::ScreenPackages m_pacotes;
};

} // namespace relatoriostest
