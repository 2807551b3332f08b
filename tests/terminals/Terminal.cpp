// One order terminal: attaches to the DATABASE of the FERROLO.INI in its
// folder (as DBANAME with DATABASEPASSWORD) and saves orders through the
// order controller, as the order screens do.
//   q_terminal <orders> <barrier folder>
// It writes "<barrier>/pronto-<pid>" once attached, with its first order
// typed, and waits for "<barrier>/vai" before saving, so that two terminals
// save at the same moment. Each saved order prints "salvo <CODPEDIDO>
// <NUMPEDIDO>"; a failed one "falha <messages>". Exit 0 when every
// order was saved, 1 when one failed, 2 without a database.
#include "cipher/Criptografa.h"
#include "control/ordercontroller/controladorPedidos.h"
#include "control/ordersets/ConjuntosPedido.h"
#include "core/ErrorText.h"
#include "core/IniFile.h"
#include "core/Money.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/utils/Edition.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cstdio>

namespace {

struct Mensagens : Utils::MessageSink
{
    void show(const QString &kind, const QString &text, const QString &) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(kind), qPrintable(text));
    }
    bool askYesNo(const QString &, const QString &) override { return false; }
};

void linha(const QString &texto)
{
    std::printf("%s\n", qPrintable(texto));
    std::fflush(stdout);
}

// A new order of customer 1, branch 1 with two items, typed the way the
// order screen does: the controller's defaults, then the typed values.
void digitaPedido(controladorPedido &c, ds::DataSet &pedido, ds::DataSet &itens)
{
    pedido.close();
    itens.close();
    if (c.pedidoDefault(&pedido) < 0)
        throw std::runtime_error("pedidoDefault falhou");
    pedido.edit();
    pedido.fieldByName(QStringLiteral("CODCLIENTE")).setInteger(1);
    pedido.fieldByName(QStringLiteral("CODFILIAL")).setInteger(1);
    pedido.fieldByName(QStringLiteral("CODTIPOFATURAMENTO")).setInteger(1);
    pedido.post();
    const int codPedido = pedido.fieldByName(QStringLiteral("CODPEDIDO")).asInteger();
    for (int produto : {1, 2}) {
        if (c.itemDefault(&itens) < 0)
            throw std::runtime_error("itemDefault falhou");
        itens.edit();
        itens.fieldByName(QStringLiteral("CODPEDIDO")).setInteger(codPedido);
        itens.fieldByName(QStringLiteral("CODPRODUTO")).setInteger(produto);
        itens.fieldByName(QStringLiteral("QUANTIDADE")).setInteger(produto);
        itens.fieldByName(QStringLiteral("PRECO")).setMoney(core::Money::fromCents(250 * produto));
        itens.post();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argumentos = app.arguments();
    if (argumentos.size() != 3)
        return 2;
    const int quantidade = argumentos.at(1).toInt();
    const QDir barreira(argumentos.at(2));

    Mensagens mensagens;
    Utils::setMessageSink(&mensagens);
    Utils::prepareCompanyStr();
    const QString secao = Utils::CompanyStr;
    core::IniFile ini(Utils::arquivoFerroloIni());
    const auto decifrado = [&](const char *chave) {
        return Criptografa().Decifrar(ini.readString(secao, QString::fromLatin1(chave)), secao);
    };
    DmQuillotra &conexao = DmQuillotra::instance();
    conexao.configure(DmQuillotra::caminhoBanco(decifrado("DATABASE")), decifrado("DBANAME"),
                      decifrado("DATABASEPASSWORD"));
    if (!conexao.connect()) {
        std::fprintf(stderr, "sem banco: %s\n", qPrintable(conexao.errorText()));
        return 2;
    }

    int falhas = 0;
    try {
        ds::DataSet pedido;
        ds::DataSet itens;
        controladorPedido padroes;
        digitaPedido(padroes, pedido, itens);

        QFile pronto(barreira.filePath(QStringLiteral("pronto-%1").arg(QCoreApplication::applicationPid())));
        pronto.open(QIODevice::WriteOnly);
        pronto.close();
        while (!barreira.exists(QStringLiteral("vai")))
            QThread::msleep(1);

        for (int i = 0; i < quantidade; ++i) {
            if (i > 0)
                digitaPedido(padroes, pedido, itens);
            controladorPedido c(&pedido, &itens, nullptr, nullptr);
            if (c.adicionarPedido() == 0) {
                QVariant salvo;
                c.getPedidoData(salvo);
                ds::DataSet s;
                s.setData(salvo.value<ds::DataPacket>());
                linha(QStringLiteral("salvo %1 %2")
                          .arg(s.fieldByName(QStringLiteral("CODPEDIDO")).asInteger())
                          .arg(s.fieldByName(QStringLiteral("NUMPEDIDO")).asInteger()));
            } else {
                ++falhas;
                linha(QStringLiteral("falha ") + c.mensagensRetorno.join(u' '));
            }
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "erro: %s\n", qPrintable(core::errorText(e)));
        return 1;
    }
    conexao.disconnect();
    return falhas == 0 ? 0 : 1;
}
