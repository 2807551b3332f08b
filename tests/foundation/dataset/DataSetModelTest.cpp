/*
 * Checks that an item model shows a data set's visible records as rows and its fields as columns,
 * and keeps in step with the set. The fixture attaches the model before the set is opened, so the
 * model has to pick up the opening and the three appended records by itself. Changes are then made
 * on the data set and observed through signal spies and model reads, while one test also moves the
 * cursor from the model's side. The last test destroys the data set first and expects an empty
 * model with no source.
 */
#include "foundation/dataset/DataSetModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace ds;
using core::Money;

namespace {

struct ModelFixture : ::testing::Test
{
    // Declared before the model, which takes its address, so the set is built first and destroyed
    // last.
    DataSet ds{{{QStringLiteral("ID"), FieldType::Integer},
                {QStringLiteral("PRECO"), FieldType::Money, 0, false, 10, 2},
                {QStringLiteral("DATA"), FieldType::Date},
                {QStringLiteral("ATIVO"), FieldType::Boolean}}};
    DataSetModel model{&ds};

    void SetUp() override
    {
        ds.open();
        ds.appendRecord({qint64(1), Money::fromCents(123456), QDate(2024, 3, 5), true});
        ds.appendRecord({qint64(2), Money::fromCents(-50), Value(), false});
        ds.appendRecord({qint64(3), Money(), QDate(1999, 12, 31), Value()});
        ds.first();
    }
};

} // namespace

TEST_F(ModelFixture, ShowsValuesWithTheRegionalFormats)
{
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("PRECO"));
    struct Case { int row; int column; QString text; };
    // A negative amount below one keeps its sign and leading zero (-50 cents is -0,50), and the
    // null date in row 1 shows as empty text.
    const Case cases[] = {
        {0, 0, QStringLiteral("1")},
        {0, 1, QStringLiteral("1.234,56")},
        {1, 1, QStringLiteral("-0,50")},
        {2, 1, QStringLiteral("0,00")},
        {0, 2, QStringLiteral("05/03/2024")},
        {1, 2, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(model.data(model.index(c.row, c.column)).toString(), c.text) << c.row << "," << c.column;
    EXPECT_EQ(model.data(model.index(0, 3), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(model.data(model.index(0, 1), Qt::EditRole).value<Money>(), Money::fromCents(123456));

    // The field name matches in any case, and the 4 overrides the field's two decimals: 1234.56
    // shows as 1.234,5600.
    model.setColumns({{QStringLiteral("preco"), QStringLiteral("Preço"), 4}});
    EXPECT_EQ(model.columnCount(), 1);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Preço"));
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("1.234,5600"));
}

TEST_F(ModelFixture, FollowsTheDataSet)
{
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // Record numbers count from 1 and model rows from 0, so record 2 is row 1 in the checks below.
    ds.setRecNo(2);
    ds.edit();
    ds.fieldByName("PRECO").setMoney(Money::fromCents(999));
    ASSERT_GE(changed.count(), 1); // the typed value shows before post
    EXPECT_EQ(changed.last().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("9,99"));
    ds.post();
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("9,99"));

    ds.appendRecord({qint64(4), Money(), Value(), Value()});
    ASSERT_EQ(inserted.count(), 1);
    // Argument 1 of the signal is the first inserted row; the fourth record lands at row 3.
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 3);
    EXPECT_EQ(model.rowCount(), 4);

    ds.first();
    ds.remove();
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 0);
    EXPECT_EQ(model.rowCount(), 3);

    const int id = ds.fieldIndex("ID");
    // IDs 2, 3 and 4 remain at this point, so the filter leaves two rows and ID 3 comes first.
    ds.setFilter([id](const Row &r) { return r.asInteger(id) > 2; });
    EXPECT_GE(reset.count(), 1);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("3"));

    ds.close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(ModelFixture, TracksTheCurrentRowBothWays)
{
    QSignalSpy current(&model, &DataSetModel::currentRowChanged);
    ds.last();
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current.at(0).at(0).toInt(), 2);
    EXPECT_EQ(model.currentRow(), 2);

    model.setCurrentRow(1);
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ds.fieldByName("ID").asInteger(), 2);
    EXPECT_EQ(current.last().at(0).toInt(), 1);
}

TEST(DataSetModelLife, OutlivesItsDataSet)
{
    auto ds = std::make_unique<DataSet>(QList<FieldDef>{{QStringLiteral("ID"), FieldType::Integer}});
    ds->open();
    ds->appendRecord({qint64(1)});
    DataSetModel model(ds.get());
    EXPECT_EQ(model.rowCount(), 1);
    ds.reset();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.dataSet(), nullptr);
}
