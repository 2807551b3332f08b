#pragma once

#include "foundation/db/Database.h"
#include "foundation/utils/Progress.h"
#include "foundation/load/LineSplitter.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <concepts>

namespace ds {
class DataSet;
class Provider;
}

namespace load {

using Utils::ProgressSink;

enum class TipoImportacao { PARSER, SQL, BATCH };

// What the data-load import needs of the entity whose table it loads. The
// entity keeps the import's settings; the import reads and writes them here.
class ImportTarget
{
public:
    virtual ~ImportTarget() = default;

    virtual QString subClassName() const = 0;   // named in every log line
    virtual db::Database database() = 0;         // where the steps run

    virtual QString nomeTabela() const = 0;
    virtual QString nomeTabelaTemporaria() const = 0;
    virtual void setNomeTabela(const QString &tabela) = 0;
    virtual void setNomeTabelaTemporaria(const QString &temporaria) = 0;
    virtual int numLinhasASaltar() const = 0;
    virtual int blockSize() const = 0;
    virtual void releBlockSize() {}              // the configured BLOCKSIZE, read again
    virtual TipoImportacao tipoImportacao() const { return TipoImportacao::PARSER; }

    // Makes the import triple (the query over the TMP_ table, its provider
    // and client data set) the working one, and gives its parts.
    virtual void getDataSetImportacao() = 0;
    virtual ds::DataSet *dataSetImportacao() = 0;
    virtual ds::Provider *providerImportacao() = 0;
    // The load layout: one line's fields (0..ultimo) into the import record.
    virtual int setAtributo(const QStringList &valores, int ultimo) = 0;
    virtual QStringList ajustFieldsAndValuesForInsertCommand(const QString &linha)
    {
        return splitLoadLine(linha);
    }

    // The lines of the import rows not yet applied, kept by the import for
    // its log lines.
    QStringList linhasPendentes;
};

// Imports one data-load file into the target's table: the file's rows go to
// a TMP_ table (in blocks of BLOCKSIZE rows), which gets the table's primary
// key, is merged into the table and dropped. Reading stops at the first line
// that fails; the rows before it are still merged. 0 when every line was
// stored and every step succeeded; -1 otherwise. An empty path or a missing
// file does nothing and gives 0. One import per database at a time
// (ImportLock): while another holds the database, -1 at once. A text cut to
// its column is logged with its line. Every step and failure is logged
// through Utils::gravarLog.
int importaCarga(ImportTarget &alvo, const QString &arquivo, ProgressSink &progresso = Utils::nullProgress());

// The engine's own message of the last step of this thread's imports that
// the database refused (empty when none did since esqueceErroBanco or the
// start of the last importaCarga).
QString ultimoErroBanco();
void esqueceErroBanco();

// The steps, for imports that drive them one by one (the order bundle).
// Each runs in a transaction of its own; 0, or -1 after a log line.
// The table and TMP_ table names from a load file's name; an over-long name
// is logged and leaves the TMP_ name empty, which makes the creation fail.
void setNomeTabela(ImportTarget &alvo, const QString &arquivo);
bool existeTabela(ImportTarget &alvo, const QString &tabela);
int criaTabelaTemporaria(ImportTarget &alvo);   // drops a leftover one first
int apagaTabelaTemporaria(ImportTarget &alvo);
int criaIndicePrimario(ImportTarget &alvo);
int atualizaRegistros(ImportTarget &alvo);      // the merge
int atualizaProxNumPedido(ImportTarget &alvo);
int atualizaFlag(ImportTarget &alvo);
int copiaRegistros(ImportTarget &alvo);
// One line into the import data set (applied when a block is full, except
// for the order bundle's four classes); 0, -1 after two log lines.
int importaPARSER(ImportTarget &alvo, const QString &linha);
// Loads holding SQL text are refused: -1 after a log line.
int importaSQL(ImportTarget &alvo, const QString &linha);
// Applies the import data set's rows to the TMP_ table and empties it;
// 0. A refused row throws; the rows before it stay applied.
int persisteRegistros(ImportTarget &alvo);

// The entity base's side, written against its public members so that this
// library does not depend on it:
//   int E::ImportaCarga(arquivo, painel, barraGradiente, barra)
//       { return load::importaCargaEntidade(*this, database, arquivo, painel, barraGradiente, barra); }
template<typename E>
class AlvoEntidade final : public ImportTarget
{
public:
    AlvoEntidade(E &entidade, db::Database database) : m_e(entidade), m_db(std::move(database)) {}

    QString subClassName() const override { return m_e.RetornasubClassName(); }
    db::Database database() override { return m_db; }
    QString nomeTabela() const override { return m_e.nomeTabela(); }
    QString nomeTabelaTemporaria() const override { return m_e.nomeTabelaTemporaria(); }
    void setNomeTabela(const QString &t) override { m_e.SetaNomeTabela(t); }
    void setNomeTabelaTemporaria(const QString &t) override { m_e.setNomeTabelaTemporaria(t); }
    int numLinhasASaltar() const override { return m_e.RetornanumLinhasASaltar(); }
    int blockSize() const override { return m_e.blockSize(); }
    void releBlockSize() override { m_e.getIniDefs(true); }
    TipoImportacao tipoImportacao() const override
    {
        using K = decltype(m_e.tipoImportacao());
        const K k = m_e.tipoImportacao();
        return k == K::SQL ? TipoImportacao::SQL : k == K::BATCH ? TipoImportacao::BATCH : TipoImportacao::PARSER;
    }
    void getDataSetImportacao() override { m_e.getDataSetImportacao(); }
    ds::DataSet *dataSetImportacao() override { return m_e.getCurrentCds(); }
    ds::Provider *providerImportacao() override { return m_e.getCurrentDsp(); }
    int setAtributo(const QStringList &v, int ultimo) override { return m_e.setAtributo(v, ultimo); }
    QStringList ajustFieldsAndValuesForInsertCommand(const QString &l) override
    {
        return m_e.ajustFieldsAndValuesForInsertCommand(l);
    }

private:
    E &m_e;
    db::Database m_db;
};

// The base's ImportaCarga in one call: the gradient bar when given, else the plain one.
template<typename E>
int importaCargaEntidade(E &entidade, db::Database database, const QString &arquivo, ProgressSink *painel,
                         ProgressSink *barraGradiente, ProgressSink *barra)
{
    AlvoEntidade<E> alvo(entidade, std::move(database));
    Utils::PainelEBarra progresso(painel, barraGradiente ? barraGradiente : barra);
    return importaCarga(alvo, arquivo, progresso);
}

} // namespace load
