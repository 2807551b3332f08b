// The order screen's basket: typing a new quantity for a product of an order
// of N items in the product grid (TelaPedido::quantidadeDigitadaProdutos:
// the item and the basket row repriced, the quantity cache, the totals
// shown), against the bare Money arithmetic of the same N lines (each line
// priced with its unit price less its discount truncated to whole cents,
// then the value, the value without discount and the units summed), in the
// same process.
//
// The generated catalogue gets a price of the customer's state (A910) and a
// discount for every product; the order is made by typing N quantities.
//
// Prints, per size, the median of the runs of both, the ratio and the growth
// of each from the first size to the last.
//
//   bench_basket [sizes=50,500] [runs=300]

#include "core/LocalTime.h"
#include "core/Money.h"
#include "core/RegionalFormat.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/dataset/DataSet.h"
#include "foundation/db/Db.h"
#include "screens/order/presenter/TelaPedido.h"
#include "screens/order/presenter/VisaoPedido.h"
#include "screens/order/search/BuscaProdutos.h"
#include "support/catalogo/Catalogue.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>

#include <cstdio>
#include <vector>

namespace {

using bench::Password;
using bench::User;
using core::Money;
using pedidotela::Controle;
// Copies one fixture database, fills it with prices and discounts, then measures each order size
// against that same file. main calls preparar once before the first medir, because medir needs the
// priced products to search and type into. medir drives a real TelaPedido through a view without
// windows, checks its basket on each run and hands back a Result of medians, which main prints
// once all sizes have succeeded. The DmQuillotra singleton is shared state: each medir configures,
// connects and disconnects it, so calls must follow one another. Failures travel as exceptions to
// the single catch in main.
const QString Estado = QStringLiteral("SP");

// A form that keeps the texts the logic sets and answers "N".
class VisaoMuda : public pedidotela::VisaoPedido
{
public:
    // Apart from texts and error messages no state is kept: enabled and visible are always
    // answered with true, and focus, check mark, open list and search timer with false, whatever
    // was set before.
    void setHabilitado(Controle, bool) override {}
    bool habilitado(Controle) const override { return true; }
    void setVisivel(Controle, bool) override {}
    bool visivel(Controle) const override { return true; }
    void focar(Controle) override {}
    bool temFoco(Controle) const override { return false; }
    // Keeps the last text per control; medir reads ValorPedido back from here to compare it with
    // the basket's total. A control that was never set reads as an empty string.
    void setTexto(Controle c, const QString &t) override { textos[c] = t; }
    QString texto(Controle c) const override { return textos.value(c); }
    void setDica(Controle, const QString &) override {}
    void setMarcado(Controle, bool) override {}
    bool marcado(Controle) const override { return false; }
    void setTextoFiltroDestacado(bool) override {}
    void setAtalhoRotulo(Controle, Controle) override {}
    void vincularLista(Controle, ds::DataSet *, const QString &, const QString &) override {}
    void listaAlterada(Controle) override {}
    void abrirLista(Controle) override {}
    bool listaAberta(Controle) const override { return false; }
    void setLinhasLista(Controle, int) override {}
    void mostrarBalao(Controle, const QString &, const QString &, int) override {}
    void cancelarBalao(Controle) override {}
    void exibeInformacao(const QString &, pedidotela::Icone, const QString &) override {}
    void processarEventos() override {}
    void cursorEspera(bool) override {}
    void destacarLinha(Controle, int) override {}
    void focarColunaQuantidade(Controle) override {}
    void atualizarGrade(Controle) override {}
    void arranjarColunas() override {}
    void editarCaret(Controle, int) override {}
    void iniciarTimerPesquisa(int) override {}
    void pararTimerPesquisa() override {}
    bool timerPesquisaAtivo() const override { return false; }
    QString ExibeMensagem(const QString &tipo, const QString &texto, const QString &) override
    {
        // Only messages of type ERRO are collected, which lets medir refuse an order built with
        // errors; other types are dropped.
        if (tipo == QLatin1String("ERRO"))
            erros << texto;
        return QStringLiteral("N");
    }
    void exibeListaMensagens(const QString &) override {}
    // Answers without waiting for a user: the out parameter is set to "S" and the result is false.
    bool lembreteValidacao(QString &mostrarDeNovo) override { mostrarDeNovo = QStringLiteral("S"); return false; }
    QString legenda() const override { return QStringLiteral("Pedido"); }
    int tamanhoFonte() const override { return 8; }
    void fechar() override {}

    QHash<Controle, QString> textos;
    QStringList erros;
};

// Stands in for the screen's dialogs, so nothing waits for input: the choice comes back as an
// empty string at once.
class PacotesNulos : public pedidotela::PacotesTela
{
public:
    QString escolherLaboratorio(const QVariantList &) override { return {}; }
    void mostrarKit(const QString &) override {}
};

// The medians of one order size. Times are held in seconds and become microseconds only when main
// prints them.
struct Result
{
    int itens = 0;
    double digitar = 0;   // median seconds
    double pura = 0;
    double cpuDigitar = 0;
    double cpuPura = 0;
};

// Runs one statement in its own transaction and commits it, so each step of preparar works on the
// committed result of the one before. If the statement throws, the commit is not reached.
void executar(db::Database d, const QString &sql)
{
    db::Transaction tr(d);
    db::Statement q(tr, sql);
    q.execute();
    tr.commit();
}

void preparar(const QString &caminho)
{
    db::Database d = db::Database::attach(caminho, User, Password);
    executar(d, QStringLiteral("EXECUTE PROCEDURE ATUALIZA_PRECOPRODUTO_SAP"));
    // A910 is emptied first, so that afterwards it holds just the rows generated from
    // PRECOPRODUTO, with the product code serving as CODA910 too.
    executar(d, QStringLiteral("DELETE FROM A910"));
    // The price follows from the product code, so it is the same on every execution: product 100
    // gets 1.37 + 3 = 4.37. The literal 'SP' has to stay equal to Estado, which medir passes to
    // the search.
    executar(d, QStringLiteral("INSERT INTO A910 (CODA910, CODPRODUTO, ESTADOCLIENTE, MONTANTE, DATAATUALIZACAO)"
                               " SELECT CODPRODUTO, CODPRODUTO, 'SP', 1.37 + MOD(CODPRODUTO, 97), CURRENT_TIMESTAMP"
                               " FROM PRECOPRODUTO"));
    // Product 100 gets a discount of 9 + 0.33 = 9.33. For non-negative codes the discount is never
    // below 0.33, which the check that the undiscounted value is not below the total relies on.
    executar(d, QStringLiteral("UPDATE PRECOPRODUTO SET DESCONTO = MOD(CODPRODUTO, 13) + 0.33"));
    // MATCHING updates user 1 if the fixture already has it and inserts it otherwise, so both
    // cases end with the same row.
    executar(d, QStringLiteral("UPDATE OR INSERT INTO USUARIO (CODUSUARIO, NOMEUSUARIO, TIPOUSUARIO, CODLICENCA,"
                               " NUMPROXPEDIDO, REMOVIDO, DATAATUALIZACAO)"
                               " VALUES (1, 'BENCH', 1, 5, 10, 0, CURRENT_TIMESTAMP) MATCHING (CODUSUARIO)"));
    d.detach();
}

struct Linha
{
    Money preco, desconto;
    qint64 quantidade;
};

// The basket's lines as the bare arithmetic sees them.
std::vector<Linha> linhasDaCesta(const ds::DataSet &cesta)
{
    std::vector<Linha> r;
    // The field positions are looked up once, before the loop, rather than by name for each row.
    const int p = cesta.fieldIndex(QStringLiteral("PRECO"));
    const int d = cesta.fieldIndex(QStringLiteral("DESCONTO"));
    const int q = cesta.fieldIndex(QStringLiteral("QUANTIDADE"));
    for (int i = 0; i < cesta.recordCount(); ++i) {
        const ds::Row row = cesta.rowAt(i);
        r.push_back({row.asMoney(p), row.asMoney(d), row.asInt64(q)});
    }
    return r;
}

// Builds an order of the given number of items, then retypes one quantity per run. Setup, copying
// and checks stay outside the timed parts. A failed connection, a short catalogue or a mismatch
// throws, and main then ends without printing any figures.
Result medir(const QString &caminho, int itens, int runs)
{
    Result r;
    r.itens = itens;
    DmQuillotra::instance().configure(caminho, User, Password);
    if (!DmQuillotra::instance().connect())
        throw std::runtime_error(DmQuillotra::instance().errorText().toStdString());

    VisaoMuda visao;
    PacotesNulos pacotes;
    std::vector<double> digitar, base, cpuDigitar, cpuBase;
    {
        // The view and the packages are declared before the screen and so outlive it. The
        // enclosing block destroys the screen before the data sets are closed and the connection
        // is dropped.
        pedidotela::TelaPedido tela(visao, pacotes);
        tela.ativar();
        tela.clienteSel = 1;
        tela.mostrarDesconto = true;
        // The search must be given its target before it runs: its rows go to cdsPrecoProduto, the
        // same data set that is typed into below.
        tela.buscador->setResultado(&tela.cdsPrecoProduto);
        tela.buscador->setTamanhoPacote(itens);
        tela.buscador->buscarPrecoProdutosSAP(2, Estado, QString(), Estado, 1, -1, 1, QDate(2000, 1, 1),
                                              QDate::currentDate(), QStringLiteral("%"), QString(), QString(), -1, -1,
                                              QString(), 1, QString(), 0);
        ds::DataSet &produtos = tela.cdsPrecoProduto;
        if (produtos.recordCount() < itens)
            throw std::runtime_error("the catalogue has fewer priced products than the order's items");
        // Each item is typed on a row of its own, record numbers starting at 1, with quantities
        // cycling from 1 to 7. No quantity is zero, so exactly as many basket lines as items are
        // expected afterwards.
        for (int i = 0; i < itens; ++i) {
            produtos.setRecNo(i + 1);
            tela.quantidadeDigitadaProdutos(QString::number(1 + i % 7));
        }
        if (tela.cdsItemPedidoProduto.recordCount() != itens || !visao.erros.isEmpty())
            throw std::runtime_error("the order was not made");

        // One run more than asked for, because run 0 is not counted; the medians rest on exactly
        // the requested number of runs.
        for (int run = 0; run < runs + 1; ++run) {
            // Steps through the grid instead of retyping neighbours: with 50 items the runs 0, 1
            // and 2 use indexes 0, 37 and 24. A size that is not a multiple of 37 has every line
            // visited before one repeats.
            const int linha = (run * 37) % itens;
            // Gives 8 to 12, above the 1 to 7 used while building, so the first retyping of a line
            // really changes its quantity.
            const qint64 quantidade = 8 + run % 5;
            // The cursor is moved before the clock starts, so only the handling of the typed
            // quantity is timed.
            produtos.setRecNo(linha + 1);
            const bench::Time a = bench::timed([&] { tela.quantidadeDigitadaProdutos(QString::number(quantidade)); });

            std::vector<Linha> linhas = linhasDaCesta(tela.cdsItemPedidoProduto);
            // Declared outside the lambda because the check after it reads them; that use also
            // keeps the compiler from dropping the measured loop.
            Money total, semDesconto;
            qint64 unidades = 0;
            const bench::Time b = bench::timed([&] {
                // This changes the copy only, at index run % N and not at the typed line: run 1 of
                // 50 items writes index 1 while the grid typed at 37. The total computed here can
                // therefore differ from the screen's, and the exact comparison is made after the
                // loop on freshly read lines.
                linhas[size_t(run) % linhas.size()].quantidade = quantidade;
                total = semDesconto = Money();
                unidades = 0;
                for (const Linha &l : linhas) {
                    // The unit price is truncated before it is multiplied. A discounted price of
                    // 3.968 counts as 3.96, so ten units give 39.60 and not 39.68; the other order
                    // would not match the basket.
                    total += l.preco.discounted(l.desconto, Money::Rounding::Truncate, 2) * l.quantidade;
                    semDesconto += l.preco * l.quantidade;
                    unidades += l.quantidade;
                }
            });
            // The screen shows what the arithmetic gives.
            if (visao.texto(Controle::ValorPedido) != core::RegionalFormat::current().formatCurrency(tela.valorTotalCesta())
                || tela.valorTotalCesta() != tela.cdsItemPedidoProduto.sumMoney(QStringLiteral("PRECOFINAL"))
                || unidades < itens || semDesconto < total)
                throw std::runtime_error("the basket and the arithmetic disagree");
            // Skipping only here means the warm-up run has passed the same checks as the others.
            if (run == 0)
                continue;   // warm-up
            digitar.push_back(a.wall);
            base.push_back(b.wall);
            cpuDigitar.push_back(a.cpu);
            cpuBase.push_back(b.cpu);
        }
        // Totals recomputed from the final lines match the screen's.
        Money total;
        for (const Linha &l : linhasDaCesta(tela.cdsItemPedidoProduto))
            total += l.preco.discounted(l.desconto, Money::Rounding::Truncate, 2) * l.quantidade;
        if (total != tela.valorTotalCesta())
            throw std::runtime_error("the basket's total is not the sum of its line prices");
    }
    r.digitar = bench::median(digitar);
    r.pura = bench::median(base);
    r.cpuDigitar = bench::median(cpuDigitar);
    r.cpuPura = bench::median(cpuBase);
    // Data sets are closed while the connection still exists, and the singleton is left
    // disconnected for the next size to configure again.
    DmQuillotra::instance().closeAllDataSets();
    DmQuillotra::instance().disconnect();
    return r;
}

// Entries that are not positive numbers are skipped, since toInt gives 0 for text: "50,abc,500"
// yields 50 and 500. If nothing remains the defaults apply. Order and duplicates are kept.
std::vector<int> tamanhos(int argc, char **argv)
{
    std::vector<int> r;
    if (argc > 1) {
        for (const QString &t : QString::fromLocal8Bit(argv[1]).split(u',', Qt::SkipEmptyParts))
            if (t.toInt() > 0)
                r.push_back(t.toInt());
    }
    if (r.empty())
        r = {50, 500};
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    core::fixaFusoHorario();
    QCoreApplication app(argc, argv);
    bench::useEmbeddedRoot(QStringLiteral(Q_BENCH_FIREBIRD_ROOT));
    const std::vector<int> sizes = tamanhos(argc, argv);
    // Text that is not a number becomes 0 and is raised to one run; 300 applies only when the
    // argument is absent.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;

    const bench::WorkFolder trabalho(QStringLiteral(Q_BENCH_WORK_DIR), QStringLiteral("bench-basket-"));
    std::vector<Result> resultados;
    try {
        const QString caminho = catalogue::copyFixtureDatabase(trabalho.path() + QStringLiteral("/cesta.fdb"));
        preparar(caminho);
        for (int n : sizes)
            resultados.push_back(medir(caminho, n, runs));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_basket: %s\n", e.what());
        return 1;
    }

    std::printf("typing a quantity into an order of N items until the basket totals are shown, against the bare"
                " Money arithmetic of the same lines; median of %d runs\n", runs);
    std::printf("%6s | %10s %10s | %10s %10s | %8s %9s\n", "items", "typing", "bare", "typing cpu", "bare cpu", "ratio",
                "cpu ratio");
    for (const Result &r : resultados)
        std::printf("%6d | %8.1fus %8.2fus | %8.1fus %8.2fus | %8.1f %9.1f\n", r.itens, r.digitar * 1e6, r.pura * 1e6,
                    r.cpuDigitar * 1e6, r.cpuPura * 1e6, r.digitar / r.pura, r.cpuDigitar / r.cpuPura);
    if (resultados.size() >= 2) {
        // First and last in the order given, not smallest and largest. From 50 to 500 items the
        // size factor is 10.00; a typing growth near that means cost proportional to the items,
        // and one near 1 means cost independent of them.
        const Result &a = resultados.front(), &b = resultados.back();
        std::printf("growth %d -> %d items: typing %.2f, bare %.2f (items %.2f)\n", a.itens, b.itens,
                    b.digitar / a.digitar, b.pura / a.pura, double(b.itens) / std::max(1, a.itens));
    }
    return 0;
}
