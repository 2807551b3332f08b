/*
 * Builds, saves, loads and edits order upload documents: a root holding orders, each with a header
 * and a list of items. The typed nodes are handles on a shared DOM, so writing through a copy
 * changes the document they came from. fill() and check() walk the same macro field lists with a
 * running number, which means an element must be checked with the start number it was filled with.
 * Literal tag lists cover what those generated checks can't see, the order of the elements. Bad
 * XML, bad positions and bad integers are all expected as UploadXmlError.
 */
#include "exchange/uploadxml/pedidoXML.h"

#include "support/TempDir.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace uploadxml;

namespace {

// Direct children in document order; text and comments between them are passed over.
QStringList childTags(const QDomElement &e)
{
    QStringList tags;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        tags << c.tagName();
    return tags;
}

// Every accessor of a header or an item gets a value of its own: integers
// 100, 101, ...; texts "v0", "v1", ... by position in the field list.
#define Q_SET_FIELD(ELEMENT, NAME, KIND) set##KIND(n, [&](auto v) { node.Set_##NAME(v); });
// KIND is pasted onto the function name, so the third entry of a field list must be Integer or
// Text. The tag name goes along to identify the field in a failure message.
#define Q_CHECK_FIELD(ELEMENT, NAME, KIND) check##KIND(n, #ELEMENT, [&] { return node.Get_##NAME(); });

// n is taken by reference and moves on by one per field, whichever kind it is. A header filled
// from 50 gets 150 or "v50" in its first field and 151 or "v51" in its second, so swapped
// accessors show up.
void setInteger(int &n, const auto &set)
{
    set(100 + n++);
}
void setText(int &n, const auto &set)
{
    set(QStringLiteral("v%1").arg(n++));
}
// n advances even when the comparison fails, so one wrong field doesn't make the following ones
// fail too.
void checkInteger(int &n, const char *name, const auto &get)
{
    EXPECT_EQ(get(), 100 + n++) << name;
}
void checkText(int &n, const char *name, const auto &get)
{
    EXPECT_EQ(get(), QStringLiteral("v%1").arg(n++)) << name;
}

// The node comes by value, yet the values land in the caller's document because the copy refers to
// the same element. n is a plain copy, so the caller's start number stays as it is.
void fill(TXMLCabecalhoType node, int n)
{
    Q_UPLOAD_CABECALHO_FIELDS(Q_SET_FIELD)
}
void fill(TXMLItemType node, int n)
{
    Q_UPLOAD_ITEM_FIELDS(Q_SET_FIELD)
}
void check(TXMLCabecalhoType node, int n)
{
    Q_UPLOAD_CABECALHO_FIELDS(Q_CHECK_FIELD)
}
void check(TXMLItemType node, int n)
{
    Q_UPLOAD_ITEM_FIELDS(Q_CHECK_FIELD)
}

// The gaps are deliberate test data: the first header has no horaFinal, and the second order has
// neither further header fields nor an item list. Amounts use a decimal comma and are read back as
// text.
const QByteArray Sample = R"(<?xml version="1.0" encoding="UTF-8"?>
<ArquivoUpload>
  <Pedido>
    <Cabecalho>
      <codPedido>42</codPedido>
      <data>20240301</data>
      <horaInicial>10:15:00</horaInicial>
      <valorTotal>1234,56</valorTotal>
      <codCliente>-7</codCliente>
      <codLayout>Laboratório Ação</codLayout>
    </Cabecalho>
    <ItensPedido>
      <Item><codProduto>11</codProduto><preco>9,90</preco></Item>
      <Item><codProduto>12</codProduto><preco>1,00</preco></Item>
    </ItensPedido>
  </Pedido>
  <Pedido><Cabecalho><codPedido>43</codPedido></Cabecalho></Pedido>
</ArquivoUpload>
)";

} // namespace

TEST(UploadXml, ANewDocumentHoldsOnlyTheRootAndAddsOrdersInOrder)
{
    TXMLArquivoUploadType doc = NewArquivoUpload();
    EXPECT_EQ(doc.document().documentElement().tagName(), QStringLiteral("ArquivoUpload"));
    EXPECT_EQ(doc.Count(), 0);
    EXPECT_TRUE(childTags(doc.element()).isEmpty());
    // No encoding is declared, which XML takes as UTF-8.
    EXPECT_TRUE(doc.toXml().startsWith("<?xml version=\"1.0\"?>"));

    // The codes go 1, 3, then 1, 2, 3, then 0, 1, 2, 3, so in the end each order's code equals its
    // position.
    doc.Add().Cabecalho().Set_CodPedido(1);
    doc.Add().Cabecalho().Set_CodPedido(3);
    doc.Insert(1).Cabecalho().Set_CodPedido(2);
    doc.Insert(0).Cabecalho().Set_CodPedido(0);
    ASSERT_EQ(doc.Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(doc.Pedido(i).Cabecalho().Get_CodPedido(), i);
    EXPECT_EQ(childTags(doc.element()), QStringList(4, QStringLiteral("Pedido")));

    // With four orders, positions 0 to 3 exist; 4 is the first one too high.
    for (int bad : {-1, 4})
        EXPECT_THROW(doc.Pedido(bad), UploadXmlError) << bad;
    // Inserting at 5 would leave a gap after the fourth order.
    EXPECT_THROW(doc.Insert(5), UploadXmlError);
    EXPECT_THROW(doc.Insert(-1), UploadXmlError);
}

// Writes two orders with three items each, then checks them in a second document loaded from the
// file, so nothing is compared with the tree still in memory.
TEST(UploadXml, EveryFieldRoundTripsThroughAFileInDocumentOrder)
{
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("upload.xml"));
    {
        TXMLArquivoUploadType doc = NewArquivoUpload();
        for (int p = 0; p < 2; ++p) {
            TXMLPedidoType pedido = doc.Add();
            // Items first: the header still goes before the item list.
            TXMLItensPedidoType itens = pedido.ItensPedido();
            // Start numbers differ by order and item: 0, 1, 2 and 10, 11, 12. An item in the wrong
            // place fails its check.
            for (int i = 0; i < 3; ++i)
                fill(itens.Add(), 10 * p + i);
            fill(pedido.Cabecalho(), 50 * p);
        }
        doc.SaveToFile(path);
    }

    const TXMLArquivoUploadType doc = LoadArquivoUpload(path);
    ASSERT_EQ(doc.Count(), 2);
    for (int p = 0; p < 2; ++p) {
        TXMLPedidoType pedido = doc.Pedido(p);
        // Also shows that asking for the header and the list again found the existing elements and
        // added no second ones.
        EXPECT_EQ(childTags(pedido.element()), QStringList({QStringLiteral("Cabecalho"), QStringLiteral("ItensPedido")}));
        check(pedido.Cabecalho(), 50 * p);
        const TXMLItensPedidoType itens = pedido.ItensPedido();
        ASSERT_EQ(itens.Count(), 3);
        for (int i = 0; i < 3; ++i)
            check(itens.Item(i), 10 * p + i);
    }
    // Spelled out by hand because fill() and check() share one field list: a wrong tag or order in
    // that list would satisfy both.
    EXPECT_EQ(childTags(doc.Pedido(0).ItensPedido().Item(0).element()),
              QStringList({QStringLiteral("codItemPedido"), QStringLiteral("peso"), QStringLiteral("preco"),
                           QStringLiteral("desconto"), QStringLiteral("codProduto"), QStringLiteral("quantidade"),
                           QStringLiteral("codPedido"), QStringLiteral("codUsuario"), QStringLiteral("dataAtualizacao"),
                           QStringLiteral("codProdutoFornec"), QStringLiteral("prazo")}));
    EXPECT_EQ(childTags(doc.Pedido(0).Cabecalho().element()).size(), 24);
}

TEST(UploadXml, ReadsAWrittenDocumentAndFillsMissingElementsInPlace)
{
    TXMLArquivoUploadType doc = ParseArquivoUpload(Sample);
    ASSERT_EQ(doc.Count(), 2);
    // A handle, not a copy of the data: the setters called on it below change doc itself.
    TXMLCabecalhoType cab = doc.Pedido(0).Cabecalho();
    EXPECT_EQ(cab.Get_CodPedido(), 42);
    EXPECT_EQ(cab.Get_Data(), 20240301);
    EXPECT_EQ(cab.Get_HoraInicial(), QStringLiteral("10:15:00"));
    EXPECT_EQ(cab.Get_ValorTotal(), QStringLiteral("1234,56"));
    EXPECT_EQ(cab.Get_CodCliente(), -7);
    EXPECT_EQ(cab.Get_CodLayout(), QStringLiteral("Laboratório Ação"));
    EXPECT_EQ(cab.Get_HoraFinal(), QString());   // missing: empty text
    const TXMLItensPedidoType itens = doc.Pedido(0).ItensPedido();
    ASSERT_EQ(itens.Count(), 2);
    EXPECT_EQ(itens.Item(1).Get_CodProduto(), 12);
    EXPECT_EQ(itens.Item(1).Get_Preco(), QStringLiteral("1,00"));

    // A setter replaces the value, or creates the element between its neighbours.
    cab.Set_CodPedido(7);
    cab.Set_HoraFinal(QStringLiteral("10:30:00"));
    EXPECT_EQ(childTags(cab.element()),
              QStringList({QStringLiteral("codPedido"), QStringLiteral("data"), QStringLiteral("horaInicial"),
                           QStringLiteral("horaFinal"), QStringLiteral("valorTotal"), QStringLiteral("codCliente"),
                           QStringLiteral("codLayout")}));
    // Writing the document out and parsing it again proves the changes are in its XML and not just
    // in the handle.
    const TXMLArquivoUploadType again = ParseArquivoUpload(doc.toXml());
    EXPECT_EQ(again.Pedido(0).Cabecalho().Get_CodPedido(), 7);
    EXPECT_EQ(again.Pedido(0).Cabecalho().Get_HoraFinal(), QStringLiteral("10:30:00"));

    // The second order has no item list: asking for it makes an empty one after the header.
    TXMLPedidoType segundo = doc.Pedido(1);
    EXPECT_EQ(segundo.ItensPedido().Count(), 0);
    EXPECT_EQ(childTags(segundo.element()), QStringList({QStringLiteral("Cabecalho"), QStringLiteral("ItensPedido")}));
}

// Integers are converted when read, and the whole text must be a number. A missing element raises
// as well, unlike a missing text element, which reads as empty.
TEST(UploadXml, AnIntegerElementThatIsNotANumberRaises)
{
    // The last text has digits alone but exceeds the 32-bit maximum of 2147483647, so overflow
    // raises instead of wrapping.
    const struct
    {
        const char *text;
    } cases[] = {{""}, {"abc"}, {"12x"}, {"1,5"}, {"1.5"}, {"99999999999"}};
    for (const auto &c : cases) {
        TXMLArquivoUploadType doc = NewArquivoUpload();
        TXMLItemType item = doc.Add().ItensPedido().Add();
        item.Set_Peso(QString::fromUtf8(c.text));   // a text element takes anything
        EXPECT_EQ(item.Get_Peso(), QString::fromUtf8(c.text));
        // The integer setter takes no text, so the value is stored in a text element that is then
        // renamed. The getter finds elements by tag and meets the bad text under quantidade.
        item.element().firstChildElement(QStringLiteral("peso")).setTagName(QStringLiteral("quantidade"));
        EXPECT_THROW(item.Get_Quantidade(), UploadXmlError) << c.text;
    }
    // A missing integer element has no number either.
    EXPECT_THROW(NewArquivoUpload().Add().Cabecalho().Get_CodCliente(), UploadXmlError);
}

// A document type declaration is refused even when it declares no entities, as the bare one shows.
// The other cases are malformed XML or a root with another name.
TEST(UploadXml, HostileOrBrokenDocumentsAreRefused)
{
    // Each level repeats the one before ten times: &d; stands for 1000 times "ha", 2000
    // characters. That is small enough to expand without trouble, so the refusal can't come from
    // running out of memory.
    const QByteArray laughs = R"(<?xml version="1.0"?>
<!DOCTYPE ArquivoUpload [
 <!ENTITY a "ha">
 <!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
 <!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">
 <!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">
]>
<ArquivoUpload><Pedido><Cabecalho><codLayout>&d;</codLayout></Cabecalho></Pedido></ArquivoUpload>)";
    // Expanding this entity would place the content of a local file in codLayout.
    const QByteArray external = R"(<?xml version="1.0"?>
<!DOCTYPE ArquivoUpload [<!ENTITY x SYSTEM "file:///etc/passwd">]>
<ArquivoUpload><Pedido><Cabecalho><codLayout>&x;</codLayout></Cabecalho></Pedido></ArquivoUpload>)";
    const struct
    {
        const char *name;
        QByteArray xml;
    } cases[] = {
        {"entity expansion", laughs},
        {"external entity", external},
        {"bare doctype", "<!DOCTYPE ArquivoUpload><ArquivoUpload/>"},
        {"truncated", Sample.left(Sample.size() / 2)},
        {"another root", "<Pedidos><Pedido/></Pedidos>"},
        {"not xml", "codPedido=1"},
        {"empty", ""},
        {"undeclared entity", "<ArquivoUpload><Pedido>&x;</Pedido></ArquivoUpload>"},
    };
    for (const auto &c : cases)
        EXPECT_THROW(ParseArquivoUpload(c.xml), UploadXmlError) << c.name;

    testsupport::TempDir dir;
    // A file that can't be opened raises the same type as bad content, so one handler covers both.
    EXPECT_THROW(LoadArquivoUpload(dir.file(QStringLiteral("missing.xml"))), UploadXmlError);
    // The same document again from disk, since loading a file must refuse what parsing bytes
    // refuses.
    const QString path = testsupport::writeFile(dir.file(QStringLiteral("laughs.xml")), laughs);
    EXPECT_THROW(LoadArquivoUpload(path), UploadXmlError);
}
