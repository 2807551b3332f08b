#pragma once

#include "foundation/xmlpacket/XmlPacket.h"
#include "model/common/ModuloDados.h"

#include <QList>
#include <QString>

#include <vector>

// The order XML: the 30 order fields and the 15 item fields of the nested
// set ITENS, in file order, with their types, widths and required flags.
namespace importexport {

inline const QString kItens = QStringLiteral("ITENS");
QList<ds::FieldDef> camposPedidoXML();
QList<ds::FieldDef> camposItemPedidoXML();

} // namespace importexport

// The order XML document of the module: open or closed. Opening reads the
// file named, when one is, and raises when it is not well-formed XML
// (a DOCTYPE is refused).
class DocumentoXML
{
public:
    QString arquivo;
    bool ativo() const { return m_ativo; }
    void setAtivo(bool ativo);

private:
    bool m_ativo = false;
};

// The data module of the package _ImportExport. Unlike the other packages,
// each construction of Importar or Exportar makes a fresh one current
// (criaDmImportarExportar); the classes always work on the current one.
class TdmImportarExportar : public model::ModuloDados
{
public:
    TdmImportarExportar();

    DocumentoXML XMLPedidos;
    // The item SELECT up to its WHERE; recuperaItemPedidoXML adds the codes.
    const QString qryItemPedidoTMP;
    model::Triplo qryItemPedido;          // ITEMPEDIDO; update errors raised
    ds::DataSet &cdsPedidoXML;            // the document's orders
    ds::DataSet &cdsItemPedidoXML;        // their items (the nested ITENS)
    std::vector<int> itemPedidoXMLDono;   // per item row: its order's row (from 0)
    model::Triplo qryPedidoADD;           // add buffer into PEDIDO; update errors raised
    ds::DataSet &cdsItemPedidoADD;        // add buffer applied through dspItemPedido
    ds::DataSet &cdsErros;                // results of importarPedidos
    model::Triplo qryPedidoEdicao;        // codes of the orders of five statuses
    ds::DataSet &cdsErros2;               // removed products of the re-import
    ds::DataSet &cdsErros3;               // orders of the re-import

    // The transaction 999 of the shared connection.
    void iniciaTransacao();
    void comitTransacao();
    void rollBackTransacao();
    static void clearParameters(ds::Provider &query);

    // Each empties the set, creating it with its fields when needed.
    void criaPedidoXML();
    void criaBuffers();
    void criaErros();
    void criaErrosEdicao();

    // The order XML of cdsPedidoXML / cdsItemPedidoXML.
    void salvarPedidoXML(const QString &arquivo) const;
    // xmlpacket::PacketError when the file is not an order XML.
    void carregarPedidoXML(const QString &arquivo);
    // Rows of cdsItemPedidoXML of the order in row `pedido` (from 0).
    std::vector<int> itensDoPedidoXML(int pedido) const;
};

// The package's current module (nullptr before the first construction and
// after a release).
extern TdmImportarExportar *dmImportarExportar;
// A new module, made current; the one it replaces is released (nothing
// uses it again).
TdmImportarExportar &criaDmImportarExportar();
// Releases the current module, when there is one.
void liberaDmImportarExportar();
// The current module; creates one when there is none.
TdmImportarExportar &dmAtual();
