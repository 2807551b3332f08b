// The order screen's typed product search (TBuscarProdutos, search type 2, a
// description text, a purchase mode chosen: every product of the condition)
// from the call to the first packet of 100 rows shown in a ds::DataSetModel
// (every cell of the packet read through the model), against a bare SELECT
// FIRST 100 of the same rows on the database layer (the same columns, price
// chain, stock and discount sub-selects, without the criteria switches),
// in the same process on the same database.
//
// The catalogue's price list is rebuilt (ATUALIZA_PRECOPRODUTO_SAP), every
// product gets a price of the customer's state (A910), and every other
// laboratory a row of the discount list.
//
// Prints, per size, the median of the runs of both, the ratio (goal: at most
// 2), and the growth of each from the first size to the last.
//
//   bench_ordersearch [scales=1,4] [runs=30]

#include "core/LocalTime.h"
#include "core/RegionalFormat.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/dataset/DataSet.h"
#include "foundation/dataset/DataSetModel.h"
#include "foundation/db/Db.h"
#include "screens/order/search/BuscaProdutos.h"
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
// Both sides use this one value: the search as its packet size, the bare SELECT as its FIRST. They
// must stay equal, since medir stops the run when the two row counts differ.
constexpr int Packet = 100;
// Passed as the customer's state and as the branch's state. It must match the literal 'SP' that
// preparar writes into A910, or the A910 join finds no price.
const QString Estado = QStringLiteral("SP");

// One line of the printed table. The times are kept in seconds and turned into milliseconds only
// when printed.
struct Result
{
    double scale = 0;
    int produtos = 0;   // priced products
    QString texto;
    double busca = 0;   // median seconds
    double pura = 0;
    double cpuBusca = 0;
    double cpuPura = 0;
};

// Builds the database of one size and returns its path. Scale 1 is a copy of the fixture database;
// any other scale generates load files and loads them into a copy of the reference database.
QString banco(const QString &pasta, double scale)
{
    // The scale is part of both names, so the sizes of one run do not overwrite each other: scale
    // 4 gives busca-4.fdb and carga-4.
    const QString destino = pasta + QStringLiteral("/busca-%1.fdb").arg(scale);
    if (scale == 1)
        return catalogue::copyFixtureDatabase(destino);
    const QString arquivos = pasta + QStringLiteral("/carga-%1").arg(scale);
    catalogue::generate(arquivos, scale);
    bench::copyDatabase(QStringLiteral(Q_BENCH_REFDB), destino);
    catalogue::loadCatalogue(db::Database::attach(destino, User, Password), arquivos);
    // The load files are not needed once the rows are in the database, so they go before the next
    // size is built.
    QDir(arquivos).removeRecursively();
    return destino;
}

// Runs one statement in a transaction of its own. The commit comes before the return, so the next
// call already sees the rows; preparar depends on that.
void executar(db::Database d, const QString &sql)
{
    db::Transaction tr(d);
    db::Statement q(tr, sql);
    q.execute();
    tr.commit();
}

// Prices, discounts and the conditions of the search: customer, purchase
// mode and stock group of the catalogue.
struct Condicoes
{
    int cliente = 0;
    int forma = 0;
    int grupoEstoque = 0;
};

// Brings a fresh database into the state the search needs and picks its conditions. None of this
// is timed.
Condicoes preparar(const QString &caminho)
{
    db::Database d = db::Database::attach(caminho, User, Password);
    // This has to come first: the prices of A910 below are inserted from the rows of PRECOPRODUTO.
    executar(d, QStringLiteral("EXECUTE PROCEDURE ATUALIZA_PRECOPRODUTO_SAP"));
    // The old rows go first because a second A910 row for the same product and state would make
    // the join return that product twice.
    executar(d, QStringLiteral("DELETE FROM A910"));
    // The price runs from 1 to 97 by product code: code 98 gives 1 + 1 = 2. As each priced product
    // gets a row, the A910 amount is the one the COALESCE chain of selectPuro picks.
    executar(d, QStringLiteral("INSERT INTO A910 (CODA910, CODPRODUTO, ESTADOCLIENTE, MONTANTE, DATAATUALIZACAO)"
                               " SELECT CODPRODUTO, CODPRODUTO, 'SP', 1 + MOD(CODPRODUTO, 97), CURRENT_TIMESTAMP"
                               " FROM PRECOPRODUTO"));
    executar(d, QStringLiteral("DELETE FROM LISTA_DESCONTOS"));
    // Laboratories with an even code get one row each, with a priority of 0 to 4 and a discount of
    // 5. Laboratory 6, for example, gets priority 1; laboratory 7 gets no row, so its sub-selects
    // give NULL.
    executar(d, QStringLiteral("INSERT INTO LISTA_DESCONTOS (CODDESCONTO, PRIORIDADE, LAB_CODLABORATORIO, DESCONTO)"
                               " SELECT CODLABORATORIO, MOD(CODLABORATORIO, 5), CODLABORATORIO, 5"
                               " FROM LABORATORIO WHERE MOD(CODLABORATORIO, 2) = 0"));
    // Firebird does not refresh index selectivity by itself after rows change, and the optimizer
    // plans with the stored figure.
    executar(d, QStringLiteral("SET STATISTICS INDEX PRECOPRODUTO_DESCRICAO"));
    Condicoes c;
    db::Transaction tr(d);
    // The two tables are joined without a condition, so the ORDER BY decides the result: the
    // lowest customer, then its lowest purchase mode, then the first branch. The same database
    // thus gives the same conditions each time.
    db::Statement q(tr, QStringLiteral("SELECT FIRST 1 CF.CODCLIENTE, CF.CODFORMADECOMPRA, F.CODGRUPOESTOQUE"
                                       " FROM CLIENTEFORMADECOMPRA CF, FILIAL F ORDER BY 1, 2, F.CODFILIAL"));
    q.execute();
    // An empty FILIAL also ends here, because the product of the two tables is then empty.
    if (!q.next())
        throw std::runtime_error("no customer with a purchase mode");
    c.cliente = q.toInt(0);
    c.forma = q.toInt(1);
    c.grupoEstoque = q.toInt(2);
    tr.commit();
    d.detach();
    return c;
}

// The same rows written plainly: the price chain, the stock and the
// discount list, a contains-search of the description, the first 100.
QString selectPuro()
{
    // Template of a scalar sub-select: %1 is the value returned, %2 the column of the discount
    // list, %3 the outer key. The highest priority wins and the discount only breaks ties: of
    // (priority 1, discount 10) and (priority 2, discount 5) it takes the second. NULLS LAST keeps
    // a row without priority from winning.
    const QString melhor = QStringLiteral("(SELECT FIRST 1 %1 FROM LISTA_DESCONTOS L WHERE L.%2 = %3"
                                          " ORDER BY L.PRIORIDADE DESC NULLS LAST, L.DESCONTO DESC NULLS LAST)");
    // A scalar sub-select returns one column, so the template is used twice, for priority and for
    // discount. Both uses sort alike and so describe the same best row. The COALESCE covers a NULL
    // inside a found row; when no row matches, the whole sub-select is still NULL.
    const auto par = [&](const char *coluna, const char *chave, const char *nome) {
        return melhor.arg(QStringLiteral("COALESCE(L.PRIORIDADE, -2147483647)"), QLatin1String(coluna),
                          QLatin1String(chave))
            + QStringLiteral(" AS PRI_") + QLatin1String(nome) + QStringLiteral(", ")
            + melhor.arg(QStringLiteral("COALESCE(L.DESCONTO, 0)"), QLatin1String(coluna), QLatin1String(chave))
            + QStringLiteral(" AS DESC_") + QLatin1String(nome);
    };
    // The first price list with an amount wins, in the order A910, A911, A915, A916. The LEFT
    // JOINs keep a product that is absent from some of the lists, and the last OR group then drops
    // the products found in none. Packet fills only the first literal, before the pieces are
    // joined.
    return QStringLiteral(
               "SELECT FIRST %1 COALESCE(A910.MONTANTE, A911.MONTANTE, A915.MONTANTE, A916.MONTANTE, 0),"
               " P.CODPRODUTO, P.CODPRODUTOFORNEC, P.DESCRICAO, P.CODEAN13, P.PESO, P.DATACADASTRO,"
               " IIF(E.CODESTOQUE IS NULL OR COALESCE(E.ESTOQUE, 0) = 0 OR COALESCE(E.SITUACAOESTOQUE, 'N') = 'N',"
               " '003737FF', P.COREXIBICAO), P.FLAGKIT, COALESCE(E.ESTOQUE, 0), COALESCE(E.SITUACAOESTOQUE, 'N'),"
               " P.DESCRICAOLABORATORIO, P.CODSIMILAR, P.CODCATEGORIA, P.CODLABORATORIO, P.PISCOFINS,"
               " P.PERCENTUAL, P.QUANTIDADE, P.PRAZO, P.GRUPOSUBSORTIMENTO, ")
               .arg(Packet)
        + par("ITEM_CODPRODUTO", "P.CODPRODUTO", "ITEM") + QStringLiteral(", ")
        + par("LAB_CODLABORATORIO", "P.CODLABORATORIO", "LAB") + QStringLiteral(", ")
        + par("GRUPO_GRUPOSUBSORTIMENTO", "P.GRUPOSUBSORTIMENTO", "GRUPO")
        + QStringLiteral(
              " FROM PRECOPRODUTO P"
              " LEFT JOIN A910 ON A910.CODPRODUTO = P.CODPRODUTO AND UPPER(A910.ESTADOCLIENTE) = :EC"
              " LEFT JOIN A911 ON A911.CODPRODUTO = P.CODPRODUTO AND UPPER(A911.CTGLISTAPRECO) = :CTG"
              " LEFT JOIN A915 ON A915.CODPRODUTO = P.CODPRODUTO AND UPPER(A915.ESTADOFILIAL) = :EF"
              "  AND A915.CODCLIENTE = :CLI AND A915.CODFORMADECOMPRA = :FC"
              " LEFT JOIN A916 ON A916.CODPRODUTO = P.CODPRODUTO AND UPPER(A916.ESTADOFILIAL) = :EF"
              "  AND UPPER(A916.ESTADOCLIENTE) = :EC AND A916.CODFORMADECOMPRA = :FC"
              " LEFT JOIN ESTOQUE E ON E.CODPRODUTO = P.CODPRODUTO AND E.CODGRUPOESTOQUE = :GE"
              " WHERE P.ESTADOATIVACAO = 1"
              " AND (P.DATADESATIVACAO > CURRENT_DATE OR P.DATADESATIVACAO = DATE '1900-01-01')"
              " AND P.DESCRICAO LIKE '%' || :D || '%'"
              " AND (A910.CODA910 IS NOT NULL OR A911.CODA911 IS NOT NULL OR A915.CODA915 IS NOT NULL"
              "  OR A916.CODA916 IS NOT NULL)"
              " ORDER BY P.DESCRICAO");
}

// Measures one size: prepares the database, connects both sides, takes the text to search for,
// then times the two searches in turn in the same loop.
Result medir(const QString &caminho, double scale, int runs)
{
    Result r;
    r.scale = scale;
    const Condicoes c = preparar(caminho);
    // DmQuillotra is one instance for the whole process, so each size points it at its own file
    // here and must disconnect it at the end.
    DmQuillotra::instance().configure(caminho, User, Password);
    if (!DmQuillotra::instance().connect())
        throw std::runtime_error(DmQuillotra::instance().errorText().toStdString());
    // The bare SELECT gets its own attachment, apart from the connection of the search.
    db::Database pura = db::Database::attach(caminho, User, Password);
    {
        db::Transaction tr(pura);
        db::Statement n(tr, QStringLiteral("SELECT COUNT(*) FROM PRECOPRODUTO"));
        n.execute();
        n.next();
        r.produtos = n.toInt(0);
        // A typed text: two letters from the middle description's start.
        db::Statement m(tr, QStringLiteral("SELECT FIRST 1 SKIP (:S) DESCRICAO FROM PRECOPRODUTO ORDER BY DESCRICAO"));
        // Integer half of the count: 2001 products skip 1000 rows.
        m.bind(QStringLiteral("S"), r.produtos / 2);
        m.execute();
        m.next();
        // Positions count from 0, so this takes the second and third characters: "PRODUTO" gives
        // "RO".
        r.texto = m.toString(0).mid(1, 2);
        tr.commit();
    }

    // The text is put together once, outside the timing; the statement is created from it anew in
    // each run.
    const QString sql = selectPuro();
    ds::DataSet resultado;
    // The model reads the same set that the search fills through setResultado, which is how the
    // timed block can count and read the packet. The set is declared first, so it is destroyed
    // after the model and the search.
    ds::DataSetModel modelo(&resultado);
    TBuscarProdutos motor;
    motor.setResultado(&resultado);
    motor.setTamanhoPacote(Packet);
    // Called once before the loop, so its cost is in none of the measured times.
    motor.buscarProdutosOutrasCondicoes(QStringLiteral("0000"), c.cliente);
    std::vector<double> busca, base, cpuBusca, cpuBase;
    // One round more than asked for: 30 runs make 31 rounds, and the first is not recorded.
    for (int run = 0; run < runs + 1; ++run) {
        int linhas = 0;
        const bench::Time a = bench::timed([&] {
            // These values are also the ones bound to the bare SELECT below. Change them in both
            // places, or the two sides search for different rows.
            motor.buscarPrecoProdutosSAP(2, Estado, QStringLiteral("01"), Estado, c.cliente, c.forma, c.grupoEstoque,
                                         QDate(), QDate(), r.texto, {}, {}, 0, 0, {}, 0, {}, 0);
            linhas = modelo.rowCount();
            // Reading each cell makes the search pay for producing its values, as q.value does on
            // the other side.
            for (int i = 0; i < linhas; ++i)
                for (int j = 0; j < modelo.columnCount(); ++j)
                    (void)modelo.data(modelo.index(i, j));
        });
        // Called after the timer has stopped, so closing is not part of the search time. The row
        // count was taken before and stays valid.
        motor.fecharBusca();
        int lidas = 0;
        const bench::Time b = bench::timed([&] {
            // The transaction, the statement, the binds, the fetch and the commit all lie inside
            // the timed block.
            db::Transaction tr(pura, db::TransactionOptions::readOnlyCommitted());
            db::Statement q(tr, sql);
            // One bind by name serves each place where the parameter appears: EC stands in the
            // joins of A910 and A916, EF in those of A915 and A916.
            q.bind(QStringLiteral("EC"), Estado);
            q.bind(QStringLiteral("CTG"), QStringLiteral("01"));
            q.bind(QStringLiteral("EF"), Estado);
            q.bind(QStringLiteral("CLI"), c.cliente);
            q.bind(QStringLiteral("FC"), c.forma);
            q.bind(QStringLiteral("GE"), c.grupoEstoque);
            q.bind(QStringLiteral("D"), r.texto);
            q.execute();
            while (q.next()) {
                for (int i = 0; i < q.columnCount(); ++i)
                    (void)q.value(i);
                ++lidas;
            }
            tr.commit();
        });
        // Compares the number of rows, not their contents. It also covers the warm-up round, and
        // the exception ends the whole benchmark in main.
        if (lidas != linhas)
            throw std::runtime_error("the search and the bare SELECT disagree");
        if (run == 0)
            continue; // warm-up
        busca.push_back(a.wall);
        base.push_back(b.wall);
        cpuBusca.push_back(a.cpu);
        cpuBase.push_back(b.cpu);
    }
    r.busca = bench::median(busca);
    r.pura = bench::median(base);
    r.cpuBusca = bench::median(cpuBusca);
    r.cpuPura = bench::median(cpuBase);
    pura.detach();
    // The data sets are closed before their connection goes, and the instance is then free for the
    // database of the next size.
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
    // Text that is not a number reads as 0 and becomes 1, so there is at least one recorded run to
    // take a median of.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;
    core::RegionalFormat::current().shortDateFormat = QStringLiteral("dd/MM/yyyy");

    const bench::WorkFolder trabalho(QStringLiteral(Q_BENCH_WORK_DIR), QStringLiteral("bench-ordersearch-"));
    std::vector<Result> resultados;
    try {
        // The database is built while the arguments are evaluated, before medir starts. A failure
        // at any size ends the loop, and the table is not printed for the sizes already done.
        for (double scale : scales)
            resultados.push_back(medir(banco(trabalho.path(), scale), scale, runs));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_ordersearch: %s\n", e.what());
        return 1;
    }

    std::printf("typed product search to the first packet of %d rows in a grid model, against a bare SELECT FIRST %d;"
                " median of %d runs\n", Packet, Packet, runs);
    // The column widths repeat those of the row format below; change both together.
    std::printf("%6s %8s %5s | %10s %10s | %10s %10s | %6s %9s\n", "scale", "products", "text", "search", "bare",
                "search cpu", "bare cpu", "ratio", "cpu ratio");
    // Both ratios are search over bare: 12 ms against 8 ms prints 1.50.
    for (const Result &r : resultados)
        std::printf("%6.2f %8d %5s | %8.2fms %8.2fms | %8.2fms %8.2fms | %6.2f %9.2f\n", r.scale, r.produtos,
                    qPrintable(r.texto), r.busca * 1000, r.pura * 1000, r.cpuBusca * 1000, r.cpuPura * 1000,
                    r.busca / r.pura, r.cpuBusca / r.cpuPura);
    // Compares the first and last sizes in the order given, not the smallest and largest. If
    // products go from 2000 to 8000, the last figure is 4.00, and a time growth below it means
    // less than linear growth. The max avoids a division by zero on an empty price list.
    if (resultados.size() >= 2) {
        const Result &a = resultados.front(), &b = resultados.back();
        std::printf("growth %.2f -> %.2f: search %.2f, bare %.2f (products %.2f)\n", a.scale, b.scale,
                    b.busca / a.busca, b.pura / a.pura, double(b.produtos) / std::max(1, a.produtos));
    }
    return 0;
}
