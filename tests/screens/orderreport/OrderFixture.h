#pragma once

// Orders over a copy of the reference database, and the screen packages of
// the build installed in the test's program folder.
#include "support/ScreenPackages.h"
#include "foundation/utils/RecordingSink.h"
#include "model/pedidos/PedidosFixture.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace ordertest {

using testsupport::ModalDriver;

inline QVariant dinheiro(qint64 centavos)
{
    return QVariant::fromValue(core::Money::fromCents(centavos));
}

class OrderTest : public pedidostest::Pedidos
{
protected:
    void TearDown() override
    {
        m_pacotes.encerra();
        pedidostest::Pedidos::TearDown();
    }

    void instalaPacotes(const QStringList &nomes) { m_pacotes.instala(programa, nomes); }
    static QString chama(const QString &pacote, const QString &argumento,
                         const std::function<void(QWidget *)> &acao, bool *mostrou = nullptr)
    {
        return testsupport::ScreenPackages::chama(pacote, argumento, acao, mostrou);
    }

    // A product of the laboratory (category 1), its supplier code "F<cod>".
    void produto(int cod, int lab, const QString &descricao)
    {
        testsupport::insert(banco(), QStringLiteral("PRODUTO"),
                            {{"CODPRODUTO", cod}, {"CODCATEGORIA", 1}, {"CODLABORATORIO", lab}, {"DESCRICAO", descricao},
                             {"CODPRODUTOFORNEC", QStringLiteral("F%1").arg(cod)}});
    }

    testsupport::ScopedRecordingSink sink;

private:
    testsupport::ScreenPackages m_pacotes;
};

} // namespace ordertest
