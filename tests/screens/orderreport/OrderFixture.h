#pragma once

// Orders over a copy of the reference database, and the screen packages of
// the build installed in the test's program folder.
#include "support/ModalDriver.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/PackageLoader.h"
#include "foundation/utils/ProcessMaps.h"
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
        for (const QString &p : m_pacotes)
            EXPECT_FALSE(testsupport::isMapped(p));
        Utils::diretorioBpl.clear();
        pedidostest::Pedidos::TearDown();
    }

    // The packages in <program>/bpl, found as the programs find them.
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
    QString chama(const QString &pacote, const QString &argumento, const std::function<void(QWidget *)> &acao,
                  bool *mostrou = nullptr)
    {
        ModalDriver driver(acao);
        const Utils::ModuleHandle h = Utils::AbreBpl(pacote, Utils::getDiretorioBPL());
        EXPECT_NE(h, nullptr);
        QString erro, resultado;
        try {
            Utils::ExecutaBpl(h, argumento, QStringLiteral("IniciarProcesso"), resultado);
        } catch (const std::exception &e) {
            erro = QString::fromUtf8(e.what());
        }
        Utils::fechardBpl(h);
        if (mostrou)
            *mostrou = driver.shown;
        return erro;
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
    QStringList m_pacotes;
};

} // namespace ordertest
