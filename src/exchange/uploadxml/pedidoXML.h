#pragma once

// A typed binding of the order upload document:
//   ArquivoUpload > Pedido* > (Cabecalho, ItensPedido > Item*)
// Each binding is a light handle on one element of a shared QDomDocument;
// copies see the same nodes.

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <stdexcept>

namespace uploadxml {

// A document that cannot be bound (unreadable file, bad XML, a DOCTYPE,
// another root), an integer element whose text is not a number, or a
// position outside a list.
class UploadXmlError : public std::runtime_error
{
public:
    explicit UploadXmlError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The children of Cabecalho and Item, in document order, with the type the
// accessors read and write.
#define Q_UPLOAD_CABECALHO_FIELDS(X)                            \
    X(codPedido, CodPedido, Integer)                            \
    X(data, Data, Integer)                                      \
    X(horaInicial, HoraInicial, Text)                           \
    X(horaFinal, HoraFinal, Text)                               \
    X(valorTotal, ValorTotal, Text)                             \
    X(codTipoFaturamento, CodTipoFaturamento, Integer)          \
    X(pesoTotal, PesoTotal, Text)                               \
    X(interestadual, Interestadual, Integer)                    \
    X(codFormaCompra, CodFormaCompra, Integer)                  \
    X(codCliente, CodCliente, Integer)                          \
    X(codFilial, CodFilial, Integer)                            \
    X(codUsuario, CodUsuario, Integer)                          \
    X(descontoTotal, DescontoTotal, Integer)                    \
    X(prazoEstimado, PrazoEstimado, Text)                       \
    X(imp_codPedido, Imp_codPedido, Integer)                    \
    X(imp_numItens, Imp_numItens, Text)                         \
    X(dataAtualizacao, DataAtualizacao, Integer)                \
    X(codTipoFaturamentoFornec, CodTipoFaturamentoFornec, Integer) \
    X(codFormadeCompraFornec, CodFormadeCompraFornec, Integer)  \
    X(codClienteFornec, CodClienteFornec, Integer)              \
    X(codFilialFornec, CodFilialFornec, Integer)                \
    X(tipoDesconto, TipoDesconto, Integer)                      \
    X(codLayout, CodLayout, Text)                               \
    X(codStatusPedido, CodStatusPedido, Integer)

#define Q_UPLOAD_ITEM_FIELDS(X)                                 \
    X(codItemPedido, CodItemPedido, Integer)                    \
    X(peso, Peso, Text)                                         \
    X(preco, Preco, Text)                                       \
    X(desconto, Desconto, Integer)                              \
    X(codProduto, CodProduto, Integer)                          \
    X(quantidade, Quantidade, Integer)                          \
    X(codPedido, CodPedido, Integer)                            \
    X(codUsuario, CodUsuario, Integer)                          \
    X(dataAtualizacao, DataAtualizacao, Text)                   \
    X(codProdutoFornec, CodProdutoFornec, Integer)              \
    X(prazo, Prazo, Integer)

#define Q_UPLOAD_ACCESSORS_Integer(ELEMENT, NAME)                                   \
    int Get_##NAME() const { return integerOf(QStringLiteral(#ELEMENT)); }          \
    void Set_##NAME(int value) { setInteger(QStringLiteral(#ELEMENT), value); }
#define Q_UPLOAD_ACCESSORS_Text(ELEMENT, NAME)                                      \
    QString Get_##NAME() const { return textOf(QStringLiteral(#ELEMENT)); }         \
    void Set_##NAME(const QString &value) { setText(QStringLiteral(#ELEMENT), value); }
#define Q_UPLOAD_ACCESSORS(ELEMENT, NAME, KIND) Q_UPLOAD_ACCESSORS_##KIND(ELEMENT, NAME)

namespace detail {

// An element whose children are read and written by name. A getter reads the
// first child of that name: a missing one reads as empty text (an integer
// getter then raises); a setter creates it in its place in `order`.
class NodeBinding
{
public:
    QDomElement element() const { return m_e; }

protected:
    NodeBinding(QDomElement e, const QStringList &order) : m_e(std::move(e)), m_order(&order) {}

    QString textOf(const QString &name) const;
    int integerOf(const QString &name) const;
    void setText(const QString &name, const QString &value);
    void setInteger(const QString &name, int value);
    // The child of that name; created in its place when missing.
    QDomElement child(const QString &name);

private:
    QDomElement m_e;
    const QStringList *m_order;
};

// An element holding a repeated child element.
template <typename Item>
class ListBinding
{
public:
    QDomElement element() const { return m_e; }
    int Count() const;
    // The element at that position among the items (0-based); raises outside.
    Item Get_Item(int index) const;
    Item Add();
    // Inserts a new item so that it ends at `index` (0..Count()).
    Item Insert(int index);

protected:
    ListBinding(QDomElement e, QString itemTag) : m_e(std::move(e)), m_tag(std::move(itemTag)) {}

private:
    QDomElement m_e;
    QString m_tag;
};

} // namespace detail

class TXMLCabecalhoType : public detail::NodeBinding
{
public:
    explicit TXMLCabecalhoType(QDomElement e);
    Q_UPLOAD_CABECALHO_FIELDS(Q_UPLOAD_ACCESSORS)
};

class TXMLItemType : public detail::NodeBinding
{
public:
    explicit TXMLItemType(QDomElement e);
    Q_UPLOAD_ITEM_FIELDS(Q_UPLOAD_ACCESSORS)
};

class TXMLItensPedidoType : public detail::ListBinding<TXMLItemType>
{
public:
    explicit TXMLItensPedidoType(QDomElement e) : ListBinding(std::move(e), QStringLiteral("Item")) {}
    TXMLItemType Item(int index) const { return Get_Item(index); }
};

class TXMLPedidoType : public detail::NodeBinding
{
public:
    explicit TXMLPedidoType(QDomElement e);
    // The child elements, created when missing.
    TXMLCabecalhoType Cabecalho();
    TXMLItensPedidoType ItensPedido();
};

class TXMLArquivoUploadType : public detail::ListBinding<TXMLPedidoType>
{
public:
    TXMLArquivoUploadType(QDomDocument document, QDomElement root)
        : ListBinding(std::move(root), QStringLiteral("Pedido")), m_doc(std::move(document)) {}
    TXMLPedidoType Pedido(int index) const { return Get_Item(index); }

    QDomDocument document() const { return m_doc; }
    // The document as UTF-8 text, indented.
    QByteArray toXml() const;
    // Writes toXml() to the file; raises when it cannot.
    void SaveToFile(const QString &fileName) const;

private:
    QDomDocument m_doc;
};

using IXMLArquivoUploadType = TXMLArquivoUploadType;
using IXMLPedidoType = TXMLPedidoType;
using IXMLCabecalhoType = TXMLCabecalhoType;
using IXMLItensPedidoType = TXMLItensPedidoType;
using IXMLItemType = TXMLItemType;

// The root binding of an open document; raises when its root is not ArquivoUpload.
TXMLArquivoUploadType GetArquivoUpload(QDomDocument document);
// Parses the text; refuses a DOCTYPE (no DTD, no entity is ever expanded).
TXMLArquivoUploadType ParseArquivoUpload(const QByteArray &xml);
// Reads and parses the file as ParseArquivoUpload does.
TXMLArquivoUploadType LoadArquivoUpload(const QString &fileName);
// A new document of XML version 1.0 holding only the root.
TXMLArquivoUploadType NewArquivoUpload();

} // namespace uploadxml
