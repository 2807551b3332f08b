#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <functional>

namespace ds { class DataSet; class DataSetModel; }

namespace pedidotela {

// The columns a grid of the order form shows of a data set, by field name;
// a field the data set does not have (yet) shows empty. Only the QUANTIDADE
// column is editable.
class ModeloGrade : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Coluna
    {
        QString campo;
        QString titulo;
        // A field shown instead of campo in the rows where it has a value.
        QString campoPreferido = {};
    };

    ModeloGrade(ds::DataSet *dados, QList<Coluna> colunas, QObject *parent = nullptr);

    ds::DataSet *dados() const { return m_dados; }
    ds::DataSetModel *fonte() const { return m_fonte; }
    int colunaQuantidade() const;
    int colunaDoCampo(const QString &campo) const;
    // Text of a field of a row ("" when absent).
    QString valor(int linha, const QString &campo) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Set by the form: a typed quantity goes to the logic (the data set's
    // cursor is on the row), written here only when the logic does not take
    // it; the discount column shows the logic's text (a null text: the
    // value's own).
    std::function<bool(const QString &texto)> quantidadeDigitada;
    std::function<QString(int linha)> textoDesconto;

signals:
    void currentRowChanged(int row); // the data set's cursor moved

private:
    void resolver();

    ds::DataSet *m_dados;
    ds::DataSetModel *m_fonte;
    QList<Coluna> m_colunas;
    QList<int> m_campos;     // field index of each column, -1 when absent
    QList<int> m_preferidos; // field index of each column's preferred field, -1 when none
};

} // namespace pedidotela
