// The order XML on 1 000 orders of 20 items: the export
// (Exportar::datasetToXMLPedido: the orders and items read, copied into the
// document's sets and written as UTF-8 XML) and the import (Importar(file):
// the file read and checked; importarPedidos: each order and its items
// stored in one transaction, the user's number advanced), against a
// baseline measured in the same run on the same database: the same rows
// read by two bare SELECTs on the database layer and written as nested rows
// with QXmlStreamWriter (export), and the same rows written through
// ds::Resolver, one transaction per order (import).
//
// Prints, per step, the median time per order, the baseline's, and their
// ratio (goal: at most 3 for the export and 2 for the import).
//
//   bench_orderxml [orders=1000] [items=20] [runs=3]

#include "core/LocalTime.h"
#include "exchange/importexport/ImportarExportar.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/db/Db.h"
#include "foundation/dataset/Provider.h"
#include "platform/Paths.h"

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QXmlStreamWriter>

#include <cstdio>
#include <vector>

namespace {

using bench::Password;
using bench::User;

// Runs inside the caller's transaction and does not commit, so the caller decides when the rows
// become visible.
void exec(db::Transaction &tr, const QString &sql)
{
    db::Statement s(tr, sql);
    s.execute();
}

// Customer, user, products and the orders with their items (codes 1..n).
void seed(db::Database d, int pedidos, int itens)
{
    // One transaction holds all the seeded rows. The single rows with code 1 come first because
    // the products and orders below refer to them.
    db::Transaction tr(d, db::TransactionOptions::readCommitted());
    exec(tr, QStringLiteral("INSERT INTO CATEGORIA (CODCATEGORIA, NOMECATEGORIA, DATAATUALIZACAO, REMOVIDO, CODCATEGORIAFORNEC)"
                            " VALUES (1, 'C', CURRENT_TIMESTAMP, 0, 'C1')"));
    exec(tr, QStringLiteral("INSERT INTO LABORATORIO (CODLABORATORIO, CODLABORATORIOFORNEC, DESCRICAO, DATAATUALIZACAO)"
                            " VALUES (1, 'L1', 'L', CURRENT_TIMESTAMP)"));
    exec(tr, QStringLiteral("INSERT INTO CLIENTE (CODCLIENTE, CODCLIENTEFORNEC, NOME, CNPJ, ENDERECO, NUMERO, CIDADE, BAIRRO,"
                            " ESTADO, CODCOMPANY, REMOVIDO, DATAATUALIZACAO)"
                            " VALUES (1, 'C1', 'CLIENTE', '1', 'RUA', '1', 'CIDADE', 'BAIRRO', 'SP', 1, 0, CURRENT_TIMESTAMP)"));
    exec(tr, QStringLiteral("INSERT INTO USUARIO (CODUSUARIO, NOMEUSUARIO, TIPOUSUARIO, CODLICENCA, NUMPROXPEDIDO, REMOVIDO,"
                            " DATAATUALIZACAO) VALUES (1, 'U', 1, 5, 1, 0, CURRENT_TIMESTAMP)"));
    // Created once and bound again for each row, as are the two statements below.
    db::Statement produto(tr, QStringLiteral(
        "INSERT INTO PRODUTO (CODPRODUTO, CODCATEGORIA, DESCRICAO, CODEAN13, CODPRODUTOFORNEC, CODLABORATORIO, REMOVIDO,"
        " DATAATUALIZACAO) VALUES (:P, 1, :D, '0', :F, 1, 0, CURRENT_TIMESTAMP)"));
    // There are as many products as items in an order, so item i of each order can point to
    // product i.
    for (int p = 1; p <= itens; ++p) {
        produto.bind(QStringLiteral("P"), p);
        produto.bind(QStringLiteral("D"), QStringLiteral("PRODUTO %1").arg(p));
        produto.bind(QStringLiteral("F"), QStringLiteral("F%1").arg(p));
        produto.execute();
    }
    // C appears twice, so one bind sets both the order's code and its number. The licence 5 is the
    // same as that of the user above.
    db::Statement pedido(tr, QStringLiteral(
        "INSERT INTO PEDIDO (CODPEDIDO, CODSTATUSPEDIDO, DATA, HORAINICIAL, HORAFINAL, VALORTOTAL, CODTIPOFATURAMENTO,"
        " PESOTOTAL, CODFORMACOMPRA, CODCLIENTE, CODFILIAL, CODUSUARIO, PRAZOESTIMADO, CODLAYOUT, FORMADECOMPRA,"
        " NUMPEDIDO, CODLICENCA, DATAATUALIZACAO) VALUES (:C, 1, CURRENT_DATE, CURRENT_TIME, CURRENT_TIME, :V, 1,"
        " 2.5, 0, 1, 1, 1, '30/60 dias', 0, 'Z999_A', :C, 5, CURRENT_TIMESTAMP)"));
    db::Statement item(tr, QStringLiteral(
        "INSERT INTO ITEMPEDIDO (CODITEMPEDIDO, PESO, PRECO, DESCONTO, CODPRODUTO, QUANTIDADE, CODPEDIDO, CODPRODUTOFORNEC,"
        " PRAZO, DATAATUALIZACAO, FATORESTOQUE) VALUES (:I, 0.5, :V, 1.25, :P, :Q, :C, :F, 30, CURRENT_TIMESTAMP, 0.0125)"));
    for (int c = 1; c <= pedidos; ++c) {
        pedido.bind(QStringLiteral("C"), c);
        // Price times number of items: 20 items give 24680 cents, or 246.80. gravarBase stores the
        // same total.
        pedido.bind(QStringLiteral("V"), QVariant::fromValue(core::Money::fromCents(1234 * itens)));
        pedido.execute();
        for (int i = 1; i <= itens; ++i) {
            // Numbers the items without gaps across all orders: with 20 items each, item 5 of
            // order 3 gets 2 * 20 + 5 = 45.
            item.bind(QStringLiteral("I"), (c - 1) * itens + i);
            item.bind(QStringLiteral("V"), QVariant::fromValue(core::Money::fromCents(1234)));
            item.bind(QStringLiteral("P"), i);
            // The quantity cycles through 1 to 7: item 1 gets 2, item 6 gets 7, item 7 gets 1.
            item.bind(QStringLiteral("Q"), i % 7 + 1);
            item.bind(QStringLiteral("C"), c);
            item.bind(QStringLiteral("F"), QStringLiteral("F%1").arg(i));
            item.execute();
        }
    }
    tr.commit();
}

// Builds the column list of a SELECT in the order of the fields, such as "P.CODPEDIDO, P.DATA".
// escreverBase relies on this order: column i of the result is field i of the list.
QString lista(const char *alias, const QList<ds::FieldDef> &campos)
{
    QStringList l;
    for (const ds::FieldDef &f : campos)
        l << QLatin1String(alias) + u'.' + f.name;
    return l.join(QStringLiteral(", "));
}

// A column's value as the baseline writes it.
QString texto(const db::Statement &q, int i)
{
    // Money is recognised by its metatype and written with a point as decimal sign, whatever the
    // regional format. Plain dates and times fall through to the last line, where QVariant gives
    // their ISO form.
    const QVariant v = q.value(i);
    if (v.metaType() == QMetaType::fromType<core::Money>())
        return v.value<core::Money>().toString(4, u'.', QChar());
    if (v.metaType() == QMetaType::fromType<QDateTime>())
        return v.toDateTime().toString(Qt::ISODateWithMs);
    return v.toString();
}

// Baseline of the export: the orders and their items read by two bare
// SELECTs in one transaction and written, each order with its items, with
// QXmlStreamWriter.
void escreverBase(db::Database d, int pedidos, const QString &arquivo)
{
    // gravarBase builds its data sets from these same two lists, so both baselines handle the same
    // columns.
    const QList<ds::FieldDef> camposPedido = importexport::camposPedidoXML();
    const QList<ds::FieldDef> camposItem = importexport::camposItemPedidoXML();
    // Both cursors stay open together in this one transaction while the orders and items are
    // merged below.
    db::Transaction tr(d, db::TransactionOptions::readOnlyCommitted());
    // Both SELECTs sort by the order's code, which the merge below needs. The upper limit keeps
    // out the orders that earlier runs have added, so the amount of work stays the same from run
    // to run.
    db::Statement cab(tr, QStringLiteral("SELECT %1 FROM PEDIDO P WHERE P.CODPEDIDO BETWEEN 1 AND :N ORDER BY P.CODPEDIDO")
                              .arg(lista("P", camposPedido)));
    db::Statement itens(tr, QStringLiteral("SELECT %1 FROM ITEMPEDIDO I WHERE I.CODPEDIDO BETWEEN 1 AND :N"
                                           " ORDER BY I.CODPEDIDO")
                                .arg(lista("I", camposItem)));
    cab.bind(QStringLiteral("N"), pedidos);
    itens.bind(QStringLiteral("N"), pedidos);
    cab.execute();
    itens.execute();
    // Looked up once, as the merge compares these two columns for each row.
    const int codPedido = cab.columnIndex(QStringLiteral("CODPEDIDO"));
    const int codPedidoItem = itens.columnIndex(QStringLiteral("CODPEDIDO"));

    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the baseline file");
    QXmlStreamWriter x(&f);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("DATAPACKET"));
    x.writeStartElement(QStringLiteral("ROWDATA"));
    // Writes a row as attributes and leaves out the NULL columns. It must be called right after
    // the element is started, because QXmlStreamWriter accepts attributes only while the start tag
    // is still open.
    const auto linha = [&](const db::Statement &q, const QList<ds::FieldDef> &campos) {
        for (int i = 0; i < campos.size(); ++i)
            if (!q.isNull(i))
                x.writeAttribute(campos.at(i).name, texto(q, i));
    };
    int escritos = 0;
    // The items are read one row ahead of the orders. The row that ends one order's loop is kept
    // and becomes the first item of the next.
    bool temItem = itens.next();
    while (cab.next()) {
        x.writeStartElement(QStringLiteral("ROW"));
        linha(cab, camposPedido);
        x.writeStartElement(QStringLiteral("ITENS"));
        // Takes items while they belong to the current order. With item rows of orders 1, 1, 2,
        // order 1 writes two and the third waits for order 2. An order without items gets an empty
        // ITENS. An item whose order is not in the first SELECT would hold up all the items after
        // it.
        for (; temItem && itens.toInt64(codPedidoItem) == cab.toInt64(codPedido); temItem = itens.next()) {
            x.writeEmptyElement(QStringLiteral("ROW"));
            linha(itens, camposItem);
        }
        // Closes ITENS, and the next call closes the order's ROW; the item rows are empty elements
        // and need no end of their own.
        x.writeEndElement();
        x.writeEndElement();
        ++escritos;
    }
    // Also closes ROWDATA and DATAPACKET, which are still open here.
    x.writeEndDocument();
    tr.commit();
    // A wrong count or a file error ends the benchmark, so no time is reported for an incomplete
    // baseline.
    if (escritos != pedidos || f.error() != QFile::NoError)
        throw std::runtime_error("the baseline wrote the wrong number of orders");
}

// Baseline of the import: the same rows under new keys, one transaction per order.
void gravarBase(db::Database d, int pedidos, int itens, int primeiroPedido, int primeiroItem)
{
    ds::Provider pc(d), pi(d);
    pc.setTableName(QStringLiteral("PEDIDO"));
    pc.setKeyFields({QStringLiteral("CODPEDIDO")});
    pi.setTableName(QStringLiteral("ITEMPEDIDO"));
    pi.setKeyFields({QStringLiteral("CODITEMPEDIDO")});
    // Taken once, so all rows of a call carry the same date and time.
    const QDateTime agora = QDateTime::currentDateTime();
    // Runs on across the orders, so each item gets its own key, starting from the first free one
    // given by the caller.
    int item = primeiroItem;
    for (int c = 0; c < pedidos; ++c) {
        // New sets for each order, so that applyUpdates sends only the rows of that order.
        ds::DataSet cab(importexport::camposPedidoXML()), linhas(importexport::camposItemPedidoXML());
        cab.open();
        linhas.open();
        const qint64 cod = primeiroPedido + c;
        // The values go by position and must follow the order of camposPedidoXML; an empty pair of
        // braces holds the place of a column without a value. Adding, removing or moving a field
        // there means changing this list too. The amounts are those of seed, such as 250 cents for
        // the weight 2.5.
        cab.appendRecord({ds::Value(cod), ds::Value(qint64(1)), ds::Value(agora.date()), ds::Value(agora.time()),
                          ds::Value(agora.time()), ds::Value(core::Money::fromCents(1234 * itens)), ds::Value(qint64(1)),
                          ds::Value(core::Money::fromCents(250)), {}, ds::Value(qint64(0)), ds::Value(qint64(1)),
                          ds::Value(qint64(1)), ds::Value(qint64(1)), {}, ds::Value(QStringLiteral("30/60 dias")), {}, {},
                          ds::Value(qint64(0)), {}, {}, {}, {}, {}, ds::Value(QStringLiteral("Z999_A")), {}, {}, {},
                          ds::Value(cod), ds::Value(qint64(5)), ds::Value(agora)});
        // Also by position, following camposItemPedidoXML. The values repeat those of seed: 50,
        // 1234 and 125 cents for 0.5, 12.34 and 1.25, and the raw value 125 for 0.0125.
        for (int i = 1; i <= itens; ++i)
            linhas.appendRecord({ds::Value(qint64(item++)), ds::Value(core::Money::fromCents(50)),
                                 ds::Value(core::Money::fromCents(1234)), ds::Value(core::Money::fromCents(125)),
                                 ds::Value(qint64(i)), ds::Value(qint64(i % 7 + 1)), ds::Value(cod),
                                 ds::Value(QStringLiteral("F%1").arg(i)), ds::Value(qint64(30)), {}, ds::Value(agora), {},
                                 ds::Value(core::Money::fromRaw(125)), {}, {}});
        db::Transaction tr(d, db::TransactionOptions::readCommitted());
        // The order goes in before its items, and the items are not sent when the order is
        // refused. A result other than 0 throws before the commit of this order; the orders
        // committed earlier stay.
        if (pc.resolver().applyUpdates(cab, tr) != 0 || pi.resolver().applyUpdates(linhas, tr) != 0)
            throw std::runtime_error("baseline insert refused");
        tr.commit();
    }
}

// Returns the first column of the first row, or -1 when the query gives no row.
int contar(db::Database d, const char *sql)
{
    db::Transaction tr(d, db::TransactionOptions::readOnlyCommitted());
    db::Statement s(tr, QString::fromLatin1(sql));
    s.execute();
    return s.next() ? s.toInt(0) : -1;
}

} // namespace

int main(int argc, char **argv)
{
    core::fixaFusoHorario();
    QCoreApplication app(argc, argv);
    bench::useEmbeddedRoot(QStringLiteral(Q_BENCH_FIREBIRD_ROOT));
    // Each of the three numbers is at least 1, so the divisions per order and the medians have
    // something to work on.
    const int pedidos = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int itens = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;

    const bench::WorkFolder trabalho(QStringLiteral(Q_BENCH_WORK_DIR), QStringLiteral("bench-orderxml-"));
    // The folder is created before it is set as the program folder, which puts it inside the work
    // folder of this run.
    QDir().mkpath(trabalho.path() + QStringLiteral("/prog"));
    platform::setProgramFolderForTests(trabalho.path() + QStringLiteral("/prog/"));
    try {
        const QString caminho =
            bench::copyDatabase(QStringLiteral(Q_BENCH_REFDB), trabalho.path() + QStringLiteral("/ORDERXML.FDB"));
        DmQuillotra::instance().configure(caminho, User, Password);
        if (!DmQuillotra::instance().connect())
            throw std::runtime_error(DmQuillotra::instance().errorText().toStdString());
        // The handle of DmQuillotra's own connection; the seeding, both baselines and the counts
        // all use it.
        db::Database d = DmQuillotra::instance().database();
        seed(d, pedidos, itens);

        QStringList codigos;
        // The codes 1 to n that seed gave, the same orders that the export baseline selects with
        // BETWEEN.
        for (int c = 1; c <= pedidos; ++c)
            codigos << QString::number(c);
        const QString arquivo = trabalho.path() + QStringLiteral("/pedidos.xml");
        const QString arquivoBase = trabalho.path() + QStringLiteral("/base.xml");

        std::vector<double> exporta, importa, baseEscrever, baseGravar;
        // The steps of a run depend on their order: the import reads the file that the export of
        // the same run has written. Each run leaves twice the seeded number of orders behind, one
        // set from the baseline and one from the import.
        for (int r = 0; r < runs; ++r) {
            baseEscrever.push_back(bench::timed([&] { escreverBase(d, pedidos, arquivoBase); }).wall);
            exporta.push_back(bench::timed([&] {
                Exportar e;
                e.datasetToXMLPedido(codigos, arquivo);
            }).wall);
            // Read again in each run because the previous one has added rows. With 1000 orders of
            // 20 items, the first run starts at 1001 and 20001. The two queries are outside the
            // timing.
            const int proximoPedido = contar(d, "SELECT MAX(CODPEDIDO) + 1 FROM PEDIDO");
            const int proximoItem = contar(d, "SELECT MAX(CODITEMPEDIDO) + 1 FROM ITEMPEDIDO");
            baseGravar.push_back(bench::timed([&] { gravarBase(d, pedidos, itens, proximoPedido, proximoItem); }).wall);
            // Creating the object is inside the timed block, so reading and checking the file
            // counts as part of the import.
            importa.push_back(bench::timed([&] {
                Importar i(arquivo);
                if (i.importarPedidos() != 0)
                    throw std::runtime_error("import failed");
            }).wall);
        }
        const int gravados = contar(d, "SELECT COUNT(*) FROM PEDIDO");
        // Expects the seeded orders plus two sets per run: 1000 orders and 3 runs make 1000 * (1 +
        // 6) = 7000. This catches an import that reports success but stores too few or too many
        // orders.
        if (gravados != pedidos * (1 + 2 * runs))
            throw std::runtime_error("orders stored: " + std::to_string(gravados));

        // Turns the median seconds of a whole step into milliseconds per order: 2.5 s for 1000
        // orders is 2.5 ms.
        const auto porPedido = [&](const std::vector<double> &v) { return bench::median(v) * 1000.0 / pedidos; };
        // The size is that of the file from the last export.
        std::printf("order XML, %d orders of %d items, file %lld bytes, median of %d runs (ms per order)\n", pedidos,
                    itens, static_cast<long long>(QFile(arquivo).size()), runs);
        // The ratio uses the medians of the whole steps; dividing both by the number of orders
        // would not change it.
        std::printf("  export  %.3f   baseline SELECT + QXmlStreamWriter  %.3f   ratio %.2f\n", porPedido(exporta),
                    porPedido(baseEscrever), bench::median(exporta) / bench::median(baseEscrever));
        std::printf("  import  %.3f   baseline ds::Resolver write         %.3f   ratio %.2f\n", porPedido(importa), porPedido(baseGravar),
                    bench::median(importa) / bench::median(baseGravar));
        DmQuillotra::instance().disconnect();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_orderxml: %s\n", e.what());
        return 1;
    }
    return 0;
}
