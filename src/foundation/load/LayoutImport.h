#pragma once

#include "foundation/dataset/DataSet.h"
#include "foundation/dataset/Provider.h"
#include "foundation/load/ImportaCarga.h"
#include "foundation/load/Layouts.h"

namespace load {

// An import target made of a table's load layout alone: its import data
// set reads every column of the TMP_ table, and each line fills it through
// the layout. Decimals use the separator given (the process's by default)
// unless the layout uses ".".
class LayoutImport : public ImportTarget
{
public:
    LayoutImport(const LoadLayout &layout, db::Database database, QString className = {});

    void setDecimalSeparator(QChar separator) { m_separator = separator; }
    void setBlockSize(int rows) { m_blockSize = rows; }
    void setNumLinhasASaltar(int linhas) { m_linhas = linhas; }
    void setTipoImportacao(TipoImportacao tipo) { m_tipo = tipo; }
    const LoadLayout &layout() const { return m_layout; }
    ds::DataSet &dataSet() { return m_ds; }

    QString subClassName() const override { return m_className; }
    db::Database database() override { return m_db; }
    QString nomeTabela() const override { return m_tabela; }
    QString nomeTabelaTemporaria() const override { return m_temporaria; }
    void setNomeTabela(const QString &t) override { m_tabela = t; }
    void setNomeTabelaTemporaria(const QString &t) override { m_temporaria = t; }
    int numLinhasASaltar() const override { return m_linhas; }
    int blockSize() const override { return m_blockSize; }
    TipoImportacao tipoImportacao() const override { return m_tipo; }
    void getDataSetImportacao() override;
    ds::DataSet *dataSetImportacao() override { return &m_ds; }
    ds::Provider *providerImportacao() override { return &m_provider; }
    int setAtributo(const QStringList &valores, int ultimo) override;

private:
    const LoadLayout &m_layout;
    db::Database m_db;
    QString m_className;
    QString m_tabela;
    QString m_temporaria;
    int m_linhas = 1;
    int m_blockSize = 1;
    TipoImportacao m_tipo = TipoImportacao::PARSER;
    QChar m_separator;
    ds::DataSet m_ds;
    ds::Provider m_provider;
};

} // namespace load
