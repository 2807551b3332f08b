/*
 * Loads a file of text lines into a database table by way of a TMP_ table. importaCarga() takes
 * the database's import lock, creates the TMP_ table, turns the lines into rows of the target's
 * import data set and writes these through GravadorTemporaria. It then commits, builds the key,
 * merges by stored procedure and drops the TMP_ table. The procedures run in transactions of their
 * own, so the rows must be committed before them. Step failures are logged and come back as -1,
 * and the last engine error is kept per thread for ultimoErroBanco().
 */
#include "foundation/load/ImportaCarga.h"

#include "core/ErrorText.h"

#include "foundation/dataset/DataSet.h"
#include "foundation/dataset/Provider.h"
#include "foundation/dataset/RowWriter.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/files/LineReader.h"
#include "foundation/load/Conversions.h"
#include "foundation/load/ImportLock.h"
#include "foundation/load/Layouts.h"
#include "foundation/load/TableNames.h"
#include "foundation/utils/Messages.h"

#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

namespace load {

namespace {

// Builds the common start of a log line, such as "[ERRO][pedido] [ATUALIZAFLAG] TABELA: "; callers
// append the table name and the message.
QString head(ImportTarget &alvo, const char *tipo, const char *passo)
{
    return u'[' + QLatin1StringView(tipo) + QStringLiteral("][") + alvo.subClassName() + QStringLiteral("] [")
        + QLatin1StringView(passo) + QStringLiteral("] TABELA: ");
}

// A refused line as the log may show it: the fields of the table's password
// columns are hidden (the line is then written back field by field).
QString linhaVisivel(const QString &tabela, const QString &linha)
{
    const LoadLayout *layout = findLoadLayout(tabela);
    if (!layout)
        return linha;
    QStringList campos = splitLoadLine(linha);
    bool oculto = false;
    // Fields and columns are matched by position; fields beyond the layout stay as they are.
    for (qsizetype i = 0; i < campos.size() && i < qsizetype(layout->columns.size()); ++i) {
        // A blank field is not masked, so the log still shows that the value was absent.
        if (QLatin1StringView(layout->columns[size_t(i)].column).contains(QLatin1StringView("SENHA"))
            && !campos.at(i).trimmed().isEmpty()) {
            campos[i] = QStringLiteral("******");
            oculto = true;
        }
    }
    // The line is joined again just when a field was masked; otherwise the original text is
    // returned.
    return oculto ? campos.join(u'|') : linha;
}

// The last engine error of this thread. importaCarga() clears it at the start, and an import on
// another thread does not overwrite it.
thread_local QString t_erroBanco;

// The exception's text; an engine's error is kept as the last one of the import.
QString textoErro(const std::exception &e)
{
    // Other exceptions leave the stored text alone, so it still names the last error that came
    // from the engine.
    if (const auto *erro = dynamic_cast<const db::Error *>(&e); erro && erro->isEngineError())
        t_erroBanco = erro->message();
    return core::errorText(e);
}

void logErro(ImportTarget &alvo, const char *passo, const QString &tabela, const QString &msg)
{
    Utils::gravarLog(head(alvo, "ERRO", passo) + tabela + QStringLiteral(" - ") + msg);
}

// Runs one procedure call in a transaction of its own; the first output
// value (0 when the procedure returns none).
int executa(ImportTarget &alvo, const QString &sql, const QList<QPair<QString, QString>> &parametros)
{
    db::Transaction tr(alvo.database());
    db::Statement q(tr, sql);
    for (const auto &[nome, valor] : parametros)
        q.bind(nome, valor);
    q.execute();
    int resultado = 0;
    // The value is read before close(), and a NULL counts as 0 like a missing row.
    if (q.columnCount() > 0 && q.next() && !q.isNull(0))
        resultado = q.toInt(0);
    q.close();
    tr.commit();
    return resultado;
}

// One step: 0, or -1 after its log line.
int passo(ImportTarget &alvo, const char *nome, const QString &sql, const QList<QPair<QString, QString>> &parametros)
{
    // The procedure's output value is ignored here: a step fails by an exception.
    try {
        executa(alvo, sql, parametros);
        return 0;
    } catch (const std::exception &e) {
        logErro(alvo, nome, alvo.nomeTabela().toUpper(), textoErro(e));
        return -1;
    }
}

// The two parameters shared by the copy and key procedures. The names are in upper case, as
// Firebird stores identifiers written without quotes.
QList<QPair<QString, QString>> nomes(ImportTarget &alvo)
{
    return {{QStringLiteral("P_TMP_TABELA"), alvo.nomeTabelaTemporaria().toUpper()},
            {QStringLiteral("P_TABELA"), alvo.nomeTabela().toUpper()}};
}

// Rows after which the TMP_ transaction is committed midway. It is tested between blocks, so with
// blocks of 300 rows the first commit comes at 5100.
constexpr int LinhasPorCommit = 5000;

// For these four classes importaLinha() writes no blocks: the rows stay in the data set until
// persiste() writes them together. Their source lines are not kept in linhasPendentes either.
bool mantemTodasAsLinhas(ImportTarget &alvo)
{
    const QString c = alvo.subClassName().toLower();
    return c == u"pedido" || c == u"itempedido" || c == u"retorno" || c == u"itemretorno";
}

// A row the database refused while a block was applied: its place in the block.
struct RecusaDeLinha
{
    // Counted from 0, so it also indexes linhasPendentes for the classes written in blocks.
    int linha;
    QString mensagem;
};

// linhasPendentes runs parallel to the rows of the data set, so it has to be cleared whenever
// these are written or thrown away. Otherwise a refused row would be logged with the wrong line.
void esqueceBloco(ImportTarget &alvo)
{
    alvo.linhasPendentes.clear();
}

// Writes the import data set's rows into the TMP_ table through a
// ds::RowWriter, in a transaction of its own that outlives the blocks of one
// import. A refused row leaves the rows before it written (each INSERT is
// atomic) and stops the block: RecusaDeLinha.
class GravadorTemporaria
{
public:
    explicit GravadorTemporaria(db::Database database) : m_db(std::move(database)) {}

    void grava(ds::DataSet &ds, ds::Provider *provider, const QString &temporaria)
    {
        if (!ds.isActive() || ds.recordCount() == 0)
            return;
        ds::RowWriter &escritor = prepara(ds, provider, temporaria);
        const int n = ds.recordCount();
        for (int i = 0; i < n; ++i) {
            try {
                if (!escritor.insert(ds.rowAt(i).values()))
                    throw ds::DataSetError(QStringLiteral("No values to insert into %1").arg(escritor.table()));
            } catch (const db::Error &e) {
                // An error from elsewhere is no refusal of this row, so it goes on unchanged.
                if (!e.isEngineError())
                    throw;
                // Stored here because RecusaDeLinha is not a std::exception and does not pass
                // through textoErro().
                t_erroBanco = e.message();
                // The rows before i are already in the TMP_ table; left in the data set, they
                // would be inserted a second time by the next write.
                ds.emptyDataSet();
                throw RecusaDeLinha{i, e.message()};
            }
            ++m_linhas;
        }
        ds.emptyDataSet();
    }
    // Commits now and then, so that the undo log of the transaction stays small.
    void confirmaSeGrande()
    {
        if (m_tr && m_linhas >= LinhasPorCommit) {
            // A retaining commit keeps the transaction usable, so the RowWriter built on it can go
            // on with the next block.
            m_tr->commitRetaining();
            m_linhas = 0;
        }
    }
    void confirma()
    {
        // The writer works in m_tr, so it goes first. Without a transaction nothing was written
        // and there is nothing to commit; a later grava() would start a new one.
        m_escritor.reset();
        if (m_tr)
            m_tr->commit();
        m_tr.reset();
    }

private:
    // Returns the writer for the data set's table, building it on the first block and again when
    // the table or the number of fields changes. Later blocks of one import thus use the same
    // writer.
    ds::RowWriter &prepara(ds::DataSet &ds, ds::Provider *provider, const QString &temporaria)
    {
        // The table set in the provider's resolver comes before the name passed in.
        QString tabela = provider ? provider->resolver().tableName() : QString();
        if (tabela.isEmpty())
            tabela = temporaria.toUpper();
        const QList<ds::FieldDef> &defs = ds.fieldDefs();
        if (m_escritor && tabela == m_tabela && defs.size() == m_defs)
            return *m_escritor;
        std::vector<ds::RowWriter::Column> colunas;
        for (int i = 0; i < defs.size(); ++i) {
            const ds::FieldDef &d = defs.at(i);
            const QString nome = d.originColumn.isEmpty() ? d.name : d.originColumn;
            // A field belongs to the table when its origin says so; without a known origin it is
            // accepted unless it is an expression.
            const bool daTabela = d.originTable.isEmpty() ? !d.expression
                                                          : d.originTable.compare(tabela, Qt::CaseInsensitive) == 0;
            if (!daTabela || d.type == ds::FieldType::Blob)
                continue;
            // Fields that the provider keeps out of updates are not written.
            if (provider && !provider->resolver().fieldFlags(d.name).inUpdate)
                continue;
            // i is the field's place in the row, not in colunas, because skipped fields leave
            // gaps.
            colunas.push_back({nome, i, d.type});
        }
        // The old writer is removed before its successor is built, while an open transaction is
        // kept for both.
        m_escritor.reset();
        if (!m_tr)
            m_tr.emplace(m_db);
        m_escritor.emplace(*m_tr, tabela, std::move(colunas));
        m_tabela = tabela;
        m_defs = int(defs.size());
        return *m_escritor;
    }

    db::Database m_db;
    // Declared before m_escritor, so it is destroyed after the writer that uses it.
    std::optional<db::Transaction> m_tr;
    std::optional<ds::RowWriter> m_escritor;
    QString m_tabela;
    int m_defs = -1;
    int m_linhas = 0;
};

// The table's own indexes (not unique, no key or constraint behind them).
// On a full load of the table (it is empty) they are switched off for the
// merge and built once after it; when it ends, every one of them left off
// (here, or by a load that was interrupted) is switched on again.
class IndicesDaCarga
{
public:
    IndicesDaCarga(ImportTarget &alvo, const QString &tabela) : m_alvo(alvo), m_tabela(tabela)
    {
        // The name is placed inside an SQL text below, so just plain identifiers are accepted. For
        // others m_indices stays empty and religa() has nothing to do.
        if (!ds::isPlainIdentifier(tabela))
            return;
        try {
            // Looked up without writing: most tables have none.
            QStringList ativos;
            // Starts as true so that nothing is switched off when no active index is found.
            bool cheia = true;
            {
                db::Transaction tr(alvo.database(), db::TransactionOptions::readOnlyCommitted());
                db::Statement q(tr, QStringLiteral(
                    "SELECT TRIM(I.RDB$INDEX_NAME), COALESCE(I.RDB$INDEX_INACTIVE, 0) FROM RDB$INDICES I"
                    " WHERE I.RDB$RELATION_NAME = :T AND COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0"
                    " AND COALESCE(I.RDB$UNIQUE_FLAG, 0) = 0 AND I.RDB$FOREIGN_KEY IS NULL"
                    " AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS C WHERE C.RDB$INDEX_NAME = I.RDB$INDEX_NAME)"));
                q.bind(QStringLiteral("T"), tabela);
                q.execute();
                while (q.next()) {
                    // m_indices also takes the indexes found inactive, so that religa() brings
                    // back those an interrupted load left off; ativos holds those to switch off
                    // now.
                    m_indices << q.toString(0);
                    if (q.toInt(1) == 0)
                        ativos << q.toString(0);
                }
                q.close();
                if (!ativos.isEmpty()) {
                    // Asks for a single row, which tells whether the table is empty without
                    // counting it.
                    db::Statement vazia(tr, QStringLiteral("SELECT FIRST 1 1 FROM \"%1\"").arg(tabela));
                    vazia.execute();
                    cheia = vazia.next();
                    vazia.close();
                }
                tr.commit();
            }
            // A table with rows keeps its indexes on: building them again would have to read the
            // old rows as well.
            if (!cheia) {
                // The look-up transaction is read-only, so the change needs one of its own. It is
                // committed here, before the merge starts in another transaction.
                db::Transaction tr(alvo.database());
                for (const QString &i : std::as_const(ativos))
                    alvo.database().executeImmediate(QStringLiteral("ALTER INDEX %1 INACTIVE").arg(nomeSql(i)), tr);
                tr.commit();
            }
        } catch (const std::exception &e) {
            // The merge goes on with the indexes as they are.
            logErro(alvo, "INDICES", tabela, textoErro(e));
        }
    }
    // Covers a scope left by an exception before religa() was called. After an explicit call the
    // list is empty and this does nothing.
    ~IndicesDaCarga() { religa(); }
    // 0, or -1 after a log line when an index could not be built again.
    int religa()
    {
        if (m_indices.isEmpty())
            return 0;
        // The list is emptied before the work starts, so a failed attempt is not repeated by the
        // destructor.
        const QStringList indices = std::exchange(m_indices, {});
        try {
            // The state is read again rather than remembered, so an index that is already active
            // is not built a second time.
            QStringList inativos;
            {
                db::Transaction tr(m_alvo.database(), db::TransactionOptions::readOnlyCommitted());
                db::Statement q(tr, QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES"
                                                   " WHERE RDB$RELATION_NAME = :T AND RDB$INDEX_INACTIVE = 1"));
                q.bind(QStringLiteral("T"), m_tabela);
                q.execute();
                while (q.next()) {
                    // Limits the work to the names found by the constructor: unique indexes and
                    // those behind constraints are left alone.
                    if (indices.contains(q.toString(0)))
                        inativos << q.toString(0);
                }
                q.close();
                tr.commit();
            }
            if (inativos.isEmpty())
                return 0;
            db::Transaction tr(m_alvo.database());
            // In Firebird, making an index active builds it anew from the table's rows.
            for (const QString &i : std::as_const(inativos))
                m_alvo.database().executeImmediate(QStringLiteral("ALTER INDEX %1 ACTIVE").arg(nomeSql(i)), tr);
            tr.commit();
        } catch (const std::exception &e) {
            logErro(m_alvo, "INDICES", m_tabela, textoErro(e));
            return -1;
        }
        return 0;
    }
    IndicesDaCarga(const IndicesDaCarga &) = delete;
    IndicesDaCarga &operator=(const IndicesDaCarga &) = delete;

private:
    // Quotes an index name for SQL and doubles the quotes inside it: A"B becomes "A""B".
    static QString nomeSql(const QString &nome)
    {
        return u'"' + QString(nome).replace(u'"', QStringLiteral("\"\"")) + u'"';
    }

    // Held by reference, so the target must outlive this object.
    ImportTarget &m_alvo;
    QString m_tabela;
    QStringList m_indices;
};

} // namespace

// Sets both table names from the file name. When the TMP_ name would be too long it is left empty;
// criaTabelaTemporaria() then returns -1 and the import ends before any line is read.
void setNomeTabela(ImportTarget &alvo, const QString &arquivo)
{
    const QString tabela = tableNameFromFile(arquivo);
    alvo.setNomeTabela(tabela);
    if (const auto temporaria = tempTableName(tabela)) {
        alvo.setNomeTabelaTemporaria(*temporaria);
    } else {
        Utils::gravarLog(QStringLiteral("[ERRO][") + alvo.subClassName() + QStringLiteral("] [SETNOMETABELA] TABELA: ")
                         + tabela
                         + QStringLiteral(" - NOME DA TABELA MAIS PREFIXO \"TMP_\" EXCEDE 31 CARACTERES"));
        // Never the name of an earlier table: nothing is created under it.
        alvo.setNomeTabelaTemporaria(QString());
    }
}

// A look-up that fails is logged and gives false, the same answer as for a missing table.
bool existeTabela(ImportTarget &alvo, const QString &tabela)
{
    try {
        db::Transaction tr(alvo.database(), db::TransactionOptions::readOnlyCommitted());
        db::Statement q(tr, QStringLiteral("SELECT O_EXISTE FROM LOCALIZATABELA(:P_TABELA)"));
        q.bind(QStringLiteral("P_TABELA"), tabela.toUpper());
        q.execute();
        const bool existe = q.next() && q.toTrimmedString(0).compare(u"S", Qt::CaseInsensitive) == 0;
        q.close();
        tr.commit();
        return existe;
    } catch (const std::exception &e) {
        logErro(alvo, "EXISTETABELA", tabela.toUpper(), textoErro(e));
        return false;
    }
}

int criaTabelaTemporaria(ImportTarget &alvo)
{
    const QString temporaria = alvo.nomeTabelaTemporaria().toUpper();
    Utils::gravarLog(head(alvo, "ALERTA", "CRIATABELATEMPORARIA") + temporaria);
    if (temporaria.isEmpty())
        return -1;
    // A leftover of an earlier run is dropped; looking costs no write.
    if (existeTabela(alvo, temporaria))
        apagaTabelaTemporaria(alvo);
    try {
        // Calls executa() rather than passo() because the procedure's value matters here: a
        // negative one means failure, while 0 and above are passed on.
        const int r = executa(alvo, QStringLiteral("EXECUTE PROCEDURE CRIATABELATEMPORARIA(:P_TMP_TABELA, :P_TABELA)"),
                              nomes(alvo));
        return r < 0 ? -1 : r;
    } catch (const std::exception &e) {
        logErro(alvo, "CRIATABELATEMPORARIA", temporaria, textoErro(e));
        return -1;
    }
}

int apagaTabelaTemporaria(ImportTarget &alvo)
{
    // Without a name there is nothing to drop, and the procedure is not called with an empty one.
    if (alvo.nomeTabelaTemporaria().isEmpty())
        return -1;
    return passo(alvo, "APAGATABELATEMPORARIA", QStringLiteral("EXECUTE PROCEDURE REMOVETABELATEMPORARIA(:P_TABLE_DESTINO)"),
                 {{QStringLiteral("P_TABLE_DESTINO"), alvo.nomeTabelaTemporaria().toUpper()}});
}

// Needs the rows of the TMP_ table committed, since passo() runs in another transaction.
// importaCarga() does not merge when this step fails.
int criaIndicePrimario(ImportTarget &alvo)
{
    return passo(alvo, "CRIAINDICEPRIMARIO", QStringLiteral("EXECUTE PROCEDURE CRIA_INDICE_PRIMARIO(:P_TMP_TABELA, :P_TABELA)"),
                 nomes(alvo));
}

// The merge of the TMP_ table into the real one. importaCarga() runs it after the key is built and
// while IndicesDaCarga looks after the table's indexes.
int atualizaRegistros(ImportTarget &alvo)
{
    return passo(alvo, "ATUALIZAREGISTROS",
                 QStringLiteral("EXECUTE PROCEDURE EXECUTA_COPIAATUALIZAREGISTRO(:P_TMP_TABELA, :P_TABELA)"), nomes(alvo));
}

// Takes no table names; importaCarga() runs it for the table USUARIO and does not let its result
// change its own.
int atualizaProxNumPedido(ImportTarget &alvo)
{
    return passo(alvo, "ATUALIZAPROXNUMPEDIDO", QStringLiteral("EXECUTE PROCEDURE EXECUTA_ATUPROXNUMPEDIDO"), {});
}

int atualizaFlag(ImportTarget &alvo)
{
    return passo(alvo, "ATUALIZAFLAG", QStringLiteral("EXECUTE PROCEDURE UPDATEFLAG(:P_TMP_TABELA, :P_TABELA)"),
                 nomes(alvo));
}

// Not a step of importaCarga(), which merges through atualizaRegistros(); both table names must be
// set before the call.
int copiaRegistros(ImportTarget &alvo)
{
    return passo(alvo, "COPIAREGISTROS", QStringLiteral("EXECUTE PROCEDURE COPIAREGISTROS(:P_TMP_TABELA, :P_TABELA)"),
                 nomes(alvo));
}

namespace {

// Writes the rows still waiting in the data set, which is the last, partly filled block or, for
// the classes of mantemTodasAsLinhas(), all of them. The caller commits.
int persiste(ImportTarget &alvo, GravadorTemporaria &gravador)
{
    ds::DataSet *ds = alvo.dataSetImportacao();
    if (!ds || !ds->isActive())
        return 0;
    try {
        gravador.grava(*ds, alvo.providerImportacao(), alvo.nomeTabelaTemporaria());
    } catch (const RecusaDeLinha &r) {
        esqueceBloco(alvo);
        // RecusaDeLinha is not a std::exception, so it is turned into one that the callers'
        // handlers catch.
        throw ds::DataSetError(r.mensagem);
    }
    esqueceBloco(alvo);
    return 0;
}

} // namespace

// Writes and commits the waiting rows with a writer of its own, for use outside importaCarga(). An
// exception from persiste() skips confirma() and reaches the caller.
int persisteRegistros(ImportTarget &alvo)
{
    GravadorTemporaria gravador(alvo.database());
    persiste(alvo, gravador);
    gravador.confirma();
    return 0;
}

int importaSQL(ImportTarget &alvo, const QString &linha)
{
    // A load line would be run as the tail of an INSERT statement; data never becomes SQL here.
    Utils::gravarLog(head(alvo, "ERRO", "IMPORTASQL") + alvo.nomeTabela().toUpper()
                     + QStringLiteral(" - IMPORTACAO POR SQL RECUSADA - SQL") + linha);
    return -1;
}

namespace {

// numero: the line's number in its file (0: not known).
int importaLinha(ImportTarget &alvo, const QString &linha, int numero, GravadorTemporaria &gravador)
{
    const QString tabela = alvo.nomeTabela().toUpper();
    ds::DataSet *ds = nullptr;
    ds::Provider *provider = nullptr;
    // Logs the reason and then the refused line, and cancels a row that is still being filled, so
    // the data set keeps whole rows. ds may still be null when the failure comes early.
    auto falha = [&](const QString &msg, const QString &linhaRecusada) {
        logErro(alvo, "IMPORTAPARSER", tabela, msg);
        logErro(alvo, "IMPORTAPARSER", tabela, linhaVisivel(tabela, linhaRecusada));
        if (ds && ds->isActive() && (ds->state() == ds::DataSet::State::Insert || ds->state() == ds::DataSet::State::Edit))
            ds->cancel();
        return -1;
    };
    try {
        alvo.getDataSetImportacao();
        ds = alvo.dataSetImportacao();
        provider = alvo.providerImportacao();
        if (!ds)
            throw ds::DataSetError(QStringLiteral("A entidade não tem conjunto de dados de importação"));
        if (!ds->isActive()) {
            if (ds->fieldDefs().isEmpty() && ds->provider()) {
                ds->open(); // the TMP_ table is new and empty: only its columns come back
            } else {
                // With fields already defined the data set is opened without its provider, so that
                // no query is run for them; the provider is put back afterwards.
                ds::Provider *p = ds->provider();
                ds->setProvider(nullptr);
                ds->open();
                ds->setProvider(p);
            }
        }
        ds->append();
        const QStringList valores = alvo.ajustFieldsAndValuesForInsertCommand(linha);
        // Declared before the values are set, so that it exists while they are assigned and
        // posted; its cuts are read after post().
        TextCutCollector cortes;
        // The second argument is the index of the last value, so 12 values give 11. A result other
        // than 0 skips the line without failing the import.
        if (alvo.setAtributo(valores, int(valores.size()) - 1) != 0) {
            ds->cancel();
            return 0;
        }
        ds->post();
        // A shortened text is a warning: the row has been posted and stays.
        for (const TextCut &c : cortes.cuts) {
            Utils::gravarLog(head(alvo, "ALERTA", "IMPORTAPARSER") + tabela + QStringLiteral(" - TEXTO CORTADO NA COLUNA ")
                             + c.column
                             + (numero > 0 ? QStringLiteral(", LINHA ") + QString::number(numero) : QString())
                             + QStringLiteral(": %1 CARACTERES, A COLUNA TEM %2").arg(c.length).arg(c.size));
        }
        // Added after post(), so that entry i is the source of row i; skipped lines get no entry.
        if (!mantemTodasAsLinhas(alvo))
            alvo.linhasPendentes.append(linha);
        // A block size of 0 or less counts as 1 and writes after each row.
        if (!mantemTodasAsLinhas(alvo) && ds->recordCount() >= std::max(1, alvo.blockSize())) {
            try {
                gravador.grava(*ds, provider, alvo.nomeTabelaTemporaria());
            } catch (const RecusaDeLinha &r) {
                // The line that filled the block need not be the refused one: a refusal of row 3
                // is traced to linhasPendentes[3]. The text is copied before esqueceBloco() clears
                // the list.
                const QString recusada =
                    r.linha < alvo.linhasPendentes.size() ? alvo.linhasPendentes.at(r.linha) : linha;
                esqueceBloco(alvo);
                return falha(r.mensagem, recusada);
            }
            esqueceBloco(alvo);
            gravador.confirmaSeGrande();
        }
        return 0;
    } catch (const std::exception &e) {
        return falha(textoErro(e), linha);
    }
}

} // namespace

// Takes a single line outside importaCarga(). The row reaches the TMP_ table just when it fills a
// block; until then it waits in the data set for persisteRegistros(). Line number 0 keeps the
// number out of the warnings.
int importaPARSER(ImportTarget &alvo, const QString &linha)
{
    GravadorTemporaria gravador(alvo.database());
    const int r = importaLinha(alvo, linha, 0, gravador);
    gravador.confirma();
    return r;
}

// Empty when this thread has met no engine error since the last esqueceErroBanco().
QString ultimoErroBanco()
{
    return t_erroBanco;
}

void esqueceErroBanco()
{
    t_erroBanco.clear();
}

int importaCarga(ImportTarget &alvo, const QString &arquivo, ProgressSink &progresso)
{
    esqueceErroBanco();
    alvo.releBlockSize();
    // A missing file counts as nothing to import and gives 0, before the lock is taken.
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile())
        return 0;
    // Two imports of one database would share the TMP_ and SP_ names.
    const ImportLock trava(alvo.database().path());
    // trava lives until the function returns, so the lock also covers the merge and the dropping
    // of the TMP_ table.
    if (!trava.isHeld()) {
        Utils::gravarLog(QStringLiteral("[ERRO][") + alvo.subClassName() + QStringLiteral("] [IMPORTACARGA] TABELA: ")
                         + tableNameFromFile(arquivo) + QStringLiteral(" - IMPORTACAO RECUSADA: ") + trava.error());
        return -1;
    }
    files::LineReader leitor;
    if (!leitor.open(arquivo)) {
        Utils::gravarLog(QStringLiteral("[ERRO][") + alvo.subClassName() + QStringLiteral("] [IMPORTACARGA] TABELA: ")
                         + tableNameFromFile(arquivo) + QStringLiteral(" - ") + leitor.errorString());
        return -1;
    }
    Utils::gravarLog(QStringLiteral("[IMPORTACAO][") + alvo.subClassName() + QStringLiteral("] [INICIO]"));

    int resultado = 0;
    bool lido = false; // the import data set was used in this run
    try {
        const int total = leitor.countLines();
        if (total < 0)
            throw std::runtime_error(leitor.errorString().toStdString());
        // At least 1, because the percentage below divides by it.
        const int maximo = std::max(total, 1);
        progresso.setMaximum(maximo);

        setNomeTabela(alvo, arquivo);
        const QString tabela = alvo.nomeTabela().toUpper();
        if (criaTabelaTemporaria(alvo) < 0)
            return -1;

        // Counts the lines really skipped, as a short file may end earlier. With one line skipped
        // the first data line is reported as 1 + 0 + 1 = 2.
        int saltadas = 0;
        for (int i = 0; i < alvo.numLinhasASaltar() && !leitor.atEnd(); ++i) {
            QString descarta;
            leitor.readLine(descarta);
            ++saltadas;
        }
        esqueceBloco(alvo);
        // The rows go to the TMP_ table in a transaction committed before the key is made.
        GravadorTemporaria gravador(alvo.database());
        int n = 0;
        QString linha;
        while (!leitor.atEnd()) {
            if (!leitor.readLine(linha))
                break;
            int r = 0;
            switch (alvo.tipoImportacao()) {
            case TipoImportacao::PARSER:
                // Done at the first line of the run; later rows wait in the same data set and must
                // not be emptied.
                if (!lido) {
                    // Rows left by a run that failed are not this file's.
                    alvo.getDataSetImportacao();
                    if (ds::DataSet *ds = alvo.dataSetImportacao(); ds && ds->isActive())
                        ds->emptyDataSet();
                    lido = true;
                }
                r = importaLinha(alvo, linha, saltadas + n + 1, gravador);
                break;
            case TipoImportacao::SQL:
                r = importaSQL(alvo, linha);
                break;
            // Lines are just counted here. lido stays false, so nothing is written at the end, but
            // the key and merge steps still run.
            case TipoImportacao::BATCH:
                break;
            }
            ++n;
            // Calculated in 64 bits, because n * 100 passes the range of int from 21474837 lines
            // on.
            const int p = int(qint64(n) * 100 / maximo);
            // Limits the updates to multiples of ten percent: of 1000 lines, numbers 100 to 109
            // all give 10 and update, 110 to 199 do not.
            if (p % 10 == 0) {
                progresso.setPosition(n);
                progresso.setText(QStringLiteral("Gravando ") + tabela + u' ' + QString::number(p) + u'%');
                progresso.update();
            }
            // The first refused line ends the reading. What was accepted before it is still
            // written and merged below, but the result stays -1.
            if (r != 0) {
                resultado = -1;
                break;
            }
        }
        // Tells a read error from the normal end of the file, since both end the loop.
        if (leitor.failed()) {
            logErro(alvo, "IMPORTACARGA", tabela, leitor.errorString());
            resultado = -1;
        }
        progresso.setPosition(maximo);
        progresso.update();

        // The last lines seldom fill a block, and some classes write no blocks at all, so the
        // remaining rows are written here.
        if (lido) {
            try {
                persiste(alvo, gravador);
            } catch (const std::exception &e) {
                // The rows before the refused one are in the TMP_ table and are merged.
                logErro(alvo, "IMPORTACARGA", tabela, textoErro(e));
                resultado = -1;
                if (ds::DataSet *ds = alvo.dataSetImportacao(); ds && ds->isActive())
                    ds->emptyDataSet();
            }
        }
        // The procedures below run in other transactions and would not see rows that are not
        // committed.
        gravador.confirma();

        // The key is built once over the filled table: cheaper than keeping
        // it up row by row while the table fills.
        const int passoIndice = criaIndicePrimario(alvo);
        if (tabela == u"USUARIO")
            atualizaProxNumPedido(alvo);
        // Stays -1 when the key could not be built, so the merge is left out and the import counts
        // as failed.
        int passoMerge = -1;
        if (passoIndice == 0) {
            IndicesDaCarga indices(alvo, tabela);
            passoMerge = atualizaRegistros(alvo);
            // Called here rather than left to the destructor, so that an index that could not be
            // built makes the import fail.
            if (indices.religa() != 0)
                passoMerge = -1;
        }
        // After a failed merge the second test is not reached, and the TMP_ table stays with its
        // rows; criaTabelaTemporaria() drops it in the next run.
        if (passoMerge != 0 || apagaTabelaTemporaria(alvo) != 0)
            resultado = -1;
    } catch (const std::exception &e) {
        logErro(alvo, "IMPORTACARGA", alvo.nomeTabela().toUpper(), textoErro(e));
        resultado = -1;
    }
    // Reached after success and after a caught exception alike, so no source lines are carried
    // into the next file.
    esqueceBloco(alvo);
    leitor.close();
    return resultado;
}

} // namespace load
