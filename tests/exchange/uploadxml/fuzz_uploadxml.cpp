/*
 * Feeds arbitrary bytes to the upload XML parser and aborts when an accepted document changes its
 * number of orders on a second trip. Input that the parser refuses ends the run early with 0. An
 * accepted document is walked order by order, reading header and item fields, then written with
 * toXml and parsed again.
 */
#include "exchange/uploadxml/pedidoXML.h"

#include <cstdlib>

// Any text either binds or is refused with UploadXmlError; what binds reads
// through every accessor and survives being written and read again.
namespace {

#define Q_READ_FIELD(ELEMENT, NAME, KIND) ler([&] { (void)node.Get_##NAME(); });

template <typename Read>
void ler(Read read)
{
    try {
        read();
    } catch (const uploadxml::UploadXmlError &) {
    }
}

void lerTudo(uploadxml::TXMLArquivoUploadType doc)
{
    for (int p = 0; p < doc.Count(); ++p) {
        uploadxml::TXMLPedidoType pedido = doc.Pedido(p);
        {
            uploadxml::TXMLCabecalhoType node = pedido.Cabecalho();
            Q_UPLOAD_CABECALHO_FIELDS(Q_READ_FIELD)
        }
        uploadxml::TXMLItensPedidoType itens = pedido.ItensPedido();
        for (int i = 0; i < itens.Count(); ++i) {
            uploadxml::TXMLItemType node = itens.Item(i);
            Q_UPLOAD_ITEM_FIELDS(Q_READ_FIELD)
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    uploadxml::TXMLArquivoUploadType doc = uploadxml::NewArquivoUpload();
    try {
        doc = uploadxml::ParseArquivoUpload(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const uploadxml::UploadXmlError &) {
        return 0;
    }
    lerTudo(doc);
    // Stands outside the try, so a refusal of the text toXml has just written escapes as an
    // uncaught exception and stops the fuzzer.
    const uploadxml::TXMLArquivoUploadType again = uploadxml::ParseArquivoUpload(doc.toXml());
    if (again.Count() != doc.Count())
        std::abort();
    return 0;
}
