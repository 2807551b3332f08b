// The main program's start-up on the generated catalogue's database: the
// attach, the configuration, the start-up sequence with the daily
// maintenance (old-record removal, system parameters, placeholder rows) and
// the first window shown (offscreen), against a bare attach through the
// database layer plus the SELECTs and the procedure the start-up runs, on a
// fresh copy of the database each time.
//
// Prints the median (wall-clock) of each and the ratio start-up / baseline.
//
//   bench_startup [runs=5]

#include "app/janela/TFrmPrincipal.h"
#include "cipher/Criptografa.h"
#include "core/LocalTime.h"
#include "foundation/db/Db.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "platform/Paths.h"
#include "support/catalogo/Catalogue.h"

#include "BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <vector>

namespace {

using bench::Password;
using bench::User;

// Boxes shown nowhere, questions answered "no".
struct Silencio : Utils::MessageSink
{
    // Nobody can close a box on the offscreen platform, so messages are dropped and each question
    // gets an immediate "no" instead of waiting inside a timed run.
    void show(const QString &, const QString &, const QString &) override {}
    bool askYesNo(const QString &, const QString &) override { return false; }
};

// The statements run in this order in one transaction. Most look up fixed codes, and the lookup is
// paid for whether or not the row exists. SIMILAR is quoted because it is a reserved word in
// Firebird.
const char *const Consultas[] = {
    "SELECT * FROM CONFIGURACAO",
    "SELECT VERSAO, VERSAOSERVIDOR FROM VERSAOFDB",
    "SELECT P.CODPEDIDO, COUNT(I.CODITEMPEDIDO) FROM PEDIDO P LEFT JOIN ITEMPEDIDO I ON I.CODPEDIDO = P.CODPEDIDO"
    " WHERE P.CODSTATUSPEDIDO IN (1, 101, 102, 103, 104) GROUP BY P.CODPEDIDO HAVING COUNT(I.CODITEMPEDIDO) = 0",
    "EXECUTE PROCEDURE REMOCAO_PARAMETRIZADA_SAP",
    "SELECT * FROM SYSPARAM",
    "SELECT * FROM FORMADECOMPRA WHERE CODFORMADECOMPRA = -1",
    "SELECT * FROM FORMADECOMPRA WHERE CODFORMADECOMPRA = -2",
    "SELECT * FROM TIPOFORMADECOMPRA WHERE CODTIPOFORMADECOMPRA = -1",
    "SELECT * FROM CATEGORIA WHERE CODCATEGORIA = -1",
    "SELECT * FROM REPRESENTANTE WHERE CODREPRESENTANTE = -1",
    "SELECT * FROM CLIENTE WHERE CODCLIENTE = -1",
    "SELECT * FROM COMPANY WHERE CODCOMPANY = -1",
    "SELECT * FROM GRUPOPRECO WHERE CODGRUPOPRECO = -1",
    "SELECT * FROM FILIAL WHERE CODFILIAL = -1",
    "SELECT * FROM TIPOFATURAMENTO WHERE CODTIPOFATURAMENTO = -1",
    "SELECT * FROM \"SIMILAR\" WHERE CODSIMILAR = 0",
    "SELECT * FROM STATUSPEDIDO WHERE CODSTATUSPEDIDO BETWEEN 101 AND 104",
};

// Attach, commit and detach all happen in here, so the caller's timing covers the whole life of
// the connection.
void baseline(const QString &banco)
{
    db::Database d = db::Database::attach(banco, User, Password);
    db::Transaction t(d);
    for (const char *sql : Consultas) {
        db::Statement s(t, QString::fromUtf8(sql));
        s.execute();
        // The procedure call in the list returns no cursor to read. For the SELECTs every row is
        // fetched and thrown away, because executing alone would leave out the cost of reading the
        // result.
        if (s.isSelect())
            while (s.next()) {
            }
    }
    t.commit();
    d.detach();
}

// Writes the configuration the start-up is run with. The file name is appended directly to pasta,
// which must therefore end in a slash.
void escreverIni(const QString &pasta, const QString &banco)
{
    // The same text as the section header written below. It goes into each Cifrar call along with
    // the value, so a renamed section has to change in both places.
    const QString secao = QStringLiteral("VANTORIM");
    const Criptografa c;
    QFile f(pasta + QStringLiteral("FERROLO.INI"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write FERROLO.INI");
    // Only the database path, user and password go through Cifrar; the other entries are plain
    // text. The load date is today's, taken afresh on each call.
    f.write("[SORVANE]\r\nSUBMODEL=Q0005\r\n[VANTORIM]\r\nDATABASE=" + c.Cifrar(banco, secao).toLatin1() + "\r\nDBANAME="
            + c.Cifrar(User, secao).toLatin1() + "\r\nDATABASEPASSWORD=" + c.Cifrar(Password, secao).toLatin1()
            + "\r\nGRAVARARQUIVOVERSOES=NAO\r\nARMAZENARCONFIGURACAOREGIONAL=1\r\nDATAATUCARGA="
            + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + "\r\n");
}

// Attach, start-up and first window; the close is not counted.
double inicio(const QString &pasta)
{
    // Declared outside the lambda so that the window outlives the timed part and can be closed and
    // deleted off the clock.
    app::TFrmPrincipal *janela = nullptr;
    const double t = bench::timed([&] {
                         janela = new app::TFrmPrincipal({});
                         // The global is set before FormCreate runs, so start-up code that reaches
                         // the main form through it finds this window. It is cleared again after
                         // the delete, so it does not dangle between runs.
                         Utils::pFormPrincipal = janela;
                         app::Principal &p = janela->principal();
                         p.FormCreate();
                         // With the message sink silent, a failed open would show nothing. This
                         // flag stops an aborted start-up from being recorded as a very fast one.
                         if (p.encerrarProcesso)
                             throw std::runtime_error("the database could not be opened");
                         janela->show();
                         p.FormActivate();
                         // show only queues part of the work. Handling the pending events here
                         // brings the window's first display into the measured time.
                         QApplication::processEvents();
                     }).wall;
    janela->principal().FormClose();
    delete janela;
    Utils::pFormPrincipal = nullptr;
    // Main removes NOVOS before each run, so finding it now shows that this start-up created it.
    // Without that removal, a folder from the run before would satisfy the check.
    if (QFileInfo(pasta + QStringLiteral("NOVOS")).isDir() == false)
        throw std::runtime_error("the start-up did not run");
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    core::fixaFusoHorario();
    // Must be set before the QApplication is constructed, because Qt picks its platform plugin
    // there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    db::configureEmbeddedRoot(QStringLiteral(Q_BENCH_FIREBIRD_ROOT));
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    const bench::WorkFolder trabalho(QStringLiteral(Q_BENCH_EXT_DIR), QStringLiteral("bench-startup-"));
    // The trailing slash matters: the paths below, and those in escreverIni and inicio, are made
    // by plain concatenation.
    const QString pasta = trabalho.path() + QStringLiteral("/Sistema/");
    QDir().mkpath(pasta + QStringLiteral("DB"));
    platform::setProgramFolderForTests(pasta);
    Silencio silencio;
    // The sink is a local object, so it has to stay alive while installed. It is uninstalled at
    // the end of main, on the error path too.
    Utils::setMessageSink(&silencio);
    int status = 0;
    try {
        const QString fonte = catalogue::fixtureDatabasePath();
        std::printf("catalogue database: %.1f MB\n", double(QFileInfo(fonte).size()) / (1024 * 1024));
        std::vector<double> nossa, base;
        for (int run = 0; run < runs; ++run) {
            const QString banco = pasta + QStringLiteral("DB/QUILLOTRA.FDB");
            bench::copyDatabase(fonte, banco);
            base.push_back(bench::timed([&] { baseline(banco); }).wall);

            // The baseline has already run and committed the removal procedure on the first copy.
            // Copying again gives the start-up the same untouched data, so it has the same work to
            // do.
            bench::copyDatabase(fonte, banco);
            escreverIni(pasta, banco);
            QDir(pasta + QStringLiteral("NOVOS")).removeRecursively();
            nossa.push_back(inicio(pasta));
            std::printf("run %d: start-up %.3f s, bare attach + SELECTs %.3f s\n", run + 1, nossa.back(), base.back());
        }
        const double mn = bench::median(nossa), mb = bench::median(base);
        // This ratio is a cost, not a speed: 1.5 s against 0.5 s prints 3.00, and lower is better.
        std::printf("median: start-up %.3f s, baseline %.3f s; ratio start-up / baseline %.2f\n", mn, mb, mn / mb);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_startup: %s\n", e.what());
        status = 2;
    }
    Utils::setMessageSink(nullptr);
    platform::setProgramFolderForTests({});
    return status;
}
