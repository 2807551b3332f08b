// The price-list procedures on the generated distributor catalogue, as an
// order's set-up runs them (the customer chosen, then the condition):
//  (a) ATUALIZA_PRECOPRODUTO for one customer and branch after a change of
//      the catalogue (the list is built), against a baseline measured in the
//      same process on the same database: the same rows deleted and
//      inserted again by one bare INSERT INTO ... SELECT of the same joins
//      (no index switch, no counter, no mix discounts), committed, each from
//      the same starting list;
//  (b) ATUALIZA_PRECOPRODUTO for another customer of the same price and
//      stock group, the catalogue unchanged (the list built for the first
//      serves), against the same baseline;
//  (c) CARREGA_DESCONTOS_PEDIDOS (the order discount list LISTA_DESCONTOS)
//      for the customer with the most purchase modes;
// and the set-up, (a) or (b) followed by (c).
// Scale 1 is the catalogue the build loaded; other scales are generated and
// loaded into a copy of the reference database first (not timed).
//
// The engine's default page cache (256 pages in SuperClassic) makes the 4x
// lists I/O-bound; a third argument gives the copies a page cache of that
// many pages (set in the file's header with fbsvcmgr), 0 keeps the default.
//
// Prints, per size, the medians (wall-clock and thread processor time), the
// ratio baseline / procedure as a speed, and the growth of each time
// between the sizes.
//
//   bench_precos [scales=1,4] [runs=5] [pagebuffers=0]

#include "foundation/db/Db.h"
#include "support/catalogo/Catalogue.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <vector>

namespace {

using bench::Password;
using bench::User;

using bench::Time;

// The rows the procedure inserts, for a price group and a stock group.
const char *const BareInsert =
    "INSERT INTO PRECOPRODUTO (CODPRECO, PRECOCUSTO, PRECOCUSTOANTERIOR, PRECOVENDA, PRECOVENDAANTERIOR, "
    "CODGRUPOPRECO, DATAATUALIZACAOPRECO, PISCOFINS, PERCENTUAL, CODPRODUTO, CODCATEGORIA, DESCRICAO, CODEAN13, "
    "CODPRODUTOFORNEC, DATADESATIVACAO, ESTADOATIVACAO, ESTADOPRECOPRODUTO, PESO, CODLABORATORIO, CODSIMILAR, "
    "FLAGKIT, DATACADASTRO, DATAATUALIZACAOPRODUTO, DESCRICAOLABORATORIO, ESTOQUE, SITUACAOESTOQUE, COREXIBICAO, "
    "QUANTIDADE, PRECOFINAL, DESCONTO, DESCONTOQUORVELMIX, PRAZO, PROMOCAO, QUORVELMIX, CODLINHA, "
    "GRUPOSUBSORTIMENTO, PIS, PRECOCUSTOHISTORICO, CODUNIDADEVENDA, CODUNIDADEESTOQUEFORNEC) "
    "SELECT PR.CODPRECO, PR.PRECOCUSTO, PR.PRECOCUSTOANTERIOR, PR.PRECOVENDA, PR.PRECOVENDAANTERIOR, "
    "PR.CODGRUPOPRECO, PR.DATAALTERACAO, PR.PISCOFINS, "
    "IIF(COALESCE(PR.PRECOVENDAANTERIOR, 0) = 0, 0, (PR.PRECOVENDA - PR.PRECOVENDAANTERIOR) * 100 / PR.PRECOVENDAANTERIOR), "
    "P.CODPRODUTO, P.CODCATEGORIA, P.DESCRICAO, P.CODEAN13, P.CODPRODUTOFORNEC, P.DATADESATIVACAO, "
    "P.ESTADOATIVACAO, P.ESTADOPRECOPRODUTO, P.PESO, P.CODLABORATORIO, P.CODSIMILAR, P.FLAGKIT, P.DATACADASTRO, "
    "P.DATAATUALIZACAO, SUBSTRING(L.DESCRICAO FROM 1 FOR 40), E.ESTOQUE, E.SITUACAOESTOQUE, "
    "IIF(E.ESTOQUE IS NULL OR E.ESTOQUE = 0 OR COALESCE(E.SITUACAOESTOQUE, '') = 'N', '003737FF', "
    "SUBSTRING(P.COREXIBICAO FROM 1 FOR 8)), 0, 0, 0, 0, 0, 0, 'N', P.CODLINHA, P.GRUPOSUBSORTIMENTO, P.PIS, "
    "PR.PRECOCUSTO, UV.CODUNIDADEVENDA, UE.CODUNIDADEESTOQUEFORNEC "
    "FROM PRECO PR JOIN PRODUTO P ON P.CODPRODUTO = PR.CODPRODUTO "
    "JOIN LABORATORIO L ON L.CODLABORATORIO = P.CODLABORATORIO "
    "LEFT JOIN ESTOQUE E ON E.CODPRODUTO = P.CODPRODUTO AND E.CODGRUPOESTOQUE = :ESTOQUE "
    "LEFT JOIN UNIDADEVENDA UV ON UV.CODPRODUTO = P.CODPRODUTO AND UV.FLAGUNIDADEPADRAO = 1 AND UV.REMOVIDO = 0 "
    "LEFT JOIN UNIDADEESTOQUE UE ON UE.CODUNIDADEESTOQUE = UV.CODUNIDADEESTOQUE AND UE.REMOVIDO = 0 "
    "WHERE PR.CODGRUPOPRECO = :PRECO AND P.ESTADOATIVACAO = 1 AND P.REMOVIDO = 0 AND L.REMOVIDO = 0";

// One statement in a read-committed transaction of its own, committed.
void run(db::Database d, const QString &sql, const QVariantMap &params = {})
{
    db::Transaction tr(d, db::TransactionOptions::readCommitted());
    db::Statement s(tr, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        s.bind(it.key(), it.value());
    s.execute();
    s.close();
    tr.commit();
}

QVariantList firstRow(db::Database d, const QString &sql)
{
    db::Transaction tr(d, db::TransactionOptions::readOnlyCommitted());
    db::Statement s(tr, sql);
    s.execute();
    QVariantList row;
    if (s.next())
        for (int i = 0; i < s.columnCount(); ++i)
            row << s.value(i);
    s.close();
    tr.commit();
    return row;
}

// The page cache of the file's header, through the services manager.
void setPageBuffers(const QString &path, int pages)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("fbsvcmgr"));
    if (tool.isEmpty())
        throw std::runtime_error("fbsvcmgr not found");
    QProcess p;
    p.start(tool, {QStringLiteral("service_mgr"), QStringLiteral("-user"), User, QStringLiteral("-password"), Password,
                   QStringLiteral("action_properties"), QStringLiteral("dbname"), path,
                   QStringLiteral("prp_page_buffers"), QString::number(pages)});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        throw std::runtime_error("fbsvcmgr failed: " + p.readAllStandardError().toStdString());
}

struct Result
{
    double scale = 1;
    qint64 products = 0, prices = 0, listRows = 0, discountRows = 0;
    std::vector<double> procWall, procCpu, bareWall, bareCpu, listWall, listCpu, keptWall, keptCpu;
    bool kept = false;   // a second customer of the same groups was found
};

void measure(const QString &path, Result &r, int runs)
{
    db::Database d = db::Database::attach(path, User, Password);
    r.products = firstRow(d, "SELECT COUNT(*) FROM PRODUTO").value(0).toLongLong();
    r.prices = firstRow(d, "SELECT COUNT(*) FROM PRECO").value(0).toLongLong();
    // A customer and branch with exactly one price group, and their stock group.
    const QVariantList pair = firstRow(
        d, "SELECT FIRST 1 CF.CODCLIENTE, CF.CODFILIAL, MIN(G.CODGRUPOPRECO), MIN(F.CODGRUPOESTOQUE) "
           "FROM CLIENTEFILIAL CF JOIN CLIENTEFILIALGRUPOPRECO G ON G.CODCLIENTEFILIAL = CF.CODCLIENTEFILIAL "
           "JOIN FILIAL F ON F.CODFILIAL = CF.CODFILIAL "
           "GROUP BY CF.CODCLIENTE, CF.CODFILIAL HAVING COUNT(DISTINCT G.CODGRUPOPRECO) = 1 ORDER BY 1, 2");
    if (pair.size() != 4)
        throw std::runtime_error("no customer with one price group");
    const QVariantMap procParams{{"C", pair[0]}, {"F", pair[1]}};
    const QVariantMap bareParams{{"PRECO", pair[2]}, {"ESTOQUE", pair[3]}};
    // Another customer's branch whose price group and stock group are the same.
    const QVariantList other = firstRow(
        d, QStringLiteral(
               "SELECT FIRST 1 CF.CODCLIENTE, CF.CODFILIAL FROM CLIENTEFILIAL CF "
               "JOIN CLIENTEFILIALGRUPOPRECO G ON G.CODCLIENTEFILIAL = CF.CODCLIENTEFILIAL "
               "JOIN FILIAL F ON F.CODFILIAL = CF.CODFILIAL WHERE CF.CODCLIENTE <> %1 AND F.CODGRUPOESTOQUE = %2 "
               "GROUP BY CF.CODCLIENTE, CF.CODFILIAL HAVING COUNT(DISTINCT G.CODGRUPOPRECO) = 1 "
               "AND MIN(G.CODGRUPOPRECO) = %3 ORDER BY 1, 2")
               .arg(pair[0].toInt())
               .arg(pair[3].toInt())
               .arg(pair[2].toInt()));
    r.kept = other.size() == 2;
    const QVariantMap keptParams{{"C", other.value(0)}, {"F", other.value(1)}};
    // The customer with the most purchase modes; the code is the start their codes share.
    const QVariantList customer = firstRow(
        d, "SELECT FIRST 1 CF.CODCLIENTE, SUBSTRING(MIN(F.CODFORMADECOMPRAFORNEC) FROM 1 FOR 2) "
           "FROM CLIENTEFORMADECOMPRA CF JOIN FORMADECOMPRA F ON F.CODFORMADECOMPRA = CF.CODFORMADECOMPRA "
           "GROUP BY CF.CODCLIENTE ORDER BY COUNT(*) DESC, 1");
    if (customer.size() != 2)
        throw std::runtime_error("no customer with purchase modes");
    const QVariantMap listParams{{"C", customer[0]}, {"M", customer[1]}};

    // Each timed rebuild starts from the same state: the list the procedure
    // built, committed, its old versions collected by a full read. (Left as
    // they are, a run would pay for the garbage of the run before it.)
    const auto reset = [&] {
        run(d, "EXECUTE PROCEDURE ATUALIZA_PRECOPRODUTO(:C, :F, -1, 0, 1)", procParams);
        firstRow(d, "SELECT COUNT(*) FROM PRECOPRODUTO");
    };
    for (int i = 0; i < runs; ++i) {
        reset();
        // A change of the catalogue, as a load makes one.
        run(d, "UPDATE PRECO SET PRECOVENDA = PRECOVENDA WHERE CODPRECO = (SELECT MIN(CODPRECO) FROM PRECO)");
        const Time proc = bench::timed([&] {
            run(d, "EXECUTE PROCEDURE ATUALIZA_PRECOPRODUTO(:C, :F, -1, 0, 1)", procParams);
        });
        const qint64 procRows = firstRow(d, "SELECT COUNT(*) FROM PRECOPRODUTO").value(0).toLongLong();
        reset();
        const Time bare = bench::timed([&] {
            db::Transaction tr(d, db::TransactionOptions::readCommitted());
            db::Statement del(tr, "DELETE FROM PRECOPRODUTO");
            del.execute();
            db::Statement ins(tr, QString::fromLatin1(BareInsert));
            for (auto it = bareParams.begin(); it != bareParams.end(); ++it)
                ins.bind(it.key(), it.value());
            ins.execute();
            tr.commit();
        });
        const qint64 bareRows = firstRow(d, "SELECT COUNT(*) FROM PRECOPRODUTO").value(0).toLongLong();
        if (procRows != bareRows || procRows == 0)
            throw std::runtime_error("the procedure and the baseline differ in rows");
        r.listRows = procRows;
        const Time list = bench::timed([&] {
            run(d, "EXECUTE PROCEDURE CARREGA_DESCONTOS_PEDIDOS(:C, :M)", listParams);
        });
        r.discountRows = firstRow(d, "SELECT COUNT(*) FROM LISTA_DESCONTOS").value(0).toLongLong();
        if (r.kept) {
            reset();
            const Time kept = bench::timed([&] {
                run(d, "EXECUTE PROCEDURE ATUALIZA_PRECOPRODUTO(:C, :F, -1, 0, 1)", keptParams);
            });
            if (firstRow(d, "SELECT COUNT(*) FROM PRECOPRODUTO").value(0).toLongLong() != procRows)
                throw std::runtime_error("the second customer's list differs in rows");
            r.keptWall.push_back(kept.wall);
            r.keptCpu.push_back(kept.cpu);
        }
        r.procWall.push_back(proc.wall);
        r.procCpu.push_back(proc.cpu);
        r.bareWall.push_back(bare.wall);
        r.bareCpu.push_back(bare.cpu);
        r.listWall.push_back(list.wall);
        r.listCpu.push_back(list.cpu);
    }
    d.detach();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!qEnvironmentVariableIsSet("FIREBIRD"))
        qputenv("FIREBIRD", Q_BENCH_FIREBIRD_ROOT);
    const std::vector<double> scales = bench::scales(argc, argv);
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    const int pageBuffers = argc > 3 ? std::max(0, atoi(argv[3])) : 0;
    const QString folder = QStringLiteral(Q_BENCH_WORK_DIR "/precos");
    QDir().mkpath(folder);

    std::vector<Result> results;
    try {
        for (double scale : scales) {
            Result r;
            r.scale = scale;
            const QString path = folder + QStringLiteral("/precos-%1.fdb").arg(scale);
            if (scale == 1) {
                catalogue::copyFixtureDatabase(path);
            } else {
                const QString files = folder + QStringLiteral("/carga-") + QString::number(scale);
                catalogue::generate(files, scale);
                bench::copyDatabase(QStringLiteral(Q_BENCH_REFDB), path);
                db::Database d = db::Database::attach(path, User, Password);
                for (const catalogue::TableLoad &t : catalogue::loadCatalogue(d, files))
                    if (t.result != 0)
                        throw std::runtime_error("the load of " + t.file.toStdString() + " failed");
                d.detach();
                QDir(files).removeRecursively();
            }
            if (pageBuffers > 0)
                setPageBuffers(path, pageBuffers);
            measure(path, r, runs);
            QFile::remove(path);
            results.push_back(std::move(r));
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_precos: %s\n", e.what());
        return 1;
    }

    std::printf("(a) price list of one customer after a change of the catalogue, (b) of another customer of the "
                "same groups, against DELETE + INSERT ... SELECT; median of %d runs, page cache %s\n", runs,
                pageBuffers ? qPrintable(QString::number(pageBuffers) + QStringLiteral(" pages")) : "default");
    std::printf("%6s %8s %8s %8s | %9s %9s | %9s %9s | %9s %9s | %13s %13s\n", "scale", "products", "prices", "rows",
                "(a)", "cpu", "(b)", "cpu", "bare", "cpu", "speed (a)", "speed (b)");
    const auto med = [](const std::vector<double> &v) { return v.empty() ? 0.0 : bench::median(v); };
    for (const Result &r : results) {
        const double pw = med(r.procWall), pc = med(r.procCpu), kw = med(r.keptWall), kc = med(r.keptCpu);
        const double bw = med(r.bareWall), bc = med(r.bareCpu);
        std::printf("%6.2f %8lld %8lld %8lld | %8.3fs %8.3fs | %8.3fs %8.3fs | %8.3fs %8.3fs | %5.2f / %5.2f "
                    "%5.2f / %5.2f\n",
                    r.scale, r.products, r.prices, r.listRows, pw, pc, kw, kc, bw, bc, bw / pw, bc / pc,
                    kw > 0 ? bw / kw : 0.0, kc > 0 ? bc / kc : 0.0);
    }
    std::printf("(c) order discount list of one customer: CARREGA_DESCONTOS_PEDIDOS; set-up: (a) or (b), then (c)\n");
    std::printf("%6s %8s | %9s %9s | %12s %12s\n", "scale", "rows", "wall", "cpu", "set-up (a)", "set-up (b)");
    for (const Result &r : results)
        std::printf("%6.2f %8lld | %8.3fs %8.3fs | %11.3fs %11.3fs\n", r.scale, r.discountRows, med(r.listWall),
                    med(r.listCpu), med(r.procWall) + med(r.listWall), med(r.keptWall) + med(r.listWall));
    for (size_t i = 1; i < results.size(); ++i) {
        const Result &a = results[i - 1], &b = results[i];
        const double size = b.scale / a.scale;
        const auto growth = [&](const std::vector<double> Result::*v) {
            return med(a.*v) > 0 ? med(b.*v) / med(a.*v) / size : 0.0;
        };
        std::printf("growth %.2f -> %.2f (size x%.2f): price list (a) %.2f, (b) %.2f (baseline %.2f), discount list "
                    "%.2f, set-up (a) %.2f, (b) %.2f; 1.0 = linear\n",
                    a.scale, b.scale, size, growth(&Result::procWall), growth(&Result::keptWall),
                    growth(&Result::bareWall), growth(&Result::listWall),
                    (med(b.procWall) + med(b.listWall)) / (med(a.procWall) + med(a.listWall)) / size,
                    (med(b.keptWall) + med(b.listWall)) / (med(a.keptWall) + med(a.listWall)) / size);
    }
    return 0;
}
