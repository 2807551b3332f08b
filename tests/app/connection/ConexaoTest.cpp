// Connections with a stub client and with the real bridge, the processing
// of a text-load connection by result code, the restart after the importer
// and "Buscar Retorno" before the first load.
#include "ConexaoFixture.h"

#include "exchange/resultcodes/USorvaneErr.h"
#include "platform/Process.h"

#include <QDateTime>
#include <QFileInfo>

namespace conexaotest {
namespace {

QString opcao(const char *modo) { return QStringLiteral("OPERACAO=") + QLatin1String(modo); }

// Load kind 0 by result code, with DIR2 empty, as a connection in the mode
// leaves it: which code shows its text, and when an order run's pending mark
// is cleared. 9999: no return-code file.
TEST_F(ConexaoTest, TextLoadResultCodes)
{
    const struct
    {
        int codigo;
        const char *modo;
        bool mensagem;
        int erroConexaoPedido;
    } casos[] = {
        {0, "carga", false, 0},    {1, "carga", true, 0},   {20, "pedido", true, 0}, {21, "pedido", true, 1},
        {20, "carga", true, 0},    {46, "carga", false, 0}, {47, "pedido", false, 1}, {9999, "carga", false, 0},
        {45, "carga", true, 0},    {4, "pedido", false, 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        mensagens.mostradas.clear();
        if (c.codigo != 9999)
            retornar(c.codigo);
        config().tipoCarga = 0;
        config().OPTIONS = opcao(c.modo) + QStringLiteral(";EXTRA_CARGAFDB=0");
        config().ERROCONEXAOPEDIDO = c.modo == std::string_view("pedido") ? 1 : 0;
        config().Gravar();
        principal->modoConexao = QString::fromLatin1(c.modo);
        principal->importarCargaComunicacao();

        if (c.mensagem)
            EXPECT_EQ(mensagens.mostradas,
                      QList<QStringList>({{QStringLiteral("AVIS"), USorvaneErr::GetSorvaneErrorCodeStr(c.codigo),
                                           QStringLiteral("Comunicação")}}));
        else
            EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.mostradas.value(0).join(u'|').toStdString();
        EXPECT_EQ(config().ERROCONEXAOPEDIDO, c.erroConexaoPedido);
        // A later processing must not see this code.
        EXPECT_FALSE(QFile::exists(arquivoRetorno()));
    }
}

// A connection through the stub client: the window is disabled during the
// run, the code is read from the return-code file, the mode is cleared, and
// an order run answered with 20 is no longer pending.
TEST_F(ConexaoTest, ConnectionRunsTheClientAndProcessesItsCode)
{
    execucao = [&] { retornar(20); };
    principal->modoConexao = QStringLiteral("pedido");
    principal->efetuarConexao();
    EXPECT_EQ(operacoes, QStringList(opcao("pedido")));
    EXPECT_FALSE(janelaHabilitadaNaExecucao);
    EXPECT_TRUE(visao.habilitada);
    EXPECT_FALSE(visao.espera);
    EXPECT_EQ(principal->codigoRetorno, 20);
    EXPECT_TRUE(principal->modoConexao.isEmpty());
    EXPECT_EQ(mensagens.mostradas,
              QList<QStringList>({{QStringLiteral("AVIS"), USorvaneErr::GetSorvaneErrorCodeStr(20),
                                   QStringLiteral("Comunicação")}}));
    EXPECT_EQ(config().ERROCONEXAOPEDIDO, 0);
}

// A failing client is reported once; the window comes back.
TEST_F(ConexaoTest, ClientFailureIsReportedOnce)
{
    execucao = [] { throw std::runtime_error("cliente ausente"); };
    principal->efetuarConexao();
    EXPECT_EQ(mensagens.mostradas, QList<QStringList>({{QStringLiteral("AVIS"),
                                                        QStringLiteral("Erro na comunicação com o servidor de pedidos."),
                                                        QStringLiteral("Comunicação")}}));
    EXPECT_TRUE(visao.habilitada);
    EXPECT_FALSE(visao.espera);
    EXPECT_TRUE(principal->modoConexao.isEmpty());
}

// An empty mode becomes "registro" while the installation has no password
// ("-" or blank), else "carga"; a chosen mode is kept.
TEST_F(ConexaoTest, ModeDecidedAtTheStart)
{
    const struct
    {
        const char *senha;
        const char *modo;
        const char *esperado;
    } casos[] = {
        {"-", "", "registro"},     {" - ", "", "registro"},  {"", "", "registro"}, {"s3nha", "", "carga"},
        {"s3nha", "retorno", "retorno"}, {"-", "carga", "registro"}, {"s3nha", "pedido", "pedido"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.senha) + "/" + c.modo);
        operacoes.clear();
        config().PASSWORD = QString::fromLatin1(c.senha);
        config().Gravar();
        principal->modoConexao = QString::fromLatin1(c.modo);
        principal->efetuarConexao();
        EXPECT_EQ(operacoes, QStringList(opcao(c.esperado)));
    }
}

// The connection prepares the next start's maintenance.
TEST_F(ConexaoTest, ConnectionSchedulesTheDailyMaintenance)
{
    config().DATAULTIMAMANUTENCAO = QStringLiteral("01/01/2020");
    config().ATUALIZARPRECOS = QStringLiteral("NAO");
    config().Gravar();
    principal->versaoInternaDB = 7;
    principal->efetuarConexao();
    const QString ontem = QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(config().DATAULTIMAMANUTENCAO, ontem);
    EXPECT_EQ(config().DATAULTIMAVERIFICACAO, ontem);
    EXPECT_EQ(config().ATUALIZARPRECOS, QStringLiteral("SIM"));
    // Below version 8 a load connection clears the load date first.
    EXPECT_TRUE(config().DATAATUCARGA.isEmpty());
}

// "Buscar Retorno" before the first load asks to connect; YES connects, NO
// does nothing.
TEST_F(ConexaoTest, FetchWithoutLoadDateOffersToConnect)
{
    config().DATAATUCARGA.clear();
    config().Gravar();
    principal->conectarAoIniciar = true;
    const QString pergunta =
        QStringLiteral("É necessário efetuar uma conexão para atualizar a base de dados antes de buscar os retornos!"
                       "\r\n\r\n            Deseja efetuar conexão para atualizar a base de dados neste momento?");

    principal->buscarRetorno();
    EXPECT_EQ(mensagens.perguntas, QList<QStringList>({{pergunta, principal->caption}}));
    EXPECT_TRUE(operacoes.isEmpty());

    mensagens.respostas = {true};
    principal->buscarRetorno();
    EXPECT_EQ(mensagens.perguntas.size(), 2);
    EXPECT_EQ(operacoes, QStringList(opcao("carga")));
}

// A text load of a database from version 8 on goes to the importer; a failed
// hand-over shows the summary and leaves the connection open.
TEST_F(ConexaoTest, TextLoadHandOverFailureKeepsTheProgramUsable)
{
    config().tipoCarga = 0;
    retornar(0);
    testsupport::writeFile(dir2 + QStringLiteral("Produto_D_20240301120000000.atu"), "x\r\n");
    bool encerrou = false;
    Importar::setPrograma({{}, [&] { encerrou = true; }});
    principal->importarCargaComunicacao();
    // No importer in the program folder: the hand-over refuses.
    EXPECT_FALSE(encerrou);
    ASSERT_FALSE(mensagens.mostradas.isEmpty());
    EXPECT_EQ(mensagens.mostradas.first().value(0), QStringLiteral("ERRO"));
    EXPECT_TRUE(DmQuillotra::instance().isConnected());
    EXPECT_TRUE(QFile::exists(bancoArquivo));
}

// Below version 8 the text load is imported in process; a file the import
// cannot take is shown and logged, marked as a failed import, and the dates
// stay.
TEST_F(ConexaoTest, OldTextImportFailureIsNotSilent)
{
    config().tipoCarga = 0;
    config().DATAATUCARGATMP = QStringLiteral("05/03/2024");
    config().Gravar();
    principal->versaoInternaDB = 7;
    principal->modoConexao = QStringLiteral("retorno");
    retornar(0);
    testsupport::writeFile(dir2 + QStringLiteral("Produto_D_20240301120000000.atu"), "CABECALHO\r\nlixo\r\n");
    Importar::setFabricaEntidadeCarga([](const QString &) -> std::unique_ptr<EntidadeGenerica> {
        throw std::runtime_error("tabela recusada");
    });
    principal->importarCargaComunicacao();
    Importar::setFabricaEntidadeCarga({});
    // The driver reports the file; then the reset of the database, which has
    // no schema updater here.
    ASSERT_FALSE(mensagens.mostradas.isEmpty());
    EXPECT_EQ(mensagens.mostradas[0],
              QStringList({QStringLiteral("AVIS"),
                           QStringLiteral("Erro a importar o arquivo de Produto_D_20240301120000000.atu"),
                           QStringLiteral("Atenção")}));
    EXPECT_TRUE(logImportacao().contains(
        QStringLiteral("[ERRO][IMPORTAR CARGA COMUNICACAO][IMPORTAR ARQUIVOS CARGA] 1 arquivo(s) de carga")));
    EXPECT_EQ(config().ERROIMPORTANDOCARGA, 1);
    EXPECT_EQ(config().DATAATUCARGA, QStringLiteral("2024-03-01"));
}

// The real bridge: ComServer runs the client "Main" of the program folder,
// which leaves code 20 and a response page (load kind 1).
TEST_F(ConexaoTest, OrderRunThroughTheRealBridge)
{
    principal->fabricaComServer = nullptr;
    const QString cliente = programa + QStringLiteral("Main");
    testsupport::writeFile(cliente, "#!/bin/sh\n"
                                    "printf '20\\r\\n' > \"" + arquivoRetorno().toUtf8() + "\"\n"
                                    "printf '<html></html>' > \"" + dir2.toUtf8() + "retornos.html\"\n"
                                    "exit 0\n");
    QFile::setPermissions(cliente, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    principal->modoConexao = QStringLiteral("pedido");
    principal->efetuarConexao();

    EXPECT_EQ(principal->codigoRetorno, 20);
    EXPECT_EQ(mensagens.mostradas,
              QList<QStringList>({{QStringLiteral("AVIS"), USorvaneErr::GetSorvaneErrorCodeStr(20),
                                   QStringLiteral("Comunicação")}}));
    EXPECT_EQ(config().ERROCONEXAOPEDIDO, 0);
    EXPECT_TRUE(config().OPTIONS.startsWith(QStringLiteral("OPERACAO=pedido;")));
    EXPECT_FALSE(QFile::exists(dir2 + QStringLiteral("retornos.html")));
    EXPECT_FALSE(platform::findFileCaseInsensitive(programa + QStringLiteral("html"), QStringLiteral("retornos.html"))
                     .isEmpty());
    EXPECT_FALSE(QFile::exists(arquivoRetorno()));
}

class ReinicioTest : public ConexaoTest
{
protected:
    void SetUp() override
    {
        ConexaoTest::SetUp();
        // The database as it was before the hand-over, and a row the load added.
        DmQuillotra::instance().closeAllDataSets();
        DmQuillotra::instance().disconnect();
        ASSERT_TRUE(QFile::copy(bancoArquivo, QFileInfo(bancoArquivo).absolutePath() + "/IMP_QUILLOTRA.BKP"));
        ASSERT_TRUE(DmQuillotra::instance().connect());
        testsupport::insert(banco(), QStringLiteral("LABORATORIO"), {{"CODLABORATORIO", 77}});
        config().ERROIMPORTANDOCARGABINARIO = 1;
        config().OPTIONS = QStringLiteral("OPERACAO=carga;EXTRA_CARGAFDB=1");
        config().DATAATUCARGATMP = QStringLiteral("04/03/2024");
        config().DATAARQUIVONOTAS.clear();
        config().Gravar();
        notas = testsupport::writeFile(programa + QStringLiteral("html/notas.html"), "<html></html>");
    }

    void reiniciar(const QString &codigo)
    {
        const QStringList args{QStringLiteral("IMPCARGAEXTERNAL"), codigo};
        Importar::setPrograma({args, [] {}});
        principal = std::make_unique<app::Principal>(visao, args);
        principal->exibirRetornosRecebidos();
    }

    QString notas;
};

// A failed load: the backup comes back, the failure is shown, and the pages
// received with the connection are still taken over.
TEST_F(ReinicioTest, FailedLoadRestoresTheBackupAndShowsThePages)
{
    reiniciar(QStringLiteral("3"));
    ASSERT_TRUE(DmQuillotra::instance().isConnected());
    EXPECT_EQ(testsupport::count(banco(), QStringLiteral("LABORATORIO"), QStringLiteral("CODLABORATORIO = 77")), 0);
    ASSERT_EQ(mensagens.mostradas.size(), 1);
    EXPECT_EQ(mensagens.mostradas[0][0], QStringLiteral("ERRO"));
    EXPECT_TRUE(mensagens.mostradas[0][1].contains(QStringLiteral("Código de erro: 3")));
    EXPECT_EQ(config().DATAARQUIVONOTAS,
              core::RegionalFormat::current().formatDateTime(QFileInfo(notas).lastModified()));
    EXPECT_EQ(config().DATAATUCARGA, QStringLiteral("2024-03-01"));
    EXPECT_FALSE(QFile::exists(QFileInfo(bancoArquivo).absolutePath() + "/IMP_QUILLOTRA.BKP"));
}

// A load that succeeded: the dates are taken over and the load stays.
TEST_F(ReinicioTest, SuccessfulLoadTakesTheDatesOver)
{
    reiniciar(QStringLiteral("0"));
    EXPECT_TRUE(mensagens.mostradas.isEmpty()) << mensagens.mostradas.value(0).join(u'|').toStdString();
    EXPECT_EQ(config().DATAATUCARGA, QStringLiteral("04/03/2024"));
    EXPECT_EQ(config().ERROIMPORTANDOCARGABINARIO, 0);
    EXPECT_EQ(testsupport::count(banco(), QStringLiteral("LABORATORIO"), QStringLiteral("CODLABORATORIO = 77")), 1);
    EXPECT_FALSE(config().DATAARQUIVONOTAS.isEmpty());
    // The same page time again: nothing to store.
    const QString antes = config().DATAARQUIVONOTAS;
    reiniciar(QStringLiteral("0"));
    EXPECT_EQ(config().DATAARQUIVONOTAS, antes);
}


// The schema updater of the program folder, as a script that records its
// arguments.
class AtualizadorTest : public ConexaoTest
{
protected:
    void instalarAtualizador()
    {
        const QString script = programa + QStringLiteral("SchemaUpdater");
        testsupport::writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" + programa.toUtf8()
                                           + "atualizador.txt\"\nexit 3\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString chamadas() const
    {
        return QString::fromUtf8(testsupport::readFile(programa + QStringLiteral("atualizador.txt")));
    }
};

// The reset runs "SchemaUpdater RESTOREFDB" (its exit code is not used);
// without the program it says where it looked.
TEST_F(AtualizadorTest, ResetThroughTheSchemaUpdater)
{
    EXPECT_FALSE(principal->restaurarBancoAtualizador());
    EXPECT_EQ(mensagens.mostradas,
              QList<QStringList>({{QStringLiteral("AVIS"),
                                   QStringLiteral("Não foi possível localizar o sistema de atualização do banco de dados "
                                                  "em:\r\n")
                                       + programa + QStringLiteral("SchemaUpdater"),
                                   QStringLiteral("Atenção")}}));
    instalarAtualizador();
    EXPECT_TRUE(principal->restaurarBancoAtualizador());
    EXPECT_EQ(chamadas(), QStringLiteral("RESTOREFDB\n"));
}

// A running updater of this installation is ended before the reset; one of
// another folder with the same name is left alone.
TEST_F(AtualizadorTest, OnlyThisInstallationsUpdaterIsEnded)
{
    const QString outro = dir.path() + QStringLiteral("/outra/SchemaUpdater");
    QDir().mkpath(QFileInfo(outro).absolutePath());
    const QString nosso = programa + QStringLiteral("SchemaUpdater");
    for (const QString &alvo : {nosso, outro}) {
        ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), alvo));
        QFile::setPermissions(alvo, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const qint64 pidNosso = platform::startDetached(nosso, {QStringLiteral("30")});
    const qint64 pidOutro = platform::startDetached(outro, {QStringLiteral("30")});
    ASSERT_GT(pidNosso, 0);
    ASSERT_GT(pidOutro, 0);
    principal->esperaAtualizadorMs = 0;
    EXPECT_TRUE(principal->restaurarBancoAtualizador());
    EXPECT_FALSE(platform::isProcessRunning(pidNosso));
    EXPECT_TRUE(platform::isProcessRunning(pidOutro));
    platform::terminateProcess(pidOutro);
    platform::terminateProcess(pidNosso);
}

// A text load into a database below version 8 in a "carga" connection: the
// database is reset first, the files are imported and moved to DIR3, the
// dates are taken over and the order run is no longer pending.
TEST_F(AtualizadorTest, OldTextLoadResetsAndImports)
{
    instalarAtualizador();
    config().tipoCarga = 0;
    config().DATAATUCARGATMP = QStringLiteral("05/03/2024");
    config().DATAATUPEDIDOTMP = QStringLiteral("06/03/2024");
    config().ERROCONEXAOPEDIDO = 1;
    config().Gravar();
    principal->versaoInternaDB = 7;
    principal->modoConexao = QStringLiteral("carga");
    retornar(0);
    const QString carga = QStringLiteral("Produto_D_20240301120000000.atu");
    testsupport::writeFile(dir2 + carga, "CABECALHO\r\n");
    Importar::setFabricaEntidadeCarga([](const QString &) { return std::unique_ptr<EntidadeGenerica>(); });
    principal->importarCargaComunicacao();
    Importar::setFabricaEntidadeCarga({});

    EXPECT_EQ(chamadas(), QStringLiteral("RESTOREFDB\n"));
    EXPECT_TRUE(DmQuillotra::instance().isConnected());
    EXPECT_TRUE(QFile::exists(dir3 + carga));
    EXPECT_FALSE(QFile::exists(dir2 + carga));
    EXPECT_EQ(config().ERROIMPORTANDOCARGA, 0);
    EXPECT_EQ(config().ERROCONEXAOPEDIDO, 0);
    EXPECT_EQ(config().DATAATUCARGA, QStringLiteral("05/03/2024"));
    EXPECT_EQ(config().DATAATUPEDIDO, QStringLiteral("06/03/2024"));
    EXPECT_TRUE(logImportacao().contains(QStringLiteral("[IMPORTAR CARGA COMUNICACAO][EXPORTAR PEDIDO EM EDICAO][FIM]")));
}

// The removal file of DIR2 is applied, kept in DIR3 and taken out of DIR2.
TEST_F(ConexaoTest, OldRecordsRemovedFromTheRemovalFile)
{
    testsupport::insert(banco(), QStringLiteral("LABORATORIO"), {{"CODLABORATORIO", 8}});
    testsupport::insert(banco(), QStringLiteral("LABORATORIO"), {{"CODLABORATORIO", 9}});
    testsupport::writeFile(dir2 + QStringLiteral("registrosremovidos.atu"), "Laboratorio_D\r\n8\r\n");
    visao.manutencao.setText(QStringLiteral("antes"));
    principal->removerRegistrosAntigos();
    EXPECT_EQ(testsupport::count(banco(), QStringLiteral("LABORATORIO")), 1);
    EXPECT_TRUE(QFile::exists(dir3 + QStringLiteral("registrosremovidos.atu")));
    EXPECT_FALSE(QFile::exists(dir2 + QStringLiteral("registrosremovidos.atu")));
    EXPECT_TRUE(visao.manutencao.textos.contains(QStringLiteral("Removendo registros antigos...")));
    EXPECT_EQ(visao.manutencao.texto, QStringLiteral("antes"));
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

// The order dates always, the load date except during a response fetch.
TEST_F(ConexaoTest, UpdateDatesOutsideAResponseFetch)
{
    for (const bool atualizar : {true, false}) {
        SCOPED_TRACE(atualizar);
        config().DATAATUCARGA = QStringLiteral("01/03/2024");
        config().DATAATUPEDIDO = QStringLiteral("01/03/2024");
        config().DATAATUCARGATMP = QStringLiteral("07/03/2024");
        config().DATAATUPEDIDOTMP = QStringLiteral("08/03/2024");
        principal->atualizarDataCarga = atualizar;
        principal->gravarDatasAtualizacao();
        config().Ler(true);
        EXPECT_EQ(config().DATAATUPEDIDO, QStringLiteral("08/03/2024"));
        EXPECT_EQ(config().DATAATUCARGA, atualizar ? QStringLiteral("07/03/2024") : QStringLiteral("01/03/2024"));
    }
    EXPECT_TRUE(mensagens.mostradas.isEmpty());
}

// Orders waiting to be sent are those in status 1; option files are
// counted in DIR1.
TEST_F(ConexaoTest, OrdersAndOptionFilesWaitingToBeSent)
{
    testsupport::insert(banco(), QStringLiteral("USUARIO"),
                        {{"CODUSUARIO", 1}, {"CODLICENCA", 5}, {"NUMPROXPEDIDO", 3}, {"REMOVIDO", 0}});
    testsupport::insert(banco(), QStringLiteral("CLIENTE"), {{"CODCLIENTE", 1}, {"CODCLIENTEFORNEC", "C1"}});
    testsupport::insert(banco(), QStringLiteral("FILIAL"), {{"CODFILIAL", 1}});
    for (int s : {1, 2})
        if (testsupport::count(banco(), QStringLiteral("STATUSPEDIDO"), QStringLiteral("CODSTATUSPEDIDO = %1").arg(s)) == 0)
            testsupport::insert(banco(), QStringLiteral("STATUSPEDIDO"), {{"CODSTATUSPEDIDO", s}, {"DESCRICAO", "S"}});
    const auto pedido = [&](int cod, int status) {
        testsupport::insert(banco(), QStringLiteral("PEDIDO"),
                            {{"CODPEDIDO", cod}, {"CODSTATUSPEDIDO", status}, {"CODCLIENTE", 1}, {"CODFILIAL", 1},
                             {"NUMPEDIDO", cod}, {"DATA", QDate(2024, 3, 1)}, {"CODLICENCA", 5}});
    };
    EXPECT_FALSE(principal->existemPedidosParaEnvio());
    pedido(1, 2);
    EXPECT_FALSE(principal->existemPedidosParaEnvio());
    pedido(2, 1);
    EXPECT_TRUE(principal->existemPedidosParaEnvio());

    EXPECT_EQ(principal->contaArquivosOpcao(), 0);
    testsupport::writeFile(dir1 + QStringLiteral("1_opcao.txt"), "x");
    testsupport::writeFile(dir1 + QStringLiteral("2_OPCAO.TXT"), "x");
    testsupport::writeFile(dir1 + QStringLiteral("1_pedido.txt"), "x");
    EXPECT_EQ(principal->contaArquivosOpcao(), 2);
}

} // namespace
} // namespace conexaotest
