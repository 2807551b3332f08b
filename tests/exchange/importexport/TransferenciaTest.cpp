// The hand-over of a load to the importer (a stub that records how it was
// started) and the restart after it.
#include "ImportExportFixture.h"

#include "cipher/Criptografa.h"
#include "core/IniFile.h"
#include "core/RegionalFormat.h"
#include "exchange/resultcodes/USorvaneErr.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <optional>

namespace {

using importexporttest::ImportExportTest;

const QString CRLF = QStringLiteral("\r\n");

// FERROLO.INI holds the database path, user and password in this enciphered form, while the tests
// assign plain values to the Configuracao fields.
QString cifrar(const QString &texto) { return Criptografa().Cifrar(texto, QStringLiteral("VANTORIM")); }

// The pages in which two database files differ, leaving out the header page
// and the transaction inventory pages that every attachment and transaction
// stamps; files of different sizes differ in page -1.
QList<qsizetype> paginasDiferentes(const QByteArray &a, const QByteArray &b)
{
    // The page size is read from bytes 16 and 17, so anything shorter than 18 bytes cannot be
    // compared page by page and counts as different.
    if (a.size() != b.size() || a.size() < 18)
        return {-1};
    // Little-endian 16-bit value: the bytes 0x00 and 0x20 give 0x2000, that is pages of 8192
    // bytes.
    const qsizetype tamanho = uchar(a[16]) | (uchar(a[17]) << 8);
    const uchar cabecalho = 1, inventario = 3;
    QList<qsizetype> diferentes;
    // The first byte of a page is its type, taken here from the first file. With pages of 8192
    // bytes, a difference at offset 16384 is reported as page 2; an empty list means that no
    // compared page differs.
    for (qsizetype o = 0; o < a.size(); o += tamanho)
        if (uchar(a[o]) != cabecalho && uchar(a[o]) != inventario && a.mid(o, tamanho) != b.mid(o, tamanho))
            diferentes << o / tamanho;
    return diferentes;
}

// Runs both halves of the hand-over against a real database file, a real FERROLO.INI and a stub
// importer started as a separate process. call_importar_carga covers the way out: return code,
// backup, pending flag, start of the importer, request to close. restart() plays the program
// started again by the importer with its exit code. The tests observe the result mainly through
// files, so leftovers of one case have to be removed before the next.
class Transferencia : public ImportExportTest
{
protected:
    void SetUp() override
    {
        // The base comes first because it provides programa, dir, the configuration and the open
        // database used below.
        ImportExportTest::SetUp();
        bancoArq = DmQuillotra::instance().databaseFile();
        backup = QFileInfo(bancoArq).absolutePath() + QStringLiteral("/IMP_QUILLOTRA.BKP");
        dir2 = dir.path() + QStringLiteral("/Retorno/");
        QDir().mkpath(dir2);
        retorno = programa + QStringLiteral("retorno.txt");
        QDir().mkpath(programa + QStringLiteral("HTML"));
        // ERRORFILENAME points at the return-code file and DIR2 at the folder of the load files,
        // the two inputs the tests vary. GRAVARLOGIMPORTACAO=SIM turns on the log that some tests
        // read.
        testsupport::writeFile(
            programa + QStringLiteral("FERROLO.INI"),
            (QStringLiteral("[SORVANE]\r\nSUBMODEL=Q0005\r\nERRORFILENAME=%1\r\n[VANTORIM]\r\nGRAVARLOGIMPORTACAO=SIM\r\n"
                            "DIR2=%2\r\nDIR3=%3\r\nDATABASE=%4\r\nDBANAME=%5\r\nDATABASEPASSWORD=%6\r\n")
                 .arg(retorno, dir2, dir.path() + QStringLiteral("/Dir3/"), cifrar(bancoArq),
                      cifrar(testsupport::Owner), cifrar(testsupport::OwnerPassword)))
                .toUtf8());
        // Reads the INI just written; the values assigned after it exist only in memory until
        // Gravar() is called.
        ASSERT_EQ(cfg().Ler(true), 0);
        cfg().tipoCarga = 1;
        // A load date is present by default; the full-load tests clear it again.
        cfg().DATAATUCARGA = QStringLiteral("01/03/2024");
        importador(true);
        // The callback counts the requests to close the program, so the test process keeps running
        // after a hand-over.
        Importar::setPrograma({{}, [this] { ++encerramentos; }});
    }

    void TearDown() override
    {
        // The callback captures this fixture and is held in static state, so it has to be dropped
        // before the fixture is destroyed.
        Importar::setPrograma({});
        ImportExportTest::TearDown();
    }

    Configuracao &cfg() { return **configuracao; }

    // A stub importer that writes its arguments (one per line, bracketed)
    // and its credentials to importador.txt and exits with code 3.
    void importador(bool executavel)
    {
        const QString exe = programa + QStringLiteral("Importador");
        // The record is written under a temporary name and then renamed, so a test polling for
        // importador.txt cannot read it half written. The arguments are bracketed to keep empty
        // ones visible as "[]".
        testsupport::writeFile(exe, "#!/bin/sh\n"
                                    "d=$(dirname \"$0\")\n"
                                    "{ for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n"
                                    "  printf 'ISC_USER=%s\\nISC_PASSWORD=%s\\n' \"$ISC_USER\" \"$ISC_PASSWORD\"; }"
                                    " > \"$d/importador.tmp\"\n"
                                    "mv \"$d/importador.tmp\" \"$d/importador.txt\"\n"
                                    "exit 3\n");
        // Without the execute permission the file is found but cannot be started, which is a
        // different failure from a missing importer.
        QFile::setPermissions(exe, executavel ? QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // What the stub importer recorded; empty when it did not run within waitMs.
    QStringList registroImportador(int waitMs = 5000)
    {
        // The importer runs on its own, so its record may appear after the call has returned. The
        // do-while looks at least once, which makes a wait of 0 a plain check that nothing is
        // there yet.
        QDeadlineTimer prazo(waitMs);
        do {
            QFile f(programa + QStringLiteral("importador.txt"));
            if (f.open(QIODevice::ReadOnly))
                return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
            QThread::msleep(20);
        } while (!prazo.hasExpired());
        return {};
    }

    // The pending flag as FERROLO.INI holds it ("0" when never written).
    QString pendente()
    {
        // Read from disk and not from cfg(), so it shows what a restarted program would find.
        const QString v = ini("ERROIMPORTANDOCARGABINARIO");
        return v.isEmpty() ? QStringLiteral("0") : v;
    }

    QString ini(const char *chave, const char *secao = "VANTORIM")
    {
        return core::IniFile(programa + QStringLiteral("FERROLO.INI"))
            .readString(QString::fromLatin1(secao), QString::fromLatin1(chave));
    }

    // Replaces the return-code file: a value becomes its first line, and nullopt leaves no file. A
    // hand-over attempt consumes the file, so it has to be written again before each one.
    void codigoRetorno(const std::optional<QByteArray> &conteudo)
    {
        QFile::remove(retorno);
        if (conteudo)
            testsupport::writeFile(retorno, *conteudo + "\r\n");
    }

    // The content is a dummy; in these tests the name alone tells a table file such as
    // TMP_CLIENTE.TBL from a full load, QUILLOTRA.FDB.
    void arquivoCarga(const QString &nome) { testsupport::writeFile(dir2 + nome, "x"); }

    QByteArray bytes(const QString &arquivo) { return testsupport::readFile(arquivo); }

    // The database closed and copied as the backup; its bytes.
    QByteArray backupFeito()
    {
        // The data sets and the connection are closed first so that the copy holds everything
        // written so far. The database is left disconnected. QFile::copy does not overwrite, so no
        // older backup may be there, or its bytes would be returned instead.
        DmQuillotra::instance().closeAllDataSets();
        DmQuillotra::instance().disconnect();
        QFile::copy(bancoArq, backup);
        return bytes(backup);
    }

    int restart(const QStringList &argumentos)
    {
        Importar::setPrograma({argumentos, [this] { ++encerramentos; }});
        Importar importar;
        // Starts at a value no successful call returns, so an output parameter left unset fails
        // the comparison below. When the call throws, the exception passes to the test and the
        // comparison is skipped.
        int reiniciado = -1;
        const int r = importar.retorno_ModuloImportacao(reiniciado);
        EXPECT_EQ(r, reiniciado);
        return r;
    }

    QString bancoArq, backup, dir2, retorno;
    int encerramentos = 0;
};

TEST_F(Transferencia, ResultCodeDecidesBetweenItsMessageAndTheHandOver)
{
    struct Caso
    {
        std::optional<QByteArray> arquivo; // the return-code file's first line; none: missing
        bool cargas;
        const char *opcoes;
        int mensagem;   // the code whose message is shown; -1: none
        bool entrega;   // handed over to the importer
        int erroConexaoPedido;
    };
    // Code 1 shows its message only without load files; with them it leads to the hand-over. Code
    // 20 shows its message even when files are present. Code 7 and a missing file do neither.
    // ERROCONEXAOPEDIDO is cleared for an order operation with code 20 or with a hand-over, and
    // the operation is matched in any letter case.
    const Caso casos[] = {
        {"0", false, "OPERACAO=carga", -1, false, 1},
        {"1", false, "OPERACAO=pedido", 1, false, 1},
        {"1", true, "OPERACAO=pedido", -1, true, 0},
        {"20", false, "operacao=PEDIDO", 20, false, 0},
        {"20", true, "OPERACAO=carga", 20, false, 1},
        {"7", true, "OPERACAO=carga", -1, false, 1},
        {std::nullopt, true, "OPERACAO=carga", -1, false, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.arquivo.value_or("missing").toStdString() + (c.cargas ? " with" : " without") + " load files");
        codigoRetorno(c.arquivo);
        // The load file of an earlier case would turn a case without files into one with them.
        QFile::remove(dir2 + QStringLiteral("TMP_CLIENTE.TBL"));
        if (c.cargas)
            arquivoCarga(QStringLiteral("TMP_CLIENTE.TBL"));
        cfg().OPTIONS = QString::fromLatin1(c.opcoes);
        // Starts at 1 so that clearing it can be told from leaving it alone.
        cfg().ERROCONEXAOPEDIDO = 1;
        cfg().ERROIMPORTANDOCARGA = 0;
        mensagens.textos.clear();
        encerramentos = 0;

        Importar importar;
        EXPECT_EQ(importar.call_importar_carga(), c.entrega ? 1 : 0);

        // The return code is used up in each case, even when it leads to nothing, so it cannot act
        // on a later run.
        EXPECT_FALSE(QFileInfo::exists(retorno));
        EXPECT_EQ(mensagens.textos, c.mensagem < 0 ? QStringList()
                                                   : QStringList{QStringLiteral("AVIS|Comunicação|")
                                                                 + USorvaneErr::GetSorvaneErrorCodeStr(c.mensagem)});
        EXPECT_EQ(cfg().ERROCONEXAOPEDIDO, c.erroConexaoPedido);
        EXPECT_EQ(QFileInfo::exists(backup), c.entrega);
        EXPECT_EQ(pendente(), c.entrega ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(encerramentos, c.entrega ? 1 : 0);
        // Waits only when the importer is expected; the other cases look once and go on.
        EXPECT_EQ(registroImportador(c.entrega ? 5000 : 0).isEmpty(), !c.entrega);
        EXPECT_TRUE(DmQuillotra::instance().isConnected());
        // A hand-over leaves a backup, a record and a pending flag behind. They are cleared here,
        // the flag also on disk, where pendente() reads it.
        QFile::remove(backup);
        QFile::remove(programa + QStringLiteral("importador.txt"));
        cfg().ERROIMPORTANDOCARGABINARIO = 0;
        cfg().Gravar();
    }
}

TEST_F(Transferencia, HandOverStartsTheImporterWithCredentialsOnlyInItsEnvironment)
{
    noBanco({{1, 21, 1, 5, {}}, {2, 22, 4, 5, {}}});
    codigoRetorno("0");
    arquivoCarga(QStringLiteral("TMP_PRODUTO.TBL"));
    testsupport::writeFile(dir2 + QStringLiteral("retornos.html"), "<html></html>");
    // Set to 0 so that the change to 1 made by the hand-over shows.
    cfg().REFAZERPRECOPRODUTO = 0;

    Importar importar;
    // This load holds TMP_PRODUTO.TBL and retornos.html, and the result is 2, where a load with
    // only TMP_CLIENTE.TBL gives 1.
    EXPECT_EQ(importar.call_importar_carga(), 2);

    const QStringList registro = registroImportador();
    // Six arguments come first: two empty ones, the database, the load folder, the SQL file and
    // the tag that the importer hands back on restart. The user and password appear only in the
    // ISC_USER and ISC_PASSWORD lines, environment variables that the Firebird client reads; a
    // password among the arguments would show in the process list.
    EXPECT_EQ(registro, (QStringList{QStringLiteral("[]"), QStringLiteral("[]"), u'[' + bancoArq + u']',
                                     u'[' + dir2 + u']', u'[' + dir2 + QStringLiteral("QUILLOTRA.SQL]"),
                                     QStringLiteral("[IMPCARGAEXTERNAL]"), QStringLiteral("ISC_USER=SYSDBA"),
                                     QStringLiteral("ISC_PASSWORD=masterkey")}));
    EXPECT_EQ(encerramentos, 1);
    EXPECT_EQ(pendente(), QStringLiteral("1"));
    EXPECT_EQ(cfg().REFAZERPRECOPRODUTO, 1);
    // Both maintenance dates are set back to yesterday, written in the regional format of the
    // running program.
    const QString ontem = core::RegionalFormat::current().formatDate(QDate::currentDate().addDays(-1));
    EXPECT_EQ(cfg().DATAULTIMAMANUTENCAO, ontem);
    EXPECT_EQ(cfg().DATAULTIMAVERIFICACAO, ontem);
    // Counts both orders, including number 22 with status 4, not just those in edition.
    EXPECT_EQ(escalar(QStringLiteral("SELECT QUANTIDADEPEDIDOS FROM SYSPARAM")).toInt(), 2);
    // The backup is a whole database holding the orders, readable by its owner only.
    ASSERT_TRUE(QFileInfo::exists(backup));
    EXPECT_EQ(QFileInfo(backup).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    {
        // Attaching to the copy and counting its orders shows that it is a usable database and not
        // a partial file. The block ends the attachment before the test goes on.
        db::Database copia = db::Database::attach(backup, testsupport::Owner, testsupport::OwnerPassword);
        EXPECT_EQ(testsupport::count(copia, QStringLiteral("PEDIDO")), 2);
    }
    const QString log = logImportacao();
    for (const char *linha : {"[IMPORTAR CARGA COMUNICACAO][EXITCODE][SETERROR]0",
                              "[IMPORTAR CARGA COMUNICACAO][FAZENDO BACKUP]",
                              "[IMPORTAR CARGA COMUNICACAO][CHAMANDO MODULO DE IMPORTACAO][BANCO DE DADOS IGUAL OU "
                              "SUPERIOR A VERSÃO 8]"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(linha))) << linha;
    EXPECT_FALSE(log.contains(testsupport::OwnerPassword));
}

TEST_F(Transferencia, FullLoadSavesSettingsAndOrdersInEditionBeforeTheHandOver)
{
    formaDeCompra(6, QStringLiteral("Z200"), QStringLiteral("CONDICAO Z200"));
    produto(1, QStringLiteral("PRODUTO 1"));
    noBanco({{1, 21, 1, 5, {{1, 2, "1.00"}}, 6}});
    codigoRetorno("0");
    arquivoCarga(QStringLiteral("QUILLOTRA.FDB"));
    // With the load date empty and QUILLOTRA.FDB in the folder, the hand-over takes the path of a
    // full load.
    cfg().DATAATUCARGA.clear();
    cfg().DATAATUPEDIDO = QStringLiteral("01/03/2024");
    cfg().SALVARPEDIDOEDICAO = 1;

    Importar importar;
    EXPECT_EQ(importar.call_importar_carga(), 1);

    // These settings are expected already when the call returns, because the importer then works
    // on the database and the program is asked to close.
    EXPECT_EQ(cfg().APAGARDB, QStringLiteral("1"));
    EXPECT_EQ(ini("OPTIONS", "RUNTIME"), QStringLiteral("OPERACAO=carga"));
    EXPECT_EQ(cfg().DATAATUCARGA, QString());
    EXPECT_EQ(cfg().DATAATUPEDIDO, QString());
    EXPECT_TRUE(QFileInfo::exists(cfg().arquivoDump()));
    EXPECT_TRUE(QFileInfo::exists(importexport::arquivoPedidosEdicao()));
    EXPECT_FALSE(registroImportador().isEmpty());
}

// A full load whose importer fails puts the backup back; the retry saves the
// orders in edition of now, each once, and after its success they come back
// once; orders sent in between never come back.
TEST_F(Transferencia, AFailedFullLoadAndItsRetryReimportEachOrderInEditionOnce)
{
    struct Caso
    {
        const char *nome;
        const char *entre; // SQL run between the failure and the retry
        int noArquivo;     // orders the retry saves
        QStringList resultado;
    };
    // In the first case both orders are still in edition at the retry, so both are saved again. In
    // the second they have status 4 by then: the file left by the first hand-over must disappear,
    // and nothing may come back.
    const Caso casos[] = {
        {"retry", nullptr, 2, {"21|Importado", "26|Importado"}},
        {"orders sent in between", "UPDATE PEDIDO SET CODSTATUSPEDIDO = 4", 0, {}},
    };
    condicoesComerciais();
    const auto pedidosEmEdicao = [] {
        const xmlpacket::Document doc = xmlpacket::readFile(importexport::arquivoPedidosEdicao());
        return doc.rows.rowCount();
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Empties the database, so that the orders re-imported by the previous case do not count
        // in this one.
        cargaCompleta(10);
        noBanco({{1, 21, 1, 5, {{1, 2, "1.00"}}, 6}, {6, 26, 102, 5, {{1, 3, "2.00"}}, 6}});
        arquivoCarga(QStringLiteral("QUILLOTRA.FDB"));
        cfg().DATAATUCARGA.clear();
        cfg().SALVARPEDIDOEDICAO = 1;
        cfg().Gravar();

        // The hand-over, and the importer's restart with a failure.
        codigoRetorno("0");
        // The record of an earlier hand-over would satisfy the check below even if the importer
        // did not start this time.
        QFile::remove(programa + QStringLiteral("importador.txt"));
        ASSERT_EQ(Importar().call_importar_carga(), 1);
        ASSERT_FALSE(registroImportador().isEmpty());
        ASSERT_EQ(pedidosEmEdicao(), 2);
        // Exit code 3 makes the restart put the backup back and throw; the two orders counted next
        // come from that backup.
        EXPECT_THROW(restart({QStringLiteral("IMPCARGAEXTERNAL"), QStringLiteral("3")}), Utils::Erro);
        ASSERT_EQ(contar(QStringLiteral("PEDIDO")), 2);
        if (c.entre)
            exec(QString::fromUtf8(c.entre));

        // The retry, and the importer's restart with success over a new
        // database without orders.
        codigoRetorno("0");
        QFile::remove(programa + QStringLiteral("importador.txt"));
        ASSERT_EQ(Importar().call_importar_carga(), 1);
        ASSERT_FALSE(registroImportador().isEmpty());
        EXPECT_EQ(QFileInfo::exists(importexport::arquivoPedidosEdicao()), c.noArquivo > 0);
        if (c.noArquivo > 0) {
            EXPECT_EQ(pedidosEmEdicao(), c.noArquivo);
        }
        // Plays the work of the importer: a new database without orders, whose next number is 40.
        cargaCompleta(40);
        // Done without restart(), because the re-import needs an importer with the controls of the
        // main window attached.
        Importar::setPrograma({{QStringLiteral("IMPCARGAEXTERNAL"), QStringLiteral("0")}, [this] { ++encerramentos; }});
        Importar reimportar;
        Utils::ProgressSink painel, barra, rotulo;
        reimportar.painelPrincipal = &painel;
        reimportar.barraPrincipal = &barra;
        reimportar.rotuloPrincipal = &rotulo;
        int reiniciado = 0;
        EXPECT_EQ(reimportar.retorno_ModuloImportacao(reiniciado), 1);

        QStringList resultado;
        ds::DataSet &pedidos = dmImportarExportar->cdsErros3;
        // When no order was saved, the result set may not be open, so it is read only while
        // active.
        for (int r = 0; pedidos.isActive() && r < pedidos.recordCount(); ++r)
            resultado << pedidos.rowAt(r).asString(QStringLiteral("NUMPEDIDO")) + u'|'
                             + pedidos.rowAt(r).asString(QStringLiteral("STATUS"));
        EXPECT_EQ(resultado, c.resultado);
        EXPECT_EQ(contar(QStringLiteral("PEDIDO")), c.resultado.size());
        EXPECT_FALSE(QFileInfo::exists(importexport::arquivoPedidosEdicao()));
    }
}

TEST_F(Transferencia, OrdersInEditionThatCannotBeSavedStopTheFullLoad)
{
    noBanco({{1, 21, 1, 5, {}}});
    codigoRetorno("0");
    arquivoCarga(QStringLiteral("QUILLOTRA.FDB"));
    cfg().DATAATUCARGA.clear();
    cfg().SALVARPEDIDOEDICAO = 1;
    // A plain file named BACKUP keeps the export from creating its folder.
    testsupport::writeFile(programa + QStringLiteral("BACKUP"), "not a folder");

    Importar importar;
    EXPECT_EQ(importar.call_importar_carga(), 0);

    ASSERT_FALSE(mensagens.textos.isEmpty());
    // Only the last message is compared, so one shown earlier by the export itself does not
    // disturb the check.
    EXPECT_TRUE(mensagens.textos.last().startsWith(
        QStringLiteral("ERRO|Importar carga Comunicação|Não foi possível salvar os pedidos em edição")))
        << mensagens.textos.last().toStdString();
    EXPECT_TRUE(mensagens.textos.last().contains(QStringLiteral("A atualização da carga não foi importada!")));
    // The export comes before the backup, the flag and the start of the importer, so a failure
    // there leaves none of them behind.
    EXPECT_FALSE(QFileInfo::exists(backup));
    EXPECT_EQ(pendente(), QStringLiteral("0"));
    EXPECT_EQ(encerramentos, 0);
    EXPECT_TRUE(registroImportador(0).isEmpty());
    EXPECT_TRUE(logImportacao().contains(QStringLiteral("[IMPORTAR CARGA COMUNICACAO][ERRO AO EXPORTAR PEDIDO EM EDICAO]")));
    EXPECT_TRUE(DmQuillotra::instance().isConnected());
}

TEST_F(Transferencia, TheImportNoticeIsShownBeforeTheHandOverAndItsFailureReopensTheDatabase)
{
    // No package is installed here: loading the notice fails, as it would
    // show it, before anything is handed over.
    codigoRetorno("0");
    arquivoCarga(QStringLiteral("TMP_CLIENTE.TBL"));
    cfg().EXIBIRTELAIMPORTACAO = QStringLiteral("SIM");

    Importar importar;
    try {
        importar.call_importar_carga();
        // Reached only when the call returns normally; without it a missing exception would pass
        // unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const Utils::Erro &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Erro na abertura do modulo"))) << e.message().toStdString();
    }
    EXPECT_TRUE(DmQuillotra::instance().isConnected());
    EXPECT_FALSE(QFileInfo::exists(backup));
    EXPECT_TRUE(registroImportador(0).isEmpty());

    // Another edition never shows it.
    Utils::CompanyStr = QStringLiteral("QUORVELDA");
    // The first attempt used up the return code, while the load file is still in its folder.
    // EXIBIRTELAIMPORTACAO also stays SIM, so the edition is what makes the difference.
    codigoRetorno("0");
    EXPECT_EQ(importar.call_importar_carga(), 1);
    EXPECT_FALSE(registroImportador().isEmpty());
}

TEST_F(Transferencia, AHandOverThatCannotStartLeavesNothingPending)
{
    struct Caso
    {
        const char *nome;
        std::function<void()> preparar;
        const char *mensagem;
    };
    // The importer is missing, cannot be executed, or the configured database path does not exist,
    // so that the backup cannot be copied. The last two messages are compared by their beginning,
    // as a reason may follow.
    const Caso casos[] = {
        {"no importer", [&] { QFile::remove(programa + QStringLiteral("Importador")); },
         "ERRO|Importar carga Comunicação|O módulo de importação de carga não foi encontrado."},
        {"importer not executable", [&] { importador(false); },
         "ERRO|Importar carga Comunicação|Não foi possível iniciar o módulo de importação de carga!\r\nMotivo: "},
        {"database not copied", [&] { cfg().DATABASE = dir.path() + QStringLiteral("/nada/QUILLOTRA.FDB"); },
         "ERRO|Importar carga Comunicação|Não foi possível fazer o backup do banco de dados"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Undoes the previous case, which removed the importer, took away its permission or
        // changed the path.
        importador(true);
        cfg().DATABASE = bancoArq;
        c.preparar();
        mensagens.textos.clear();
        // Used here to close the database and take its bytes. The copy is deleted at once, so a
        // backup found later could only come from the call under test.
        const QByteArray antes = backupFeito();
        QFile::remove(backup);

        Importar importar;
        EXPECT_EQ(importar.importar_carga_ModuloImportacao(1, cfg()), -1);

        ASSERT_EQ(mensagens.textos.size(), 1);
        EXPECT_TRUE(mensagens.textos.at(0).startsWith(QString::fromUtf8(c.mensagem)))
            << mensagens.textos.at(0).toStdString();
        EXPECT_FALSE(QFileInfo::exists(backup));
        EXPECT_EQ(pendente(), QStringLiteral("0"));
        EXPECT_EQ(encerramentos, 0);
        EXPECT_TRUE(registroImportador(0).isEmpty());
        DmQuillotra::instance().disconnect();
        EXPECT_EQ(bytes(bancoArq).size(), antes.size());
        // The connection was closed to read the file, and the next case needs it open again.
        ASSERT_TRUE(DmQuillotra::instance().connect());
    }
}

TEST_F(Transferencia, RestartAfterASuccessfulImportTakesTheDatesAndDeletesTheBackup)
{
    struct Caso
    {
        const char *edicao;
        const char *opcoes;
        const char *carga;
        const char *pedido;
    };
    // The dates start at 01/01/2024, with 04/03 waiting for the load and 05/03 for the orders.
    // VANTORIM takes over only the date of the operation that ran: the order date for pedido, the
    // load date for registro. QUORVELDA takes both, even for pedido.
    const Caso casos[] = {
        {"VANTORIM", "OPERACAO=pedido", "01/01/2024", "05/03/2024"},
        {"VANTORIM", "operacao=REGISTRO", "04/03/2024", "01/01/2024"},
        {"QUORVELDA", "OPERACAO=pedido", "04/03/2024", "05/03/2024"},
    };
    formaDeCompra(6, QStringLiteral("Z200"), QStringLiteral("CONDICAO Z200"));
    // Order 21 refers to purchase form 6, created just above, and order 22 to none, given as 0.
    // Both then get a typed text in FORMADECOMPRA.
    noBanco({{1, 21, 1, 5, {}, 6}, {2, 22, 1, 5, {}, 0}});
    exec(QStringLiteral("UPDATE PEDIDO SET FORMADECOMPRA = 'DIGITADA'"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.edicao) + " " + c.opcoes);
        Utils::CompanyStr = QString::fromLatin1(c.edicao);
        cfg().OPTIONS = QString::fromLatin1(c.opcoes);
        cfg().DATAATUCARGA = cfg().DATAATUPEDIDO = QStringLiteral("01/01/2024");
        cfg().DATAATUCARGATMP = QStringLiteral("04/03/2024");
        cfg().DATAATUPEDIDOTMP = QStringLiteral("05/03/2024");
        cfg().ERROIMPORTANDOCARGABINARIO = cfg().ERROCONEXAOPEDIDO = 1;
        cfg().SALVARPEDIDOEDICAO = 0;
        cfg().Gravar();
        backupFeito();

        EXPECT_EQ(restart({QStringLiteral("IMPCARGAEXTERNAL"), QStringLiteral("0")}), 1);

        EXPECT_EQ(cfg().DATAATUCARGA, QString::fromLatin1(c.carga));
        EXPECT_EQ(cfg().DATAATUPEDIDO, QString::fromLatin1(c.pedido));
        EXPECT_EQ(pendente(), QStringLiteral("0"));
        EXPECT_EQ(cfg().ERROCONEXAOPEDIDO, 0);
        EXPECT_EQ(cfg().SALVARPEDIDOEDICAO, 1);
        EXPECT_FALSE(QFileInfo::exists(backup));
        // The typed text is cleared where the order has a purchase form code and kept where it has
        // none, since there it is the only description.
        EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT FORMADECOMPRA FROM PEDIDO ORDER BY CODPEDIDO")),
                  (QStringList{QString(), QStringLiteral("DIGITADA")}));
    }
    EXPECT_TRUE(logImportacao().contains(
        QStringLiteral("[IMPORTAR CARGA COMUNICACAO][PARAMCOUNT] 2 [PARAMSTR(1)] IMPCARGAEXTERNAL [EXITCODE] 0")));
    EXPECT_TRUE(mensagens.textos.isEmpty()) << mensagens.textos.join(u'\n').toStdString();
}

TEST_F(Transferencia, FailedImportOrACrashPutsTheBackupBackByteForByte)
{
    struct Caso
    {
        QStringList argumentos;
        const char *linhaCodigo;
    };
    // The second argument is the exit code, and one that is not a number is reported as it stands.
    // Without arguments, the pending flag together with the backup is taken as a crash, reported
    // as code 1.
    const Caso casos[] = {
        {{QStringLiteral("IMPCARGAEXTERNAL"), QStringLiteral("3")}, "Código de erro: 3\r\n"},
        {{QStringLiteral("IMPCARGA"), QStringLiteral("falhou")}, "Código de erro: falhou\r\n"},
        {{}, "Código de erro: 1 [IDENTIFICAÇÃO AUTOMÁTICA DE ERRO NA ATUALIZAÇÃO DA BASE DE DADOS, DEVIDO A "
             "TRAVAMENTO/PROBLEMAS NO COMPUTADOR E/OU ATUALIZADOR DA BASE DE DADOS]\r\n"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.linhaCodigo);
        cfg().ERROIMPORTANDOCARGABINARIO = 1;
        cfg().Gravar();
        // The backup is taken before the extra order is stored, so the two files differ and the
        // restore has something to undo.
        const QByteArray antes = backupFeito();
        // The importer's work, which the restore undoes.
        noBanco({{7, 27, 1, 5, {}}});
        DmQuillotra::instance().disconnect();
        // Guards the test itself: if the new order had not reached the file, the comparison after
        // the restore would prove nothing.
        ASSERT_NE(bytes(bancoArq), antes);

        // Stays empty when nothing is thrown, which makes the check of the message fail.
        QString falha;
        try {
            restart(c.argumentos);
        } catch (const Utils::Erro &e) {
            falha = e.message();
        }

        EXPECT_TRUE(falha.startsWith(QStringLiteral("Não foi possível importar a atualização da carga após a "
                                                     "comunicação com o servidor,\r\nfavor efetuar uma nova conexão!\r\n")
                                     + QString::fromUtf8(c.linhaCodigo)))
            << falha.toStdString();
        EXPECT_EQ(pendente(), QStringLiteral("0"));
        EXPECT_FALSE(QFileInfo::exists(backup));
        // Order 27 was stored after the backup, so a count of 0 shows that the restored file is in
        // use.
        EXPECT_EQ(contar(QStringLiteral("PEDIDO")), 0);
        // Byte for byte the backup, but for the bookkeeping of the attachment since.
        DmQuillotra::instance().disconnect();
        EXPECT_EQ(paginasDiferentes(antes, bytes(bancoArq)), QList<qsizetype>());
        ASSERT_TRUE(DmQuillotra::instance().connect());
    }
}

TEST_F(Transferencia, ANormalStartRestoresOnlyWhenTheFlagAndTheBackupAreBothThere)
{
    noBanco({{1, 21, 1, 5, {}}});
    for (const int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        cfg().ERROIMPORTANDOCARGABINARIO = flag;
        cfg().Gravar();
        // Flag 0 is paired with a backup that is no database, so restoring it by mistake would
        // destroy the stored order. Flag 1 is paired with no backup, which also removes the file
        // left by the first pass.
        if (flag == 0)
            testsupport::writeFile(backup, "not a database");
        else
            QFile::remove(backup);

        EXPECT_EQ(restart({}), 0);

        // Neither half is tidied up on a normal start: the flag keeps its value and the lone
        // backup stays.
        EXPECT_EQ(pendente(), QString::number(flag));
        EXPECT_EQ(QFileInfo::exists(backup), flag == 0);
        EXPECT_EQ(contar(QStringLiteral("PEDIDO")), 1);
    }
}

} // namespace
