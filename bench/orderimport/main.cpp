// Detecting and importing an order file of 500 and 5 000 item lines through
// its layout (ControladorImportarPedido::realizaImportacao: the candidates,
// the header and body checks, every field cut, checked and translated
// through its relationship, every product looked up, the clean-up), against
// a baseline measured in the same run on the same file: reading its lines
// and cutting them into the layout's fields.
//
// The database is a copy of the reference database with one layout (header,
// item and trailer records), one customer and as many products as the file
// has items.
//
// Prints, per size, the medians of both, the ratio import / baseline and the
// import's growth from 500 to 5 000 items (10 is linear).
//
// Then the same for files of 10 000 and 100 000 order-start lines (each a
// header whose fields are cut, checked and translated; no items, so the file
// ends without orders), with the process's peak resident memory.
//
//   bench_orderimport [runs=5]

#include "core/LocalTime.h"
#include "core/Win1252.h"
#include "exchange/orderimport/Controladorimportarpedidos.h"
#include "exchange/orderimport/LeitorArquivoPedido.h"
#include "exchange/orderimport/RegrasArquivoPedido.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/db/Db.h"
#include "foundation/utils/Globals.h"
#include "platform/Paths.h"
#include "support/db/TestDatabase.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

// In ascending order: main() creates products for the last size and compares each size with the
// one before. The step is tenfold, which is why a growth of 10 means linear; the same holds for
// Starts.
const int Sizes[] = {500, 5000};
const int Starts[] = {10000, 100000};

// Where each field of a line is: (record type, position, length).
struct Corte
{
    // Compared with the first character of the line, which tells the record's type.
    char tipo;
    // Counted from 1, so position 2 is the character right after the type.
    int posicao;
    int tamanho;
};
// Repeats the positions and lengths that preparaBanco() stores in CAMPO. The two must be changed
// together, or the baseline would no longer cut the same fields as the import.
const Corte Cortes[] = {{'1', 2, 6}, {'1', 8, 8}, {'1', 16, 4}, {'1', 20, 11},
                        {'2', 2, 8}, {'2', 10, 5}, {'2', 15, 6}, {'9', 2, 5}};

// Writes through the shared connection of DmQuillotra, so it can be used only after connect() has
// succeeded.
void insere(const char *tabela, const QVariantMap &valores)
{
    testsupport::insert(DmQuillotra::instance().database(), QLatin1String(tabela), valores);
}

// Adds one field to the record given by registro. relacionamento is the code of a row in
// RELACIONAMENTO, or 0 for a value taken as it is; what the layout's fields have in common is
// fixed here.
void campo(int cod, int registro, const char *alvo, int posicao, int tamanho, int formato, int relacionamento,
           int alinhamento, int complemento)
{
    insere("CAMPO", {{"CODCAMPO", cod}, {"CODREGISTRO", registro}, {"CAMPOQUILLOTRA", alvo}, {"DESCRICAO", alvo},
                     {"POSICAOINICIAL", posicao}, {"TAMANHOTOTAL", tamanho}, {"FORMATO", formato},
                     {"CODRELACIONAMENTO", relacionamento}, {"CASASDECIMAIS", 2}, {"ALINHAMENTO", alinhamento},
                     {"COMPLEMENTO", complemento}, {"IGNORADO", 0}, {"FORMATODATA", "DDMMAAAA"}, {"FORMATOHORA", "HHMM"}});
}

// The layout, its relationships, a customer and `produtos` products.
void preparaBanco(int produtos)
{
    const QDateTime quando(QDate(2024, 3, 1), QTime(12, 0));
    insere("LAYOUT", {{"CODLAYOUT", 10}, {"NOME", "Bench"}, {"DATA", QDate(2024, 3, 1)}, {"DATAATUALIZACAO", quando}});
    insere("ARQUIVO", {{"CODARQUIVO", 100}, {"CODLAYOUT", 10}, {"TIPOARQUIVO", 1}, {"QUANTREGISTROS", 3},
                       {"NOMENCLATURA", "PEDIDO.TXT"}});
    // The records hang on file 100, which hangs on layout 10. The lengths 30, 20 and 10 are those
    // of the written lines without their line end; for the header, 1 + 6 + 8 + 4 + 11 = 30.
    for (const auto &[cod, tipo, total, repete] : {std::tuple{1001, "1", 30, 0}, {1002, "2", 20, 3}, {1003, "9", 10, 1}})
        insere("REGISTRO", {{"CODREGISTRO", cod}, {"CODARQUIVO", 100}, {"TIPOREGISTRO", tipo},
                            {"TAMANHOTOTAL", total}, {"REPETE", repete}});
    // Within a record each field starts where the one before ends: 2 + 6 = 8, 8 + 8 = 16, 16 + 4 =
    // 20. escreveArquivo() relies on this and writes the values with nothing in between.
    campo(1, 1001, "codcliente", 2, 6, 2, 1, 1, 1);
    campo(2, 1001, "data", 8, 8, 1, 0, 1, 1);
    campo(3, 1001, "horainicial", 16, 4, 1, 0, 1, 1);
    campo(4, 1001, "IMP_CODPEDIDO", 20, 11, 2, 0, 1, 1);
    campo(5, 1002, "codproduto", 2, 8, 2, 2, 1, 1);
    campo(6, 1002, "QUANTIDADE", 10, 5, 1, 0, 2, 0);
    campo(7, 1002, "PRECO", 15, 6, 1, 0, 2, 0);
    campo(8, 1003, "imp_numitens", 2, 5, 1, 0, 2, 0);
    // Relationship 1 turns the supplier's customer code into ours: "C00007" is searched in
    // CODCLIENTEFORNEC and gives CODCLIENTE 7. Relationship 2 does the same for products, P0000001
    // giving 1.
    for (const auto &[cod, tabela, pesquisa, resultado] :
         {std::tuple{1, "CLIENTE", "CODCLIENTEFORNEC", "CODCLIENTE"}, {2, "PRODUTO", "CODPRODUTOFORNEC", "CODPRODUTO"}})
        insere("RELACIONAMENTO", {{"CODRELACIONAMENTO", cod}, {"RELACIONAMENTOSQL", 0}, {"TABELAPESQUISA", tabela},
                                  {"CAMPOPESQUISA", pesquisa}, {"CAMPORESULTADOPK", resultado}, {"DATAATUALIZACAO", quando}});
    insere("CLIENTE", {{"CODCLIENTE", 7}, {"CODCLIENTEFORNEC", "C00007"}, {"NOME", "Cliente"}});
    insere("CATEGORIA", {{"CODCATEGORIA", 1}});
    insere("LABORATORIO", {{"CODLABORATORIO", 1}});
    // The model for all the other products, so its category and laboratory must already be there.
    insere("PRODUTO", {{"CODPRODUTO", 1}, {"CODPRODUTOFORNEC", "P0000001"}, {"CODCATEGORIA", 1}, {"CODLABORATORIO", 1},
                       {"ESTADOATIVACAO", 1}, {"REMOVIDO", 0}, {"DATADESATIVACAO", QDate(1900, 1, 1)}});
    // The others as copies of the first.
    const db::Database d = DmQuillotra::instance().database();
    // The columns come from the system table, so the copies carry over whatever other columns
    // PRODUTO has, without naming them here.
    QStringList colunas = testsupport::column(
        d, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'PRODUTO'"
                          " ORDER BY RDB$FIELD_POSITION"));
    QStringList valores;
    // Only the two codes become parameters, as they differ from copy to copy; the other columns
    // select themselves from product 1.
    for (const QString &c : colunas)
        valores << (c == u"CODPRODUTO" ? QStringLiteral(":COD") : c == u"CODPRODUTOFORNEC" ? QStringLiteral(":FORNEC") : c);
    db::Transaction tr(d, db::TransactionOptions::readCommitted());
    db::Statement s(tr, QStringLiteral("INSERT INTO PRODUTO (%1) SELECT %2 FROM PRODUTO WHERE CODPRODUTO = 1")
                            .arg(colunas.join(u','), valores.join(u',')));
    // Starts at 2 because product 1 exists. The supplier code is P and seven digits, so 42 gives
    // P0000042: eight characters, the length of the field, in the same form as in the order file.
    for (int p = 2; p <= produtos; ++p) {
        s.bind(QStringLiteral("COD"), p);
        s.bind(QStringLiteral("FORNEC"), QStringLiteral("P%1").arg(p, 7, 10, QChar(u'0')));
        s.execute();
    }
    tr.commit();
}

QString escreveArquivo(const QString &pasta, int itens)
{
    QByteArray bytes = "1C0000725122023" "0930" "PED-1      \r\n";
    // Item 42 is written as 2P000004200007012,50: type, product, quantity 1 + 42 % 9 = 7 in five
    // digits, and price. Quantities stay between 1 and 9, and each item names a different product.
    for (int i = 1; i <= itens; ++i)
        bytes += core::toWin1252(QStringLiteral("2P%1%2").arg(i, 7, 10, QChar(u'0')).arg(1 + i % 9, 5, 10, QChar(u'0'))
                                 + QStringLiteral("012,50\r\n"));
    // The trailer states the number of items, for example 00500, followed by four blanks that fill
    // the record up to 10 characters.
    bytes += core::toWin1252(QStringLiteral("9%1    \r\n").arg(itens, 5, 10, QChar(u'0')));
    const QString caminho = pasta + QStringLiteral("/PEDIDO%1.TXT").arg(itens);
    QFile f(caminho);
    // A short write counts as a failure too, so that a truncated file is never measured.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the order file");
    return caminho;
}

// `pedidos` header lines and nothing else.
QString escreveInicios(const QString &pasta, int pedidos)
{
    const QByteArray linha = "1C0000725122023" "0930" "PED-1      \r\n";
    QByteArray bytes;
    // The final size is known, 32 bytes per line or 3.2 MB for 100000, so the buffer is allocated
    // once.
    bytes.reserve(linha.size() * pedidos);
    for (int i = 0; i < pedidos; ++i)
        bytes += linha;
    const QString caminho = pasta + QStringLiteral("/INICIOS%1.TXT").arg(pedidos);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the order file");
    return caminho;
}

// On Linux ru_maxrss is in kilobytes. It is the highest value since the process started and never
// goes down, so a later figure includes the peaks of all the work before it.
long picoMemoriaMB()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss / 1024;
}

// The baseline: every line read and cut into its record's fields.
int leECorta(const QString &arquivo)
{
    orderimport::LeitorArquivoPedido leitor;
    if (!leitor.abrir(arquivo))
        throw std::runtime_error("cannot read the order file");
    int campos = 0;
    QString linha;
    while (leitor.lerLinha(linha)) {
        // All eight cuts are tried on each line and the type selects those that apply: four for a
        // header, three for an item, one for a trailer. The test for an empty line comes first
        // because linha[0] needs a character. The count lets main() check that the work was really
        // done.
        for (const Corte &c : Cortes)
            if (!linha.isEmpty() && linha[0] == QLatin1Char(c.tipo) && !orderimport::cortaCampo(linha, c.posicao, c.tamanho).isNull())
                ++campos;
    }
    return campos;
}

} // namespace

int main(int argc, char **argv)
{
    core::fixaFusoHorario();
    QCoreApplication app(argc, argv);
    bench::useEmbeddedRoot(QStringLiteral(Q_BENCH_FIREBIRD_ROOT));
    // A zero or text that is no number becomes 1, so the medians always have at least one value.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    const bench::WorkFolder trabalho(QStringLiteral(Q_BENCH_WORK_DIR), QStringLiteral("bench-orderimport-"));
    // The program folder is placed inside the work folder, and has to exist before it is set.
    QDir().mkpath(trabalho.path() + QStringLiteral("/prog"));
    platform::setProgramFolderForTests(trabalho.path() + QStringLiteral("/prog/"));
    Utils::CompanyStr = QStringLiteral("CORVATTO");
    try {
        const QString caminho = bench::copyDatabase(QStringLiteral(Q_BENCH_REFDB), trabalho.path() + QStringLiteral("/PEDIDOS.FDB"));
        DmQuillotra::instance().configure(caminho, bench::User, bench::Password);
        if (!DmQuillotra::instance().connect())
            throw std::runtime_error(DmQuillotra::instance().errorText().toStdString());
        // Prepared once for the largest size; the file of 500 items uses the first 500 of the 5000
        // products.
        preparaBanco(Sizes[std::size(Sizes) - 1]);

        std::printf("order file import (median of %d runs)\n", runs);
        std::printf("%8s %12s %12s %8s\n", "items", "import s", "baseline s", "ratio");
        // Zero means that there is no earlier size to compare with yet, so the first pass prints
        // no growth.
        double anterior = 0;
        for (const int itens : Sizes) {
            const QString arquivo = escreveArquivo(trabalho.path(), itens);
            std::vector<double> importa, base;
            for (int r = 0; r < runs; ++r) {
                int resultado = 0;
                QStringList log;
                // A new controller for each run, created inside the timing, so nothing is carried
                // over from the run before.
                importa.push_back(bench::timed([&] {
                    ControladorImportarPedido c(nullptr);
                    resultado = c.realizaImportacao(arquivo, -1);
                    log = c.textosLog();
                }).wall);
                if (resultado != 1)
                    throw std::runtime_error("the file was not imported: " + log.join(u'\n').toStdString());
                // A result of 1 alone does not show that all items were taken, so the count in the
                // last log line is compared as well.
                if (!log.last().endsWith(QStringLiteral("Identificado(s) 1 pedido(s) e %1 produto(s).").arg(itens)))
                    throw std::runtime_error("the import missed items: " + log.last().toStdString());
                int campos = 0;
                base.push_back(bench::timed([&] { campos = leECorta(arquivo); }).wall);
                // Four header fields, three per item and one in the trailer: 1501 for 500 items.
                if (campos != 4 + 3 * itens + 1)
                    throw std::runtime_error("the baseline cut the wrong fields");
            }
            const double mi = bench::median(importa), mb = bench::median(base);
            // Time over time, so here a larger ratio means a slower import: 40 means forty times
            // as long as just cutting the lines.
            std::printf("%8d %12.4f %12.4f %8.1f\n", itens, mi, mb, mi / mb);
            if (anterior > 0)
                std::printf("growth of the import from %d to %d items: %.1f (10 is linear)\n", Sizes[0], itens, mi / anterior);
            anterior = mi;
        }

        // These files are far longer, so at most three runs are made, even if more were asked for.
        const int vezes = std::min(runs, 3);
        std::printf("\norder-start lines (median of %d runs)\n", vezes);
        std::printf("%8s %12s %12s %8s %10s\n", "starts", "import s", "baseline s", "ratio", "peak MB");
        anterior = 0;
        for (const int inicios : Starts) {
            const QString arquivo = escreveInicios(trabalho.path(), inicios);
            std::vector<double> importa, base;
            for (int r = 0; r < vezes; ++r) {
                int resultado = 0;
                QStringList log;
                importa.push_back(bench::timed([&] {
                    ControladorImportarPedido c(nullptr);
                    resultado = c.realizaImportacao(arquivo, -1);
                    log = c.textosLog();
                }).wall);
                // Here the expected end is a result of 0 with exactly this message, because a file
                // of headers alone yields no order. Any other message means that the reading
                // stopped for a different reason, and the time would not count.
                if (resultado != 0 || log.last() != QStringLiteral("*ERRO: Pedido(s) não identificado(s) no arquivo!"))
                    throw std::runtime_error("the order starts were not all read: " + log.last().toStdString());
                int campos = 0;
                base.push_back(bench::timed([&] { campos = leECorta(arquivo); }).wall);
                // Four fields per header line and nothing else: 40000 and 400000.
                if (campos != 4 * inicios)
                    throw std::runtime_error("the baseline cut the wrong fields");
            }
            const double mi = bench::median(importa), mb = bench::median(base);
            // The peak covers the whole process up to this point, the item files included, so it
            // is the rise from one line to the next that shows what the larger file needs.
            std::printf("%8d %12.4f %12.4f %8.1f %10ld\n", inicios, mi, mb, mi / mb, picoMemoriaMB());
            if (anterior > 0)
                std::printf("growth of the import from %d to %d starts: %.1f (10 is linear)\n", Starts[0], inicios,
                            mi / anterior);
            anterior = mi;
        }
        DmQuillotra::instance().disconnect();
    } catch (const std::exception &e) {
        // Any failed check above ends here with status 1. The times, ratios and growth have no
        // limit to meet and do not affect the status.
        std::fprintf(stderr, "bench_orderimport: %s\n", e.what());
        return 1;
    }
    return 0;
}
