#pragma once

#include "foundation/utils/Progress.h"

#include "foundation/dataset/DataSet.h"
#include "foundation/dataset/Provider.h"
#include "foundation/connection/DataModule.h"
#include "foundation/connection/Erro.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <memory>

inline constexpr char VersaoGenericClass[] = "z8VERSAO=1.5.2.11";

// Base of every entity of the data model.
//
// An entity selects a working triple among the components of its package's
// data module: the working query (the provider whose SELECT and parameters
// a look-up sets; `recuperar` clears them), the working provider (through
// which changes are applied; usually the same object) and the working client
// data set. The generic operations act on that triple.
//
// The twenty virtual operations keep the order of their slots. Those the
// base leaves abstract (setAtributo(), getAtributo(), setAtributo(values,
// high), getDataSetImportacao) raise entity::Erro when an entity that does
// not override them calls them. An entity that overrides one overload of
// setAtributo brings the other into scope with
// `using EntidadeGenerica::setAtributo;`.
class EntidadeGenerica
{
public:
    enum class TTipoImportacao : quint8 { PARSER, SQL, BATCH };
    enum class TTipoExportacao : quint8 { TXT, XML };
    enum class TErrosFBEnum { efbConstraint, efbPKUK, efbFK, efbConflito, efbDesconhecido };

    EntidadeGenerica();
    virtual ~EntidadeGenerica();
    EntidadeGenerica(const EntidadeGenerica &) = delete;
    EntidadeGenerica &operator=(const EntidadeGenerica &) = delete;

    // 1. The data-load import of one file into the entity's table.
    // The panel shows the step text, the gradient bar (else the plain one)
    // the progress.
    virtual int ImportaCarga(const QString &arquivo, Utils::ProgressSink *painel,
                             Utils::ProgressSink *barraGradiente, Utils::ProgressSink *barra);
    // 2-3. The working client data set's whole data packet (a ds::DataPacket
    // in the variant), and its replacement (0, or -1 when that fails).
    virtual QVariant getResultSet();
    virtual int setResultSet(const QVariant &pacote);
    // 4-7. While the working data set is active, not empty and not at its
    // end: move and return the record number (from 1); otherwise 0.
    virtual int next();
    virtual int last();
    virtual int first();
    virtual int prior();
    // 8. Closes and reopens the working data set; 0.
    virtual int refresh();
    // 9. Record count; -1 when inactive or empty.
    virtual int getRecordCount();
    // 10-11. Object -> current record, current record -> object.
    virtual void setAtributo();
    virtual void getAtributo();
    // 12. Every parameter of the query set to null.
    virtual void clearParameters(ds::Provider *query);
    // 13-17. Writers on the working triple. A change the database refuses is
    // undone in the data set and raised as entity::Erro (remover: -1).
    virtual int adicionar();
    virtual int adicionarMemoria();
    virtual int alterar();
    virtual int remover();
    virtual int recuperar();
    // 18. Fields of one load line (0..ultimo) -> import record; 0, or -1
    // when the import data set is neither inserting nor editing.
    virtual int setAtributo(const QStringList &valores, int ultimo);
    // 19. Makes the entity's import triple the working triple.
    virtual void getDataSetImportacao();
    // 20. Splits a data-load line into its fields.
    virtual QStringList ajustFieldsAndValuesForInsertCommand(const QString &linha);

    // Working triple
    void setCurrentCds(ds::DataSet *cds);
    ds::DataSet *getCurrentCds() const { return m_cds; }
    ds::DataSet *getCurrentCds(const QString &nome) const;   // of the entity's data module
    void setCurrentQry(ds::Provider *qry) { m_qry = qry; }
    ds::Provider *getCurrentQry() const { return m_qry; }
    void setCurrentDsp(ds::Provider *dsp) { m_dsp = dsp; }
    ds::Provider *getCurrentDsp() const { return m_dsp; }
    void setCurrentDm(entity::DataModule *dm) { m_dm = dm; }
    entity::DataModule *getCurrentDm() const { return m_dm; }
    void setCurrentInterfaceCds(ds::DataSet *cds);
    void verificaClientDataSetAtivo();
    void fechar();
    static void fechaClientDataSetsAtivos(entity::DataModule *dm);
    // -1 without a working data set or provider; else the number of changes
    // the database refused (0: all applied). Refusals raise only while an
    // update-error handler is hooked on the provider.
    int applyUpdate();
    // The message of the first refusal of the last applyUpdate.
    QString ultimoErroAplicacao() const { return m_ultimoErro; }

    // Own data source: keeps the screen's mirror data set in step.
    void setFunctionsDataSource();
    void ativaDataSource(bool ativo);
    void dsDescricaoStateChange();

    // Transaction 999 on the shared connection.
    void iniciaTransacao();
    void comitTransacao();
    void rollBackTransacao();

    // Column catalogue (procedure BUSCADESCRICAO).
    int buscaDescricao(const QString &tabela);
    int getAtributosDescricao();
    int proximoDescricao();

    // System parameter row SYSPARAM.
    int readSysParams();
    int writeSysParams();
    void defaultSysParams();

    // Schema version table VERSAOFDB: "0" when it has no row.
    void retornaVersaoDB(QString &versao);
    void retornaVersaoInternaDB(QString &versao);

    // Database error classes and their messages.
    static TErrosFBEnum DetectarErrosBD(const QString &mensagem);
    static TErrosFBEnum DetectarErrosBD(const std::exception &e);
    static void verificaError(const std::exception &e, QString &mensagem);
    static QString verificaError(const std::exception &e);
    // Update-error handler that raises the refusal with the engine's message.
    static void dspGenericoUpdateError(const ds::ApplyError &erro, const ds::Row &registro);
    void setFunctionsProviderImportacao();
    void defaultProviderImportacao();

    // Process-wide values of Utils.
    void getCompanyGlobal(QString &company) const;
    int getCodLicencaUtils() const;
    void setCodLicencaUtils(int codLicenca);
    // When Utils::CompanyStr is empty or forca: edition section and BLOCKSIZE
    // from the configuration.
    void getIniDefs(bool forca);

    // Settings of the data-load import.
    void SetaNomeTabela(const QString &nome) { m_nomeTabela = nome; }
    void setNomeTabelaTemporaria(const QString &nome) { m_nomeTabelaTemporaria = nome; }
    QString nomeTabela() const { return m_nomeTabela; }
    QString nomeTabelaTemporaria() const { return m_nomeTabelaTemporaria; }
    void setNumLinhasASaltar(int linhas) { m_numLinhasASaltar = linhas; }
    int RetornanumLinhasASaltar() const { return m_numLinhasASaltar; }
    QString RetornasubClassName() const;
    void setBlockSize(int tamanho) { m_blockSize = tamanho; }
    int blockSize() const { return m_blockSize; }
    void setTipoImportacao(TTipoImportacao tipo) { m_tipoImportacao = tipo; }
    TTipoImportacao tipoImportacao() const { return m_tipoImportacao; }
    TTipoExportacao tipoExportacao() const { return m_tipoExportacao; }

    // Steps of the data-load import on the shared connection, for imports
    // that drive them one by one: 0, or -1 after a log line.
    void setNomeTabela(const QString &arquivo);   // table and TMP_ names from a load file's name
    bool existeTabela(const QString &tabela);
    int criaTabelaTemporaria();
    int apagaTabelaTemporaria();
    int importaPARSER(const QString &linha);
    int importaSQL(const QString &linha);
    // Raises when the database refuses a row; the rows before it stay written.
    int persisteRegistros();
    int criaIndicePrimario();
    int atualizaRegistros();
    int atualizaFlag();
    int copiaRegistros();
    int atualizaProxNumPedido();

    // Column descriptor of the last catalogue row read.
    QString O_CAMPO;
    QString O_TIPO;
    QString O_VALORPADRAO;
    QString O_INDICE;
    QString O_NULABILIDADE;
    QString O_DESCRICAO;
    int O_TAMANHO = 0;
    int O_PRECISAO = 0;

    // System parameters.
    int CLIENTE = 0;
    int FILIAL = 0;
    int TIPOFATURAMENTO = 0;
    int FORMADECOMPRA = 0;
    int GRUPOPRECO = 0;
    int QUANTIDADEPRECOPRODUTO = 0;
    int QUANTIDADEPEDIDOS = 0;

protected:
    // Applies the working data set's changes; a refused change is undone in
    // the data set and raised as entity::Erro with the engine's message.
    void aplicarAlteracoes();
    ds::DataSet &cdsAtivo() const;   // entity::Erro without a working data set

    ds::DataSet *m_cds = nullptr;
    ds::Provider *m_qry = nullptr;
    ds::Provider *m_dsp = nullptr;
    entity::DataModule *m_dm = nullptr;
    ds::DataSet *m_interfaceCds = nullptr;

    int m_blockSize = 1;
    TTipoImportacao m_tipoImportacao = TTipoImportacao::PARSER;
    TTipoExportacao m_tipoExportacao = TTipoExportacao::TXT;
    QString m_nomeTabela;
    QString m_nomeTabelaTemporaria;
    int m_numLinhasASaltar = 1;

private:
    void reposicionarEspelho();

    class FonteDados;
    std::unique_ptr<FonteDados> m_fonte;
    mutable QString m_subClassName;
    QString m_ultimoErro;
};
