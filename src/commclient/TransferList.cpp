/*
 * Keeps the rows of a transfer list and serves them to a Qt view. Files are addressed by name:
 * adding a known name updates its row, and progress for an unlisted name is ignored. Both progress
 * methods end in the same percentage calculation, and the view is told only when its result
 * changes.
 */
#include "commclient/TransferList.h"

namespace commclient {

int TTransferList::IndexOfFile(const QString &name) const
{
    for (int i = static_cast<int>(m_rows.size()) - 1; i >= 0; --i)
        if (m_rows.at(i).caption == name)
            return i;
    return -1;
}

void TTransferList::AddFile(const QString &name, qint64 total)
{
    const int i = IndexOfFile(name);
    // Only the total changes; the done count and percentage stay as they were until the next
    // SetProgress().
    if (i >= 0) {
        m_rows[i].total = total;
        return;
    }
    if (m_rows.size() >= MaxRows)
        return;
    const int row = static_cast<int>(m_rows.size());
    // Qt needs this call before the list grows and endInsertRows() after it, or attached views
    // lose track of the rows.
    beginInsertRows({}, row, row);
    m_rows.append(Row{name, total, 0, 0});
    endInsertRows();
}

int TTransferList::percentOf(qint64 done, qint64 total)
{
    if (total < 1)
        return 0;
    // done * 100 / total, half to even, without overflow for large files.
    const qint64 q = done / total, r = done % total;
    qint64 p = q * 100 + (r * 100) / total;
    // The remainder decides the rounding: 1 of 8 is 12 with remainder 4, a tie, and stays at the
    // even 12; 3 of 8 is 37 with remainder 4 and goes up to 38.
    const qint64 rem = (r * 100) % total;
    if (rem * 2 > total || (rem * 2 == total && (p % 2) == 1))
        ++p;
    return static_cast<int>(std::min<qint64>(100, p));
}

void TTransferList::SetProgress(const QString &name, qint64 done)
{
    const int i = IndexOfFile(name);
    if (done < 0 || i < 0)
        return;
    Row &r = m_rows[i];
    r.done = done;
    // A file that outgrows its announced total raises it, so the row shows 100 rather than more.
    if (r.total < done)
        r.total = done;
    const int p = percentOf(r.done, r.total);
    // Many small steps fall within one percent; skipping them spares the view needless repaints.
    // Columns 1 and 2 both show this value.
    if (p != r.percent) {
        r.percent = p;
        emit dataChanged(index(i, 1), index(i, 2));
    }
}

void TTransferList::SetProgressTotal(const QString &name, qint64 done, qint64 total)
{
    const int i = IndexOfFile(name);
    if (total <= 0 || i < 0)
        return;
    // The total must be set first, because SetProgress() computes the percentage from it.
    m_rows[i].total = total;
    SetProgress(name, done);
}

void TTransferList::ClearFiles()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

QString TTransferList::barCell(int row) const
{
    return QString::number(m_rows.at(row).percent);
}

QString TTransferList::percentCell(int row) const
{
    return QString::number(m_rows.at(row).percent) + u'%';
}

int TTransferList::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so a valid parent gives 0, as Qt expects of a table.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TTransferList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant TTransferList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0:
            return m_rows.at(index.row()).caption;
        case 1:
            return barCell(index.row());
        default:
            return percentCell(index.row());
        }
    }
    // The bare number, whatever the column.
    if (role == Qt::UserRole)
        return m_rows.at(index.row()).percent;
    return {};
}

QVariant TTransferList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0:
        return QStringLiteral("Arquivo");
    case 1:
        return QStringLiteral("Barra");
    default:
        return QStringLiteral("%");
    }
}

} // namespace commclient
