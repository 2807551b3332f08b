/*
 * Shows a data set as a table with a chosen list of columns, by wrapping a DataSetModel and
 * passing its signals on. Row numbers are the same in both models, while columns are translated
 * through field indexes that resolver keeps. Reading goes through those indexes to the inner
 * model; writing is possible in the quantity column alone and goes to the data set's current row.
 */
#include "screens/order/form/ModeloGrade.h"

#include "foundation/dataset/DataSet.h"
#include "foundation/dataset/DataSetModel.h"

namespace pedidotela {

// The inner model is a child of this one and is deleted with it. The data set is only pointed to,
// so it must outlive the model.
ModeloGrade::ModeloGrade(ds::DataSet *dados, QList<Coluna> colunas, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dados(dados)
    , m_fonte(new ds::DataSetModel(dados, this))
    , m_colunas(std::move(colunas))
{
    resolver();
    connect(m_fonte, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(m_fonte, &QAbstractItemModel::modelReset, this, [this] {
        // Runs between the begin and end of the reset, because the fields may have other positions
        // afterwards and views read again as soon as the reset ends.
        resolver();
        endResetModel();
    });
    connect(m_fonte, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int a, int b) { beginInsertRows({}, a, b); });
    connect(m_fonte, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(m_fonte, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int a, int b) { beginRemoveRows({}, a, b); });
    connect(m_fonte, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    // The source's column numbers mean nothing here, so the whole row is reported. Without columns
    // there is no valid last index to send.
    connect(m_fonte, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &a, const QModelIndex &b) {
        if (!m_colunas.isEmpty())
            emit dataChanged(index(a.row(), 0), index(b.row(), int(m_colunas.size()) - 1));
    });
    connect(m_fonte, &ds::DataSetModel::currentRowChanged, this, &ModeloGrade::currentRowChanged);
}

// Fills two lists parallel to m_colunas. An index of -1 marks a missing field: that column stays
// in the grid but is blank and cannot be edited.
void ModeloGrade::resolver()
{
    m_campos.clear();
    m_preferidos.clear();
    for (const Coluna &c : m_colunas) {
        m_campos << (m_dados ? m_dados->fieldIndex(c.campo) : -1);
        m_preferidos << (m_dados && !c.campoPreferido.isEmpty() ? m_dados->fieldIndex(c.campoPreferido) : -1);
    }
}

int ModeloGrade::colunaDoCampo(const QString &campo) const
{
    for (int i = 0; i < m_colunas.size(); ++i) {
        if (m_colunas[i].campo.compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int ModeloGrade::colunaQuantidade() const
{
    return colunaDoCampo(QStringLiteral("QUANTIDADE"));
}

// Looks the field up by name on every call, so it also reads fields that are not shown as columns.
// An unknown field or a row out of range gives a null string.
QString ModeloGrade::valor(int linha, const QString &campo) const
{
    const int f = m_dados ? m_dados->fieldIndex(campo) : -1;
    if (f < 0 || linha < 0 || linha >= m_fonte->rowCount())
        return {};
    return ds::toText(m_dados->valueAt(linha, f));
}

int ModeloGrade::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_fonte->rowCount();
}

int ModeloGrade::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_colunas.size());
}

QVariant ModeloGrade::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_campos.size())
        return {};
    const int f = m_campos[index.column()];
    if (f < 0)
        return {};
    if (role == Qt::DisplayRole && textoDesconto && m_colunas[index.column()].campo == QLatin1String("DESCONTO")) {
        const QString texto = textoDesconto(index.row());
        // A null string means no special text and falls through to the field's value, while an
        // empty but non-null one is shown as it is.
        if (!texto.isNull())
            return texto;
    }
    const int preferido = m_preferidos[index.column()];
    // Decided row by row: the preferred field replaces the column's own wherever it holds a value.
    if (preferido >= 0 && !ds::isNull(m_dados->valueAt(index.row(), preferido)))
        return m_fonte->data(m_fonte->index(index.row(), preferido), role);
    return m_fonte->data(m_fonte->index(index.row(), f), role);
}

QVariant ModeloGrade::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_colunas.size())
        return m_colunas[section].titulo;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ModeloGrade::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == colunaQuantidade() && m_campos.value(index.column(), -1) >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloGrade::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    if (quantidadeDigitada) {
        // The row becomes current before the handler runs, so the handler finds the edited row
        // there. If it returns false, the number is stored directly below.
        m_fonte->setCurrentRow(index.row());
        if (quantidadeDigitada(value.toString()))
            return true;
    }
    bool ok = false;
    // Only whole numbers pass: " 12 " gives 12, while "1,5" or an empty text returns false and
    // leaves the field as it was.
    const qlonglong quantidade = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    // Must come before edit(), since field() and post() work on the current row.
    m_fonte->setCurrentRow(index.row());
    m_dados->edit();
    m_dados->field(m_campos[index.column()]).setInteger(quantidade);
    m_dados->post();
    return true;
}

} // namespace pedidotela
