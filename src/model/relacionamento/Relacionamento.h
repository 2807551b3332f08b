#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/relacionamento/uDmRelacionamento.h"

// A translation of a value read from an imported file into a local key: by
// a table, its searched column and its result column (RELACIONAMENTOSQL 0),
// or by a statement template whose place-holder "$VALOR" stands for the value.
class Relacionamento : public model::EntidadeModelo
{
public:
    Relacionamento();
    explicit Relacionamento(int codRelacionamento);

    // The row of that key into the object: the count, -1 when there is none.
    int dadoRelacionamento(int codRelacionamento);
    // The current row into the object: the count; 0 when the list is empty.
    int dadoRelacionamento();
    // Rows of the whole table.
    int quantidade();
    // The local key for a value read from a file (tipo 1: a number, 2: a
    // text): 0 when nothing translates it, -1 on any error. The value is only
    // ever bound as a parameter; a template runs only as one SELECT in a
    // read-only transaction; table and column names must be in the catalogue.
    int recuperaChavePrimaria(const QString &valor, int codRelacionamento, int tipo);

    void setAtributo() override;
    void getAtributo() override;
    using model::EntidadeModelo::setAtributo;

    int getCodRelacionamento() const { return m_codRelacionamento; }
    void setCodRelacionamento(int v) { m_codRelacionamento = v; }
    int getRelacionamentoSql() const { return m_relacionamentoSql; }
    void setRelacionamentoSql(int v) { m_relacionamentoSql = v; }
    QString getCampoPesquisa() const { return m_campoPesquisa; }
    void setCampoPesquisa(const QString &v) { m_campoPesquisa = v; }
    QString getTabelaPesquisa() const { return m_tabelaPesquisa; }
    void setTabelaPesquisa(const QString &v) { m_tabelaPesquisa = v; }
    QString getCampoResultadoPK() const { return m_campoResultadoPK; }
    void setCampoResultadoPK(const QString &v) { m_campoResultadoPK = v; }
    QString getConsultaImportacao() const { return m_consultaImportacao; }
    void setConsultaImportacao(const QString &v) { m_consultaImportacao = v; }
    QString getConsultaExportacao() const { return m_consultaExportacao; }
    void setConsultaExportacao(const QString &v) { m_consultaExportacao = v; }
    QDateTime getDataAtualizacao() const { return m_dataAtualizacao; }
    void setDataAtualizacao(const QDateTime &v) { m_dataAtualizacao = v; }

private:
    int traduzPorTabela(const ds::Value &valor);

    TdmRelacionamento &m_dm;
    int m_codRelacionamento = 0;
    int m_relacionamentoSql = 0;
    QString m_campoPesquisa;
    QString m_tabelaPesquisa;
    QString m_campoResultadoPK;
    QString m_consultaImportacao;
    QString m_consultaExportacao;
    QDateTime m_dataAtualizacao;

    static const model::Campo<Relacionamento> campos[];
};
