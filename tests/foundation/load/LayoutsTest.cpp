/*
 * Tests the layouts that say how the fields of a load line become a typed record. Most tests look
 * up a layout with findLoadLayout, build a matching DataSet through defsFor and pass already split
 * fields to fillImportRecord, which returns 0, returns -1 or throws ConversionError. The record
 * has to be open and inserting for a fill to succeed, and is posted or cancelled before the next
 * append. The last test goes through the database: for each layout it creates the temporary table,
 * parses a line, persists it, reads it back and drops the table.
 */
#include "core/RegionalFormat.h"
#include "foundation/dataset/DataSet.h"
#include "foundation/load/Layouts.h"
#include "foundation/load/LayoutImport.h"
#include "foundation/load/TableNames.h"

#include "support/db/TestDatabase.h"
#include "foundation/load/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using load::Conversion;

// The tables the load driver hands to an entity's import.
const QStringList loadedTables = {
    "ARQUIVO", "CAMPO", "COMPANY", "LAYOUT", "LAYOUTCOMPANY", "REGISTRO", "RELACIONAMENTO", "ALVARA",
    "CATEGORIA", "CATEGORIADESCONTO", "CATEGORIAPRAZO", "CLIENTE", "CLIENTEFILIAL", "CLIENTEFORMADECOMPRA",
    "CLIENTETIPOFATURAMENTO", "DESCONTO", "ESTOQUE", "FILIAL", "FILIALFORMADECOMPRA", "FILIALTIPOFATURAMENTO",
    "FORMADECOMPRA", "FORMADECOMPRATIPOFATURAMENTO", "INTERVALODESCONTOITEM", "INTERVALOITEMPRAZO",
    "ITEMDESCONTO", "ITEMPEDIDO", "ITEMPRAZO", "ITEMRETORNO", "KIT", "LABORATORIO", "LABORATORIODESCONTO",
    "LABORATORIOPRAZO", "PEDIDO", "PESQUISADESCONTO", "PESQUISAPRAZO", "PRAZO", "PRAZOVALIDADEITEM", "PRECO",
    "PRODUTO", "PROGRAMA", "REPRESENTANTE", "SIMILAR", "STATUSITEMRETORNO", "STATUSPEDIDO", "STATUSRETORNO",
    "TIPOFATURAMENTO", "TIPOFORMADECOMPRA", "TIPORETORNO", "TITULO", "USUARIO", "LINHAPRAZO", "LINHADESCONTO",
    "GRUPOPRECO", "CLIENTEFILIALGRUPOPRECO"};

TEST(Layouts, EveryLoadedTableHasOne)
{
    for (const QString &t : loadedTables)
        EXPECT_NE(load::findLoadLayout(t), nullptr) << t.toStdString();
    // The lookup ignores case, and a name without a layout gives a null pointer instead of
    // throwing.
    EXPECT_NE(load::findLoadLayout(u"categoria"), nullptr);
    EXPECT_EQ(load::findLoadLayout(u"NAOEXISTE"), nullptr);
}

TEST(Layouts, FieldCountsOfTheEntities)
{
    // The first number is how many columns a layout names, the second how many fields a line must
    // supply at least. They differ only for PRECO, 12 against 11, whose last column may be
    // missing. RETORNO, DESCONTOPRAZO and ITEMDESCONTOPRAZO are counted here although loadedTables
    // does not list them.
    const struct
    {
        const char *table;
        int fields;
        int required;
    } counts[] = {
        {"USUARIO", 10, 10},  {"COMPANY", 26, 26},      {"PROGRAMA", 12, 12}, {"RELACIONAMENTO", 8, 8},
        {"PEDIDO", 30, 30},   {"ITEMPEDIDO", 11, 11},   {"RETORNO", 52, 52},  {"ITEMRETORNO", 38, 38},
        {"TITULO", 23, 23},   {"KIT", 7, 7},            {"SIMILAR", 4, 4},    {"PRODUTO", 17, 17},
        {"PRECO", 12, 11},    {"GRUPOPRECO", 4, 4},     {"ESTOQUE", 7, 7},    {"CLIENTE", 35, 35},
        {"FILIAL", 13, 13},   {"CLIENTEFILIAL", 6, 6},  {"FORMADECOMPRA", 17, 17},
        {"TIPOFATURAMENTO", 6, 6}, {"DESCONTO", 9, 9},  {"LINHADESCONTO", 9, 9}, {"PRAZO", 12, 12},
        {"DESCONTOPRAZO", 13, 13}, {"ITEMDESCONTOPRAZO", 10, 10}, {"CAMPO", 24, 24}, {"REGISTRO", 17, 17},
    };
    for (const auto &c : counts) {
        const load::LoadLayout *l = load::findLoadLayout(QString::fromLatin1(c.table));
        // Ends the test on a missing layout, because the lines below dereference the pointer.
        ASSERT_NE(l, nullptr) << c.table;
        EXPECT_EQ(int(l->columns.size()), c.fields) << c.table;
        EXPECT_EQ(l->requiredFields(), c.required) << c.table;
    }
}

// An import record with the columns the layout names and FLAGUPDATE.
QList<ds::FieldDef> defsFor(const load::LoadLayout &layout)
{
    QList<ds::FieldDef> defs;
    for (const load::LoadColumn &c : layout.columns) {
        ds::FieldDef d;
        d.name = QString::fromLatin1(c.column);
        // IntegerText has no case of its own and falls to default, so numeric codes are held as
        // text. The size of 64 set there also decides where ATextCutOutsideAnImportIsLogged sees
        // its value cut.
        switch (c.conversion) {
        case Conversion::Integer: d.type = ds::FieldType::Integer; break;
        case Conversion::Money:
        case Conversion::Float: d.type = ds::FieldType::Money; d.scale = 2; break;
        case Conversion::Date: d.type = ds::FieldType::Date; break;
        case Conversion::Time: d.type = ds::FieldType::Time; break;
        case Conversion::DateTime:
        case Conversion::DateTimeOrZero: d.type = ds::FieldType::DateTime; break;
        default: d.type = ds::FieldType::Text; d.size = 64; break;
        }
        defs << d;
    }
    // FLAGUPDATE is not read from the line: fillImportRecord sets it, so the record needs the
    // field in addition to the layout's columns.
    ds::FieldDef flag;
    flag.name = QStringLiteral("FLAGUPDATE");
    flag.type = ds::FieldType::Integer;
    defs << flag;
    return defs;
}

TEST(Layouts, FillImportRecord)
{
    const load::LoadLayout &titulo = *load::findLoadLayout(u"TITULO");
    ds::DataSet record(defsFor(titulo));
    record.open();
    // TITULO takes 23 fields and this line has 25; the two surplus ones are ignored. The empty
    // eighth field and the unreadable tenth are there for the date checks below.
    QStringList line = {"1", "2", "NF", "NFC", "3", "T1", "01/02/2024", "", "10/02/2024", "lixo",
                        "123", "N1", "N2", "10.50", "1", "2", "S1", "S2", "0.00", "5.25", "0", "0",
                        "01/02/2024 08:00:00", "extra", "fields"};

    // Neither inserting nor editing: -1, nothing converted.
    EXPECT_EQ(load::fillImportRecord(titulo, line, record, u'.'), -1);

    // With the record now inserting, the same line that gave -1 above is converted.
    record.append();
    ASSERT_EQ(load::fillImportRecord(titulo, line, record, u'.'), 0);
    record.post();
    EXPECT_EQ(record.fieldByName("CODTITULO").asInteger(), 1);
    EXPECT_EQ(record.fieldByName("VALOR").asMoney(), core::Money::fromCents(1050));
    // An empty or unreadable date does not fail a TITULO line: both give zeroDateTime, a real
    // value and not null. PRECO's DATAALTERACAO, tested further down, stays null when blank.
    EXPECT_EQ(record.fieldByName("DATAEMISAOCREDITO").asDateTime(), load::zeroDateTime());   // empty
    EXPECT_EQ(record.fieldByName("DATAPAGAMENTO").asDateTime(), load::zeroDateTime());       // invalid
    // The day comes first: 01/02/2024 is 1 February.
    EXPECT_EQ(record.fieldByName("DATAATUALIZACAO").asDateTime(), QDateTime(QDate(2024, 2, 1), QTime(8, 0)));
    EXPECT_EQ(record.fieldByName("FLAGUPDATE").asInteger(), 0);
    EXPECT_FALSE(record.fieldByName("FLAGUPDATE").isNull());

    // One field short: the line fails as a whole.
    record.append();
    // mid(0, 22) keeps 22 fields where 23 are required. The cancel that follows drops the
    // unfinished record, so the next append starts afresh.
    EXPECT_THROW(load::fillImportRecord(titulo, line.mid(0, 22), record, u'.'), load::ConversionError);
    record.cancel();

    // A value that does not convert.
    line[0] = QStringLiteral("x1");
    record.append();
    // Unlike the dates above, a bad number has no fallback value: x1 in the first field rejects
    // the line.
    EXPECT_THROW(load::fillImportRecord(titulo, line, record, u'.'), load::ConversionError);
    record.cancel();
}

// RETORNO ignores the separator passed by the caller. With a comma passed in, 12.50 still reads as
// 1250 cents and 12,50 is rejected.
TEST(Layouts, OrderTablesReadDecimalsWithAPointWhateverTheSeparator)
{
    const load::LoadLayout &retorno = *load::findLoadLayout(u"RETORNO");
    ds::DataSet record(defsFor(retorno));
    record.open();
    QStringList line;
    // Builds one convertible value per column, so that PESOTOTAL, at index 2, alone decides
    // whether the fills below succeed.
    for (const load::LoadColumn &c : retorno.columns) {
        switch (c.conversion) {
        case Conversion::Integer: line << "1"; break;
        case Conversion::Money: line << "2"; break;
        case Conversion::DateTime: line << "01/02/2024"; break;
        default: line << "x"; break;
        }
    }
    line[2] = QStringLiteral("12.50");
    record.append();
    ASSERT_EQ(load::fillImportRecord(retorno, line, record, u','), 0);
    EXPECT_EQ(record.fieldByName("PESOTOTAL").asMoney(), core::Money::fromCents(1250));
    record.cancel();
    line[2] = QStringLiteral("12,50");
    record.append();
    EXPECT_THROW(load::fillImportRecord(retorno, line, record, u','), load::ConversionError);
    record.cancel();
}

// Here the separator argument does count: with a comma, 10,25 reads as 1025 cents.
TEST(Layouts, OtherTablesUseTheCallersSeparator)
{
    const load::LoadLayout &preco = *load::findLoadLayout(u"PRECO");
    ds::DataSet record(defsFor(preco));
    record.open();
    QStringList line = {"1", "10,25", "9", "1", "1", "8", "7", "0", "0", "01/02/2024", "P1"};
    record.append();
    ASSERT_EQ(load::fillImportRecord(preco, line, record, u','), 0);
    EXPECT_EQ(record.fieldByName("PRECOVENDA").asMoney(), core::Money::fromCents(1025));
    EXPECT_TRUE(record.fieldByName("DATAALTERACAO").isNull());      // eleven fields
    record.cancel();

    // Blanks count as no date, so the field is null just as when it is absent. The line keeps
    // twelve fields from here on.
    line << QStringLiteral("   ");
    record.append();
    ASSERT_EQ(load::fillImportRecord(preco, line, record, u','), 0);
    EXPECT_TRUE(record.fieldByName("DATAALTERACAO").isNull());      // a blank twelfth field
    record.cancel();

    // Without a separator: the process's.
    core::RegionalFormat &rf = core::RegionalFormat::current();
    // The call without a separator reads it from the process-wide RegionalFormat. The old value is
    // kept and put back after the fill, so that later tests do not inherit the comma.
    const QChar savedSeparator = rf.decimalSeparator;
    rf.decimalSeparator = u',';
    record.append();
    ASSERT_EQ(load::fillImportRecord(preco, line, record), 0);
    EXPECT_EQ(record.fieldByName("PRECOVENDA").asMoney(), core::Money::fromCents(1025));
    record.cancel();
    rf.decimalSeparator = savedSeparator;

    // Replaces the blank twelfth field, showing that the optional column is converted once it has
    // content.
    line.last() = QStringLiteral("03/02/2024 10:00:00");
    record.append();
    ASSERT_EQ(load::fillImportRecord(preco, line, record, u','), 0);
    EXPECT_EQ(record.fieldByName("DATAALTERACAO").asDateTime(), QDateTime(QDate(2024, 2, 3), QTime(10, 0)));
    record.cancel();
}

// CATEGORIA reports a bad line with -1 where TITULO and FILIAL throw, so a caller can pass over it
// and go on. Neither -1 ends the insert: the third fill uses the same appended record and
// succeeds.
TEST(Layouts, CategoryLineThatDoesNotConvertIsSkipped)
{
    const load::LoadLayout &categoria = *load::findLoadLayout(u"CATEGORIA");
    ds::DataSet record(defsFor(categoria));
    record.open();
    record.append();
    EXPECT_EQ(load::fillImportRecord(categoria, {"X1", "N", "D", "01/01/2024", "0", "C"}, record, u'.'), -1);
    EXPECT_EQ(load::fillImportRecord(categoria, {"1", "N", "D"}, record, u'.'), -1);   // too short
    EXPECT_EQ(load::fillImportRecord(categoria, {"1", "N", "D", "01/01/2024", "0", "C"}, record, u'.'), 0);
    record.cancel();
}

// CODFILIALFORNEC is held as text but must be numeric: 0042 is stored as 42, and A42 throws.
TEST(Layouts, LeadingZerosOfNumericCodesAreDropped)
{
    const load::LoadLayout &filial = *load::findLoadLayout(u"FILIAL");
    ds::DataSet record(defsFor(filial));
    record.open();
    QStringList line = {"1", "0042", "N", "C", "1", "K", "T", "SP", "01/01/2024", "0", "1", "1", "1"};
    record.append();
    ASSERT_EQ(load::fillImportRecord(filial, line, record, u'.'), 0);
    EXPECT_EQ(record.fieldByName("CODFILIALFORNEC").asString(), QStringLiteral("42"));
    record.cancel();
    line[1] = QStringLiteral("A42");
    record.append();
    EXPECT_THROW(load::fillImportRecord(filial, line, record, u'.'), load::ConversionError);
    record.cancel();
}

// Filled outside an import, a cut is logged at once (without a line).
TEST(Layouts, ATextCutOutsideAnImportIsLogged)
{
    // Has to exist before the fill: its constructor points the program folder at one whose
    // settings turn the import log on.
    loadtest::ImportLog log;
    const load::LoadLayout &laboratorio = *load::findLoadLayout(u"LABORATORIO");
    ds::DataSet record(defsFor(laboratorio));
    record.open();
    record.append();
    // 70 characters go into a field of 64. The fill still returns 0 and keeps the first 64; the
    // log line is the only sign of the loss.
    ASSERT_EQ(load::fillImportRecord(laboratorio, {"1", QString(70, u'X'), "D", "0", "01/02/2024"}, record, u'.'), 0);
    EXPECT_EQ(record.fieldByName("CODLABORATORIOFORNEC").asString(), QString(64, u'X'));
    EXPECT_EQ(log.lines(), QStringList({"[ALERTA][LABORATORIO] [SETATRIBUTO] TABELA: LABORATORIO - TEXTO CORTADO NA "
                                        "COLUNA CODLABORATORIOFORNEC: 70 CARACTERES, A COLUNA TEM 64"}));
    record.cancel();
}

// Every layout against the schema: a line of sample values goes through the
// layout into the table's TMP_ table, so each column exists there and takes
// the converted value.
TEST(Layouts, EveryLayoutFillsItsLoadTable)
{
    // Declared before the database so that it is destroyed after it; the folder has to outlive the
    // attached copy.
    testsupport::TempDir dir;
    db::Database database = testsupport::attachReferenceCopy(dir);
    loadtest::ImportLog log;
    core::RegionalFormat &rf = core::RegionalFormat::current();
    // A full copy, assigned back after the loop, because the sample dates below need dd/MM/yyyy.
    const core::RegionalFormat saved = rf;
    rf.shortDateFormat = QStringLiteral("dd/MM/yyyy");

    for (const load::LoadLayout &layout : load::loadLayouts()) {
        const QString table = QString::fromLatin1(layout.table);
        load::LayoutImport target(layout, database);
        // The sample amounts are written as 1.5, so the point is set here and the process's
        // separator does not matter.
        target.setDecimalSeparator(u'.');
        target.setNomeTabela(table);
        // tempTableName gives an empty optional for a name that does not fit, so the dereference
        // relies on each layout's table having a valid temporary name.
        target.setNomeTabelaTemporaria(*load::tempTableName(table));
        // The order matters from here: the table must exist before persisteRegistros writes to it,
        // and is dropped only after the row has been read back.
        ASSERT_EQ(load::criaTabelaTemporaria(target), 0) << table.toStdString() << " " << log.lines().join("\n").toStdString();

        QStringList line;
        // The switch has no default: a conversion without a case here would add no field, leaving
        // the line short and its later values shifted by one column.
        for (const load::LoadColumn &c : layout.columns) {
            switch (c.conversion) {
            case Conversion::Text: line << "1"; break;
            case Conversion::Integer:
            case Conversion::IntegerText: line << "1"; break;
            case Conversion::Money:
            case Conversion::Float: line << "1.5"; break;
            case Conversion::Date: line << "02/03/2024"; break;
            case Conversion::Time: line << "10:20:30"; break;
            case Conversion::DateTime:
            case Conversion::DateTimeOrZero: line << "02/03/2024 10:20:30"; break;
            }
        }
        // No sample value contains a | or a quote, so splitting the joined line gives back the
        // same fields.
        ASSERT_EQ(load::importaPARSER(target, line.join(u'|')), 0)
            << table.toStdString() << " " << log.lines().join("\n").toStdString();
        ASSERT_EQ(load::persisteRegistros(target), 0) << table.toStdString();
        EXPECT_EQ(testsupport::scalar(database, "SELECT COUNT(*) FROM " + target.nomeTabelaTemporaria()).toInt(), 1)
            << table.toStdString();
        // Only layouts with flagUpdate set are asked for the column; a newly loaded row carries 0
        // in it.
        if (layout.flagUpdate) {
            EXPECT_EQ(testsupport::scalar(database, "SELECT FLAGUPDATE FROM " + target.nomeTabelaTemporaria()).toInt(), 0)
                << table.toStdString();
        }
        ASSERT_EQ(load::apagaTabelaTemporaria(target), 0) << table.toStdString();
    }
    rf = saved;
}

} // namespace
