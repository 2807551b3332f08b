// The rules script: whole statements per line, batches at blank lines and
// at the end of a script whose last line has its break, progress in tenths,
// failures with their codes.

#include "Fixture.h"

#include "importer/core/ExitCodes.h"
#include "importer/core/Passos.h"

#include <QDir>
#include <QFile>

namespace importadortest {
namespace {

namespace codigo = importador::codigo;

// Builds n statements, one per line, with N running from 1 to n. `fim` follows the last one too,
// so the script ends with a line break.
QByteArray insercoes(int n, const char *fim)
{
    QByteArray s;
    for (int i = 1; i <= n; ++i)
        s += "INSERT INTO REGRA_T (N) VALUES (" + QByteArray::number(i) + ")" + fim;
    return s;
}

// A script and what it must leave behind. `lotes` counts logged batch lines, not executed batches:
// a last line without a break runs but logs none.
struct CasoRegras
{
    const char *nome;
    QByteArray script; // empty: no script file
    int codigo;
    int lotes;          // batch lines logged
    QList<int> linhasN; // REGRA_T.N afterwards
    int incrementos;    // progress steps of 10
};

// The literal is 2500 characters long and fits the VARCHAR(3000) column, so any loss would come
// from reading the script. It is defined ahead of `casos` because that array copies it during
// static initialisation.
const QByteArray Longa = "INSERT INTO REGRA_T (N, S) VALUES (1, '" + QByteArray(2500, 'x') + "')\n";

void PrintTo(const CasoRegras &c, std::ostream *os)
{
    *os << c.nome;
}

// The failing case shows that a batch is the unit of commit. Batches 1 and 2 keep their rows,
// while row 3 is lost because it shares its batch with the insert into NAOEXISTE, and that batch
// is not logged. The CR LF case expects a single batch for 25 lines, so the CR must not make a
// line look blank or split it.
const CasoRegras casos[] = {
    {"TerminaComQuebraUmLoteAMais", "INSERT INTO REGRA_T (N) VALUES (1)\n\nINSERT INTO REGRA_T (N) VALUES (2)\n", 0, 2,
     {1, 2}, 0},
    {"VinteECincoLinhasCrLf", insercoes(25, "\r\n"), 0, 1,
     {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}, 12},
    {"MenosDeDezLinhasSemProgresso", insercoes(3, "\n"), 0, 1, {1, 2, 3}, 0},
    {"UltimaLinhaSemQuebraInteira", "INSERT INTO REGRA_T (N) VALUES (7)", 0, 0, {7}, 0},
    {"LinhaLongaNaoECortada", Longa, 0, 1, {1}, 0},
    {"FalhaNoTerceiroLote",
     "INSERT INTO REGRA_T (N) VALUES (1)\n\nINSERT INTO REGRA_T (N) VALUES (2)\n\nINSERT INTO REGRA_T (N) VALUES (3)\n"
     "INSERT INTO NAOEXISTE (N) VALUES (4)\n",
     codigo::RegrasComando, 2, {1, 2}, 0},
    {"ScriptAusente", QByteArray(), codigo::RegrasAbrir, 0, {}, 0},
};

class RegrasCasos : public ImportadorTest, public ::testing::WithParamInterface<CasoRegras>
{
};

TEST_P(RegrasCasos, Aplica)
{
    const CasoRegras &c = GetParam();
    testsupport::immediate(abrir(), QStringLiteral("CREATE TABLE REGRA_T (N INTEGER, S VARCHAR(3000))"));
    const QString script = QDir(pasta).filePath(QStringLiteral("QUILLOTRA.SQL"));
    if (!c.script.isEmpty())
        testsupport::writeFile(script, c.script);

    importador::Execucao run(ambiente, porta);
    // The call itself tells only success (0) from failure (-1); the specific code is left in
    // `run.retorno`.
    const int r = importador::GerarDump().ImportarRegrasDb(script, run);
    EXPECT_EQ(r, c.codigo == 0 ? 0 : -1);
    EXPECT_EQ(run.retorno, c.codigo);

    QList<QVariantList> esperadas;
    for (int n : c.linhasN)
        esperadas << QVariantList{n};
    EXPECT_EQ(rows(QStringLiteral("SELECT N FROM REGRA_T ORDER BY N")), esperadas);
    // Builds a list of `incrementos` entries, each 10, so the number of steps and their size are
    // checked together.
    EXPECT_EQ(porta.incrementos, QList<int>(c.incrementos, 10));

    const QStringList log = linhasLog(QStringLiteral("LOGAPLICAREGRAS.TXT"));
    QStringList lotes;
    for (int i = 1; i <= c.lotes; ++i)
        lotes << QStringLiteral("[APLICANDO O %1º LOTE DE VALIDACOES NO BANCO DE DADOS]").arg(i);
    // Guards the access to the first line and makes sure there are enough lines for the batch
    // comparison.
    ASSERT_GE(log.size(), 1 + c.lotes);
    EXPECT_EQ(log.first(), QStringLiteral("[STARTUP DA VALIDACAO DO BANCO DE DADOS RECEBIDO DO SERVIDOR]"));
    EXPECT_EQ(log.mid(1, c.lotes), lotes);
    // A missing script fits neither branch; for it only the start line and the code are checked.
    if (c.codigo == 0) {
        EXPECT_EQ(log.mid(1 + c.lotes), (QStringList{"[BANCO DE DADOS RECEBIDO] - [ OK ]", "[FIM DO PROCESSAMENTO]"}));
    } else if (c.codigo == codigo::RegrasComando) {
        ASSERT_EQ(log.size(), 2 + c.lotes) << log.join("|").toStdString();
        EXPECT_TRUE(log.last().startsWith("[ERRO] - [GRAVANDO REGRAS DO BANCO] - ")) << log.last().toStdString();
        // The digits are the beginning of an engine code, which shows that the failure came from
        // the database. An error without such a code would have text in this place.
        EXPECT_TRUE(log.last().contains(" Engine Code : 3355"));
    }
    if (QString(c.nome) == "LinhaLongaNaoECortada") {
        EXPECT_EQ(scalar("SELECT CHAR_LENGTH(S) FROM REGRA_T").toInt(), 2500);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, RegrasCasos, ::testing::ValuesIn(casos),
                         [](const ::testing::TestParamInfo<CasoRegras> &i) { return std::string(i.param.nome); });

} // namespace
} // namespace importadortest
