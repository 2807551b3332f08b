// Pricing an order on the generated catalogue through the order controller:
// its checks of the commercial information (validarInformacoesComerciais:
// the customer's price list, the products in it), the discounts of its
// condition (aplicarDesconto: controladorFormaDeCompra with its rule list)
// and its terms (aplicarPrazo: ControladorPrazo::calcularPrazos), for orders
// of 50, 500 and 5 000 items, against a baseline measured in the same run on
// the same database: the rows that work needs, one join per table
// restricted to the order's items (the condition's rules; their product and
// band rows of the order's products, category and laboratory rows of the
// order's categories and laboratories; the terms with the same; the order's
// products; their rows in the customer's price list), blocks of 100 codes to
// a statement.
//
// The customer and branch are the first with one price group (its price
// list built first, not timed); the condition is the billing type with the
// most rules for any purchase mode (-1); the items are products of the
// price list spread over it, their units made up from the code.
//
// Prints, per size, the medians, the baseline's rows and time per step, the
// ratio work / baseline (goal: at most 2)
// and the growth from 500 to 5 000 items (goal: at most 12, i.e. linear).
//
//   bench_pedidos [runs=5]

#include "control/ordercontroller/controladorPedidos.h"
#include "control/ordersets/ConjuntosPedido.h"
#include "control/paymenttermcontroller/controladoraPrazos.h"
#include "control/productprices/uDmPrecoProduto.h"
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
#include <set>
#include <vector>

namespace {

using bench::Password;
using bench::User;
const int Sizes[] = {50, 500, 5000};

struct ItemCatalogo
{
    int cod;
    int categoria;
    int laboratorio;
    core::Money preco;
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

// Rows read by one step of the baseline.
struct Passo
{
    const char *nome;
    int linhas = 0;
    double segundos = 0;
};

// A statement with " IN ({LISTA})" run for each block of 100 codes (the
// engine's cost of a list grows faster than its length); the rows read.
int lePorBlocos(db::Transaction &tr, const QString &sql, const QVariantMap &params, const std::set<int> &codigos)
{
    const std::vector<int> v(codigos.begin(), codigos.end());
    int linhas = 0;
    for (size_t i = 0; i < v.size(); i += 100) {
        QStringList marcas;
        QVariantMap valores = params;
        for (size_t j = i; j < std::min(v.size(), i + 100); ++j) {
            marcas << QStringLiteral(":C%1").arg(j - i);
            valores.insert(QStringLiteral("C%1").arg(j - i), v[j]);
        }
        linhas += le(tr, QString(sql).replace(QStringLiteral("{LISTA}"), marcas.join(u',')), valores);
    }
    return linhas;
}

// The rows the pricing needs, one join per table restricted to the order's
// items, in one transaction: the condition's rules, and their product and
// band rows of the order's products and category and laboratory rows of
// the order's categories and laboratories; the billing type's terms with
// the same; the order's products (when a term has category or laboratory
// rows); the price rows of the order's products in the customer's group.
std::vector<Passo> baseline(db::Database d, int tf, int grupo, const std::vector<ItemCatalogo> &itens)
{
    db::Transaction tr(d, db::TransactionOptions::readOnlyCommitted());
    std::vector<Passo> passos{{"rules"}, {"terms"}, {"products"}, {"price list"}};
    const auto mede = [&](Passo &p, const auto &leitura) {
        const bench::Time t = bench::timed([&] { p.linhas += leitura(); });
        p.segundos += t.wall;
    };
    std::set<int> produtos, categorias, laboratorios;
    for (const ItemCatalogo &p : itens) {
        produtos.insert(p.cod);
        categorias.insert(p.categoria);
        laboratorios.insert(p.laboratorio);
    }
    const QVariantMap par{{"TF", tf}};
    const QString regras = QStringLiteral(" JOIN PESQUISADESCONTO P ON P.CODDESCONTO = X.CODDESCONTO"
                                          " WHERE P.CODTIPOFATURAMENTO = :TF AND P.CODFORMADECOMPRA = -1");
    mede(passos[0], [&] {
        return le(tr, QStringLiteral("SELECT X.* FROM DESCONTO X") + regras, par)
               + lePorBlocos(tr, QStringLiteral("SELECT X.* FROM ITEMDESCONTO X") + regras
                                     + QStringLiteral(" AND X.CODPRODUTO IN ({LISTA}) PLAN JOIN (X INDEX"
                                                      " (FKPRODUTO_ITEMDESCONTO), P INDEX (FK_PESQUISADESCONTO_DESC))"),
                             par, produtos)
               + lePorBlocos(tr, QStringLiteral("SELECT B.* FROM INTERVALODESCONTOITEM B JOIN ITEMDESCONTO X"
                                                " ON X.CODITEMDESCONTO = B.CODITEMDESCONTO") + regras
                                     + QStringLiteral(" AND X.CODPRODUTO IN ({LISTA}) PLAN JOIN (X INDEX"
                                                      " (FKPRODUTO_ITEMDESCONTO), P INDEX (FK_PESQUISADESCONTO_DESC),"
                                                      " B INDEX (FK_INTERVALODESCONTOITEM_ITDESC))"),
                             par, produtos)
               + lePorBlocos(tr, QStringLiteral("SELECT X.* FROM CATEGORIADESCONTO X") + regras
                                     + QStringLiteral(" AND X.CODCATEGORIA IN ({LISTA})"), par, categorias)
               + lePorBlocos(tr, QStringLiteral("SELECT X.* FROM LABORATORIODESCONTO X") + regras
                                     + QStringLiteral(" AND X.CODLABORATORIO IN ({LISTA})"), par, laboratorios);
    });
    const QString termos = QStringLiteral(" JOIN PESQUISAPRAZO Q ON Q.CODPRAZO = X.CODPRAZO WHERE Q.CODTIPOFATURAMENTO = :TF");
    int grupos = 0;
    mede(passos[1], [&] {
        const int g = lePorBlocos(tr, QStringLiteral("SELECT X.* FROM CATEGORIAPRAZO X") + termos
                                          + QStringLiteral(" AND X.CODCATEGORIA IN ({LISTA})"), par, categorias)
                      + lePorBlocos(tr, QStringLiteral("SELECT X.* FROM LABORATORIOPRAZO X") + termos
                                            + QStringLiteral(" AND X.CODLABORATORIO IN ({LISTA})"), par, laboratorios);
        grupos = g;
        return g + le(tr, QStringLiteral("SELECT X.* FROM PRAZO X") + termos, par)
               + lePorBlocos(tr, QStringLiteral("SELECT X.* FROM ITEMPRAZO X") + termos
                                     + QStringLiteral(" AND X.CODPRODUTO IN ({LISTA}) PLAN JOIN (X INDEX"
                                                      " (FKPRODUTO_ITEMPRAZO), Q INDEX (FKPRAZO_PESQUISAPRAZO))"),
                             par, produtos)
               + lePorBlocos(tr, QStringLiteral("SELECT B.* FROM INTERVALOITEMPRAZO B JOIN ITEMPRAZO X"
                                                " ON X.CODITEMPRAZO = B.CODITEMPRAZO") + termos
                                     + QStringLiteral(" AND X.CODPRODUTO IN ({LISTA}) PLAN JOIN (X INDEX"
                                                      " (FKPRODUTO_ITEMPRAZO), Q INDEX (FKPRAZO_PESQUISAPRAZO),"
                                                      " B INDEX (FKITEMPRAZO_INTERVALOITEMPRAZO))"),
                             par, produtos);
    });
    if (grupos > 0)
        mede(passos[2], [&] {
            return lePorBlocos(tr, QStringLiteral("SELECT * FROM PRODUTO WHERE CODPRODUTO IN ({LISTA})"), {}, produtos);
        });
    mede(passos[3], [&] {
        return lePorBlocos(tr, QStringLiteral("SELECT ") + precos::colunasLista()
                                   + QStringLiteral(" FROM PRECOPRODUTO P WHERE P.CODGRUPOPRECO = :G"
                                                    " AND P.CODPRODUTO IN ({LISTA})"),
                           {{"G", grupo}}, produtos);
    });
    tr.commit();
    return passos;
}

struct Conjuntos
{
    ds::DataSet pedido, itens, alocacao, produtos;

    Conjuntos(int tf, int cliente, int filial, const std::vector<ItemCatalogo> &lista)
    {
        conjuntos::criaPedido(pedido);
        pedido.append();
        pedido.fieldByName(QStringLiteral("CODPEDIDO")).setInteger(1);
        pedido.fieldByName(QStringLiteral("CODCLIENTE")).setInteger(cliente);
        pedido.fieldByName(QStringLiteral("CODFILIAL")).setInteger(filial);
        pedido.fieldByName(QStringLiteral("FORMADECOMPRA")).setString(QStringLiteral("BENCH"));
        pedido.fieldByName(QStringLiteral("CODFORMACOMPRA")).setInteger(-1);
        pedido.fieldByName(QStringLiteral("CODTIPOFATURAMENTO")).setInteger(tf);
        pedido.post();
        conjuntos::criaItemPedido(itens);
        conjuntos::criaItemPedidoProduto(produtos);
        int cod = 0;
        for (const ItemCatalogo &p : lista) {
            const core::Money unitario = p.preco;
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
    int itens = 0, regras = 0, descontados = 0, linhasLidas = 0, verificacao = 0;
    std::vector<double> verifica, desconto, prazo, base;
    std::vector<std::vector<double>> passos;   // per baseline step
    std::vector<int> linhasPorPasso;
};

} // namespace

int main(int argc, char **argv)
{
    core::fixaFusoHorario();
    QCoreApplication app(argc, argv);
    bench::useEmbeddedRoot(QStringLiteral(Q_BENCH_FIREBIRD_ROOT));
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

        std::vector<ItemCatalogo> catalogo;
        int cliente = 0, filial = 0, grupo = 0;
        {
            db::Transaction tr(d, db::TransactionOptions::readCommitted());
            db::Statement par(tr, QStringLiteral(
                "SELECT FIRST 1 CF.CODCLIENTE, CF.CODFILIAL, MIN(G.CODGRUPOPRECO) FROM CLIENTEFILIAL CF"
                " JOIN CLIENTEFILIALGRUPOPRECO G ON G.CODCLIENTEFILIAL = CF.CODCLIENTEFILIAL"
                " GROUP BY CF.CODCLIENTE, CF.CODFILIAL HAVING COUNT(DISTINCT G.CODGRUPOPRECO) = 1 ORDER BY 1, 2"));
            par.execute();
            if (!par.next())
                throw std::runtime_error("no customer with one price group");
            cliente = par.toInt(0);
            filial = par.toInt(1);
            grupo = par.toInt(2);
            par.close();
            db::Statement lista(tr, QStringLiteral("EXECUTE PROCEDURE ATUALIZA_PRECOPRODUTO(:C, :F, -1, 0, 1)"));
            lista.bind(QStringLiteral("C"), cliente);
            lista.bind(QStringLiteral("F"), filial);
            lista.execute();
            lista.close();
            tr.commit();
        }
        {
            db::Transaction tr(d, db::TransactionOptions::readOnlyCommitted());
            const QList<int> maior = inteiros(tr, QStringLiteral("SELECT FIRST 1 CODTIPOFATURAMENTO FROM PESQUISADESCONTO"
                                                                 " WHERE CODFORMADECOMPRA = -1 AND CODTIPOFATURAMENTO > 0"
                                                                 " GROUP BY 1 ORDER BY COUNT(*) DESC, 1"));
            if (maior.isEmpty())
                throw std::runtime_error("no rule for a billing type");
            tf = maior.front();
            db::Statement s(tr, QStringLiteral("SELECT CODPRODUTO, CODCATEGORIA, CODLABORATORIO, PRECOCUSTO FROM PRECOPRODUTO"
                                               " WHERE CODGRUPOPRECO = :G ORDER BY CODPRODUTO"));
            s.bind(QStringLiteral("G"), grupo);
            s.execute();
            while (s.next())
                catalogo.push_back({s.toInt(0), s.toInt(1), s.toInt(2), s.toMoney(3)});
            s.close();
            tr.commit();
        }
        if (catalogo.size() < size_t(Sizes[2]))
            throw std::runtime_error("fewer products in the price list than items");

        for (int n : Sizes) {
            // Spread over the catalogue.
            std::vector<ItemCatalogo> lista;
            const size_t passo = catalogo.size() / size_t(n);
            for (int i = 0; i < n; ++i)
                lista.push_back(catalogo[size_t(i) * passo]);
            Result r;
            r.itens = n;
            for (int run = 0; run <= runs; ++run) {
                Conjuntos p(tf, cliente, filial, lista);
                controladorPedido c(&p.pedido, &p.itens, &p.alocacao, &p.produtos);
                const bench::Time verifica = bench::timed([&] { r.verificacao = c.validarInformacoesComerciais(); });
                const bench::Time desconto = bench::timed([&] { c.aplicarDesconto(); });
                const bench::Time prazo = bench::timed([&] { c.aplicarPrazo(); });
                // The price list by the statement the checks ran last.
                std::vector<Passo> passos;
                const bench::Time base = bench::timed([&] { passos = baseline(d, tf, grupo, lista); });
                if (run == 0)
                    continue; // warm-up
                r.regras = int(controladorFormaDeCompra(&p.pedido, &p.itens, nullptr, nullptr).listaDescontos().size());
                QVariant pacote;
                c.getItemPedidoData(pacote);
                ds::DataSet itens;
                itens.setData(pacote.value<ds::DataPacket>());
                r.descontados = 0;
                for (itens.first(); !itens.eof(); itens.next())
                    r.descontados += itens.fieldByName(QStringLiteral("DESCONTO")).asMoney() > core::Money() ? 1 : 0;
                r.linhasLidas = 0;
                r.passos.resize(passos.size());
                r.linhasPorPasso.assign(passos.size(), 0);
                for (size_t i = 0; i < passos.size(); ++i) {
                    r.linhasLidas += passos[i].linhas;
                    r.linhasPorPasso[i] = passos[i].linhas;
                    r.passos[i].push_back(passos[i].segundos);
                }
                r.verifica.push_back(verifica.wall);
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

    std::printf("pricing one order (billing type %d, any purchase mode) through the order controller against reading "
                "the rows it needs; median of %d runs\n", tf, runs);
    std::printf("reads: one join per table restricted to the order's items: the condition's discount rules, their "
                "product and band rows of the order's products, category and laboratory rows of its categories and "
                "laboratories; the billing type's terms with the same; the order's products; their price rows\n");
    std::printf("%6s %6s %5s %10s %7s | %10s %10s %10s %10s | %10s | %6s %6s %6s %6s\n", "items", "rules", "check",
                "discounted", "rows", "checks", "discounts", "terms", "all", "reads", "ratio", "chk", "disc", "term");
    const auto total = [](const Result &r) {
        return bench::median(r.verifica) + bench::median(r.desconto) + bench::median(r.prazo);
    };
    for (const Result &r : resultados) {
        const double chk = bench::median(r.verifica), dsc = bench::median(r.desconto), prz = bench::median(r.prazo);
        const double base = bench::median(r.base);
        std::printf("%6d %6d %5d %10d %7d | %8.2fms %8.2fms %8.2fms %8.2fms | %8.2fms | %6.2f %6.2f %6.2f %6.2f\n",
                    r.itens, r.regras, r.verificacao, r.descontados, r.linhasLidas, chk * 1000, dsc * 1000, prz * 1000,
                    total(r) * 1000, base * 1000, total(r) / base, chk / base, dsc / base, prz / base);
    }
    std::printf("reads by step (rows, ms):\n%6s", "items");
    for (const char *nome : {"rules", "terms", "products", "price list"})
        std::printf(" | %20s", nome);
    std::printf("\n");
    for (const Result &r : resultados) {
        std::printf("%6d", r.itens);
        for (size_t i = 0; i < r.passos.size(); ++i)
            std::printf(" | %7d %10.2fms", r.linhasPorPasso[i], bench::median(r.passos[i]) * 1000);
        std::printf("\n");
    }
    const Result &a = resultados[1], &b = resultados[2];
    std::printf("growth 500 -> 5000 items (x10): checks %.2f, discounts %.2f, terms %.2f, all %.2f, reads %.2f "
                "(goal: at most 12)\n",
                bench::median(b.verifica) / bench::median(a.verifica), bench::median(b.desconto) / bench::median(a.desconto),
                bench::median(b.prazo) / bench::median(a.prazo), total(b) / total(a),
                bench::median(b.base) / bench::median(a.base));
    return 0;
}
