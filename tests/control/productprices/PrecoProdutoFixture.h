/*
 * Common ground for the price-list tests: a fixture that prepares the database, catches the
 * message boxes and writes PRECOPRODUTO rows without going through a rebuild. SetUp registers the
 * message sink and inserts the rows that linha refers to by default, so a derived fixture must
 * call it before adding its own data. Tests then compare the recorded messages, single values read
 * by SQL, or the products in an object's open list.
 */
#pragma once

#include "model/common/ModelTestFixture.h"

#include "control/productprices/PrecoProdutos.h"
#include "foundation/dataset/DataPacket.h"
#include "foundation/utils/Messages.h"

#include <QDate>
#include <QVariantMap>

namespace precostest {

// Stands for "no deactivation date"; a product that carries it counts as available.
inline const QDate SemData(1900, 1, 1);

// Records messages instead of opening a box, so a test can compare them and never waits for a
// user.
struct Mensagens : Utils::MessageSink
{
    // Stored as kind and text joined by a colon, for example "ERRO:..."; the third argument is
    // dropped.
    void show(const QString &kind, const QString &text, const QString &) override { textos << kind + u':' + text; }
    // A question is answered with no and leaves no trace in textos.
    bool askYesNo(const QString &, const QString &) override { return false; }
    QStringList textos;
};

// The model fixture with category 1 and laboratory 1, a message sink, and
// rows of PRECOPRODUTO written directly.
class PrecoProdutoTest : public modeltest::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The sink is registered globally but belongs to this fixture object, so TearDown has to
        // unregister it before the object goes away.
        Utils::setMessageSink(&mensagens);
        insere(QStringLiteral("CATEGORIA"), {{QStringLiteral("CODCATEGORIA"), 1}});
        insere(QStringLiteral("LABORATORIO"), {{QStringLiteral("CODLABORATORIO"), 1}});
        // SIMILAR is a keyword in Firebird, so the table name needs the quotes.
        insere(QStringLiteral("\"SIMILAR\""), {{QStringLiteral("CODSIMILAR"), 0}});
    }

    void TearDown() override
    {
        Utils::setMessageSink(nullptr);
        ModelTest::TearDown();
    }

    void insere(const QString &tabela, const QVariantMap &valores) { testsupport::insert(banco(), tabela, valores); }
    void exec(const QString &sql, const QVariantMap &p = {}) { testsupport::exec(banco(), sql, p); }
    QVariant escalar(const QString &sql) { return testsupport::scalar(banco(), sql); }

    // A row of the price list in price group 1, no promotion, available.
    void linha(int produto, const QString &descricao, QVariantMap outros = {})
    {
        // Together these make an available row: activation state 1 and no deactivation date.
        const QVariantMap padrao{{"CODPRODUTO", produto},
                                 {"DESCRICAO", descricao},
                                 {"CODPRODUTOFORNEC", QStringLiteral("F%1").arg(produto)},
                                 {"CODEAN13", QStringLiteral("789%1").arg(produto)},
                                 {"CODGRUPOPRECO", 1},
                                 {"CODCATEGORIA", 1},
                                 {"CODLABORATORIO", 1},
                                 {"PROMOCAO", 0},
                                 {"QUANTIDADE", 0},
                                 {"PRECOVENDA", QStringLiteral("10.00")},
                                 {"DESCONTO", 0},
                                 {"DESCONTOQUORVELMIX", 0},
                                 {"QUORVELMIX", QStringLiteral("N")},
                                 {"ESTADOATIVACAO", 1},
                                 {"DATADESATIVACAO", SemData}};
        // Only missing columns are filled in, so whatever the caller passed wins over the default.
        for (auto it = padrao.begin(); it != padrao.end(); ++it)
            if (!outros.contains(it.key()))
                outros.insert(it.key(), it.value());
        insere(QStringLiteral("PRECOPRODUTO"), outros);
    }

    // CODPRODUTO of the rows of the object's open list, in its order.
    static QStringList produtos(PrecoProduto &p)
    {
        QStringList valores;
        // A missing or closed list gives an empty result, the same as an open list without rows.
        ds::DataSet *cds = p.getCurrentCds();
        if (!cds || !cds->isActive())
            return valores;
        // The walk leaves the cursor behind the last row, so code that needs a current row must
        // position it again.
        for (cds->first(); !cds->eof(); cds->next())
            valores << cds->fieldByName(QStringLiteral("CODPRODUTO")).asString();
        return valores;
    }

    // Collects messages over a whole test; a test with several cases clears textos between them.
    Mensagens mensagens;
};

} // namespace precostest
