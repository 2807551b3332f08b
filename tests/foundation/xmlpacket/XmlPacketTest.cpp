/*
 * Tests the XML form of data packets in both directions, together with the limits on what may be
 * read or written. The helpers build packets through ds::DataSet, and sample() joins rows, a
 * nested set and parameters into one document. That document goes through write and read and is
 * compared value by value, and its text is checked against fixed fragments, so an error made alike
 * by writer and reader still shows. order() produces small documents in which one thing can be
 * spoiled, and each must be refused with a PacketError whose message names the cause. Checks on
 * keys and on a required nested set run only when ReadOptions asks for them.
 */
#include "foundation/dataset/DataSet.h"
#include "foundation/xmlpacket/XmlPacket.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <limits>

namespace {

using ds::FieldType;
using ds::Value;

// The result of parse is dereferenced without a test, so the text must be a valid decimal with a
// dot and no thousands separator.
core::Money money(const char *text) { return *core::Money::parse(QString::fromLatin1(text), u'.', QChar()); }

// One field of each type. The order matters, since sample() fills its rows by position.
QList<ds::FieldDef> everyType()
{
    return {
        {QStringLiteral("I"), FieldType::Integer, 0, true},
        {QStringLiteral("L"), FieldType::Int64},
        {QStringLiteral("M"), FieldType::Money, 0, false, 15, 2},
        {QStringLiteral("D"), FieldType::Double},
        {QStringLiteral("T"), FieldType::Text, 40},
        {QStringLiteral("B"), FieldType::Boolean},
        {QStringLiteral("DT"), FieldType::Date},
        {QStringLiteral("HR"), FieldType::Time},
        {QStringLiteral("TS"), FieldType::DateTime},
        {QStringLiteral("MEMO"), FieldType::Memo},
        {QStringLiteral("BIN"), FieldType::Blob},
    };
}

// Rows are appended to an open set and the change log is then merged, so the packet holds plain
// rows with no pending changes.
ds::DataPacket packet(const QList<ds::FieldDef> &defs, const std::vector<std::vector<Value>> &rows)
{
    ds::DataSet set(defs);
    set.open();
    for (const auto &r : rows)
        set.appendRecord(r);
    set.mergeChangeLog();
    return set.data();
}

// An ASSERT leaves only this helper, not the calling test, but it does keep the loops from
// indexing past the shorter packet.
void expectSameRows(const ds::DataPacket &a, const ds::DataPacket &b)
{
    ASSERT_EQ(a.fieldDefs().size(), b.fieldDefs().size());
    for (int f = 0; f < a.fieldDefs().size(); ++f) {
        const ds::FieldDef &x = a.fieldDefs().at(f), &y = b.fieldDefs().at(f);
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.type, y.type) << x.name.toStdString();
        EXPECT_EQ(x.size, y.size) << x.name.toStdString();
        EXPECT_EQ(x.required, y.required) << x.name.toStdString();
        EXPECT_EQ(x.precision, y.precision) << x.name.toStdString();
        EXPECT_EQ(x.scale, y.scale) << x.name.toStdString();
    }
    ASSERT_EQ(a.rowCount(), b.rowCount());
    for (int r = 0; r < a.rowCount(); ++r)
        for (int f = 0; f < a.fieldDefs().size(); ++f) {
            const Value &x = a.row(r).value(f), &y = b.row(r).value(f);
            // Null is compared on its own, so that a null read back as an empty value is reported
            // as such, whatever compareValues makes of the pair.
            EXPECT_EQ(ds::isNull(x), ds::isNull(y)) << "row " << r << " field " << f;
            EXPECT_EQ(ds::compareValues(x, y), 0)
                << "row " << r << " field " << a.fieldDefs().at(f).name.toStdString() << ": "
                << ds::toText(x).toStdString() << " / " << ds::toText(y).toStdString();
        }
}

xmlpacket::Document sample()
{
    // 999 milliseconds, so that a writer or reader that rounds to seconds or drops digits is
    // caught.
    const QDateTime ts(QDate(2024, 1, 31), QTime(23, 59, 58, 999));
    xmlpacket::Document doc;
    // The first row holds extremes and characters that XML must escape: a raw tab or line break in
    // an attribute would be read back as a space. The second has empty texts and an empty blob,
    // which must stay distinct from null. In the third nearly all is null.
    doc.rows = packet(everyType(),
                      {{Value(qint64(std::numeric_limits<qint32>::min())), Value(std::numeric_limits<qint64>::max()),
                        Value(money("-1234.5")), Value(0.1), Value(QStringLiteral(" a<b>&\"c'\td\r\ne ")),
                        Value(true), Value(QDate(1, 1, 1)), Value(QTime(8, 5, 3, 7)), Value(ts),
                        Value(QStringLiteral("linha 1\r\nlinha 2 ção")), Value(QByteArray("\0\x01\xff", 3))},
                       {Value(qint64(2)), {}, Value(money("0.0001")), Value(-1e300), Value(QString()), Value(false),
                        Value(QDate(9999, 12, 31)), Value(QTime(0, 0)), Value(QDateTime(QDate(2000, 2, 29), QTime(0, 0))),
                        Value(QString()), Value(QByteArray())},
                       {Value(qint64(3)), {}, {}, {}, Value(QStringLiteral("São Paulo 😀")), {}, {}, {}, {}, {}, {}}});
    const QList<ds::FieldDef> itemDefs = {{QStringLiteral("CODITEM"), FieldType::Integer, 0, true},
                                          {QStringLiteral("PRECO"), FieldType::Money, 0, true, 15, 2},
                                          {QStringLiteral("FATOR"), FieldType::Money, 0, false, 9, 4}};
    // The list at the end gives the owning row of each nested row: items 10 and 11 belong to row 0
    // and item 30 to row 2. Row 1 has none and must be written with an empty ITENS element.
    doc.nested = xmlpacket::Nested{QStringLiteral("ITENS"),
                                   packet(itemDefs, {{Value(qint64(10)), Value(money("1.25")), Value(money("0.0001"))},
                                                     {Value(qint64(11)), Value(money("2")), {}},
                                                     {Value(qint64(30)), Value(money("-3.5")), {}}}),
                                   {0, 0, 2}};
    doc.params = {{QStringLiteral("DEFAULT_ORDER"), QStringLiteral("1")}, {QStringLiteral("LCID"), QStringLiteral("1033")}};
    return doc;
}

TEST(XmlPacket, EveryFieldTypeAndTheNestedSetReadBackEqual)
{
    const xmlpacket::Document doc = sample();
    // Written and read back in memory, so any difference found below comes from the format code
    // and not from a file.
    const xmlpacket::Document back = xmlpacket::read(xmlpacket::write(doc));
    expectSameRows(doc.rows, back.rows);
    ASSERT_TRUE(back.nested);
    EXPECT_EQ(back.nested->name, QStringLiteral("ITENS"));
    expectSameRows(doc.nested->rows, back.nested->rows);
    EXPECT_EQ(back.nested->owner, doc.nested->owner);
    EXPECT_EQ(back.params, doc.params);
    // What has been read counts as the base state, not as a set of insertions.
    EXPECT_EQ(back.rows.changeCount(), 0);
}

TEST(XmlPacket, WritesTheDocumentedForm)
{
    const QString xml = QString::fromUtf8(xmlpacket::write(sample()));
    for (const char *fragmento : {
             R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)",
             R"(<DATAPACKET Version="2.0"><METADATA><FIELDS>)",
             R"(<FIELD attrname="I" fieldtype="i4" required="true"/>)",
             R"(<FIELD attrname="L" fieldtype="i8"/>)",
             R"(<FIELD attrname="M" fieldtype="fixed" WIDTH="15" DECIMALS="2"/>)",
             R"(<FIELD attrname="D" fieldtype="r8"/>)",
             R"(<FIELD attrname="T" fieldtype="string" WIDTH="40"/>)",
             R"(<FIELD attrname="B" fieldtype="boolean"/>)",
             R"(<FIELD attrname="DT" fieldtype="date"/>)",
             R"(<FIELD attrname="HR" fieldtype="time"/>)",
             R"(<FIELD attrname="TS" fieldtype="dateTime"/>)",
             R"(<FIELD attrname="MEMO" fieldtype="bin.hex" SUBTYPE="Text"/>)",
             R"(<FIELD attrname="BIN" fieldtype="bin.hex" SUBTYPE="Binary"/>)",
             R"(<FIELD attrname="ITENS" fieldtype="nested"><FIELDS>)",
             R"(<PARAMS DEFAULT_ORDER="1" LCID="1033"/></METADATA><ROWDATA>)",
             R"( M="-1234.5" D="0.10000000000000001" )",
             R"( B="TRUE" DT="00010101" HR="08:05:03007" TS="20240131T23:59:58999" )",
             R"( TS="20000229T00:00:00000" )",
             R"(<ITENS><ROWITENS CODITEM="10" PRECO="1.25" FATOR="0.0001"/><ROWITENS CODITEM="11" PRECO="2"/></ITENS></ROW>)",
             R"(<ROW I="2" M="0.0001")",
             R"(<ITENS/>)",
         })
        EXPECT_TRUE(xml.contains(QString::fromUtf8(fragmento))) << fragmento << "\n" << xml.toStdString();
    // packet() merged the change log, so no row may carry a change state.
    EXPECT_FALSE(xml.contains(QStringLiteral("RowState")));
    EXPECT_FALSE(xml.contains(QStringLiteral(" L=\"\""))) << "a null value has no attribute";
}

TEST(XmlPacket, SampleFileReads)
{
    // Both optional checks are switched on, so this file must have unique order numbers and must
    // contain ITENS.
    xmlpacket::ReadOptions o;
    o.keyFields = {QStringLiteral("CODPEDIDO")};
    o.requiredNested = QStringLiteral("ITENS");
    const auto doc = xmlpacket::readFile(QStringLiteral(Q_TEST_SOURCE_DIR "/tests/foundation/xmlpacket/fixtures/pedido.xml"), o);
    ASSERT_EQ(doc.rows.recordCount(), 2);
    const ds::Row first = doc.rows.row(0);
    EXPECT_EQ(first.asInteger("CODPEDIDO"), 7);
    EXPECT_EQ(first.asDate("DATA"), QDate(2024, 1, 31));
    EXPECT_EQ(first.asTime("HORAINICIAL"), QTime(8, 5, 3, 7));
    EXPECT_EQ(first.asMoney("VALORTOTAL"), money("1234.5"));
    EXPECT_EQ(first.asString("FORMADECOMPRA"), QStringLiteral("Ação & \"prazo\""));
    EXPECT_EQ(first.asDateTime("DATAATUALIZACAO"), QDateTime(QDate(2024, 1, 31), QTime(23, 59, 58, 999)));
    // An attribute missing from the second row reads as null, not as midnight.
    EXPECT_TRUE(doc.rows.row(1).isNull("HORAINICIAL"));
    EXPECT_EQ(doc.rows.row(1).asMoney("VALORTOTAL"), money("-0.01"));
    EXPECT_EQ(doc.rows.fieldDefs().at(3).scale, 2);
    EXPECT_TRUE(doc.rows.fieldDefs().at(0).required);
    ASSERT_TRUE(doc.nested);
    // Both items belong to the first order, which lets the next check add up their prices and
    // compare the sum with that order's total.
    EXPECT_EQ(doc.nested->owner, (std::vector<int>{0, 0}));
    EXPECT_EQ(doc.nested->rows.row(0).asMoney("PRECO") + doc.nested->rows.row(1).asMoney("PRECO"),
              first.asMoney("VALORTOTAL"));
    EXPECT_EQ(doc.nested->rows.row(0).asMoney("FATORESTOQUE"), core::Money::fromRaw(1));
    EXPECT_EQ(doc.params.size(), 3);
}

TEST(XmlPacket, WriteFileReplacesTheFile)
{
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("p.xml"));
    // An existing file with other content shows that the old bytes are gone afterwards: the file
    // must equal the output of write exactly.
    testsupport::writeFile(path, "old");
    const auto doc = sample();
    xmlpacket::writeFile(doc, path);
    EXPECT_EQ(testsupport::readFile(path), xmlpacket::write(doc));
}

// A document of two orders with the given attributes in place of the
// markers; each hostile case changes one thing.
QByteArray order(const char *head, const char *row1, const char *row2 = R"(CODPEDIDO="2")",
                 const char *item = R"(CODITEM="1")")
{
    // The attribute texts go in as they are, without escaping, so a caller can break the XML
    // itself as well as a value. Only the first row has an ITENS element with one item; the second
    // has none.
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>)") + head
           + R"(<DATAPACKET Version="2.0"><METADATA><FIELDS>
<FIELD attrname="CODPEDIDO" fieldtype="i4" required="true"/>
<FIELD attrname="DATA" fieldtype="date"/><FIELD attrname="VALOR" fieldtype="fixed" DECIMALS="2"/>
<FIELD attrname="NOME" fieldtype="string" WIDTH="8"/><FIELD attrname="OK" fieldtype="boolean"/>
<FIELD attrname="ITENS" fieldtype="nested"><FIELDS><FIELD attrname="CODITEM" fieldtype="i4" required="true"/></FIELDS></FIELD>
</FIELDS><PARAMS/></METADATA><ROWDATA><ROW )"
           + row1 + R"(><ITENS><ROWITENS )" + item + R"(/></ITENS></ROW><ROW )" + row2
           + R"(/></ROWDATA></DATAPACKET>)";
}

// One refused document. The name serves only to identify the case in a failure, and a different
// error with the wrong message does not pass.
struct Hostile
{
    const char *name;
    QByteArray xml;
    const char *why; // part of the message
};

TEST(XmlPacket, HostileFilesAreRefusedWithAClearMessage)
{
    // The unspoiled document must be readable, or the refusals below could come from the template
    // instead of the change made to it.
    const QByteArray good = order("", R"(CODPEDIDO="1")");
    ASSERT_NO_THROW(xmlpacket::read(good));
    // Entity a is 10 characters and each later one repeats the previous ten times, so g would grow
    // to 10 million. The refusal must name the DOCTYPE, not the size.
    const QByteArray laughs =
        R"(<?xml version="1.0"?><!DOCTYPE DATAPACKET [<!ENTITY a "aaaaaaaaaa">)"
        R"(<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">)"
        R"(<!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;"><!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;">)"
        R"(<!ENTITY f "&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;"><!ENTITY g "&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;">]>)"
        R"(<DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="N" fieldtype="string"/></FIELDS>)"
        R"(</METADATA><ROWDATA><ROW N="&g;"/></ROWDATA></DATAPACKET>)";
    // 2 << 20 is 2,097,152 characters in a single attribute.
    const QByteArray huge = order("", ("CODPEDIDO=\"1\" NOME=\"" + QByteArray(2 << 20, 'x') + "\"").constData());
    // The NUL sits inside the name, so the array is passed with its size less the terminator; as a
    // plain C string it would end at "A". For the same reason it is patched in afterwards instead
    // of going through order().
    static const char paramsNul[] = "<PARAMS A\0B=\"1\"/>";
    const QByteArray badParams = QByteArray(good).replace("<PARAMS/>", QByteArray(paramsNul, sizeof paramsNul - 1));
    // Renames the opening and the closing tag alike, so the XML stays well formed and only the
    // missing element can be the cause.
    QByteArray noMeta = good;
    noMeta.replace("METADATA", "METADATUM");

    // Values sit just past a limit where there is one: 2147483648 is one more than a 32-bit
    // integer holds, 1.23456 has a fifth decimal, and 2023 had no 29 February. Dropping the last
    // 30 bytes cuts the second row in the middle of its attribute name. Where "line" is expected,
    // the XML parser itself must complain and say where.
    const std::vector<Hostile> cases = {
        {"not XML", "DATAPACKET", "line"},
        {"truncated", good.left(good.size() - 30), "Fim prematuro do documento"},   // Qt's own text, in Portuguese
        {"bad XML", order("", R"(CODPEDIDO="1)"), "line"},
        {"missing METADATA", noMeta, "METADATA missing"},
        {"billion laughs", laughs, "DOCTYPE"},
        {"undeclared entity", order("", R"(CODPEDIDO="&x;")"), "line"},
        {"huge attribute", huge, "longer than"},
        {"unknown field type",
         QByteArray(good).replace(R"(fieldtype="boolean")", R"(fieldtype="money")"), "unknown type 'money'"},
        {"integer that is not one", order("", R"(CODPEDIDO="1a")"), "not a valid Integer value"},
        {"integer out of range", order("", R"(CODPEDIDO="2147483648")"), "not a valid Integer value"},
        {"date of another form", order("", R"(CODPEDIDO="1" DATA="2024-01-31")"), "not a valid Date value"},
        {"impossible date", order("", R"(CODPEDIDO="1" DATA="20230229")"), "not a valid Date value"},
        {"decimal past four places", order("", R"(CODPEDIDO="1" VALOR="1.23456")"), "not a valid Money value"},
        {"decimal with a comma", order("", R"(CODPEDIDO="1" VALOR="1,5")"), "not a valid Money value"},
        {"boolean", order("", R"(CODPEDIDO="1" OK="yes")"), "not a valid Boolean value"},
        {"text past its width", order("", R"(CODPEDIDO="1" NOME="123456789")"), "longer than 8"},
        {"unknown field", order("", R"(CODPEDIDO="1" OUTRO="1")"), "unknown field OUTRO"},
        {"change log", order("", R"(CODPEDIDO="1" RowState="4")"), "change log"},
        {"required value missing", order("", R"(DATA="20240101")"), "row 1"},
        {"nested row of the wrong type", order("", R"(CODPEDIDO="1")", R"(CODPEDIDO="2")", R"(CODITEM="x")"),
         "field CODITEM"},
        {"text between elements", QByteArray(good).replace("<ROWDATA>", "<ROWDATA>oi"), "text"},
        {"other encoding", QByteArray(good).replace("UTF-8", "ISO-8859-1"), "not UTF-8"},
        {"second document element", good + "<X/>", "line"},
        {"PARAMS attribute that is not a name", badParams, "PARAMS attribute"},
        {"element inside a nested row",
         QByteArray(good).replace(R"(<ROWITENS CODITEM="1"/>)", R"(<ROWITENS CODITEM="1"><X/></ROWITENS>)"),
         "end of ROWITENS expected"},
    };
    for (const Hostile &c : cases) {
        try {
            xmlpacket::read(c.xml);
            // Reached only if read accepted the document. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << c.name << ": read";
        } catch (const xmlpacket::PacketError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.why))) << c.name << ": " << e.message().toStdString();
        }
    }
}

TEST(XmlPacket, KeyAndNestedChecksAreTheCallersToAsk)
{
    // Both orders have number 1. That is accepted by default and refused only once the caller
    // names the key field.
    const QByteArray twice = order("", R"(CODPEDIDO="1")", R"(CODPEDIDO="1")");
    EXPECT_NO_THROW(xmlpacket::read(twice));
    xmlpacket::ReadOptions keys;
    keys.keyFields = {QStringLiteral("CODPEDIDO")};
    EXPECT_THROW(xmlpacket::read(twice, keys), xmlpacket::PacketError);

    QByteArray itemsTwice = order("", R"(CODPEDIDO="1")");
    // The second order gets an item with the same code as the one in the first. The replaced text
    // must match what order() produces; if it did not, the check of the owners below would fail.
    itemsTwice.replace(R"(<ROW CODPEDIDO="2"/>)", R"(<ROW CODPEDIDO="2"><ITENS><ROWITENS CODITEM="1"/></ITENS></ROW>)");
    ASSERT_EQ(xmlpacket::read(itemsTwice).nested->owner, (std::vector<int>{0, 1}));
    xmlpacket::ReadOptions nestedKeys;
    nestedKeys.nestedKeyFields = {QStringLiteral("CODITEM")};
    // The two equal codes belong to different orders and are still refused, so a nested key must
    // be unique across the whole nested set, not just within one row.
    EXPECT_THROW(xmlpacket::read(itemsTwice, nestedKeys), xmlpacket::PacketError);

    xmlpacket::Document flat;
    // A document without a nested set is valid in itself, and reading it gives an empty nested
    // member.
    flat.rows = packet({{QStringLiteral("A"), FieldType::Integer}}, {{Value(qint64(1))}});
    const QByteArray noNested = xmlpacket::write(flat);
    EXPECT_FALSE(xmlpacket::read(noNested).nested);
    xmlpacket::ReadOptions needsItems;
    needsItems.requiredNested = QStringLiteral("ITENS");
    // Caught by hand rather than with EXPECT_THROW, because the message must name the missing set.
    try {
        xmlpacket::read(noNested, needsItems);
        ADD_FAILURE() << "read without its nested set";
    } catch (const xmlpacket::PacketError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("nested set ITENS is missing"))) << e.message().toStdString();
    }
}

TEST(XmlPacket, WhatTheFormCannotHoldIsNotWritten)
{
    // Builds a document with one field and one row, so the given definition or value is all that
    // can be refused.
    const auto one = [](const ds::FieldDef &def, const Value &v) {
        xmlpacket::Document doc;
        doc.rows = packet({def}, {{v}});
        return doc;
    };
    // XML 1.0 admits neither U+0001 nor half of a surrogate pair, even when escaped. A field name
    // becomes an attribute name, which cannot hold a space. Dates have four digits for the year,
    // so 9999 in sample() is the last that fits and 10000 must be refused.
    const std::vector<std::pair<const char *, xmlpacket::Document>> cases = {
        {"control character", one({QStringLiteral("T"), FieldType::Text}, Value(QStringLiteral("a\x01")))},
        {"lone surrogate", one({QStringLiteral("T"), FieldType::Text}, Value(QString(QChar(0xD800))))},
        {"not a name", one({QStringLiteral("A B"), FieldType::Integer}, Value(qint64(1)))},
        {"not finite", one({QStringLiteral("D"), FieldType::Double}, Value(std::nan("")))},
        {"year 10000", one({QStringLiteral("D"), FieldType::Date}, Value(QDate(10000, 1, 1)))},
    };
    // The writer has to throw, since a silently altered value would only be noticed when the file
    // is read back.
    for (const auto &[name, doc] : cases)
        EXPECT_THROW(xmlpacket::write(doc), xmlpacket::PacketError) << name;
}

} // namespace
