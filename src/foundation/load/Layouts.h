#pragma once

#include "foundation/load/Conversions.h"

#include <QChar>
#include <QStringList>
#include <QStringView>

#include <span>

namespace ds { class DataSet; }

namespace load {

// One field of a load line: the column it fills and how it is converted.
struct LoadColumn
{
    const char *column;
    Conversion conversion;
    bool optional = false; // may be missing or blank; the column then stays empty
};

// The load layout of a table: the fields of a line in their fixed order.
struct LoadLayout
{
    const char *table;
    std::span<const LoadColumn> columns;
    bool flagUpdate = false;   // FLAGUPDATE := 0 on every row
    bool pointDecimal = false; // decimals always with "." whatever the caller's separator
    bool skipsBadLine = false; // a line that does not convert is skipped (-1); the load goes on

    int requiredFields() const; // fields a line must yield
};

// Every table loaded from data-load lines.
std::span<const LoadLayout> loadLayouts();
// The layout of a table (any case); nullptr when it has none.
const LoadLayout *findLoadLayout(QStringView table);

// A text longer than its column, cut to the column's size as it was read
// into an import record: the column, the text's length and the column's.
struct TextCut
{
    QString column;
    qsizetype length;
    int size;
};

// Collects, on this thread while it lives, the cuts fillImportRecord makes
// (the import sets one around each line to log them with the line's
// number). A cut made with none in place is logged by fillImportRecord.
// A text longer than its column only by trailing blanks loses nothing and
// is not reported.
class TextCutCollector
{
public:
    TextCutCollector();
    ~TextCutCollector();
    TextCutCollector(const TextCutCollector &) = delete;
    TextCutCollector &operator=(const TextCutCollector &) = delete;

    QList<TextCut> cuts;

private:
    TextCutCollector *m_previous;
};

// The load form of setAtributo: fills the current record of an import data
// set from the fields of one line. -1 when the record is neither being
// inserted nor edited, or when the layout skips bad lines and this one does
// not convert; else 0. A line with fewer fields than the layout reads, or a
// field that does not convert, throws ConversionError. Fields past the
// layout are ignored. Decimals use decimalSeparator (a null one: the
// process's, core::RegionalFormat) unless the layout uses ".".
int fillImportRecord(const LoadLayout &layout, const QStringList &values, ds::DataSet &record,
                     QChar decimalSeparator = QChar());

} // namespace load
