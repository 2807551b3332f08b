// The database replacement by a received file, the dump modes and the
// emptying of the distributor's tables.

#include "Fixture.h"

#include "importer/core/ExitCodes.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace importadortest {
namespace {

namespace codigo = importador::codigo;

// The tests recognise a database by the name of its category 1. VIVO marks the original live
// database, RECEBIDO and OUTRO mark received files, and REGRA shows that the rules script ran on
// the result.
class ModosTest : public ImportadorTest
{
public:
    // A database with one marked category, at `arquivo` (relative to the test folder).
    QString bancoMarcado(const QString &arquivo, const QString &marca) const
    {
        const QString path = testsupport::copyReferenceDatabase(dir, arquivo);
        // The attachment is a temporary that does not outlive the insert, so no handle is kept on
        // a file the importer may later move or replace.
        testsupport::insert(db::Database::attach(path, testsupport::Owner, testsupport::OwnerPassword), "CATEGORIA",
                            {{"CODCATEGORIA", 1}, {"NOMECATEGORIA", marca}});
        return path;
    }
    QString marca() const { return scalar(QStringLiteral("SELECT TRIM(NOMECATEGORIA) FROM CATEGORIA")).toString(); }
    QString script() const { return QDir(pasta).filePath(QStringLiteral("QUILLOTRA.SQL")); }
};

// One starting state of the load folder and its outcome. `preparar` runs after the live database
// is marked VIVO and the script is written, so it can alter or remove either.
struct CasoSubstituicao
{
    const char *nome;
    std::function<void(ModosTest &)> preparar;
    int codigo;
    const char *marcaFinal; // nullptr: the live database is gone
    bool scriptApagado;
};

// GoogleTest finds this by overload and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const CasoSubstituicao &c, std::ostream *os)
{
    *os << c.nome;
}

// Only the first case replaces the live database. In the cases that end in FalhaConexao, a
// received file with another name or with 8192 bytes of 'z', the live data must still read VIVO
// and the script must remain.
const CasoSubstituicao casos[] = {
    {"RecebidoSubstituiEAplicaRegras",
     [](ModosTest &t) { t.bancoMarcado("Retorno/QUILLOTRA.FDB", "RECEBIDO"); }, 0, "REGRA", true},
    {"DoisArquivosFdbNadaMuda",
     [](ModosTest &t) {
         // Two .FDB files count as nothing to do, even though one has the expected name: the
         // result is 0 and the script stays unapplied.
         t.bancoMarcado("Retorno/QUILLOTRA.FDB", "RECEBIDO");
         t.bancoMarcado("Retorno/OUTRO.FDB", "OUTRO");
     },
     0, "VIVO", false},
    {"RecebidoComOutroNomeNaoApagaOVivo",
     [](ModosTest &t) { t.bancoMarcado("Retorno/OUTRO.FDB", "OUTRO"); }, codigo::FalhaConexao, "VIVO", false},
    {"RecebidoInvalidoNaoApagaOVivo",
     [](ModosTest &t) { testsupport::writeFile(QDir(t.pasta).filePath("QUILLOTRA.FDB"), QByteArray(8192, 'z')); },
     codigo::FalhaConexao, "VIVO", false},
    {"BancoVivoInexistente",
     [](ModosTest &t) {
         // A valid received file does not stand in for a missing live one; the run ends with
         // BancoInexistente and creates nothing at the live path.
         t.bancoMarcado("Retorno/QUILLOTRA.FDB", "RECEBIDO");
         QFile::remove(t.banco);
     },
     codigo::BancoInexistente, nullptr, false},
};

class SubstituicaoCasos : public ModosTest, public ::testing::WithParamInterface<CasoSubstituicao>
{
};

TEST_P(SubstituicaoCasos, Substitui)
{
    const CasoSubstituicao &c = GetParam();
    // The mark has to be written before `preparar`, because one case deletes the live file and
    // attaching would then no longer work.
    testsupport::insert(abrir(), "CATEGORIA", {{"CODCATEGORIA", 1}, {"NOMECATEGORIA", "VIVO"}});
    testsupport::writeFile(script(), "UPDATE CATEGORIA SET NOMECATEGORIA = 'REGRA'\n");
    c.preparar(*this);

    importador::importar imp(ambiente, porta);
    EXPECT_EQ(imp.executarCargaExterna(script()), c.codigo);
    if (c.marcaFinal) {
        EXPECT_EQ(marca(), QString::fromLatin1(c.marcaFinal));
    } else {
        // With the live database gone there is nothing to attach to, so the absence of the file is
        // checked instead of the mark.
        EXPECT_FALSE(QFile::exists(banco));
    }
    EXPECT_EQ(QFile::exists(script()), !c.scriptApagado);
    // After a full replacement both the received file and the script have been used up, so the
    // load folder must be empty. A result of 0 alone does not prove this, since the case with two
    // files also returns 0.
    if (c.codigo == 0 && c.scriptApagado) {
        EXPECT_EQ(arquivosCarga(), QStringList());
    }
    senhaForaDosLogs();
}

// The case name becomes part of the test name, so `nome` must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Casos, SubstituicaoCasos, ::testing::ValuesIn(casos),
                         [](const ::testing::TestParamInfo<CasoSubstituicao> &i) { return std::string(i.param.nome); });

TEST_F(ModosTest, NadaParaImportar)
{
    // Neither file counts as a load: one has another extension and the other has .tbl in lower
    // case. The script is not created either, and the run must still return 0 without reporting a
    // code.
    testsupport::writeFile(QDir(pasta).filePath("A.atu"), "x");
    testsupport::writeFile(QDir(pasta).filePath("TMP_CATEGORIA.tbl"), "x");
    importador::importar imp(ambiente, porta);
    EXPECT_EQ(imp.executarCargaExterna(script()), 0);
    EXPECT_TRUE(porta.codigos.isEmpty());
    EXPECT_TRUE(linhasLog(QStringLiteral("LOGIMPORTACAO.TXT")).isEmpty());
}

TEST_F(ModosTest, DumpExportadoEImportadoComRegras)
{
    testsupport::insert(abrir(), "CATEGORIA", {{"CODCATEGORIA", 1}, {"NOMECATEGORIA", "VIVO"}});
    const QString dump = dir.file(QStringLiteral("Backup/QUILLOTRADUMP.SQL"));
    // The folder is made beforehand, because an export into a folder that does not exist fails
    // with DumpExportar.
    QDir().mkpath(dir.file(QStringLiteral("Backup")));
    EXPECT_EQ(importador::exportarDump(ambiente, dump, porta), 0);
    EXPECT_TRUE(QFile::exists(dump));
    EXPECT_EQ(linhasLog(QStringLiteral("LOGEXPORTABANCO.TXT")),
              (QStringList{"[EXPORTACAO DO BANCO DE DADOS] [INICIO]", "[EXPORTACAO DO BANCO DE DADOS] [FIM]"}));

    // Into a new database of the current generation, with the rules.
    importador::Ambiente novo = ambiente;
    // The target is a fresh copy of the reference database, not of the one marked above, so a VIVO
    // found in it can only have come through the dump.
    novo.banco = testsupport::copyReferenceDatabase(dir, QStringLiteral("NOVO.FDB"));
    const QString regras = dir.file(QStringLiteral("REGRASQUILLOTRA.SQL"));
    // The rule writes a different column from the mark, so one row proves both steps. It also
    // proves their order: an update run before the dump was loaded would find no category to
    // change.
    testsupport::writeFile(regras, "UPDATE CATEGORIA SET DESCRICAO = 'REGRA'\n");
    EXPECT_EQ(importador::importarDump(novo, dump, regras, porta), 0);
    const db::Database d = db::Database::attach(novo.banco, testsupport::Owner, testsupport::OwnerPassword);
    EXPECT_EQ(testsupport::rows(d, "SELECT TRIM(NOMECATEGORIA), TRIM(DESCRICAO) FROM CATEGORIA"),
              (QList<QVariantList>{{"VIVO", "REGRA"}}));
    EXPECT_TRUE(porta.codigos.isEmpty());
}

TEST_F(ModosTest, FalhasDosDumpsNaoTocamNoBanco)
{
    testsupport::insert(abrir(), "CATEGORIA", {{"CODCATEGORIA", 1}, {"NOMECATEGORIA", "VIVO"}});
    EXPECT_EQ(importador::exportarDump(ambiente, dir.file("nao/existe/dump"), porta), codigo::DumpExportar);
    EXPECT_EQ(importador::importarDump(ambiente, dir.file("semdump"), "NULL", porta), codigo::DumpImportar);
    EXPECT_EQ(marca(), QStringLiteral("VIVO"));
    // Unlike log failures, these codes go through setRetorno, one for each failed call and in call
    // order.
    EXPECT_EQ(porta.codigos, (QList<int>{codigo::DumpExportar, codigo::DumpImportar}));
    const QStringList log = linhasLog(QStringLiteral("LOGIMPORTABANCO.TXT"));
    ASSERT_EQ(log.size(), 2) << log.join("|").toStdString();
    EXPECT_TRUE(log[1].startsWith("[ERRO] - [ERRO IMPORTANDO O BANCO DE DADOS] - ")) << log[1].toStdString();
}

TEST_F(ModosTest, ApagarBancoGuardaPedidosETabelasDoSistema)
{
    cadastrarPais();
    insert("CATEGORIA", {{"CODCATEGORIA", 2}});
    insert("USUARIO", {{"CODUSUARIO", 3}});
    // The order refers to client 1 and its item to product 1. Product 2, category 2 and user 3 are
    // there to be deleted.
    insert("PEDIDO", {{"CODPEDIDO", 5}, {"CODCLIENTE", 1}});
    insert("ITEMPEDIDO", {{"CODITEMPEDIDO", 1}, {"CODPEDIDO", 5}, {"CODPRODUTO", 1}});
    // Taken before the deletion and compared after it, so the test does not depend on how many
    // parameters or which version the reference database holds.
    const QList<QVariantList> sistema = rows("SELECT (SELECT COUNT(*) FROM SYSPARAM), VERSAO FROM VERSAOFDB");

    EXPECT_EQ(importador::apagarBanco(ambiente, porta), 0);
    EXPECT_EQ(count("PEDIDO") + count("ITEMPEDIDO"), 2);
    // What the kept orders refer to stays; everything else goes.
    EXPECT_EQ(column("SELECT CODPRODUTO FROM PRODUTO"), QStringList{"1"});
    EXPECT_EQ(column("SELECT CODCATEGORIA FROM CATEGORIA"), QStringList{"1"});
    EXPECT_EQ(count("CLIENTE"), 1);
    EXPECT_EQ(count("USUARIO"), 0);
    EXPECT_EQ(rows("SELECT (SELECT COUNT(*) FROM SYSPARAM), VERSAO FROM VERSAOFDB"), sistema);
    const QStringList log = linhasLog(QStringLiteral("LOGAPAGABANCO.TXT"));
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last(), QStringLiteral("[APAGANDO O BANCO DE DADOS] [FIM]"));
}

} // namespace
} // namespace importadortest
