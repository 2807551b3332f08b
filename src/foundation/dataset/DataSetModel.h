#pragma once

#include "foundation/dataset/DataSet.h"

#include <QAbstractTableModel>

namespace ds {

// A read-only table model over a DataSet's visible records for grids.
// Follows the DataSet's changes and its current record; setCurrentRow()
// moves the DataSet's cursor.
class DataSetModel : public QAbstractTableModel, private DataSetObserver
{
    Q_OBJECT
public:
    struct Column
    {
        QString field;
        QString title; // the field's name when empty
        int decimals = -1; // money and double columns; -1: the field's scale, else 2
    };

    explicit DataSetModel(DataSet *ds, QObject *parent = nullptr);
    ~DataSetModel() override;

    DataSet *dataSet() const { return m_ds; }
    // The columns shown, in order; empty: every field with its name.
    void setColumns(QList<Column> columns);
    int fieldOfColumn(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Text shown for a value of the field (regional formats of the process).
    static QString displayText(const Value &v, const FieldDef &def, int decimals = -1);

    int currentRow() const;

public slots:
    void setCurrentRow(int row);

signals:
    void currentRowChanged(int row);

private:
    void aboutToReset() override;
    void reset() override;
    void aboutToInsertRow(int row) override;
    void rowInserted(int row) override;
    void aboutToRemoveRow(int row) override;
    void rowRemoved(int row) override;
    void rowChanged(int row) override;
    void currentChanged(int row) override;
    void dataSetDestroyed() override;

    struct Resolved { int field; QString title; int decimals; };
    void resolveColumns();

    DataSet *m_ds;
    QList<Column> m_columns;
    std::vector<Resolved> m_resolved;
    bool m_inReset = false;
};

} // namespace ds
