/*
 * Tests how a load file's name gives its table name, and how that gives a temporary table name
 * that fits in 31 characters.
 */
#include "foundation/load/TableNames.h"

#include <gtest/gtest.h>

namespace {

const QString suffix = QStringLiteral("_20240131235959123.atu"); // the 22 characters the server appends

TEST(TableNames, TableFromLoadFileName)
{
    // Folders may be written with either slash. A name made of the suffix alone gives an empty
    // table name, not an error.
    const struct
    {
        QString file;
        QString table;
    } cases[] = {
        {"/x/carga/Categoria_D" + suffix, "CATEGORIA"},
        {"C:\\carga\\Produto_D" + suffix, "PRODUTO"},
        {"/x/Company" + suffix, "COMPANY"},
        {"/x/Form adeCompra_D" + suffix, "FORMADECOMPRA"},     // blanks removed first
        {"/x/categoria_d" + suffix, "CATEGORIA"},              // "_D" in any case
        {"/x/ItemPedido_D" + suffix, "ITEMPEDIDO"},
        {"/x/" + suffix, ""},
        {"/x/short.txt", ""},                                  // 22 characters or fewer: nothing left
    };
    for (const auto &c : cases)
        EXPECT_EQ(load::tableNameFromFile(c.file), c.table) << c.file.toStdString();
}

TEST(TableNames, TempTableNameKeepsTo31Characters)
{
    EXPECT_EQ(load::tempTableName("CATEGORIA"), QStringLiteral("TMP_CATEGORIA"));
    // This name has 28 characters and would make 32 with TMP_, so FATURAMENTO is shortened to FAT,
    // giving 24. Names without such a short form are not cut: one character too many gives
    // nullopt.
    EXPECT_EQ(load::tempTableName("FORMADECOMPRATIPOFATURAMENTO"), QStringLiteral("TMP_FORMADECOMPRATIPOFAT"));
    EXPECT_EQ(load::tempTableName("formadecompratipofaturamento"), QStringLiteral("TMP_FORMADECOMPRATIPOFAT"));
    EXPECT_EQ(load::tempTableName(QString(27, u'A')), "TMP_" + QString(27, u'A'));   // 31
    EXPECT_EQ(load::tempTableName(QString(28, u'A')), std::nullopt);                  // 32
    EXPECT_EQ(load::tempTableName("CLIENTEFILIALFCOMPRATFATEXTRA"), std::nullopt);
}

} // namespace
