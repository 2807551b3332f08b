#pragma once

#include "foundation/dataset/DataPacket.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

// The platform's client-data-set XML form (DATAPACKET Version="2.0"):
// field definitions, rows as attributes, one nested row set. README.md in
// this folder gives the exact form.
namespace xmlpacket {

// A document that cannot be written or read; message() says why.
class PacketError : public std::runtime_error
{
public:
    explicit PacketError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The rows of a nested set: owner[i] is the row of the outer packet that
// nested row i belongs to.
struct Nested
{
    QString name;
    ds::DataPacket rows;
    std::vector<int> owner;
};

struct Document
{
    ds::DataPacket rows;                     // deleted rows are not written
    std::optional<Nested> nested;
    QList<QPair<QString, QString>> params;   // attributes of the outer PARAMS
};

struct ReadOptions
{
    QStringList keyFields;           // refuse two rows with the same values here
    QStringList nestedKeyFields;     // the same over every nested row
    QString requiredNested;          // refuse a document without this nested set
    qint64 maxBytes = qint64(256) << 20;
    int maxValueChars = 1 << 20;     // any attribute value
    int maxFields = 1024;
    int maxRows = 10'000'000;        // outer and nested rows together
};

// UTF-8 XML without a change log (no RowState). PacketError for what the
// form cannot hold: a field name that is not an XML name, a text with a
// character XML cannot carry, a double that is not finite, more than one
// nested level.
QByteArray write(const Document &doc);
// Written to a temporary file and renamed over `path`.
void writeFile(const Document &doc, const QString &path);

// PacketError for anything that is not such a document: bad or truncated
// XML, a DOCTYPE (entities are never expanded), a missing part, an unknown
// field type or field, a value of the wrong type or too long, a required
// value missing, a duplicated key (where asked), a change log.
Document read(const QByteArray &xml, const ReadOptions &options = {});
Document readFile(const QString &path, const ReadOptions &options = {});

} // namespace xmlpacket
