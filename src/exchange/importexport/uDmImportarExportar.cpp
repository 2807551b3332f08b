/*
 * Keeps the order XML in memory as an order set, an item set and a vector that gives each item row
 * the row of its order, and moves them to and from files. The two field lists shape the buffers,
 * supply the column names of the SELECTs and serve as the pattern a file is checked against when
 * read. Loading checks the file first and fills the three structures afterwards; saving and item
 * lookup rely on them agreeing. One module at a time is current, owned by a file-level pointer and
 * reached through dmAtual.
 */
#include "exchange/importexport/uDmImportarExportar.h"

#include "foundation/connection/DmQuillotra.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>

namespace importexport {

namespace {

ds::FieldDef inteiro(const char *nome, bool requerido = false)
{
    return {QLatin1String(nome), ds::FieldType::Integer, 0, requerido};
}
// The size stays 0 as for integers, so conferirCampos makes no width check on these fields; it
// doesn't compare precision or scale either.
ds::FieldDef decimal(const char *nome, bool requerido = false, int precisao = 15, int escala = 2)
{
    return {QLatin1String(nome), ds::FieldType::Money, 0, requerido, precisao, escala};
}
ds::FieldDef texto(const char *nome, int tamanho)
{
    return {QLatin1String(nome), ds::FieldType::Text, tamanho};
}
// Fields built here are always required, unlike those of the other helpers, where required is off
// unless the call asks for it.
ds::FieldDef campo(const char *nome, ds::FieldType tipo)
{
    return {QLatin1String(nome), tipo, 0, true};
}

} // namespace

// The order of this list is part of the file format: conferirCampos compares position by position,
// so moving, adding or retyping a field makes previously written files unreadable. The names also
// become PEDIDO columns in listaPedidoVazia, so each must exist in that table.
QList<ds::FieldDef> camposPedidoXML()
{
    using T = ds::FieldType;
    return {inteiro("CODPEDIDO", true),        inteiro("CODSTATUSPEDIDO", true),
            campo("DATA", T::Date),            campo("HORAINICIAL", T::Time),
            campo("HORAFINAL", T::Time),       decimal("VALORTOTAL", true),
            inteiro("CODTIPOFATURAMENTO", true), decimal("PESOTOTAL"),
            inteiro("INTERESTADUAL"),          inteiro("CODFORMACOMPRA", true),
            inteiro("CODCLIENTE", true),       inteiro("CODFILIAL", true),
            inteiro("CODUSUARIO", true),       decimal("DESCONTOTOTAL"),
            texto("PRAZOESTIMADO", 64),        texto("IMP_CODPEDIDO", 64),
            inteiro("IMP_NUMITENS"),           inteiro("CODLAYOUT", true),
            texto("CODCLIENTEFORNEC", 32),     texto("CODFILIALFORNEC", 32),
            texto("CODFORMADECOMPRAFORNEC", 32), texto("CODTIPOFATURAMENTOFORNEC", 32),
            inteiro("TIPODESCONTO"),           texto("FORMADECOMPRA", 32),
            texto("TIPOFATURAMENTO", 32),      decimal("IMP_UNIDADESPEDIDA"),
            texto("CODPEDIDOFORNEC", 32),      inteiro("NUMPEDIDO", true),
            inteiro("CODLICENCA", true),       campo("DATAATUALIZACAO", T::DateTime)};
}

QList<ds::FieldDef> camposItemPedidoXML()
{
    return {inteiro("CODITEMPEDIDO", true),   decimal("PESO"),
            decimal("PRECO", true),           decimal("DESCONTO"),
            inteiro("CODPRODUTO", true),      inteiro("QUANTIDADE", true),
            inteiro("CODPEDIDO", true),       texto("CODPRODUTOFORNEC", 32),
            inteiro("PRAZO"),                 texto("CODPRODUTOCLIENTE", 128),
            campo("DATAATUALIZACAO", ds::FieldType::DateTime), inteiro("CODUNIDADEVENDA"),
            decimal("FATORESTOQUE", false, 9, 4), decimal("FATORPRECO"),
            inteiro("FLAGINDICERELACAOVENDAESTOQUE")};
}

} // namespace importexport

// Opening only validates: the file is read to its end and its content discarded, so cdsPedidoXML
// is not filled here. An empty arquivo opens without reading anything, and setting true when
// already open doesn't read the file again.
void DocumentoXML::setAtivo(bool ativo)
{
    if (ativo && !m_ativo && !arquivo.isEmpty()) {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw xmlpacket::PacketError(QStringLiteral("Não foi possível abrir o arquivo %1").arg(arquivo));
        QXmlStreamReader r(&f);
        while (!r.atEnd()) {
            // Refusing the DTD token stops the parse before any element that could use its entity
            // declarations.
            if (r.readNext() == QXmlStreamReader::DTD)
                throw xmlpacket::PacketError(QStringLiteral("DOCTYPE não permitido em %1").arg(arquivo));
        }
        if (r.hasError())
            throw xmlpacket::PacketError(QStringLiteral("XML inválido em %1: %2").arg(arquivo, r.errorString()));
    }
    // Reached only when the check passed or wasn't needed; after an exception the document keeps
    // its former state.
    m_ativo = ativo;
}

namespace {

QString listaItens()
{
    QStringList colunas;
    for (const ds::FieldDef &f : importexport::camposItemPedidoXML())
        colunas << QStringLiteral("I.") + f.name;
    return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ITEMPEDIDO I WHERE");
}

// The condition 1 = 0 gives a statement that describes the columns but returns no rows, as fits a
// set used only for adding.
QString listaPedidoVazia()
{
    QStringList colunas;
    for (const ds::FieldDef &f : importexport::camposPedidoXML())
        colunas << f.name;
    return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM PEDIDO WHERE 1 = 0");
}

// The provider is detached before opening so that the set takes its structure from campos and
// starts empty, instead of fetching through a statement. Closing first drops the rows of an
// earlier use.
void cria(ds::DataSet &ds, const QList<ds::FieldDef> &campos)
{
    ds.close();
    ds.setProvider(nullptr);
    ds.setFieldDefs(campos);
    ds.open();
}

std::unique_ptr<TdmImportarExportar> g_atual;

} // namespace

TdmImportarExportar *dmImportarExportar = nullptr;

// Members are initialised in declaration order, so qryItemPedidoTMP must stay declared before
// qryItemPedido, whose statement is built from it: "... WHERE" plus " 1 = 0" selects no items at
// first.
TdmImportarExportar::TdmImportarExportar()
    : qryItemPedidoTMP(listaItens())
    , qryItemPedido(triplo(QStringLiteral("ItemPedido"), qryItemPedidoTMP + QStringLiteral(" 1 = 0"),
                           {QStringLiteral("ITEMPEDIDO"), {QStringLiteral("CODITEMPEDIDO")}}))
    , cdsPedidoXML(addDataSet(QStringLiteral("cdsPedidoXML")))
    , cdsItemPedidoXML(addDataSet(QStringLiteral("cdsItemPedidoXML")))
    , qryPedidoADD(triplo(QStringLiteral("PedidoADD"), listaPedidoVazia(),
                          {QStringLiteral("PEDIDO"), {QStringLiteral("CODPEDIDO")}}))
    , cdsItemPedidoADD(addDataSet(QStringLiteral("cdsItemPedidoADD")))
    , cdsErros(addDataSet(QStringLiteral("cdsErros")))
    , qryPedidoEdicao(triplo(QStringLiteral("PedidoEdicao"),
                             QStringLiteral("SELECT CODPEDIDO FROM PEDIDO WHERE CODSTATUSPEDIDO IN"
                                            " (:P_STATUS, :P_STATUS2, :P_STATUS3, :P_STATUS4, :P_STATUS5)"
                                            " ORDER BY CODPEDIDO")))
    , cdsErros2(addDataSet(QStringLiteral("cdsErros2")))
    , cdsErros3(addDataSet(QStringLiteral("cdsErros3")))
{
    qryItemPedido.dsp.setOnUpdateError(ds::Resolver::raiseError());
    qryPedidoADD.dsp.setOnUpdateError(ds::Resolver::raiseError());
    qryItemPedido.dsp.setKeyFields({QStringLiteral("CODITEMPEDIDO")});
    qryPedidoADD.dsp.setKeyFields({QStringLiteral("CODPEDIDO")});
}

void TdmImportarExportar::iniciaTransacao() { DmQuillotra::instance().startTransaction(); }
void TdmImportarExportar::comitTransacao() { DmQuillotra::instance().commit(); }
void TdmImportarExportar::rollBackTransacao() { DmQuillotra::instance().rollback(); }
void TdmImportarExportar::clearParameters(ds::Provider &query) { query.clearParameters(); }

// The owner vector runs parallel to the item rows, so it is cleared together with them; a leftover
// entry would point to a row that is gone.
void TdmImportarExportar::criaPedidoXML()
{
    cria(cdsPedidoXML, importexport::camposPedidoXML());
    cria(cdsItemPedidoXML, importexport::camposItemPedidoXML());
    itemPedidoXMLDono.clear();
}

// This detaches the dataset of qryPedidoADD from its provider, but its dsp keeps the update
// settings made in the constructor.
void TdmImportarExportar::criaBuffers()
{
    cria(qryPedidoADD.cds, importexport::camposPedidoXML());
    cria(cdsItemPedidoADD, importexport::camposItemPedidoXML());
}

void TdmImportarExportar::criaErros()
{
    using T = ds::FieldType;
    cria(cdsErros, {{QStringLiteral("NUMPEDIDO"), T::Integer}, {QStringLiteral("DESCRICAO"), T::Text, 255},
                    {QStringLiteral("STATUS"), T::Text, 30}, {QStringLiteral("CODPEDIDO"), T::Integer},
                    {QStringLiteral("CODSTATUS"), T::Integer}});
}

void TdmImportarExportar::criaErrosEdicao()
{
    using T = ds::FieldType;
    cria(cdsErros3, {{QStringLiteral("NUMPEDIDO"), T::Integer}, {QStringLiteral("DESCRICAO"), T::Text, 255},
                     {QStringLiteral("STATUS"), T::Text, 30}, {QStringLiteral("CODPEDIDO"), T::Integer},
                     {QStringLiteral("MAIS"), T::Text, 128}});
    cria(cdsErros2, {{QStringLiteral("CODPEDIDO"), T::Integer}, {QStringLiteral("CODPRODUTOFORNEC"), T::Text, 255},
                     {QStringLiteral("DESCRICAO"), T::Text, 255}});
}

// The owner vector goes along with the item rows because it alone tells the writer under which
// order each item is nested.
void TdmImportarExportar::salvarPedidoXML(const QString &arquivo) const
{
    xmlpacket::Document doc;
    doc.rows = cdsPedidoXML.data();
    doc.nested = xmlpacket::Nested{importexport::kItens, cdsItemPedidoXML.data(), itemPedidoXMLDono};
    xmlpacket::writeFile(doc, arquivo);
}

namespace {

// The file's fields must be the order XML's, in order, of the same types;
// a text no wider than ours.
void conferirCampos(const QList<ds::FieldDef> &lidos, const QList<ds::FieldDef> &nossos, const QString &conjunto)
{
    // Comparing the counts first also keeps lidos.at(i) within range in the loop below.
    if (lidos.size() != nossos.size())
        throw xmlpacket::PacketError(QStringLiteral("O arquivo não é um XML de pedidos: %1 tem %2 campos, esperados %3")
                                         .arg(conjunto)
                                         .arg(lidos.size())
                                         .arg(nossos.size()));
    for (int i = 0; i < nossos.size(); ++i) {
        const ds::FieldDef &l = lidos.at(i), &n = nossos.at(i);
        // The width test applies only where our field has a size. For PRAZOESTIMADO, with 64, a
        // file width of 32 passes, while 65 is refused, and so is 0, which states no limit.
        if (l.name != n.name || l.type != n.type || (n.size > 0 && (l.size == 0 || l.size > n.size)))
            throw xmlpacket::PacketError(QStringLiteral("O arquivo não é um XML de pedidos: campo %1 de %2 (esperado %3 %4)")
                                             .arg(l.name, conjunto, n.name, ds::fieldTypeName(n.type)));
    }
}

} // namespace

// Reading and both field checks come before criaPedidoXML, so a file that is refused leaves the
// orders already in memory untouched. The nested set is named as required because doc.nested is
// dereferenced below without a test.
void TdmImportarExportar::carregarPedidoXML(const QString &arquivo)
{
    xmlpacket::ReadOptions opcoes;
    opcoes.requiredNested = importexport::kItens;
    opcoes.keyFields = {QStringLiteral("CODPEDIDO")};
    opcoes.nestedKeyFields = {QStringLiteral("CODITEMPEDIDO")};
    const xmlpacket::Document doc = xmlpacket::readFile(arquivo, opcoes);
    conferirCampos(doc.rows.fieldDefs(), importexport::camposPedidoXML(), QStringLiteral("o pedido"));
    conferirCampos(doc.nested->rows.fieldDefs(), importexport::camposItemPedidoXML(), importexport::kItens);
    criaPedidoXML();
    cdsPedidoXML.setData(doc.rows);
    cdsItemPedidoXML.setData(doc.nested->rows);
    itemPedidoXMLDono = doc.nested->owner;
}

// Binary search, which needs itemPedidoXMLDono in ascending order. With owners 0, 0, 1, 3, 3,
// order 3 gives rows 3 and 4, while order 2, having no items, gives an empty vector.
std::vector<int> TdmImportarExportar::itensDoPedidoXML(int pedido) const
{
    // The items of an order follow one another, orders in file order.
    const auto [de, ate] = std::equal_range(itemPedidoXMLDono.begin(), itemPedidoXMLDono.end(), pedido);
    std::vector<int> linhas;
    for (auto i = de; i != ate; ++i)
        linhas.push_back(int(i - itemPedidoXMLDono.begin()));
    return linhas;
}

// The new module is fully built before the old one is destroyed, so a constructor that throws
// leaves the old one current. After a success, references obtained earlier from dmAtual are
// dangling and must be fetched again.
TdmImportarExportar &criaDmImportarExportar()
{
    g_atual = std::make_unique<TdmImportarExportar>();
    dmImportarExportar = g_atual.get();
    return *g_atual;
}

// The public pointer is cleared first so that it doesn't refer to a module being destroyed.
// Calling this with no current module does nothing.
void liberaDmImportarExportar()
{
    dmImportarExportar = nullptr;
    g_atual.reset();
}

TdmImportarExportar &dmAtual()
{
    return dmImportarExportar ? *dmImportarExportar : criaDmImportarExportar();
}
