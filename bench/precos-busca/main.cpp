// A product prefix search of the price list (PrecoProduto::buscarPrecoProduto
// by description: the statement the builder writes, the data set opened and
// sorted, the first 50 rows read) against a bare indexed SELECT FIRST 50 of
// the same rows on the database layer, in the same process on the same
// database. The price list is filled by the database's rebuild for a
// customer and branch of the catalogue.
//
// Prints, per size, the median of the runs of both, the ratio search / bare
// (goal: at most 2), and the growth of each from the first size to the last.
//
//   bench_precos_busca [scales=1,4] [runs=30]

#include "control/productprices/PrecoProdutos.h"
#include "core/LocalTime.h"
#include "core/RegionalFormat.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/db/Db.h"
#include "support/catalogo/Catalogue.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <vector>

namespace {

using bench::Password;
using bench::User;
constexpr int Rows = 50;

struct Result
{
    double scale = 0;
    int lista = 0;      // rows of the price list
    int achados = 0;    // rows the prefix matches
    QString prefixo;
    double busca = 0;   // median seconds
    double pura = 0;
    double todas = 0;   // the bare SELECT of every matching row
};

QString copia(const QString &origem, const QString &destino)
{
    QFile::remove(destino);
    if (!QFile::copy(origem, destino))
        throw std::runtime_error("cannot copy " + origem.toStdString());
    QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return destino;
}

// The catalogue of the scale in a database of its own.
QString banco(const QString &pasta, double scale)
{
    const QString destino = pasta + QStringLiteral("/precos-%1.fdb").arg(scale);
    if (scale == 1)
        return catalogue::copyFixtureDatabase(destino);
    const QString arquivos = pasta + QStringLiteral("/carga-%1").arg(scale);
    catalogue::generate(arquivos, scale);
    copia(QStringLiteral(Q_BENCH_REFDB), destino);
    catalogue::loadCatalogue(db::Database::attach(destino, User, Password), arquivos);
    QDir(arquivos).removeRecursively();
    return destino;
}

// Rebuilds the price list for the first customer and branch with one valid
// price group: that group.
int preparar()
{
    db::Database d = DmQuillotra::instance().database();
    QList<QPair<int, int>> pares;
    {
        db::Transaction tr(d);
        db::Statement q(tr, QStringLiteral("SELECT FIRST 50 CF.CODCLIENTE, CF.CODFILIAL FROM CLIENTEFILIAL CF"
                                           " WHERE EXISTS (SELECT 1 FROM CLIENTEFILIALGRUPOPRECO G"
                                           " WHERE G.CODCLIENTEFILIAL = CF.CODCLIENTEFILIAL)"));
        q.execute();
        while (q.next())
            pares.append({q.toInt(0), q.toInt(1)});
        tr.commit();
    }
    for (const auto &[cliente, filial] : pares) {
        PrecoProduto p;
        try {
            const int grupo = p.getCodGrupoPreco(cliente, filial);
            if (grupo > 0 && p.carregarPrecoProduto(filial, cliente) > 0)
                return grupo;
        } catch (const std::exception &) {
        }
    }
    throw std::runtime_error("no customer and branch with one valid price group");
}

QString colunas()
{
    return precos::colunasLista();
}

void lerPrimeiras(ds::DataSet &cds)
{
    int n = 0;
    for (cds.first(); !cds.eof() && n < Rows; cds.next(), ++n) {
        for (int i = 0; i < cds.fieldCount(); ++i)
            (void)cds.field(i).value();
    }
}

Result medir(const QString &caminho, double scale, int runs)
{
    Result r;
    r.scale = scale;
    DmQuillotra::instance().configure(caminho, User, Password);
    if (!DmQuillotra::instance().connect())
        throw std::runtime_error(DmQuillotra::instance().errorText().toStdString());
    const int grupo = preparar();
    db::Database pura = db::Database::attach(caminho, User, Password);
    {
        db::Transaction tr(pura);
        db::Statement n(tr, QStringLiteral("SELECT COUNT(*) FROM PRECOPRODUTO WHERE CODGRUPOPRECO = :G"));
        n.bind(QStringLiteral("G"), grupo);
        n.execute();
        n.next();
        r.lista = n.toInt(0);
        // A typed start: the first three letters of the middle description.
        db::Statement m(tr, QStringLiteral("SELECT FIRST 1 SKIP (:S) DESCRICAO FROM PRECOPRODUTO"
                                           " WHERE CODGRUPOPRECO = :G ORDER BY DESCRICAO"));
        m.bind(QStringLiteral("S"), r.lista / 2);
        m.bind(QStringLiteral("G"), grupo);
        m.execute();
        m.next();
        r.prefixo = m.toString(0).left(3);
        tr.commit();
    }

    const QString sql = QStringLiteral("SELECT FIRST %1 ").arg(Rows) + colunas()
        + QStringLiteral(" FROM PRECOPRODUTO P WHERE P.CODGRUPOPRECO = :G AND P.DESCRICAO STARTING WITH :D"
                         " AND P.PROMOCAO = 0 ORDER BY P.DESCRICAO");
    const QString sqlTodas = QString(sql).replace(QStringLiteral("SELECT FIRST %1 ").arg(Rows), QStringLiteral("SELECT "));
    std::vector<double> busca, base, todas;
    PrecoProduto p;
    for (int run = 0; run < runs + 1; ++run) {
        int linhas = 0;
        const bench::Time a = bench::timed([&] {
            linhas = p.buscarPrecoProduto(0, r.prefixo, grupo);
            lerPrimeiras(*p.getCurrentCds());
        });
        int lidas = 0;
        const bench::Time b = bench::timed([&] {
            db::Transaction tr(pura);
            db::Statement q(tr, sql);
            q.bind(QStringLiteral("G"), grupo);
            q.bind(QStringLiteral("D"), r.prefixo);
            q.execute();
            while (q.next()) {
                for (int i = 0; i < q.columnCount(); ++i)
                    (void)q.value(i);
                ++lidas;
            }
            tr.commit();
        });
        const bench::Time c = bench::timed([&] {
            db::Transaction tr(pura);
            db::Statement q(tr, sqlTodas);
            q.bind(QStringLiteral("G"), grupo);
            q.bind(QStringLiteral("D"), r.prefixo);
            q.execute();
            while (q.next()) {
                for (int i = 0; i < q.columnCount(); ++i)
                    (void)q.value(i);
            }
            tr.commit();
        });
        if (lidas != std::min(linhas, Rows))
            throw std::runtime_error("the search and the bare SELECT disagree");
        r.achados = linhas;
        if (run == 0)
            continue;   // warm-up
        busca.push_back(a.wall);
        base.push_back(b.wall);
        todas.push_back(c.wall);
    }
    r.busca = bench::median(busca);
    r.pura = bench::median(base);
    r.todas = bench::median(todas);
    DmQuillotra::instance().closeAllDataSets();
    DmQuillotra::instance().disconnect();
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    core::fixaFusoHorario();
    QCoreApplication app(argc, argv);
    bench::useEmbeddedRoot(QStringLiteral(Q_BENCH_FIREBIRD_ROOT));
    const std::vector<double> scales = bench::scales(argc, argv);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;
    core::RegionalFormat::current().shortDateFormat = QStringLiteral("dd/MM/yyyy");

    const bench::WorkFolder trabalho(QStringLiteral(Q_BENCH_WORK_DIR), QStringLiteral("bench-precos-busca-"));
    const QString &pasta = trabalho.path();

    std::vector<Result> resultados;
    try {
        for (double scale : scales)
            resultados.push_back(medir(banco(pasta, scale), scale, runs));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_precos_busca: %s\n", e.what());
        return 1;
    }

    std::printf("price list prefix search, first %d rows, against a bare indexed SELECT FIRST %d; median of %d runs\n",
                Rows, Rows, runs);
    std::printf("%6s %8s %7s %8s | %10s %10s %12s | %6s %9s\n", "scale", "list", "prefix", "matches", "search", "bare",
                "bare (all)", "ratio", "ratio all");
    for (const Result &r : resultados)
        std::printf("%6.2f %8d %7s %8d | %8.2fms %8.2fms %10.2fms | %6.2f %9.2f\n", r.scale, r.lista, qPrintable(r.prefixo),
                    r.achados, r.busca * 1000, r.pura * 1000, r.todas * 1000, r.busca / r.pura, r.busca / r.todas);
    if (resultados.size() >= 2) {
        const Result &a = resultados.front(), &b = resultados.back();
        std::printf("growth %.2f -> %.2f: search %.2f, bare %.2f (list rows %.2f, matches %.2f)\n", a.scale, b.scale,
                    b.busca / a.busca, b.pura / a.pura, double(b.lista) / a.lista, double(b.achados) / std::max(1, a.achados));
    }
    return 0;
}
