/*
 * Checks what Exportar writes as plain text and hand-built XML, from data sets made in memory. A
 * layout data set, with one record per output column, steers the fixed-width writer, which adds
 * its lines to a string list. The packet writer turns field definitions and records into one XML
 * file, which is compared character by character and then parsed. The tag helpers write straight
 * to an open device and are checked as one sequence. Expected texts are literal, so a change in
 * padding, rounding or spacing shows up as a failure.
 */
#include "exchange/importexport/ImportarExportar.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QXmlStreamReader>

namespace {

using ds::FieldType;
using ds::Value;

// The literal must be a number with a point as decimal mark, because the parse result is
// dereferenced without a check.
core::Money money(const char *t) { return *core::Money::parse(QString::fromLatin1(t), u'.', QChar()); }

// A layout of one column over a one-row data set holding the value.
QString linha(const ds::FieldDef &campo, const Value &valor, const char *tipo, int tamanho, const char *nome = nullptr)
{
    ds::DataSet dados({campo});
    dados.open();
    dados.appendRecord({valor});
    ds::DataSet leiaute({{QStringLiteral("campo"), FieldType::Text}, {QStringLiteral("tam"), FieldType::Integer},
                         {QStringLiteral("tipo"), FieldType::Text}});
    leiaute.open();
    // The column takes the field's own name unless nome is given, which lets a case ask for a
    // column that the data set does not have.
    leiaute.appendRecord({Value(nome ? QString::fromLatin1(nome) : campo.name), Value(qint64(tamanho)),
                          Value(QString::fromLatin1(tipo))});
    QStringList linhas;
    Exportar::DataSettoTxt(linhas, dados, leiaute);
    // value(0) yields an empty string when no line was written, so a writer that adds nothing
    // fails the comparison instead of indexing past the end.
    return linhas.value(0);
}

// One value, the column type and width to write it with, and the exact result. The expected text
// has as many characters as tamanho, padding, sign and quotes included.
struct CasoTxt
{
    const char *nome;
    ds::FieldDef campo;
    Value valor;
    const char *tipo;
    int tamanho;
    const char *esperado;
};

TEST(Escritores, FixedWidthTextFormats)
{
    const ds::FieldDef dinheiro{QStringLiteral("V"), FieldType::Money};
    const ds::FieldDef texto{QStringLiteral("T"), FieldType::Text};
    const ds::FieldDef inteiro{QStringLiteral("N"), FieldType::Integer};
    const ds::FieldDef data{QStringLiteral("D"), FieldType::Date};
    // C writes two decimals after a comma and fills with zeros after any sign; M writes the same
    // amount in hundredths without the comma. Both round a tie to the even digit: 0.125 gives 0,12
    // while 0.135 gives 0,14. In the large case, 92233720368.5475 is 9223372036854.75 hundredths
    // and rounds to 9223372036855, thirteen digits that a 32-bit integer could not hold.
    const CasoTxt casos[] = {
        {"A pads", texto, Value(QStringLiteral("ab")), "A", 5, "ab   "},
        {"A cuts", texto, Value(QStringLiteral("abcdef")), "Alfa", 4, "abcd"},
        {"C width kept", dinheiro, Value(money("123.45")), "C", 8, "00123,45"},
        {"C half to even down", dinheiro, Value(money("0.125")), "C", 6, "000,12"},
        {"C half to even up", dinheiro, Value(money("0.135")), "C", 6, "000,14"},
        {"C negative", dinheiro, Value(money("-1.5")), "C", 7, "-001,50"},
        {"C of an integer", inteiro, Value(qint64(7)), "C", 6, "007,00"},
        {"M", dinheiro, Value(money("123.45")), "M", 8, "00012345"},
        {"M half to even", dinheiro, Value(money("2.345")), "M", 5, "00234"},
        {"M large", dinheiro, Value(money("92233720368.5475")), "M", 13, "9223372036855"},
        {"N", inteiro, Value(qint64(42)), "N", 5, "00042"},
        {"N negative", inteiro, Value(qint64(-42)), "N", 5, "-0042"},
        {"D", data, Value(QDate(2024, 3, 1)), "D", 10, "'01032024'"},
        {"J", data, Value(QDate(2024, 3, 1)), "J", 6, "010324"},
        {"W of a missing field", texto, Value(QStringLiteral("x")), "W", 3, "   "},
    };
    // The W case points the layout at AUSENTE, a field the data set lacks, and must still fill its
    // three positions with spaces so that later columns would not shift.
    for (const CasoTxt &c : casos)
        EXPECT_EQ(linha(c.campo, c.valor, c.tipo, c.tamanho, c.tipo[0] == 'W' ? "AUSENTE" : nullptr),
                  QString::fromUtf8(c.esperado))
            << c.nome;
}

TEST(Escritores, FixedWidthTextLinePerRecordInLayoutOrder)
{
    ds::DataSet dados({{QStringLiteral("COD"), FieldType::Integer}, {QStringLiteral("NOME"), FieldType::Text}});
    dados.open();
    dados.appendRecord({Value(qint64(1)), Value(QStringLiteral("UM"))});
    dados.appendRecord({Value(qint64(22)), Value(QStringLiteral("DOIS"))});
    // The second record is made current before the export. Both records must still come out, and
    // the position must read 2 afterwards, so a caller's place in the data survives the call.
    dados.setRecNo(2);
    ds::DataSet leiaute({{QStringLiteral("campo"), FieldType::Text}, {QStringLiteral("tam"), FieldType::Integer},
                         {QStringLiteral("tipo"), FieldType::Text}});
    leiaute.open();
    leiaute.appendRecord({Value(QStringLiteral("NOME")), Value(qint64(5)), Value(QStringLiteral("A"))});
    leiaute.appendRecord({Value(QStringLiteral("COD")), Value(qint64(3)), Value(QStringLiteral("N"))});
    // The list starts with one entry to show that the writer appends and does not clear what the
    // caller already collected.
    QStringList linhas{QStringLiteral("antes")};
    Exportar::DataSettoTxt(linhas, dados, leiaute);
    // NOME comes first because the layout lists it first, although COD is the first data field:
    // "UM" padded to 5 and then 1 in 3 digits give "UM   001".
    EXPECT_EQ(linhas, (QStringList{"antes", "UM   001", "DOIS 022"}));
    EXPECT_EQ(dados.recNo(), 2);
}

TEST(Escritores, HandWrittenDataPacket)
{
    // The third member of a definition becomes WIDTH, which is left out for COD with its 0, and
    // the fourth becomes required="true".
    ds::DataSet dados({{QStringLiteral("COD"), FieldType::Integer, 0, true},
                       {QStringLiteral("NOME"), FieldType::Text, 10},
                       {QStringLiteral("ATIVO"), FieldType::Boolean},
                       {QStringLiteral("DIA"), FieldType::Date},
                       {QStringLiteral("HORA"), FieldType::Time},
                       {QStringLiteral("QUANDO"), FieldType::DateTime},
                       {QStringLiteral("VALOR"), FieldType::Money}});
    dados.open();
    // This row covers escaping of quotes and angle brackets, and a timestamp at exactly midnight,
    // which is written as the bare date 20240301.
    dados.appendRecord({Value(qint64(1)), Value(QStringLiteral("a\"<&>b")), Value(true), Value(QDate(2024, 3, 1)),
                        Value(QTime(8, 5, 3)), Value(QDateTime(QDate(2024, 3, 1), QTime(0, 0))), Value(money("1.5"))});
    // An empty text and the null values leave their attributes out altogether, while false is
    // still written as FALSE. The 6 milliseconds follow the seconds as three digits without a
    // separator, giving 13:04:05006.
    dados.appendRecord({Value(qint64(2)), Value(QString()), Value(false), {}, {},
                        Value(QDateTime(QDate(2024, 3, 2), QTime(13, 4, 5, 6))), {}});
    testsupport::TempDir dir;
    const QString arq = dir.file(QStringLiteral("dados.xml"));
    Exportar::datasetToXML(dados, arq);
    const QString texto = QString::fromUtf8(testsupport::readFile(arq));
    EXPECT_EQ(texto,
              QStringLiteral(
                  R"(<?xml version="1.0" standalone="yes"?><!-- Generated by SMExport -->  <DATAPACKET Version="2.0">)"
                  R"(<METADATA><FIELDS><FIELD attrname="COD" fieldtype="i4" required="true"/>)"
                  R"(<FIELD attrname="NOME" fieldtype="String" WIDTH="10"/><FIELD attrname="ATIVO" fieldtype="boolean"/>)"
                  R"(<FIELD attrname="DIA" fieldtype="date"/><FIELD attrname="HORA" fieldtype="time"/>)"
                  R"(<FIELD attrname="QUANDO" fieldtype="datetime"/><FIELD attrname="VALOR" fieldtype="r8"/></FIELDS>)"
                  R"(<PARAMS DEFAULT_ORDER="1" PRIMARY_KEY="1" LCID="1033"/></METADATA><ROWDATA>)"
                  R"(<ROW COD="1" NOME="a&quot;&lt;&amp;&gt;b" ATIVO="TRUE" DIA="20240301" HORA="080503" QUANDO="20240301")"
                  R"( VALOR="%1"/>)"
                  R"(<ROW COD="2" ATIVO="FALSE" QUANDO="20240302T13:04:05006"/></ROWDATA></DATAPACKET>)")
                  .arg(ds::toText(Value(money("1.5")))));
    // The comparison above proves the exact text; this pass proves it is well-formed XML. The loop
    // also ends on a parse error, because atEnd then returns true, so the error has to be asked
    // for afterwards.
    QXmlStreamReader r(texto);
    while (!r.atEnd())
        r.readNext();
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
}

TEST(Escritores, ElementFragmentsSkipWhenAskedOrEmpty)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    Exportar::escreveInicioTag(b, QStringLiteral("  "), QStringLiteral("PEDIDO"));
    Exportar::escreveTexto(b, QStringLiteral("ação"));
    Exportar::escreveTexto(b, QString());
    // The trailing true suppresses the output, as it does for the ITEM tag below. An empty text or
    // an empty end-tag name also writes nothing, so three of the seven calls leave a trace.
    Exportar::escreveTexto(b, QStringLiteral("pulado"), true);
    Exportar::escreveInicioTag(b, QStringLiteral("  "), QStringLiteral("ITEM"), true);
    Exportar::escreveFimTag(b, QString());
    Exportar::escreveFimTag(b, QStringLiteral("PEDIDO"));
    // Only the end tag adds a line break, and accented letters arrive as UTF-8 bytes.
    EXPECT_EQ(b.data(), QStringLiteral("  <PEDIDO>ação</PEDIDO>\r\n").toUtf8());
}

} // namespace
