// Pricing an order on the generated catalogue: the discounts of its
// condition (controladorFormaDeCompra::aplicaDescontos, with the rule list
// built) and its terms (ControladorPrazo::calcularPrazos), for orders of 50,
// 500 and 5 000 items, against a baseline measured in the same run on the
// same database: reading the rows that work needs (the condition's rules
// with their product, band, category and laboratory rows, the terms with
// their rows, and the order's product rows) with plain statements.
//
// The condition is the billing type with the most rules for any purchase
// mode (-1); the items are products spread over the catalogue, their unit
// prices and units made up from the code.
//
// Prints, per size, the medians, the ratio work / baseline (goal: at most 2)
// and the growth from 500 to 5 000 items (goal: at most 12, i.e. linear).
//
//   bench_pedidos [runs=5]

#include "control/ordersets/ConjuntosPedido.h"
#include "control/paymenttermcontroller/controladoraPrazos.h"
#include "control/purchasemodecontroller/controladorFormasDeCompra.h"
#include "core/LocalTime.h"
#include "foundation/config/Configuracao.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/db/Db.h"
#include "foundation/utils/Globals.h"
#include "platform/Paths.h"
#include "support/catalogo/Catalogue.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <memory>
#include <set>
#include <vector>

namespace {

const QString User = QStringLiteral("SYSDBA");
const QString Password = QStringLiteral("masterkey");
const int Sizes[] = {50, 500, 5000};

struct Produto
{
    int cod;
    int categoria;
    int laboratorio;
};

// Every row of a statement read and dropped; the count.
int le(db::Transaction &tr, const QString &sql, const QVariantMap &params = {})
{
    db::Statement s(tr, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        s.bind(it.key(), it.value());
    s.execute();
    int n = 0;
    while (s.next()) {
        for (int i = 0; i < s.columnCount(); ++i)
            (void)s.value(i);
        ++n;
    }
    s.close();
    return n;
}

QList<int> inteiros(db::Transaction &tr, const QString &sql, const QVariantMap &params = {})
{
    db::Statement s(tr, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        s.bind(it.key(), it.value());
    s.execute();
    QList<int> v;
    while (s.next())
        v << s.toInt(0);
    s.close();
    return v;
}

// The rows the pricing reads, read with plain statements in one transaction.
int baseline(db::Database d, int tf, const std::vector<Produto> &itens)
{
    db::Transaction tr(d, db::TransactionOptions::readOnlyCommitted());
    int linhas = 0;
    std::set<int> doPedido;
    for (const Produto &p : itens)
        doPedido.insert(p.cod);
    const QVariantMap par{{"TF", tf}};
    const QList<int> regras = inteiros(tr, QStringLiteral("SELECT D.CODDESCONTO FROM DESCONTO D JOIN PESQUISADESCONTO P"
                                                          " ON P.CODDESCONTO = D.CODDESCONTO WHERE P.CODTIPOFATURAMENTO = :TF"
                                                          " AND P.CODFORMADECOMPRA = -1"), par);
    linhas += regras.size();
    for (int r : regras) {
        const QVariantMap rp{{"R", r}};
        linhas += le(tr, QStringLiteral("SELECT * FROM DESCONTO WHERE CODDESCONTO = :R"), rp);
        // The product rows, and the bands of those of the order's products.
        db::Statement itens(tr, QStringLiteral("SELECT * FROM ITEMDESCONTO WHERE CODDESCONTO = :R"));
        itens.bind(QStringLiteral("R"), r);
        itens.execute();
        QList<int> comBandas;
        while (itens.next()) {
            for (int i = 0; i < itens.columnCount(); ++i)
                (void)itens.value(i);
            ++linhas;
            if (doPedido.count(itens.toInt(QStringLiteral("CODPRODUTO"))))
                comBandas << itens.toInt(QStringLiteral("CODITEMDESCONTO"));
        }
        itens.close();
        for (int item : comBandas)
            linhas += le(tr, QStringLiteral("SELECT * FROM INTERVALODESCONTOITEM WHERE CODITEMDESCONTO = :I"), {{"I", item}});
        linhas += le(tr, QStringLiteral("SELECT * FROM CATEGORIADESCONTO WHERE CODDESCONTO = :R"), rp);
        linhas += le(tr, QStringLiteral("SELECT * FROM LABORATORIODESCONTO WHERE CODDESCONTO = :R"), rp);
    }
    const QList<int> termos = inteiros(tr, QStringLiteral("SELECT CODPRAZO FROM PESQUISAPRAZO WHERE CODTIPOFATURAMENTO = :TF"), par);
    linhas += termos.size();
    for (int t : termos) {
        const QVariantMap tp{{"T", t}};
        linhas += le(tr, QStringLiteral("SELECT * FROM PRAZO WHERE CODPRAZO = :T"), tp);
        linhas += le(tr, QStringLiteral("SELECT * FROM ITEMPRAZO WHERE CODPRAZO = :T"), tp);
        linhas += le(tr, QStringLiteral("SELECT * FROM CATEGORIAPRAZO WHERE CODPRAZO = :T"), tp);
        linhas += le(tr, QStringLiteral("SELECT * FROM LABORATORIOPRAZO WHERE CODPRAZO = :T"), tp);
    }
    // The order's products, 500 to a statement.
    for (size_t i = 0; i < itens.size(); i += 500) {
        QStringList codigos;
        for (size_t j = i; j < std::min(itens.size(), i + 500); ++j)
            codigos << QString::number(itens[j].cod);
        linhas += le(tr, QStringLiteral("SELECT * FROM PRODUTO WHERE CODPRODUTO IN (%1)").arg(codigos.join(u',')));
    }
    tr.commit();
    return linhas;
}

struct Pedido
{
    ds::DataSet pedido, itens, alocacao, produtos;

    Pedido(int tf, const std::vector<Produto> &lista)
    {
        conjuntos::criaPedido(pedido);
        pedido.append();
        pedido.fieldByName(QStringLiteral("CODPEDIDO")).setInteger(1);
        pedido.fieldByName(QStringLiteral("CODFORMACOMPRA")).setInteger(-1);
        pedido.fieldByName(QStringLiteral("CODTIPOFATURAMENTO")).setInteger(tf);
        pedido.post();
        conjuntos::criaItemPedido(itens);
        conjuntos::criaItemPedidoProduto(produtos);
        int cod = 0;
        for (const Produto &p : lista) {
            const core::Money unitario = core::Money::fromCents(100 + (p.cod % 500) * 37);
            const int quantidade = 1 + p.cod % 12;
            itens.appendRecord({});
            itens.last();
            itens.edit();
            itens.fieldByName(QStringLiteral("CODITEMPEDIDO")).setInteger(++cod);
            itens.fieldByName(QStringLiteral("CODPEDIDO")).setInteger(1);
            itens.fieldByName(QStringLiteral("CODPRODUTO")).setInteger(p.cod);
            itens.fieldByName(QStringLiteral("QUANTIDADE")).setInteger(quantidade);
            itens.fieldByName(QStringLiteral("PRECO")).setMoney(unitario * quantidade);
            itens.fieldByName(QStringLiteral("DESCONTO")).setMoney({});
            itens.fieldByName(QStringLiteral("PRAZO")).setInteger(0);
            itens.post();
            produtos.appendRecord({});
            produtos.last();
            produtos.edit();
            produtos.fieldByName(QStringLiteral("CODITEMPEDIDO")).setInteger(cod);
            produtos.fieldByName(QStringLiteral("CODPRODUTO")).setInteger(p.cod);
            produtos.fieldByName(QStringLiteral("QUANTIDADE")).setInteger(quantidade);
            produtos.fieldByName(QStringLiteral("PRECO")).setMoney(unitario);
            produtos.fieldByName(QStringLiteral("CODCATEGORIA")).setInteger(p.categoria);
            produtos.fieldByName(QStringLiteral("LABORATORIOCODLABORATORIO")).setInteger(p.laboratorio);
            produtos.post();
        }
    }
};

struct Result
{
    int itens = 0, regras = 0, descontados = 0, linhasLidas = 0;
    std::vector<double> desconto, prazo, base;
};

} // namespace

int main(int argc, char **argv)
{
    core::fixaFusoHorario();
    QCoreApplication app(argc, argv);
    if (!qEnvironmentVariableIsSet("FIREBIRD"))
        qputenv("FIREBIRD", Q_BENCH_FIREBIRD_ROOT);
    db::configureEmbeddedRoot(QStringLiteral(Q_BENCH_FIREBIRD_ROOT));
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    const bench::WorkFolder trabalho(QStringLiteral(Q_BENCH_WORK_DIR), QStringLiteral("bench-pedidos-"));
    // The program folder has no FERROLO.INI: the edition is none of the
    // named ones, the general case of the rule lists.
    QDir().mkpath(trabalho.path() + QStringLiteral("/prog"));
    platform::setProgramFolderForTests(trabalho.path() + QStringLiteral("/prog/"));

    std::vector<Result> resultados;
    int tf = 0;
    try {
        const QString caminho = catalogue::copyFixtureDatabase(trabalho.path() + QStringLiteral("/CATALOGO.FDB"));
        DmQuillotra::instance().configure(caminho, User, Password);
        if (!DmQuillotra::instance().connect())
            throw std::runtime_error(DmQuillotra::instance().errorText().toStdString());
        Configuracao::Ref configuracao;
        configuracao->DESCONTOPRAZOUNICO = 0;
        db::Database d = DmQuillotra::instance().database();
        {
            // The generated modes give no discount kind: commercial for any mode.
            db::Transaction tr(d, db::TransactionOptions::readCommitted());
            db::Statement u(tr, QStringLiteral("UPDATE FORMADECOMPRA SET TIPODESCONTO = 1 WHERE CODFORMADECOMPRA = -1"));
            u.execute();
            tr.commit();
        }

        std::vector<Produto> catalogo;
        {
            db::Transaction tr(d, db::TransactionOptions::readOnlyCommitted());
            const QList<int> maior = inteiros(tr, QStringLiteral("SELECT FIRST 1 CODTIPOFATURAMENTO FROM PESQUISADESCONTO"
                                                                 " WHERE CODFORMADECOMPRA = -1 AND CODTIPOFATURAMENTO > 0"
                                                                 " GROUP BY 1 ORDER BY COUNT(*) DESC, 1"));
            if (maior.isEmpty())
                throw std::runtime_error("no rule for a billing type");
            tf = maior.front();
            db::Statement s(tr, QStringLiteral("SELECT CODPRODUTO, CODCATEGORIA, CODLABORATORIO FROM PRODUTO"
                                               " WHERE ESTADOATIVACAO = 1 ORDER BY CODPRODUTO"));
            s.execute();
            while (s.next())
                catalogo.push_back({s.toInt(0), s.toInt(1), s.toInt(2)});
            s.close();
            tr.commit();
        }
        if (catalogo.size() < size_t(Sizes[2]))
            throw std::runtime_error("fewer active products than items");

        for (int n : Sizes) {
            // Spread over the catalogue.
            std::vector<Produto> lista;
            const size_t passo = catalogo.size() / size_t(n);
            for (int i = 0; i < n; ++i)
                lista.push_back(catalogo[size_t(i) * passo]);
            Result r;
            r.itens = n;
            for (int run = 0; run <= runs; ++run) {
                Pedido p(tf, lista);
                std::unique_ptr<controladorFormaDeCompra> fdc;
                const bench::Time desconto = bench::timed([&] {
                    fdc = std::make_unique<controladorFormaDeCompra>(&p.pedido, &p.itens, &p.alocacao, &p.produtos);
                    fdc->aplicaDescontos();
                });
                const bench::Time prazo = bench::timed([&] {
                    ControladorPrazo prazos(&p.pedido, &p.itens, &p.alocacao, &p.produtos);
                    prazos.calcularPrazos(true);
                });
                int linhas = 0;
                const bench::Time base = bench::timed([&] { linhas = baseline(d, tf, lista); });
                if (run == 0)
                    continue; // warm-up
                r.regras = int(fdc->listaDescontos().size());
                r.descontados = 0;
                for (p.itens.first(); !p.itens.eof(); p.itens.next())
                    r.descontados += p.itens.fieldByName(QStringLiteral("DESCONTO")).asMoney() > core::Money() ? 1 : 0;
                r.linhasLidas = linhas;
                r.desconto.push_back(desconto.wall);
                r.prazo.push_back(prazo.wall);
                r.base.push_back(base.wall);
            }
            resultados.push_back(std::move(r));
        }
        DmQuillotra::instance().closeAllDataSets();
        DmQuillotra::instance().disconnect();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_pedidos: %s\n", e.what());
        return 1;
    }

    std::printf("pricing one order (billing type %d, any purchase mode) against reading its rule and item rows; "
                "median of %d runs\n", tf, runs);
    std::printf("%6s %6s %10s %7s | %10s %10s %10s | %10s | %6s %6s\n", "items", "rules", "discounted", "rows",
                "discounts", "terms", "both", "reads", "ratio", "disc.");
    for (const Result &r : resultados) {
        const double dsc = bench::median(r.desconto), prz = bench::median(r.prazo), base = bench::median(r.base);
        std::printf("%6d %6d %10d %7d | %8.2fms %8.2fms %8.2fms | %8.2fms | %6.2f %6.2f\n", r.itens, r.regras,
                    r.descontados, r.linhasLidas, dsc * 1000, prz * 1000, (dsc + prz) * 1000, base * 1000,
                    (dsc + prz) / base, dsc / base);
    }
    const Result &a = resultados[1], &b = resultados[2];
    const double da = bench::median(a.desconto), db_ = bench::median(b.desconto);
    const double pa = bench::median(a.prazo), pb = bench::median(b.prazo);
    std::printf("growth 500 -> 5000 items (x10): discounts %.2f, terms %.2f, both %.2f, reads %.2f (goal: at most 12)\n",
                db_ / da, pb / pa, (db_ + pb) / (da + pa), bench::median(b.base) / bench::median(a.base));
    return 0;
}
