/*
 * Implements typed handles over an order upload XML document, and the ways to parse, create and
 * save one. Incoming text passes the DOCTYPE check, then the DOM parser, then the root check
 * before a handle is returned; a new document joins that path at the root check. Reads look
 * children up by name at the time of the call, and writes change the shared tree at once, placing
 * new elements by the declared order. The file on disk changes only through SaveToFile.
 */
#include "exchange/uploadxml/pedidoXML.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>

namespace uploadxml {

namespace {

// Turns each entry of a field list into its element name, so the child order comes from the same
// macro lists as the accessors and cannot drift from them.
#define Q_UPLOAD_NAME(ELEMENT, NAME, KIND) QStringLiteral(#ELEMENT),
const QStringList &cabecalhoOrder()
{
    // Static because NodeBinding keeps a pointer to the list, not a copy.
    static const QStringList order{Q_UPLOAD_CABECALHO_FIELDS(Q_UPLOAD_NAME)};
    return order;
}
const QStringList &itemOrder()
{
    static const QStringList order{Q_UPLOAD_ITEM_FIELDS(Q_UPLOAD_NAME)};
    return order;
}
const QStringList &pedidoOrder()
{
    static const QStringList order{QStringLiteral("Cabecalho"), QStringLiteral("ItensPedido")};
    return order;
}
#undef Q_UPLOAD_NAME

const QString Root = QStringLiteral("ArquivoUpload");

// Takes direct children only, in document order. The list is built anew on each call, so a loop
// over Get_Item walks the siblings again for each index.
QList<QDomElement> childrenNamed(const QDomElement &parent, const QString &tag)
{
    QList<QDomElement> out;
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        out << e;
    return out;
}

// Refuses a DOCTYPE before the DOM parser sees the text: the document form
// has no DTD, and entities must never be expanded.
void checkNoDoctype(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::DTD)
            throw UploadXmlError(QStringLiteral("Documento XML com DOCTYPE não é aceito"));
        if (token == QXmlStreamReader::StartElement)
            return;   // a DOCTYPE can only come before the root
    }
    // Reached when the text breaks off or is malformed before the root opens; errors further on
    // are left to the DOM parser.
    if (reader.hasError())
        throw UploadXmlError(QStringLiteral("XML inválido: %1").arg(reader.errorString()));
}

} // namespace

namespace detail {

QString NodeBinding::textOf(const QString &name) const
{
    return m_e.firstChildElement(name).text();
}

int NodeBinding::integerOf(const QString &name) const
{
    const QString text = textOf(name);
    bool ok = false;
    // Blanks around the number are accepted. A missing element reads as empty text and fails here,
    // as does a number too large for int.
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw UploadXmlError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

void NodeBinding::setText(const QString &name, const QString &value)
{
    QDomElement e = child(name);
    // Removes child nodes of any kind, so comments and nested elements go too and a single text
    // node remains.
    while (!e.firstChild().isNull())
        e.removeChild(e.firstChild());
    e.appendChild(e.ownerDocument().createTextNode(value));
}

void NodeBinding::setInteger(const QString &name, int value)
{
    setText(name, QString::number(value));
}

QDomElement NodeBinding::child(const QString &name)
{
    QDomElement e = m_e.firstChildElement(name);
    if (!e.isNull())
        return e;
    e = m_e.ownerDocument().createElement(name);
    // Before the first child element that comes later in the order.
    const qsizetype rank = m_order->indexOf(name);
    // With codPedido and codCliente present, a new data element (rank 1) passes codPedido (0) and
    // goes in before codCliente (9). Tags not in the order have index -1 and are passed over.
    for (QDomElement s = m_e.firstChildElement(); !s.isNull(); s = s.nextSiblingElement()) {
        if (m_order->indexOf(s.tagName()) > rank) {
            m_e.insertBefore(e, s);
            return e;
        }
    }
    m_e.appendChild(e);
    return e;
}

template <typename Item>
int ListBinding<Item>::Count() const
{
    return int(childrenNamed(m_e, m_tag).size());
}

template <typename Item>
Item ListBinding<Item>::Get_Item(int index) const
{
    const QList<QDomElement> items = childrenNamed(m_e, m_tag);
    if (index < 0 || index >= items.size())
        throw UploadXmlError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return Item(items.at(index));
}

template <typename Item>
Item ListBinding<Item>::Add()
{
    return Insert(Count());
}

template <typename Item>
Item ListBinding<Item>::Insert(int index)
{
    const QList<QDomElement> items = childrenNamed(m_e, m_tag);
    if (index < 0 || index > items.size())
        throw UploadXmlError(QStringLiteral("List index out of bounds (%1)").arg(index));
    // Positions count only elements with the list's tag. At the end the new one follows the last
    // item rather than the parent's last child, so other elements after the items stay behind
    // them.
    QDomElement e = m_e.ownerDocument().createElement(m_tag);
    if (index < items.size())
        m_e.insertBefore(e, items.at(index));
    else if (!items.isEmpty())
        m_e.insertAfter(e, items.last());
    else
        m_e.appendChild(e);
    return Item(e);
}

// The list methods are defined in this source file only, so a list of another item type needs its
// own line here or it will not link.
template class ListBinding<TXMLItemType>;
template class ListBinding<TXMLPedidoType>;

} // namespace detail

TXMLCabecalhoType::TXMLCabecalhoType(QDomElement e)
    : NodeBinding(std::move(e), cabecalhoOrder())
{
}

TXMLItemType::TXMLItemType(QDomElement e)
    : NodeBinding(std::move(e), itemOrder())
{
}

TXMLPedidoType::TXMLPedidoType(QDomElement e)
    : NodeBinding(std::move(e), pedidoOrder())
{
}

TXMLCabecalhoType TXMLPedidoType::Cabecalho()
{
    return TXMLCabecalhoType(child(QStringLiteral("Cabecalho")));
}

TXMLItensPedidoType TXMLPedidoType::ItensPedido()
{
    // Even a read such as Count() through this call adds an empty ItensPedido to an order that has
    // none.
    return TXMLItensPedidoType(child(QStringLiteral("ItensPedido")));
}

QByteArray TXMLArquivoUploadType::toXml() const
{
    return m_doc.toByteArray(2);
}

void TXMLArquivoUploadType::SaveToFile(const QString &fileName) const
{
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed open
    // or write leaves the old file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(toXml()) < 0 || !file.commit())
        throw UploadXmlError(QStringLiteral("Não foi possível gravar o arquivo %1").arg(fileName));
}

TXMLArquivoUploadType GetArquivoUpload(QDomDocument document)
{
    const QDomElement root = document.documentElement();
    // An empty document has a null root with an empty tag name, so it is refused here too.
    if (root.tagName() != Root)
        throw UploadXmlError(QStringLiteral("O documento não tem a raiz %1").arg(Root));
    return TXMLArquivoUploadType(document, root);
}

TXMLArquivoUploadType ParseArquivoUpload(const QByteArray &xml)
{
    checkNoDoctype(xml);
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    // The false turns namespace processing off, so tag names are compared as written, prefix
    // included.
    if (!document.setContent(xml, false, &message, &line, &column))
        throw UploadXmlError(QStringLiteral("XML inválido (linha %1, coluna %2): %3").arg(line).arg(column).arg(message));
    return GetArquivoUpload(document);
}

TXMLArquivoUploadType LoadArquivoUpload(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw UploadXmlError(QStringLiteral("Não foi possível ler o arquivo %1").arg(fileName));
    return ParseArquivoUpload(file.readAll());
}

TXMLArquivoUploadType NewArquivoUpload()
{
    QDomDocument document;
    // Must be appended before the root, because an XML declaration is valid only at the very
    // start.
    document.appendChild(document.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\"")));
    document.appendChild(document.createElement(Root));
    return GetArquivoUpload(document);
}

} // namespace uploadxml
