// The external-table load over real databases and engine-written files:
// removed records, one table updated and one new row, users' next order
// numbers, the order pairs, the long table name, duplicates, files the map
// does not know, an interrupted run, and the log lines and codes.

#include "Fixture.h"

#include "importer/core/ExitCodes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <functional>

namespace importadortest {
namespace {

namespace codigo = importador::codigo;

// Antes stamps rows already in the local database and Depois the rows arriving in files, so the
// incoming version is the newer one.
const QDateTime Antes(QDate(2020, 1, 1), QTime(12, 0));
const QDateTime Depois(QDate(2021, 6, 1), QTime(8, 30));

// The members are public because the case lambdas are not members and reach the test only through
// a reference.
class CargaTest : public ImportadorTest
{
public:
    // Builds a new importer for each call and hands it ambiente only now, so a case can still
    // change the database path while preparing. Progress and codes go to porta, where the checks
    // read them.
    int importar()
    {
        importador::importar imp(ambiente, porta);
        return imp.importarTabelas(pasta);
    }
    QStringList log() const { return linhasLog(QStringLiteral("LOGIMPORTACAO.TXT")); }
    bool tabelaExiste(const QString &t) const { return testsupport::tableExists(abrir(), t); }
};

// One scenario: preparar sets up the database and files, the load runs once, its result must equal
// codigo, and verificar then inspects what is left.
struct CasoCarga
{
    // Becomes part of the test's name, so it must be unique among the cases and use only letters,
    // digits and underscores.
    const char *nome;
    std::function<void(CargaTest &)> preparar;
    int codigo;
    std::function<void(CargaTest &)> verificar;
};

// The closing log lines of a load that found at least one table file, even if it imported none of
// them. A run with no table file does not write them, and neither does one stopped by duplicates.
const QStringList Indices{"[INDICES] [REFAZENDO OS ÍNDICES DO BANCO DE DADOS] [INICIO]",
                          "[INDICES] [DESATIVANDO OS ÍNDICES DO BANCO DE DADOS]",
                          "[INDICES] [ATIVANDO OS ÍNDICES DO BANCO DE DADOS]",
                          "[INDICES] [AJUSTANDO AS ESTATÍSTICAS DOS ÍNDICES DO BANCO DE DADOS]",
                          "[INDICES] [REFAZENDO OS ÍNDICES DO BANCO DE DADOS] [FIM]", "[FIM DA IMPORTACAO]"};

// Found by GoogleTest through the argument's namespace; without it a failing case would be printed
// as raw bytes.
void PrintTo(const CasoCarga &c, std::ostream *os)
{
    *os << c.nome;
}

const CasoCarga casos[] = {
    {"UmaTabelaAtualizadaEUmaLinhaNova",
     [](CargaTest &t) {
         // Three outcomes from one file: 501 exists on both sides and is updated, 502 is only in
         // the file and is added, 503 is only local and must stay as it was.
         t.insert("CATEGORIA", {{"CODCATEGORIA", 501}, {"NOMECATEGORIA", "VELHA"}, {"DATAATUALIZACAO", Antes}});
         t.insert("CATEGORIA", {{"CODCATEGORIA", 503}, {"NOMECATEGORIA", "FICA"}, {"DATAATUALIZACAO", Antes}});
         t.escreverTbl("TMP_CATEGORIA.TBL", "CATEGORIA",
                       {{{"CODCATEGORIA", 501}, {"NOMECATEGORIA", "NOVA"}, {"DATAATUALIZACAO", Depois}},
                        {{"CODCATEGORIA", 502}, {"NOMECATEGORIA", "OUTRA"}, {"DATAATUALIZACAO", Depois}}});
     },
     0,
     [](CargaTest &t) {
         EXPECT_EQ(t.column("SELECT CODCATEGORIA || ' ' || TRIM(NOMECATEGORIA) FROM CATEGORIA ORDER BY 1"),
                   (QStringList{"501 NOVA", "502 OUTRA", "503 FICA"}));
         EXPECT_EQ(t.log(), QStringList({"[STARTUP DA IMPORTACAO] - [NUMERO DE ARQUIVOS IDENTIFICADOS : 1 ]",
                                         "[IMPORTACAO][CATEGORIA] [INICIO]", "[REMOVER_REGISTROS_ANTIGOS][CATEGORIA][0]",
                                         "[IMPORTACAO][CATEGORIA] [FIM]"})
                                + Indices);
         // A finished load leaves neither its file in the folder nor its external table in the
         // database.
         EXPECT_TRUE(t.arquivosCarga().isEmpty());
         EXPECT_FALSE(t.tabelaExiste("TMP_CATEGORIA"));
         // The 100 points are shared among the files found, so a single file is worth all of them.
         EXPECT_EQ(t.porta.incrementos, QList<int>{100});
         EXPECT_EQ(t.porta.totalEtapas, 1);
         EXPECT_EQ(t.porta.titulosProcesso.first(), QStringLiteral("Importando tabela CATEGORIA"));
     }},
    {"RegistrosRemovidos",
     [](CargaTest &t) {
         for (int c : {601, 602, 603})
             t.insert("CATEGORIA", {{"CODCATEGORIA", c}});
         // Each row names a table and, as text, the key to delete there; 603 is not listed and
         // must survive.
         t.escreverTbl("REGISTROSREMOVIDOS.TBL", "REGISTROSREMOVIDOS",
                       {{{"CODREGISTROSREMOVIDOS", 1}, {"TABELA", "CATEGORIA"}, {"CHAVES", "601"}},
                        {{"CODREGISTROSREMOVIDOS", 2}, {"TABELA", "CATEGORIA"}, {"CHAVES", "602"}}});
     },
     0,
     [](CargaTest &t) {
         EXPECT_EQ(t.column("SELECT CODCATEGORIA FROM CATEGORIA"), QStringList{"603"});
         // The removals run before the load and their file is not counted in it, hence 0 files and
         // the early end without the index lines.
         EXPECT_EQ(t.log(), (QStringList{"[STARTUP DA REMOCAO DE REGISTROS]",
                                         "[TABELA REMOVIDA][TMP_REGISTROSREMOVIDOS] [FIM]",
                                         "[FINALIZACAO DA REMOCAO DE REGISTROS]",
                                         "[STARTUP DA IMPORTACAO] - [NUMERO DE ARQUIVOS IDENTIFICADOS : 0 ]",
                                         "[NAO EXISTE ARQUIVO TBL]"}));
         EXPECT_EQ(t.porta.incrementos, (QList<int>{50, 50}));
         EXPECT_TRUE(t.arquivosCarga().isEmpty());
         EXPECT_FALSE(t.tabelaExiste("TMP_REGISTROSREMOVIDOS"));
     }},
    {"RegistrosRemovidosVazio",
     [](CargaTest &t) { t.escreverTbl("REGISTROSREMOVIDOS.TBL", "REGISTROSREMOVIDOS", {}); },
     0,
     [](CargaTest &t) {
         // The same two increments as with two listed rows, so they do not depend on how many rows
         // the file holds.
         EXPECT_EQ(t.porta.incrementos, (QList<int>{50, 50}));
         EXPECT_TRUE(t.arquivosCarga().isEmpty());
     }},
    {"RegistrosRemovidosQueNaoSaemDoLugar",
     [](CargaTest &t) {
         // A leftover that cannot be deleted: a folder holding a file.
         ASSERT_TRUE(QDir(t.pasta).mkpath("_REGISTROSREMOVIDOS.TBL/preso"));
         // 601 is the row that the removal file asks to delete; 602 is named nowhere.
         for (int c : {601, 602})
             t.insert("CATEGORIA", {{"CODCATEGORIA", c}});
         t.escreverTbl("REGISTROSREMOVIDOS.TBL", "REGISTROSREMOVIDOS",
                       {{{"CODREGISTROSREMOVIDOS", 1}, {"TABELA", "CATEGORIA"}, {"CHAVES", "601"}}});
         // An ordinary table file beside the blocked one, to see whether the load goes on after
         // the removals could not be done.
         t.escreverTbl("TMP_CATEGORIA.TBL", "CATEGORIA", {{{"CODCATEGORIA", 603}, {"DATAATUALIZACAO", Depois}}});
     },
     0,
     [](CargaTest &t) {
         // The blocked removal is not reported as an error: 601 is still there, 603 was imported
         // and the run returns 0.
         EXPECT_TRUE(t.porta.codigos.isEmpty());
         EXPECT_EQ(t.column("SELECT CODCATEGORIA FROM CATEGORIA ORDER BY 1"), (QStringList{"601", "602", "603"}));
         // The removal file keeps its name and stays in the folder, while the table file has been
         // used up.
         EXPECT_EQ(t.arquivosCarga(), QStringList{"REGISTROSREMOVIDOS.TBL"});
         EXPECT_TRUE(t.log().contains("[FINALIZACAO DA REMOCAO DE REGISTROS]"));
         EXPECT_TRUE(t.log().contains("[IMPORTACAO][CATEGORIA] [FIM]"));
     }},
    {"UsuarioGuardaProximoNumeroLocal",
     [](CargaTest &t) {
         // The local counter, 50, is ahead of the 10 that the file brings for the same user.
         t.insert("USUARIO", {{"CODUSUARIO", 7}, {"NUMPROXPEDIDO", 50}, {"NOMEUSUARIO", "ANA"}, {"DATAATUALIZACAO", Antes}});
         t.escreverTbl("TMP_USUARIO.TBL", "USUARIO",
                       {{{"CODUSUARIO", 7}, {"NUMPROXPEDIDO", 10}, {"NOMEUSUARIO", "ANA MARIA"}, {"DATAATUALIZACAO", Depois}},
                        {{"CODUSUARIO", 8}, {"NUMPROXPEDIDO", 3}, {"NOMEUSUARIO", "RUI"}, {"DATAATUALIZACAO", Depois}}});
     },
     0,
     [](CargaTest &t) {
         // User 7 takes the new name but keeps 50, since going back to 10 would hand out order
         // numbers already used. User 8 has no local row and takes 3 from the file.
         EXPECT_EQ(t.rows("SELECT CODUSUARIO, TRIM(NOMEUSUARIO), NUMPROXPEDIDO FROM USUARIO ORDER BY 1"),
                   (QList<QVariantList>{{7, "ANA MARIA", 50}, {8, "RUI", 3}}));
     }},
    {"ParPedidoItemPedido",
     [](CargaTest &t) {
         t.cadastrarPais();
         // The local order has key 5, but shares NUMPEDIDO 100, CODLICENCA 7 and CODUSUARIO 1 with
         // the file's order 900.
         t.insert("PEDIDO", {{"CODPEDIDO", 5}, {"NUMPEDIDO", 100}, {"CODLICENCA", 7}, {"CODUSUARIO", 1},
                             {"CODSTATUSPEDIDO", 1}});
         t.escreverTbl("TMP_PEDIDO.TBL", "PEDIDO",
                       {{{"CODPEDIDO", 900}, {"NUMPEDIDO", 100}, {"CODLICENCA", 7}, {"CODUSUARIO", 1}, {"CODSTATUSPEDIDO", 4}, {"CODLAYOUT", 0}},
                        {{"CODPEDIDO", 901}, {"NUMPEDIDO", 101}, {"CODLICENCA", 7}, {"CODUSUARIO", 1}, {"CODSTATUSPEDIDO", 4}, {"CODLAYOUT", 0}}});
         // CODUNIDADEVENDA arrives as 0: no such sale unit, stored as NULL.
         t.escreverTbl("TMP_ITEMPEDIDO.TBL", "ITEMPEDIDO",
                       {{{"CODITEMPEDIDO", 1}, {"CODPEDIDO", 900}, {"CODPRODUTO", 2}, {"QUANTIDADE", 4}},
                        {{"CODITEMPEDIDO", 2}, {"CODPEDIDO", 901}, {"CODPRODUTO", 1}, {"QUANTIDADE", 5}}});
     },
     0,
     [](CargaTest &t) {
         // The file's keys are not kept: 900 is recognised as local order 5 and only its status
         // changes to 4, while 901 is new and receives the next local key, 6.
         EXPECT_EQ(t.rows("SELECT CODPEDIDO, NUMPEDIDO, CODSTATUSPEDIDO FROM PEDIDO ORDER BY 1"),
                   (QList<QVariantList>{{5, 100, 4}, {6, 101, 4}}));
         // The items follow their orders to the new keys: the one written for 900 now belongs to
         // 5, the one for 901 to 6.
         EXPECT_EQ(t.rows("SELECT CODPEDIDO, CODPRODUTO, QUANTIDADE, CODUNIDADEVENDA FROM ITEMPEDIDO ORDER BY 1, 2"),
                   (QList<QVariantList>{{5, 2, 4, QVariant()}, {6, 1, 5, QVariant()}}));
         // Starts at 1 to skip the startup line. The pair shares one opening line, but each table
         // has its own closing line.
         EXPECT_EQ(t.log().mid(1, 4), (QStringList{"[IMPORTACAO][PEDIDO / ITEMPEDIDO] [INICIO]",
                                                   "[IMPORTACAO][PEDIDO] [FIM]", "[IMPORTACAO][ITEMPEDIDO] [FIM]",
                                                   Indices.first()}));
         EXPECT_FALSE(t.tabelaExiste("TMP_PEDIDO"));
         EXPECT_FALSE(t.tabelaExiste("TMP_ITEMPEDIDO"));
         EXPECT_TRUE(t.arquivosCarga().isEmpty());
         EXPECT_EQ(t.porta.incrementos, (QList<int>{50, 50}));
     }},
    {"ParesPedidoERetorno",
     [](CargaTest &t) {
         t.cadastrarPais();
         t.escreverTbl("TMP_PEDIDO.TBL", "PEDIDO",
                       {{{"CODPEDIDO", 900}, {"NUMPEDIDO", 100}, {"CODLICENCA", 7}, {"CODUSUARIO", 1}, {"CODLAYOUT", 0}}});
         t.escreverTbl("TMP_ITEMPEDIDO.TBL", "ITEMPEDIDO",
                       {{{"CODITEMPEDIDO", 1}, {"CODPEDIDO", 900}, {"CODPRODUTO", 1}, {"QUANTIDADE", 2}}});
         // Points to the order by the file's key, 900, which is not the key the order gets
         // locally.
         t.escreverTbl("TMP_RETORNO.TBL", "RETORNO",
                       {{{"CODRETORNO", 70}, {"CODPEDIDO", 900}, {"DESCRICAO", "ATENDIDO"}}});
         t.escreverTbl("TMP_ITEMRETORNO.TBL", "ITEMRETORNO",
                       {{{"CODITEMRETORNO", 80}, {"CODRETORNO", 70}, {"CODPRODUTO", 1}, {"QUANTIDADE", 2}}});
     },
     0,
     [](CargaTest &t) {
         // Joined through PEDIDO to compare NUMPEDIDO, because the local order key differs from
         // the file's; finding 100 shows that the link was carried over. The return itself keeps
         // its key, 70.
         EXPECT_EQ(t.rows("SELECT R.CODRETORNO, P.NUMPEDIDO, TRIM(R.DESCRICAO) FROM RETORNO R "
                          "JOIN PEDIDO P ON P.CODPEDIDO = R.CODPEDIDO"),
                   (QList<QVariantList>{{70, 100, "ATENDIDO"}}));
         EXPECT_EQ(t.rows("SELECT CODITEMRETORNO, CODRETORNO, CODUNIDADEVENDA FROM ITEMRETORNO"),
                   (QList<QVariantList>{{80, 70, QVariant()}}));
         // The order pair must come first, since a return can only be linked once its order has a
         // local key.
         EXPECT_EQ(t.log().mid(1, 6), (QStringList{"[IMPORTACAO][PEDIDO / ITEMPEDIDO] [INICIO]",
                                                   "[IMPORTACAO][PEDIDO] [FIM]", "[IMPORTACAO][ITEMPEDIDO] [FIM]",
                                                   "[IMPORTACAO][RETORNO / ITEMRETORNO] [INICIO]",
                                                   "[IMPORTACAO][RETORNO] [FIM]", "[IMPORTACAO][ITEMRETORNO] [FIM]"}));
         for (const char *tmp : {"TMP_PEDIDO", "TMP_ITEMPEDIDO", "TMP_RETORNO", "TMP_ITEMRETORNO"})
             EXPECT_FALSE(t.tabelaExiste(tmp)) << tmp;
         EXPECT_TRUE(t.arquivosCarga().isEmpty());
         // Two pairs are four files, so each one counts 25.
         EXPECT_EQ(t.porta.incrementos, (QList<int>{25, 25, 25, 25}));
     }},
    {"ItemPedidoSozinhoFicaNaPasta",
     [](CargaTest &t) { t.escreverTbl("TMP_ITEMPEDIDO.TBL", "ITEMPEDIDO", {{{"CODITEMPEDIDO", 1}}}); },
     0,
     [](CargaTest &t) {
         // Items without their order file are not an error: nothing is imported, the file waits in
         // the folder and the result is 0.
         EXPECT_EQ(t.count("ITEMPEDIDO"), 0);
         EXPECT_EQ(t.arquivosCarga(), QStringList{"TMP_ITEMPEDIDO.TBL"});
         // The index work still runs, because a table file was present even though it was not
         // imported.
         EXPECT_EQ(t.log().mid(1), Indices);
     }},
    {"PedidoSemItemPedido",
     [](CargaTest &t) { t.escreverTbl("TMP_PEDIDO.TBL", "PEDIDO", {{{"CODPEDIDO", 900}, {"CODLAYOUT", 0}}}); },
     codigo::CargaExternaPedido,
     [](CargaTest &t) {
         // The opposite case does fail: an order file without its item file imports no order, and
         // the log names the missing partner.
         EXPECT_EQ(t.count("PEDIDO"), 0);
         EXPECT_TRUE(t.log().contains(QStringLiteral("Não foi possivel renomear o arquivo ") + t.pasta
                                      + "/TMP_ITEMPEDIDO.TBL"));
     }},
    {"NomeLongoDeTabela",
     [](CargaTest &t) {
         // Both parent rows must exist, or the foreign keys of the imported row would have nothing
         // to point to.
         t.insert("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", 1}});
         t.insert("FORMADECOMPRA", {{"CODFORMADECOMPRA", 1}});
         t.escreverTbl("TMP_FORMADECOMPRATIPOFATURAMENTO.TBL", "FORMADECOMPRATIPOFATURAMENTO",
                       {{{"CODFORMADECOMPRATIPOFAT", 1}, {"CODFORMADECOMPRA", 1}, {"CODTIPOFATURAMENTO", 1}}});
     },
     0,
     [](CargaTest &t) {
         EXPECT_EQ(t.count("FORMADECOMPRATIPOFATURAMENTO"), 1);
         EXPECT_TRUE(t.log().contains("[REMOVER_REGISTROS_ANTIGOS][FORMADECOMPRATIPOFATURAMENTO][0]"));
         // TMP_ plus the full table name is 32 characters, so the external table goes by a shorter
         // name than the file, and the check has to look for that one.
         EXPECT_FALSE(t.tabelaExiste("TMP_FORMADECOMPRATIPOFAT"));
     }},
    {"ChaveEstrangeiraZeroSemPaiViraNula",
     [](CargaTest &t) {
         t.insert("CATEGORIA", {{"CODCATEGORIA", 1}});
         t.insert("LABORATORIO", {{"CODLABORATORIO", 1}});
         // Quoted because SIMILAR is a reserved word in the engine's SQL.
         t.insert("\"SIMILAR\"", {{"CODSIMILAR", 4}});
         // The products differ only in CODSIMILAR: 0 has no parent row, 4 has the one inserted
         // above.
         t.escreverTbl("TMP_PRODUTO.TBL", "PRODUTO",
                       {{{"CODPRODUTO", 1}, {"CODSIMILAR", 0}, {"CODUNIDADEESTOQUE", -1}},
                        {{"CODPRODUTO", 2}, {"CODSIMILAR", 4}, {"CODUNIDADEESTOQUE", -1}}});
     },
     0,
     [](CargaTest &t) {
         // The 0 is stored as NULL, as it would otherwise break the foreign key, while the valid 4
         // is kept.
         EXPECT_EQ(t.rows("SELECT CODPRODUTO, CODSIMILAR FROM PRODUTO ORDER BY 1"),
                   (QList<QVariantList>{{1, QVariant()}, {2, 4}}));
     }},
    {"ChavesDuplicadas",
     [](CargaTest &t) {
         // The local row has the same key as the two in the file, which shows whether either of
         // them gets through.
         t.insert("CATEGORIA", {{"CODCATEGORIA", 5}, {"NOMECATEGORIA", "ORIGINAL"}});
         t.escreverTbl("TMP_CATEGORIA.TBL", "CATEGORIA",
                       {{{"CODCATEGORIA", 5}, {"NOMECATEGORIA", "A"}, {"DATAATUALIZACAO", Depois}},
                        {{"CODCATEGORIA", 5}, {"NOMECATEGORIA", "B"}, {"DATAATUALIZACAO", Depois}}});
     },
     codigo::CargaDuplicados,
     [](CargaTest &t) {
         // Neither A nor B wins: when a key comes twice the stored row is left alone.
         EXPECT_EQ(t.column("SELECT TRIM(NOMECATEGORIA) FROM CATEGORIA"), QStringList{"ORIGINAL"});
         // The message is the last line, so the run stops there without the index lines.
         EXPECT_EQ(t.log().last(), QStringLiteral("OS seguintes itens ,5 ,da tabela CATEGORIA vieram duplicados."));
     }},
    {"TresArquivosUmDesconhecido",
     [](CargaTest &t) {
         t.escreverTbl("TMP_CATEGORIA.TBL", "CATEGORIA", {{{"CODCATEGORIA", 1}}});
         // Another four-character prefix in place of TMP_, with a table name that the map knows;
         // this file is still imported.
         t.escreverTbl("XYZWLABORATORIO.TBL", "LABORATORIO", {{{"CODLABORATORIO", 1}}});
         // Its contents are valid CATEGORIA rows, so only the unknown name in the file name can
         // keep key 2 out.
         t.escreverTbl("TMP_NAOEXISTE.TBL", "CATEGORIA", {{{"CODCATEGORIA", 2}}});
     },
     0,
     [](CargaTest &t) {
         EXPECT_EQ(t.count("CATEGORIA") + t.count("LABORATORIO"), 2);
         // Each of three files is worth 100 / 3, cut to 33. Only the two imported ones report it,
         // so the sum stays at 66.
         EXPECT_EQ(t.porta.incrementos, (QList<int>{33, 33}));
         EXPECT_EQ(t.arquivosCarga(), QStringList{"TMP_NAOEXISTE.TBL"});
     }},
    {"CargaInterrompidaRetomada",
     [](CargaTest &t) {
         t.escreverTbl("TMP_CATEGORIA.TBL", "CATEGORIA", {{{"CODCATEGORIA", 9}}});
         // The leading underscore is the name a file carries while being loaded, so this leaves
         // the folder as a run broken off halfway would.
         ASSERT_TRUE(QFile::rename(QDir(t.pasta).filePath("TMP_CATEGORIA.TBL"),
                                   QDir(t.pasta).filePath("_TMP_CATEGORIA.TBL")));
     },
     0,
     [](CargaTest &t) {
         EXPECT_EQ(t.count("CATEGORIA", "CODCATEGORIA = 9"), 1);
         // Taking the file back is logged before the startup line, under its name without the
         // underscore.
         EXPECT_EQ(t.log().first(), QStringLiteral("[ARQUIVO DE CARGA INTERROMPIDA RETOMADO] - [TMP_CATEGORIA.TBL]"));
         EXPECT_TRUE(t.arquivosCarga().isEmpty());
     }},
    {"BancoInacessivel",
     [](CargaTest &t) {
         t.escreverTbl("TMP_CATEGORIA.TBL", "CATEGORIA", {{{"CODCATEGORIA", 1}}});
         // Changed only after the file is written, so the importer is the one that meets the
         // missing database.
         t.ambiente.banco = t.dir.file("NAOEXISTE.FDB");
     },
     codigo::FalhaConexao,
     [](CargaTest &t) {
         // Stops here on an empty log, because first() needs at least one entry.
         ASSERT_FALSE(t.log().isEmpty());
         EXPECT_TRUE(t.log().first().startsWith("[ERRO] - [ERRO DE CONEXÃO] - ")) << t.log().first().toStdString();
         EXPECT_TRUE(t.log().first().contains(" Engine Code : ")) << t.log().first().toStdString();
         // With no connection the file is left under its own name, ready for a later run.
         EXPECT_EQ(t.arquivosCarga(), QStringList{"TMP_CATEGORIA.TBL"});
     }},
    {"LogSomenteLeituraNaoDerrubaACarga",
     [](CargaTest &t) {
         // /dev/full can be opened, but writes to it fail as on a full disk, so the log fails
         // while the load itself can work.
         ASSERT_TRUE(QFile::link("/dev/full", QDir(t.pastaPrograma).filePath("LOGIMPORTACAO.TXT")));
         t.escreverTbl("TMP_CATEGORIA.TBL", "CATEGORIA", {{{"CODCATEGORIA", 1}}});
     },
     0,
     [](CargaTest &t) {
         EXPECT_EQ(t.count("CATEGORIA"), 1);
         // The failed writes are reported through their own channel; codigos stays empty, so they
         // do not turn into an import error.
         EXPECT_FALSE(t.porta.falhasLog.isEmpty());
         EXPECT_TRUE(t.porta.codigos.isEmpty());
     }},
};

// Joins the load helpers with the case parameter, so that one test body serves the whole table.
class CargaCasos : public CargaTest, public ::testing::WithParamInterface<CasoCarga>
{
};

TEST_P(CargaCasos, Importa)
{
    const CasoCarga &c = GetParam();
    // An ASSERT that fails inside this lambda leaves only the lambda; the load and the checks
    // below still run.
    c.preparar(*this);
    const int r = importar();
    EXPECT_EQ(r, c.codigo);
    // An error has to reach the caller twice, as the return value and as the last code sent to the
    // port. For 0 the port is left to the case's own checks.
    if (c.codigo != 0) {
        ASSERT_FALSE(porta.codigos.isEmpty());
        EXPECT_EQ(porta.codigos.last(), c.codigo);
    }
    c.verificar(*this);
    senhaForaDosLogs();
}

// Names each test after its nome instead of a bare index, so a case can be picked out with a
// filter.
INSTANTIATE_TEST_SUITE_P(Casos, CargaCasos, ::testing::ValuesIn(casos),
                         [](const ::testing::TestParamInfo<CasoCarga> &i) { return std::string(i.param.nome); });

} // namespace
} // namespace importadortest
