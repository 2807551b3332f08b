// The stand-in distributor against the real communication client.
#include "distribuidor/Distribuidor.h"
#include "fakeserver/Installation.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using distribuidor::Arquivo;
using distribuidor::Distribuidor;

// A file that can't be opened reads as empty, so comparing with non-empty content also proves that
// the file exists.
QByteArray ler(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Distribuidor, ResultCodesCombineTheUploadAndTheDownload)
{
    struct Caso
    {
        bool recebido, esperado, enviados;
        int codigo;
    };
    // The rows fit a sum: 2 when nothing was sent, plus 4 when no order came and none was
    // expected, or 8 when an expected one is missing. So {false, true, false} gives 8 + 2 = 10,
    // and {false, false, true} gives 4.
    for (const Caso &c : {Caso{true, true, true, 0}, Caso{true, true, false, 2}, Caso{false, false, true, 4},
                          Caso{false, false, false, 6}, Caso{false, true, false, 10}}) {
        EXPECT_EQ(Distribuidor::codigoResultado(c.recebido, c.esperado, c.enviados), c.codigo) << c.codigo;
    }
}

// A load connection that carries an order: the packed order goes up, the
// load comes down into the download folder, the dates land in the
// configuration and the run ends with the code the server set; the answer
// made from the order comes with the next connection.
TEST(Distribuidor, TakesTheOrdersAndSendsLoadAndResponses)
{
    testsupport::TempDir dir;
    // The trailing slash is needed because file names are appended to this path directly.
    const QString cargas = dir.path() + QStringLiteral("/cargaExterna/");
    QDir().mkpath(cargas);
    fakeserver::writeAll(cargas + QStringLiteral("TMP_PRODUTO.TBL"), QByteArray("produto\r\n"));
    fakeserver::writeAll(cargas + QStringLiteral("QUILLOTRA.SQL"), QByteArray(""));

    distribuidor::Opcoes opcoes;
    opcoes.empresa = QStringLiteral("TESTE");
    opcoes.cargaExterna = cargas;
    opcoes.dataCarga = QStringLiteral("2026-12-01");
    Distribuidor servidor(opcoes);
    ASSERT_TRUE(servidor.escutando());
    QList<Arquivo> vistos;
    // The answer joins the login, a colon and the bytes of the first order, so the second
    // connection can prove that both reached this callback. With no orders, value(0) yields a
    // default Arquivo instead of reading out of range.
    servidor.setRespostas([&](const QString &login, const QList<Arquivo> &pedidos) {
        vistos = pedidos;
        return QList<Arquivo>{{QStringLiteral("RESPOSTA.TXT"), login.toLatin1() + ':' + pedidos.value(0).dados}};
    });
    servidor.iniciar();

    QDir().mkpath(dir.path() + QStringLiteral("/inst"));
    fakeserver::Installation inst(dir.path() + QStringLiteral("/inst"));
    // The port is known only once the server listens, so it is set here, before writeIni stores
    // the settings for the client process.
    inst.setServer(servidor.porta());
    inst.set(QStringLiteral("RUNTIME"), QStringLiteral("OPTIONS"), QStringLiteral("OPERACAO=carga;EXTRA_CARGAFDB=1"));
    ASSERT_TRUE(inst.writeIni());
    ASSERT_TRUE(inst.installProgram());
    const QByteArray pedido("PEDIDO|1|2\r\nITEMPEDIDO|3|4\r\n");
    ASSERT_TRUE(fakeserver::writeAll(inst.upload() + QStringLiteral("ABC1234567.ped"), pedido));

    // As the main program runs it: not as a service (no five-minute rule), no dialogs.
    const QStringList argumentos{QStringLiteral("-servico=janela"), QStringLiteral("-company=TESTE"),
                                 QStringLiteral("-ini=") + inst.iniPath()};
    const auto r = inst.run(argumentos);
    // The client's exit alone doesn't show that the server has recorded the session, so wait for
    // it before reading; value(0) would otherwise give a default Sessao.
    ASSERT_TRUE(servidor.esperarSessoes(1, 30000));
    const distribuidor::Sessao s = servidor.sessoes().value(0);
    EXPECT_TRUE(s.erro.isEmpty()) << s.erro.toStdString() << '\n' << servidor.transcricao().join(u'\n').toStdString();
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(s.login, QStringLiteral("ABC1234567"));
    EXPECT_EQ(s.operacao, QStringLiteral("carga"));
    EXPECT_EQ(s.tipoCarga, 1);
    // Stops the test here on a wrong count, since vistos[0] below needs an element.
    ASSERT_EQ(vistos.size(), 1);
    EXPECT_EQ(vistos[0].nome, QStringLiteral("ABC1234567.ped"));
    EXPECT_EQ(vistos[0].dados, pedido);
    // The names are expected in alphabetical order, not in the order the files were written, and
    // the empty QUILLOTRA.SQL counts as sent too.
    EXPECT_EQ(s.enviados, (QStringList{QStringLiteral("QUILLOTRA.SQL"), QStringLiteral("TMP_PRODUTO.TBL")}));
    // An order came up and files went down, the first row of the code table; the client must store
    // the same value as its return code.
    EXPECT_EQ(s.codigo, 0);
    EXPECT_EQ(inst.returnCode(), 0);
    EXPECT_EQ(ler(inst.download() + QStringLiteral("TMP_PRODUTO.TBL")), QByteArray("produto\r\n"));
    EXPECT_FALSE(QFile::exists(inst.download() + QStringLiteral("DISTRIBUIDOR.ZIP")));
    const QByteArray ini = ler(inst.iniPath());
    EXPECT_TRUE(ini.contains("DATAATUCARGATMP=2026-12-01")) << ini.constData();
    EXPECT_TRUE(ini.contains("DATAATUPEDIDOTMP=2026-12-01"));

    // The response fetch brings the answer, and no order goes up.
    inst.set(QStringLiteral("RUNTIME"), QStringLiteral("OPTIONS"), QStringLiteral("OPERACAO=retorno;EXTRA_CARGAFDB=1"));
    ASSERT_TRUE(inst.writeIni());
    const auto r2 = inst.run(argumentos);
    // The count covers the server's whole life, so the second run waits for 2 sessions and reads
    // index 1.
    ASSERT_TRUE(servidor.esperarSessoes(2, 30000)) << r2.exitCode << r2.output.constData() << inst.logText().toStdString();
    const distribuidor::Sessao s2 = servidor.sessoes().value(1);
    EXPECT_TRUE(s2.erro.isEmpty()) << s2.erro.toStdString();
    EXPECT_EQ(s2.enviados, QStringList{QStringLiteral("RESPOSTA.TXT")});
    EXPECT_EQ(ler(inst.download() + QStringLiteral("RESPOSTA.TXT")), "ABC1234567:" + pedido);
    EXPECT_TRUE(s2.pedidos.isEmpty());
    // No order came up and none was expected, but a file was sent: 4 + 0, so a non-zero code is
    // the normal result of a response fetch.
    EXPECT_EQ(s2.codigo, 4);
    EXPECT_EQ(inst.returnCode(), 4);
    servidor.parar();
}

} // namespace
