#pragma once

#include "control/ordercontroller/controladorPedidos.h"
#include "control/ordercontroller/uDmControladorPedidos.h"
#include "foundation/utils/Messages.h"
#include "model/common/ModelTestFixture.h"

#include <QVariantMap>

namespace pedidotest {

struct Mensagens : Utils::MessageSink
{
    void show(const QString &kind, const QString &text, const QString &caption) override
    {
        textos << kind + u'|' + caption + u'|' + text;
    }
    bool askYesNo(const QString &, const QString &) override { return false; }
    QStringList textos;
};

// The model fixture with a message sink and a row writer.
class PedidoTest : public modeltest::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        Utils::setMessageSink(&mensagens);
    }

    void TearDown() override
    {
        Utils::setMessageSink(nullptr);
        ModelTest::TearDown();
    }

    void insere(const QString &tabela, const QVariantMap &valores) { testsupport::insert(banco(), tabela, valores); }

    TdmControladorPedidos &dm() { return CriaDmControladorPedidos(); }

    Mensagens mensagens;
};

} // namespace pedidotest
