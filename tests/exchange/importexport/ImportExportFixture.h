/*
 * Prepares a database for order import and export tests and produces the same orders in two forms.
 * PedidoArq and ItemArq describe an order briefly, and valoresPedido and valoresItem expand them
 * into full records in the field order of the XML definitions. noBanco stores those records as
 * table rows, while arquivo writes them through the packet codec, without going through Exportar.
 * Because both share the same expansion, a test can compare what was stored with what was
 * imported. TearDown releases the import and export module that a test may have left behind.
 */
#pragma once

#include "control/ordercontroller/PedidoFixture.h"
#include "exchange/importexport/ImportarExportar.h"
#include "foundation/xmlpacket/XmlPacket.h"

#include <QDateTime>

#include <vector>

namespace importexporttest {

using pedidotest::dinheiro;

// One order line in short form. Tests fill it by position, so new members belong at the end with a
// default; preco is text that must parse as money.
struct ItemArq
{
    int produto;
    int quantidade;
    const char *preco;
    int unidadeVenda = 0; // 0: none
};

// One order in short form, also filled by position. itens may stay empty, which describes an order
// without lines.
struct PedidoArq
{
    int codigo;
    int numero;
    int status;
    int licenca;
    std::vector<ItemArq> itens;
    int formaDeCompra = 0;
};

// One fixed time, milliseconds included, for orders and items alike, so that a stored and an
// imported row can be compared without depending on the clock.
inline const QDateTime Atualizado{QDate(2024, 3, 1), QTime(9, 15, 20, 123)};

// The order fixture (user 1: licence 5, next number 10; customer 1 at
// branch 1; billing type 1) with writers of stored orders and order files.
class ImportExportTest : public pedidotest::PedidoTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the inserts below need the database it prepares.
        PedidoTest::SetUp();
        insere("STATUSPEDIDO", {{"CODSTATUSPEDIDO", 1}, {"DESCRICAO", "EM EDICAO"}});
        insere("STATUSPEDIDO", {{"CODSTATUSPEDIDO", 4}, {"DESCRICAO", "FATURADO"}});
    }

    void TearDown() override
    {
        // The module goes before the base fixture is torn down. It can still exist here when a
        // test ended an Importar with deixarModulo.
        liberaDmImportarExportar();
        PedidoTest::TearDown();
    }

    // Customer 1 (SP, price-list category 01) at branch 1 (RJ); purchase mode 6
    // ("Z200") is the customer's under billing type 1. Product 1 is priced by
    // the conditions (12.34), product 3 is not.
    void condicoesComerciais()
    {
        exec(QStringLiteral("UPDATE CLIENTE SET ESTADO = 'SP', CATEGORIALISTAPRECO = '01' WHERE CODCLIENTE = 1"));
        exec(QStringLiteral("UPDATE FILIAL SET UF = 'RJ' WHERE CODFILIAL = 1"));
        // Purchase mode 6 is stored before the two link rows that refer to it, one for the
        // customer and one for the billing type.
        formaDeCompra(6, QStringLiteral("Z200"), QStringLiteral("CONDICAO Z200"));
        insere("CLIENTEFORMADECOMPRA", {{"CODCLIENTEFORMADECOMPRA", 1}, {"CODCLIENTE", 1}, {"CODFORMADECOMPRA", 6}});
        insere("FORMADECOMPRATIPOFATURAMENTO",
               {{"CODFORMADECOMPRATIPOFAT", 1}, {"CODFORMADECOMPRA", 6}, {"CODTIPOFATURAMENTO", 1}});
        // The product key also serves as the price key and forms the supplier code, so the two
        // products are F1 and F3.
        for (const auto &[cod, descricao] : {std::pair{1, "PRODUTO UM"}, std::pair{3, "PRODUTO TRES"}}) {
            insere("PRODUTO", {{"CODPRODUTO", cod}, {"CODCATEGORIA", 1}, {"CODLABORATORIO", 1}, {"DESCRICAO", descricao},
                               {"PESO", "1.00"}, {"CODPRODUTOFORNEC", QStringLiteral("F%1").arg(cod)}});
            insere("PRECOPRODUTO", {{"CODPRECOPRODUTO", cod}, {"CODPRODUTO", cod}, {"CODLABORATORIO", 1},
                                    {"DESCRICAO", descricao}, {"PESO", "1.00"}, {"ESTADOATIVACAO", 1},
                                    {"DATADESATIVACAO", QDate(1900, 1, 1)}, {"CODCATEGORIAFORNEC", "1A"}});
        }
        // SP has to match the state given to the customer above. Product 3 gets no row here, which
        // is what leaves it without a price from the conditions.
        insere("A910", {{"CODA910", 1}, {"CODPRODUTO", 1}, {"ESTADOCLIENTE", "SP"}, {"MONTANTE", "12.34"}});
    }

    // What a full load leaves: an empty order table and the user's number.
    void cargaCompleta(int proximoNumero)
    {
        // Items go before the orders they refer to through CODPEDIDO. The number is then set on
        // every user row, since the update has no condition.
        exec(QStringLiteral("DELETE FROM ITEMPEDIDO"));
        exec(QStringLiteral("DELETE FROM PEDIDO"));
        exec(QStringLiteral("UPDATE USUARIO SET NUMPROXPEDIDO = %1").arg(proximoNumero));
    }

    QStringList numerosGravados()
    {
        // Sorted by key, so the list shows the numbers in the order in which keys were given out,
        // whatever the numbers themselves are.
        return testsupport::column(banco(), QStringLiteral("SELECT NUMPEDIDO FROM PEDIDO ORDER BY CODPEDIDO"));
    }

    // The order's values apart from its key, number, status and licence.
    static std::vector<ds::Value> valoresPedido(const PedidoArq &p)
    {
        // The total adds the item prices as they stand and leaves quantities out: prices 24.68 and
        // 7.50 give 32.18 even if the first quantity is 2.
        core::Money total;
        for (const ItemArq &i : p.itens)
            total += dinheiro(i.preco);
        // Values are matched to fields by position alone, so this list must keep the order and
        // length of camposPedidoXML. Some texts carry the order's key, such as IMP-2 and PF-2, so
        // that rows mixed up between orders would not compare equal.
        std::vector<ds::Value> v{ds::Value(qint64(p.codigo)), ds::Value(qint64(p.status)), ds::Value(QDate(2024, 3, 1)),
                                 ds::Value(QTime(8, 30)), ds::Value(QTime(9, 15, 20)), ds::Value(total),
                                 ds::Value(qint64(1)), ds::Value(dinheiro("1.50")), ds::Value(qint64(0)),
                                 ds::Value(qint64(p.formaDeCompra)), ds::Value(qint64(1)), ds::Value(qint64(1)), ds::Value(qint64(1)),
                                 ds::Value(dinheiro("0.25")), ds::Value(QStringLiteral("30/60 dias")),
                                 ds::Value(QStringLiteral("IMP-%1").arg(p.codigo)), ds::Value(qint64(p.itens.size())),
                                 ds::Value(qint64(0)), ds::Value(QStringLiteral("C1")), ds::Value(QStringLiteral("F1")),
                                 ds::Value(QStringLiteral("Z999")), ds::Value(QStringLiteral("T1")), ds::Value(qint64(2)),
                                 ds::Value(QStringLiteral("Z999_A")), ds::Value(QStringLiteral("FATURA")),
                                 ds::Value(dinheiro("2.5")), ds::Value(QStringLiteral("PF-%1").arg(p.codigo)),
                                 ds::Value(qint64(p.numero)), ds::Value(qint64(p.licenca)), ds::Value(Atualizado)};
        return v;
    }

    static std::vector<ds::Value> valoresItem(const PedidoArq &p, const ItemArq &i, int codigo)
    {
        // The order must follow camposItemPedidoXML in the same way. A sales unit of 0 becomes a
        // null value, while any other number is written as given, even one that no table row has.
        return {ds::Value(qint64(codigo)), ds::Value(dinheiro("0.75")), ds::Value(dinheiro(i.preco)),
                ds::Value(dinheiro("1.25")), ds::Value(qint64(i.produto)), ds::Value(qint64(i.quantidade)),
                ds::Value(qint64(p.codigo)), ds::Value(QStringLiteral("F%1").arg(i.produto)), ds::Value(qint64(30)),
                ds::Value(QStringLiteral("CLI-%1").arg(i.produto)), ds::Value(Atualizado),
                i.unidadeVenda ? ds::Value(qint64(i.unidadeVenda)) : ds::Value(), ds::Value(dinheiro("0.0125")),
                ds::Value(dinheiro("1")), ds::Value(qint64(1))};
    }

    // Stored orders with their items (item keys from 100 * order key).
    void noBanco(const std::vector<PedidoArq> &pedidos)
    {
        const auto campos = importexport::camposPedidoXML();
        const auto camposItem = importexport::camposItemPedidoXML();
        for (const PedidoArq &p : pedidos) {
            const auto v = valoresPedido(p);
            QVariantMap m;
            // The loop runs over the field definitions and indexes the values unchecked, so a
            // field added to the definitions needs a value in valoresPedido as well.
            for (int i = 0; i < campos.size(); ++i)
                m.insert(campos.at(i).name, ds::toVariant(v[size_t(i)]));
            insere(QStringLiteral("PEDIDO"), m);
            // The counter is raised before each use, so order 2 has items 201, 202 and so on. Keys
            // stay distinct between neighbouring orders up to 100 items each.
            int cod = p.codigo * 100;
            for (const ItemArq &i : p.itens) {
                const auto iv = valoresItem(p, i, ++cod);
                QVariantMap mi;
                for (int c = 0; c < camposItem.size(); ++c)
                    mi.insert(camposItem.at(c).name, ds::toVariant(iv[size_t(c)]));
                insere(QStringLiteral("ITEMPEDIDO"), mi);
            }
        }
    }

    // An order file written straight through the codec.
    QString arquivo(const std::vector<PedidoArq> &pedidos, const QString &nome = QStringLiteral("pedidos.xml"))
    {
        ds::DataSet cab(importexport::camposPedidoXML()), itens(importexport::camposItemPedidoXML());
        cab.open();
        itens.open();
        xmlpacket::Document doc;
        // One entry per item row: the zero-based row of the order that owns it. Two orders with
        // two items and one item give 0, 0, 1; an order without items simply does not appear.
        std::vector<int> dono;
        for (const PedidoArq &p : pedidos) {
            cab.appendRecord(valoresPedido(p));
            int cod = p.codigo * 100;
            for (const ItemArq &i : p.itens) {
                itens.appendRecord(valoresItem(p, i, ++cod));
                // The order was appended just before its items, so the last row is the owner.
                dono.push_back(cab.recordCount() - 1);
            }
        }
        doc.rows = cab.data();
        doc.nested = xmlpacket::Nested{importexport::kItens, itens.data(), dono};
        // The default name gives the same path each time; pass another when one test needs two
        // files side by side.
        const QString caminho = dir.file(nome);
        xmlpacket::writeFile(doc, caminho);
        return caminho;
    }

    QList<QVariantList> linhas(const QString &sql) { return testsupport::rows(banco(), sql); }
    int contar(const QString &tabela) { return testsupport::count(banco(), tabela); }
};

} // namespace importexporttest
