/*
 * Presents a data set's visible records as a Qt table and turns the data set's notifications into
 * the matching model signals. Chosen columns are resolved to field indexes once, and data(), the
 * headers and the column count work from that resolved list. Row and reset notifications arrive in
 * pairs around each change, which is what Qt's begin and end calls need. Cursor moves travel both
 * ways, out through currentRowChanged() and in through setCurrentRow().
 */
#include "foundation/dataset/DataSetModel.h"

#include "core/RegionalFormat.h"

namespace ds {

DataSetModel::DataSetModel(DataSet *ds, QObject *parent) : QAbstractTableModel(parent), m_ds(ds)
{
    if (m_ds)
        m_ds->addObserver(this);
    resolveColumns();
}

DataSetModel::~DataSetModel()
{
    // The pointer is already null if the data set went first, see dataSetDestroyed().
    if (m_ds)
        m_ds->removeObserver(this);
}

void DataSetModel::setColumns(QList<Column> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    resolveColumns();
    endResetModel();
}

void DataSetModel::resolveColumns()
{
    m_resolved.clear();
    if (!m_ds)
        return;
    const auto &defs = m_ds->fieldDefs();
    if (m_columns.isEmpty()) {
        for (int i = 0; i < defs.size(); ++i)
            m_resolved.push_back({i, defs[i].name, -1});
        return;
    }
    // A chosen field that the data set lacks raises DataSetError; reset() catches it, having to
    // cope with a changed structure.
    for (const Column &c : m_columns) {
        const int f = m_ds->fieldIndex(c.field);
        if (f < 0)
            throw DataSetError(QStringLiteral("Field '%1' not found").arg(c.field));
        m_resolved.push_back({f, c.title.isEmpty() ? defs[f].name : c.title, c.decimals});
    }
}

int DataSetModel::fieldOfColumn(int column) const
{
    return column >= 0 && column < int(m_resolved.size()) ? m_resolved[size_t(column)].field : -1;
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gets 0, as does a closed data set.
    if (parent.isValid() || !m_ds || !m_ds->isActive())
        return 0;
    return m_ds->recordCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_resolved.size());
}

QString DataSetModel::displayText(const Value &v, const FieldDef &def, int decimals)
{
    if (isNull(v))
        return {};
    const auto &rf = core::RegionalFormat::current();
    // An explicit count wins, 0 included; otherwise a scale of 3 gives 3 places and a scale of 0
    // gives 2.
    const int places = decimals >= 0 ? decimals : (def.scale > 0 ? def.scale : 2);
    // The cases are positions of the alternatives inside Value, so reordering those alternatives
    // means renumbering here.
    switch (v.index()) {
    case 2: return rf.formatMoney(std::get<core::Money>(v), places);
    case 3: {
        QString s = QString::number(std::get<double>(v), 'f', places);
        // QString::number() writes a point whatever the locale, so 1234.5 with 2 places becomes
        // 1234.50 and then 1234,50 where the comma is the separator. No group separators are
        // added.
        if (rf.decimalSeparator != u'.')
            s.replace(u'.', rf.decimalSeparator);
        return s;
    }
    case 5: return {}; // shown as a check box
    default: return toText(v);
    }
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_ds || !m_ds->isActive() || index.row() >= m_ds->recordCount()
        || index.column() >= int(m_resolved.size()))
        return {};
    const Resolved &c = m_resolved[size_t(index.column())];
    const FieldDef &def = m_ds->fieldDefs()[c.field];
    const Value &v = m_ds->valueAt(index.row(), c.field);
    switch (role) {
    case Qt::DisplayRole:
        return displayText(v, def, c.decimals);
    case Qt::EditRole:
        return def.type == FieldType::Boolean ? QVariant(toBoolean(v)) : toVariant(v);
    case Qt::CheckStateRole:
        if (def.type == FieldType::Boolean)
            return toBoolean(v) ? Qt::Checked : Qt::Unchecked;
        // An empty variant, unlike Qt::Unchecked, keeps views from drawing a check box in the
        // other columns.
        return {};
    case Qt::TextAlignmentRole:
        switch (def.type) {
        case FieldType::Integer:
        case FieldType::Int64:
        case FieldType::Money:
        case FieldType::Double:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Row headers count from 1, in line with the data set's record numbers.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= int(m_resolved.size()))
        return {};
    return m_resolved[size_t(section)].title;
}

int DataSetModel::currentRow() const
{
    return m_ds && m_ds->isActive() ? m_ds->currentRow() : -1;
}

void DataSetModel::setCurrentRow(int row)
{
    // Stopping on an unchanged row ends the echo when a view answers currentRowChanged() by
    // calling back here. It also spares a record being edited from the post that a cursor move
    // brings.
    if (!m_ds || !m_ds->isActive() || row == m_ds->currentRow())
        return;
    m_ds->setRecNo(row + 1);
}

void DataSetModel::aboutToReset()
{
    // The flag lets nested or repeated announcements open a single model reset, and reset() closes
    // it once.
    if (!m_inReset) {
        m_inReset = true;
        beginResetModel();
    }
}

void DataSetModel::reset()
{
    if (m_inReset) {
        m_inReset = false;
        // The structure may have changed with the data; chosen columns that
        // are missing now show nothing until they come back.
        try {
            resolveColumns();
        } catch (const DataSetError &) {
            // Drops the columns resolved before the failing one too, so the model shows none
            // rather than a partial set.
            m_resolved.clear();
        }
        endResetModel();
    }
}

void DataSetModel::aboutToInsertRow(int row)
{
    beginInsertRows({}, row, row);
}

void DataSetModel::rowInserted(int)
{
    endInsertRows();
}

void DataSetModel::aboutToRemoveRow(int row)
{
    beginRemoveRows({}, row, row);
}

void DataSetModel::rowRemoved(int)
{
    endRemoveRows();
}

void DataSetModel::rowChanged(int row)
{
    // Without columns the last column index would be -1, which makes no valid range to report.
    if (row < 0 || m_resolved.empty())
        return;
    emit dataChanged(index(row, 0), index(row, int(m_resolved.size()) - 1));
}

void DataSetModel::currentChanged(int row)
{
    emit currentRowChanged(row);
}

void DataSetModel::dataSetDestroyed()
{
    beginResetModel();
    // Cleared inside the model reset, so views that ask again find no rows or columns and the
    // destructor skips unregistering.
    m_ds = nullptr;
    m_resolved.clear();
    endResetModel();
}

} // namespace ds
