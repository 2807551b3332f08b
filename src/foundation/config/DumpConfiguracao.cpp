/*
 * Turns configuration rows into an XML packet and back. The writer puts the field definitions
 * first and then one ROW element per row, with the values as attributes. The reader takes rows
 * from ROWDATA alone and skips the definitions, so a changed width there does not affect reading.
 */
#include "foundation/config/DumpConfiguracao.h"

#include "foundation/connection/Erro.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace config {

QByteArray gravarDump(const QList<LinhaConfiguracao> &linhas)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeStartElement(QStringLiteral("DATAPACKET"));
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    w.writeStartElement(QStringLiteral("METADATA"));
    w.writeStartElement(QStringLiteral("FIELDS"));
    const struct { const char *nome; int largura; bool obrigatorio; } campos[] = {
        {"CHAVE", 128, true}, {"SUBCHAVE", 128, true}, {"VALOR", 4096, false}};
    for (const auto &c : campos) {
        w.writeEmptyElement(QStringLiteral("FIELD"));
        w.writeAttribute(QStringLiteral("attrname"), QLatin1String(c.nome));
        w.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("string"));
        w.writeAttribute(QStringLiteral("WIDTH"), QString::number(c.largura));
        if (c.obrigatorio)
            w.writeAttribute(QStringLiteral("required"), QStringLiteral("true"));
    }
    w.writeEndElement(); // FIELDS
    w.writeEndElement(); // METADATA
    w.writeStartElement(QStringLiteral("ROWDATA"));
    for (const LinhaConfiguracao &l : linhas) {
        w.writeEmptyElement(QStringLiteral("ROW"));
        w.writeAttribute(QStringLiteral("CHAVE"), l.chave);
        w.writeAttribute(QStringLiteral("SUBCHAVE"), l.subChave);
        // An empty text is written as VALOR="" while a NULL gets no attribute; lerDump tells the
        // two apart by hasAttribute.
        if (l.valor)
            w.writeAttribute(QStringLiteral("VALOR"), *l.valor);
    }
    w.writeEndElement(); // ROWDATA
    w.writeEndElement(); // DATAPACKET
    w.writeEndDocument();
    return xml;
}

QList<LinhaConfiguracao> lerDump(const QByteArray &xml)
{
    QList<LinhaConfiguracao> linhas;
    QXmlStreamReader r(xml);
    bool pacote = false;
    while (r.readNextStartElement()) {
        if (!pacote) {
            if (r.name() != u"DATAPACKET")
                break;
            pacote = true;
            // The root is entered, not skipped: the next readNextStartElement() then returns its
            // children, METADATA and ROWDATA.
            continue;
        }
        if (r.name() == u"ROWDATA") {
            while (r.readNextStartElement()) {
                if (r.name() == u"ROW") {
                    const QXmlStreamAttributes a = r.attributes();
                    LinhaConfiguracao l;
                    l.chave = a.value(QStringLiteral("CHAVE")).toString();
                    l.subChave = a.value(QStringLiteral("SUBCHAVE")).toString();
                    if (a.hasAttribute(QStringLiteral("VALOR")))
                        l.valor = a.value(QStringLiteral("VALOR")).toString();
                    linhas.append(l);
                }
                // Moves past the end of the ROW, even an empty one. Without it the next
                // readNextStartElement() would meet that end tag, return false and stop the loop
                // after the first row.
                r.skipCurrentElement();
            }
        } else {
            r.skipCurrentElement();
        }
    }
    // The loops also end on malformed XML, so rows read up to the error are discarded by the
    // throw. A different root element leaves pacote false. A packet without ROWDATA is accepted
    // and gives an empty list.
    if (r.hasError() || !pacote)
        throw entity::Erro(QStringLiteral("Arquivo de configuração inválido: ")
                           + (r.hasError() ? r.errorString() : QStringLiteral("DATAPACKET ausente")));
    return linhas;
}

} // namespace config
