#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace commclient {

// One transfer list ("Arquivo", "Barra", "%"): a row per file with its total
// and done counts; at most 128 rows (further files are not listed).
class TTransferList : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int MaxRows = 128;

    struct Row
    {
        QString caption;
        qint64 total = 0;
        qint64 done = 0;
        int percent = 0;
    };

    using QAbstractTableModel::QAbstractTableModel;

    virtual int IndexOfFile(const QString &name) const;
    virtual void AddFile(const QString &name, qint64 total);
    virtual void SetProgress(const QString &name, qint64 done);
    virtual void SetProgressTotal(const QString &name, qint64 done, qint64 total);
    virtual void ClearFiles();

    const QList<Row> &rows() const { return m_rows; }
    QString barCell(int row) const;       // the percentage as a number
    QString percentCell(int row) const;   // the percentage followed by "%"

    // Percentage of done in total, rounded half to even, at most 100; 0 for a total below 1.
    static int percentOf(qint64 done, qint64 total);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<Row> m_rows;
};

} // namespace commclient
