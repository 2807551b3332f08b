// The external-table load: removed records, the tables in map order, the
// order pairs and the index passes.

#include "importer/core/Passos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace importador {

namespace {

const QString CaixaConexao = QStringLiteral("Conexão com banco de dados");
// Both prefixes must stay above parPedido and parRetorno, which copy them during static
// initialisation. That runs from top to bottom within a source file.
const QString PrefixoExternal =
    QStringLiteral("Ocorreu um erro fechando a conexão com o banco de dados no external files: ");
const QString PrefixoConexao = QStringLiteral("Ocorreu um erro fechando a conexão com o banco de dados: ");

// The importer removes no old record versions: removing one rewrites an index
// page and a data page, and a kill between the two writes leaves a record
// without its index entries. The main program's attachments remove them.
constexpr auto SemColeta = db::Database::GarbageCollection::Off;

QString caminho(const QString &pasta, const QString &nome)
{
    return QDir(pasta).filePath(nome);
}

// Runs one step; on failure writes the database error line, records the
// code and returns false.
bool passo(Execucao &run, LogImportador &log, const QString &texto, int code, const std::function<void()> &f)
{
    // The callers put their commit inside f, so a failed commit is logged and recorded under the
    // same code as a failed statement. The session's transaction is not ended here.
    try {
        f();
        return true;
    } catch (const std::exception &e) {
        log.gravarErroBanco(texto, e);
        run.registrar(code);
        return false;
    }
}

// One statement, its parameters bound; the first output column as a variant.
QVariant rodar(Sessao &s, const QString &sql, const QVariantList &args = {})
{
    db::Statement q(s.t(), sql);
    for (int i = 0; i < args.size(); ++i)
        q.bind(i, args[i]);
    q.execute();
    // A procedure without output columns or without a row gives an invalid QVariant, which callers
    // read as 0 through toInt() or as an empty text through toString(). Only the first row is
    // fetched.
    if (q.columnCount() > 0 && q.next())
        return q.value(0);
    return {};
}

} // namespace

// Never throws a database error to the caller: failure is an empty optional, with the text in erro
// if one was passed. No code is recorded here, so callers that need the connection must do it.
std::optional<db::Database> Execucao::conectar(QString *erro) const
{
    try {
        return db::Database::attach(ambiente.banco, ambiente.usuario, ambiente.senha, SemColeta);
    } catch (const std::exception &e) {
        if (erro)
            *erro = QString::fromLocal8Bit(e.what());
        return std::nullopt;
    }
}

// A failure is shown to the user through the port, after the given prefix, and is not logged. The
// caller records the code, since the right one depends on the step.
bool Execucao::desconectar(db::Database &banco, const QString &prefixo) const
{
    try {
        banco.detach();
        return true;
    } catch (const db::Error &e) {
        port.mostrarErro(prefixo + QStringLiteral("\n\n") + e.message(), CaixaConexao);
        return false;
    }
}

// The underscore name is the path that CRIATABELAEXTERNA was given beforehand, so the move is what
// puts data behind the external table: TMP_PEDIDO.TBL becomes _TMP_PEDIDO.TBL. Call it while the
// working attachment is detached.
bool moverParaPosicao(const QString &pasta, const QString &arquivo, LogImportador &log)
{
    const QString destino = caminho(pasta, QLatin1Char('_') + arquivo);
    // QFile::rename() does not overwrite, so a leftover from an earlier load has to go first. If
    // it cannot be deleted, the received file is still untouched.
    if (QFileInfo::exists(destino) && !QFile::remove(destino)) {
        log.gravar(QStringLiteral("Não foi possivel deletar o arquivo ") + destino + QLatin1Char('\n'));
        return false;
    }
    const QString origem = caminho(pasta, arquivo);
    if (!QFile::rename(origem, destino)) {
        log.gravar(QStringLiteral("Não foi possivel renomear o arquivo ") + origem + QLatin1Char('\n'));
        return false;
    }
    return true;
}

void recuperarArquivosInterrompidos(const QString &pasta, LogImportador &log)
{
    for (const QString &nome : z8Base::listarArquivos(pasta, QStringLiteral(".TBL"))) {
        if (!nome.startsWith(QLatin1Char('_')))
            continue;
        const QString recebido = nome.mid(1);
        if (!recebido.startsWith(QStringLiteral("TMP_")) && recebido != QStringLiteral("REGISTROSREMOVIDOS.TBL"))
            continue;
        // A newly received file takes precedence over the interrupted one. The old file stays
        // under its underscore name until moverParaPosicao() replaces it.
        if (QFileInfo::exists(caminho(pasta, recebido)))
            continue;
        if (QFile::rename(caminho(pasta, nome), caminho(pasta, recebido)))
            log.gravar(QStringLiteral("[ARQUIVO DE CARGA INTERROMPIDA RETOMADO] - [") + recebido + QStringLiteral("]\n"));
    }
}

// Runs in two attachments: the first declares the external table, then the file is moved while
// detached, and the second calls the removal procedure twice and drops the temporary table.
// Returns -1 with a code recorded on failure. A result of 0 means the removal was done or was
// skipped because the file could not be moved.
int RemocaoRegistro::StartRemocao(const QString &pasta, LogImportador &log, Execucao &run)
{
    std::optional<db::Database> banco = run.conectar();
    if (!banco) {
        run.registrar(codigo::FalhaConexao);
        return -1;
    }
    Sessao s(*banco);
    try {
        s.iniciar();
    } catch (const std::exception &) {
        log.quebrarLinha();
        log.gravar(QStringLiteral("RemocaoRegistro::StartRemocao Erro ao inicializar a transacao"));
        run.registrar(codigo::RemocaoTransacao);
        return -1;
    }
    run.port.setTituloModulo(QStringLiteral("Removendo Registros"));
    run.port.setTituloProcesso(QStringLiteral("Executando Remoção de Registros"));
    run.port.setSubTituloVisivel(true);
    run.port.zerarProgresso();

    const QString arquivo = QStringLiteral("REGISTROSREMOVIDOS.TBL");
    // The table is declared and committed while the file still has its received name, so the path
    // given here is the one it will have after the move.
    if (!passo(run, log, QStringLiteral("[Tabela:: TMP_REGISTROSREMOVIDOS]"), codigo::RemocaoTabelaExterna, [&] {
            rodar(s, QStringLiteral("EXECUTE PROCEDURE CRIATABELAEXTERNA(?, ?, ?)"),
                     {QStringLiteral("TMP_REGISTROSREMOVIDOS"), QStringLiteral("REGISTROSREMOVIDOS"),
                      caminho(pasta, QLatin1Char('_') + arquivo)});
            s.confirmar();
        }))
        return -1;

    // The engine lets go of the external file only when detached.
    s.terminar();
    if (!run.desconectar(s.banco, PrefixoExternal)) {
        run.registrar(codigo::RemocaoTabelaExterna);
        return -1;
    }
    // A file that cannot be put in place skips the removal: the load goes
    // on and the received file stays for the next load.
    if (!moverParaPosicao(pasta, arquivo, log))
        return 0;

    // A failed attach does not return here. The throw below sends it through the same handler as a
    // failed start, so FalhaConexao and then RemocaoTransacaoAposMover are both passed to
    // registrar().
    banco = run.conectar();
    if (!banco)
        run.registrar(codigo::FalhaConexao);
    Sessao s2(banco ? *banco : db::Database());
    try {
        if (!banco)
            throw db::Error(QStringLiteral("not attached"));
        s2.iniciar();
    } catch (const std::exception &) {
        log.gravar(QStringLiteral("ImportaCarga::Erro ao inicializar a transacao para os external files - 2"));
        run.registrar(codigo::RemocaoTransacaoAposMover);
        return -1;
    }

    const QString textoErro =
        QStringLiteral("[ERRO EXECUTANDO REMOCAO DE REGISTROS PARA TABELA] - [REGISTROSREMOVIDOS]");
    int parada = 0;
    // The first call passes 0 and keeps the returned number in parada; the second passes that
    // number and ignores its own result. If the first returns 7, the second is called with 7. Each
    // call commits and adds 50 to the progress, 100 in all, and a failure in the first prevents
    // the second.
    auto chamada = [&](int code, bool primeira) {
        try {
            const QVariant v = rodar(s2, QStringLiteral("EXECUTE PROCEDURE APAGA_REGISTROS_REMOVIDOS(?)"), {parada});
            if (primeira)
                parada = v.toInt();
            s2.confirmar();
            run.port.incrementarProgresso(50);
            return true;
        } catch (const std::exception &e) {
            s2.terminar();
            log.quebrarLinha();
            log.gravarErroBanco(textoErro, e);
            run.registrar(code);
            return false;
        }
    };
    if (!chamada(codigo::RemocaoPrimeiraChamada, true) || !chamada(codigo::RemocaoSegundaChamada, false))
        return -1;

    // Dropping the table comes after both calls have committed, because it is their input.
    if (!passo(run, log, QStringLiteral("[TMP_REGISTROSREMOVIDOS::Removendo a tabela]"),
               codigo::RemocaoApagarTemporaria, [&] {
                   rodar(s2, QStringLiteral("EXECUTE PROCEDURE REMOVETABELATEMPORARIA(?)"),
                            {QStringLiteral("TMP_REGISTROSREMOVIDOS")});
                   s2.confirmar();
               }))
        return -1;
    log.gravar(QStringLiteral("[TABELA REMOVIDA][TMP_REGISTROSREMOVIDOS] [FIM]\n"));

    s2.terminar();
    if (!run.desconectar(s2.banco, PrefixoExternal)) {
        run.registrar(codigo::FalhaConexao);
        return -1;
    }
    return 0;
}

namespace {

// What differs between the two parent and child pairs, so that par() can serve both: the table
// names, the codes for each step, and the texts for log and error box. codigoExterna covers the
// declaration of the tables as well as the detach and the moves.
struct Par
{
    QString pai, filho;
    int codigoExterna, codigoPai, codigoFilho;
    QString textoExterna;
    QString transacao; // the log line of a transaction that cannot start
    QString prefixoDesconexao;
};

const Par parPedido{QStringLiteral("PEDIDO"),
                    QStringLiteral("ITEMPEDIDO"),
                    codigo::CargaExternaPedido,
                    codigo::CargaChavesPedido,
                    codigo::CargaChavesItemPedido,
                    QStringLiteral("[Tabela:: PEDIDO]"),
                    QStringLiteral("ImportaCarga::Erro ao inicializar a transacao para os external files - 2"),
                    PrefixoExternal};
const Par parRetorno{QStringLiteral("RETORNO"),
                     QStringLiteral("ITEMRETORNO"),
                     codigo::CargaExternaRetorno,
                     codigo::CargaChavesRetorno,
                     codigo::CargaChavesItemRetorno,
                     QStringLiteral("[Tabela:: TMP_RETORNO e TMP_ITEMRETORNO]"),
                     QStringLiteral("ImportaCarga::Erro ao inicializar a transacao para os external files - 3"),
                     PrefixoConexao};

// The load of one folder, on one attachment that is renewed around every
// move of a received file.
class Carga
{
public:
    Carga(const QString &pasta, LogImportador &log, Execucao &run) : pasta(pasta), log(log), run(run) {}

    int executar();

private:
    // An empty or unattached session is turned into an exception, so it ends in the same log line
    // and code as a transaction that fails to start.
    bool iniciarTransacao(const QString &linha)
    {
        try {
            if (!s || !s->banco.isAttached())
                throw db::Error(QStringLiteral("not attached"));
            s->iniciar();
            return true;
        } catch (const std::exception &) {
            log.gravar(linha);
            run.registrar(codigo::CargaTransacao);
            return false;
        }
    }
    // Detach, move the received files into place, attach again and start a
    // transaction. A failed detach or move records `code`.
    bool moverArquivos(const QStringList &arquivos, int code, const QString &prefixo, const QString &linha)
    {
        // The transaction has to end before the detach, and the detach has to come before the
        // moves, since the engine holds external files while attached.
        s->terminar();
        if (!run.desconectar(s->banco, prefixo)) {
            run.registrar(code);
            return false;
        }
        // Stops at the first file that fails. With two files, the first may then already carry its
        // underscore name; recuperarArquivosInterrompidos() can turn it back. The session remains
        // detached, so the caller has to give up the load.
        for (const QString &a : arquivos) {
            if (!moverParaPosicao(pasta, a, log)) {
                run.registrar(code);
                return false;
            }
        }
        // An attach failure goes on with an empty Database, which makes iniciarTransacao() fail.
        // Both FalhaConexao and CargaTransacao are then passed to registrar(), in that order.
        std::optional<db::Database> banco = run.conectar();
        if (!banco)
            run.registrar(codigo::FalhaConexao);
        s.emplace(banco ? *banco : db::Database());
        return iniciarTransacao(linha);
    }
    QVariant sql(const QString &text, const QVariantList &args = {}) { return rodar(*s, text, args); }
    bool par(const Par &p);
    bool tabela(const QString &arquivo, const QString &t);
    bool removerTemporariasDoPar(const Par &p);
    bool passoIndices(const QString &logAntes, const QString &modelo, int codeLista, const QString &textoItem,
                      int codeItem);

    QString pasta;
    LogImportador &log;
    Execucao &run;
    std::optional<Sessao> s;
    int incremento = 0;
    QStringList emPosicao; // received files imported, deleted after the last detach
};

// Declares both external tables in one transaction and moves both files in one detach, then runs
// the key update for the parent and after it for the child. The TMP_ tables are kept on success;
// removerTemporariasDoPar() drops them once the whole map has been worked through.
bool Carga::par(const Par &p)
{
    log.gravar(QStringLiteral("[IMPORTACAO][") + p.pai + QStringLiteral(" / ") + p.filho + QStringLiteral("] [INICIO]\n"));
    if (!passo(run, log, p.textoExterna, p.codigoExterna, [&] {
            for (const QString &t : {p.pai, p.filho})
                sql(QStringLiteral("EXECUTE PROCEDURE CRIATABELAEXTERNA(?, ?, ?)"),
                    {QStringLiteral("TMP_") + t, t, caminho(pasta, QStringLiteral("_TMP_") + t + QStringLiteral(".TBL"))});
            s->confirmar();
        }))
        return false;
    const QStringList arquivos{QStringLiteral("TMP_") + p.pai + QStringLiteral(".TBL"),
                               QStringLiteral("TMP_") + p.filho + QStringLiteral(".TBL")};
    if (!moverArquivos(arquivos, p.codigoExterna, p.prefixoDesconexao, p.transacao))
        return false;
    // Noted only after the moves succeeded. executar() deletes these files at its very end, so a
    // load that fails earlier leaves them on disk.
    for (const QString &a : arquivos)
        emPosicao << QLatin1Char('_') + a;
    // Each table has its own code and its own commit: if the child fails, the parent's update
    // stays committed. The progress moves once per table, so a pair counts as two files.
    for (const auto &[t, code] : {std::pair{p.pai, p.codigoPai}, std::pair{p.filho, p.codigoFilho}}) {
        run.port.setTituloProcesso(QStringLiteral("Importando tabela ") + t);
        if (!passo(run, log, QStringLiteral("[TMP_") + t + QStringLiteral("::Atualizando registros]"), code, [&] {
                sql(QStringLiteral("EXECUTE PROCEDURE ATUALIZA_CHAVES_PEDIDO(?)"), {QStringLiteral("TMP_") + t});
                s->confirmar();
            }))
            return false;
        run.port.incrementarProgresso(incremento);
        log.gravar(QStringLiteral("[IMPORTACAO][") + t + QStringLiteral("] [FIM]\n"));
    }
    return true;
}

// Loads one ordinary table: declare the external table, move the file, check for duplicates,
// remove old records, copy, drop the temporary table. Each step commits by itself, so a later
// failure does not roll back earlier steps. A false result ends the whole load, with the code
// already recorded.
bool Carga::tabela(const QString &arquivo, const QString &t)
{
    const QString x = tabelaTemporaria(t);
    const QString tabelaTexto = QStringLiteral("[Tabela:: ") + t + QLatin1Char(']');
    run.port.setTituloProcesso(QStringLiteral("Importando tabela ") + t);
    run.port.incrementarProgresso(incremento);
    log.gravar(QStringLiteral("[IMPORTACAO][") + t + QStringLiteral("] [INICIO]\n"));

    if (!passo(run, log, tabelaTexto, codigo::CargaTabelaExterna, [&] {
            sql(QStringLiteral("EXECUTE PROCEDURE CRIATABELAEXTERNA(?, ?, ?)"),
                {x, t, caminho(pasta, QLatin1Char('_') + arquivo)});
            s->confirmar();
        }))
        return false;
    if (!moverArquivos({arquivo}, codigo::CargaTabelaExterna, PrefixoConexao,
                       QStringLiteral("ImportaCarga::Erro ao inicializar a transacao para os external files - 4")))
        return false;
    emPosicao << QLatin1Char('_') + arquivo;

    // The duplicate check reads the received file, now in place.
    QString repetidos;
    if (!passo(run, log, tabelaTexto, codigo::CargaVerificaDuplicados, [&] {
            repetidos = sql(QStringLiteral("EXECUTE PROCEDURE VERIFICA_ITEM_REPETIDOS(?, ?)"), {x, t}).toString().trimmed();
            s->confirmar();
        }))
        return false;
    // Any text left after trimming names repeated items. The load stops before the removal of old
    // records and the copy, so neither has run for this table.
    if (!repetidos.isEmpty()) {
        log.gravar(QStringLiteral("OS seguintes itens ") + repetidos + QStringLiteral(" ,da tabela ") + t
                   + QStringLiteral(" vieram duplicados.\n"));
        run.registrar(codigo::CargaDuplicados);
        return false;
    }

    // For USUARIO only, the removal and the copy are bracketed by two calls of the same procedure,
    // with 0 before and 1 after. Keep both calls around these steps; for other tables the short
    // circuit skips them.
    const bool usuario = t == QLatin1String("USUARIO");
    const QString textoProxNum = QLatin1Char('[') + t + QStringLiteral("::EXECUTA_ATUPROXNUMPEDIDO]");
    if (usuario && !passo(run, log, textoProxNum, codigo::CargaSalvarProxNumPedido, [&] {
            sql(QStringLiteral("EXECUTE PROCEDURE EXECUTA_ATUPROXNUMPEDIDOEXT(0)"));
            s->confirmar();
        }))
        return false;
    // The number returned is only written to the log and does not affect the next steps.
    if (!passo(run, log, tabelaTexto, codigo::CargaRemoverAntigos, [&] {
            const int c = sql(QStringLiteral("EXECUTE PROCEDURE REMOVER_REGISTROS_ANTIGOS(?, ?)"), {x, t}).toInt();
            log.gravar(QStringLiteral("[REMOVER_REGISTROS_ANTIGOS][") + t + QStringLiteral("][") + QString::number(c)
                       + QStringLiteral("]\n"));
            s->confirmar();
        }))
        return false;
    if (!passo(run, log, QLatin1Char('[') + t + QStringLiteral("::Atualizando registros]"), codigo::CargaCopia, [&] {
            sql(QStringLiteral("EXECUTE PROCEDURE EXECUTA_COPIAATUALIZAREGISTRO(?, ?)"), {x, t});
            s->confirmar();
        }))
        return false;
    if (!passo(run, log, QLatin1Char('[') + t + QStringLiteral("::Removendo a tabela]"), codigo::CargaApagarTemporaria,
               [&] {
                   sql(QStringLiteral("EXECUTE PROCEDURE REMOVETABELATEMPORARIA(?)"), {x});
                   s->confirmar();
               }))
        return false;
    log.gravar(QStringLiteral("[IMPORTACAO][") + t + QStringLiteral("] [FIM]\n"));
    if (usuario && !passo(run, log, textoProxNum, codigo::CargaRestaurarProxNumPedido, [&] {
            sql(QStringLiteral("EXECUTE PROCEDURE EXECUTA_ATUPROXNUMPEDIDOEXT(1)"));
            s->confirmar();
        }))
        return false;
    return true;
}

// Parent and child are dropped in separate commits, so a failure on the child leaves the parent's
// table already dropped.
bool Carga::removerTemporariasDoPar(const Par &p)
{
    for (const QString &t : {p.pai, p.filho}) {
        const QString x = QStringLiteral("TMP_") + t;
        if (!passo(run, log, QLatin1Char('[') + x + QStringLiteral("::Removendo a tabela]"),
                   codigo::CargaApagarTemporaria, [&] {
                       sql(QStringLiteral("EXECUTE PROCEDURE REMOVETABELATEMPORARIA(?)"), {x});
                       s->confirmar();
                   }))
            return false;
    }
    return true;
}

// Applies one statement to each index in the list. The %1 in modelo takes the quoted name: IX_A
// with the first model gives ALTER INDEX "IX_A" INACTIVE; as the text to run. It opens its own
// transactions on the session's attachment, so the session's own one should be ended before the
// call.
bool Carga::passoIndices(const QString &logAntes, const QString &modelo, int codeLista, const QString &textoItem,
                         int codeItem)
{
    log.gravar(logAntes);
    QStringList indices;
    if (!passo(run, log, QStringLiteral("[ERRO REFAZENDO INDICES]"), codeLista, [&] {
            db::Transaction tr(s->banco, db::TransactionOptions::concurrencyWait());
            // Leaves out indexes behind foreign keys and other constraints, and the system ones.
            // There is no filter on the active state, so the activating pass also finds the
            // indexes just switched off, and those that an earlier stopped run left inactive.
            db::Statement q(tr, QStringLiteral(
                "SELECT UPPER(TRIM((A.RDB$INDEX_NAME))) FROM RDB$INDICES A LEFT JOIN   RDB$RELATION_CONSTRAINTS B "
                "ON B.RDB$INDEX_NAME = A.RDB$INDEX_NAME WHERE A.RDB$FOREIGN_KEY IS NULL AND "
                "B.RDB$CONSTRAINT_TYPE IS NULL AND NOT UPPER(A.RDB$INDEX_NAME) CONTAINING 'RDB$' "
                "ORDER BY A.RDB$INDEX_NAME ASC"));
            q.execute();
            // All names are collected and the cursor closed before the first index is altered, so
            // no open query on the system tables overlaps with the changes.
            while (q.next())
                indices << q.toTrimmedString(0);
            q.close();
            tr.commit();
        }))
        return false;
    for (const QString &nome : indices) {
        // A name from the system tables, quoted.
        const QString quoted = QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QStringLiteral("\"\""))
                               + QLatin1Char('"');
        // One transaction per index: changes already committed stay when a later index fails, and
        // the pass stops there.
        if (!passo(run, log, textoItem, codeItem, [&] {
                db::Transaction tr(s->banco, db::TransactionOptions::concurrencyWait());
                s->banco.executeImmediate(modelo.arg(quoted), tr);
                tr.commit();
            }))
            return false;
    }
    return true;
}

// Order of the load: attach, count the files, work through the table map, drop the pairs'
// temporary tables, run the three index passes, detach, delete the imported files. Any failure
// before the deletion returns -1 with a code recorded and leaves the files in place.
int Carga::executar()
{
    // Attaches directly instead of through conectar(), so that the exception itself is at hand for
    // the log.
    try {
        s.emplace(db::Database::attach(run.ambiente.banco, run.ambiente.usuario, run.ambiente.senha, SemColeta));
    } catch (const std::exception &e) {
        log.gravarErroBanco(QStringLiteral("[ERRO DE CONEXÃO]"), e);
        run.registrar(codigo::FalhaConexao);
        return -1;
    }
    // A second attachment, idle for the whole load, keeps the database open
    // in the engine, so the working one is renewed around each move without
    // the engine closing and reopening the file every time. Files moved into
    // place were never opened before their move. It is let go before the
    // imported files are deleted.
    std::optional<db::Database> mantida = run.conectar();

    QStringList arquivos = z8Base::listarArquivos(pasta, QStringLiteral(".TBL"));
    const int n = int(arquivos.size());
    run.port.setTotalEtapas(n);
    log.gravar(QStringLiteral("[STARTUP DA IMPORTACAO] - [NUMERO DE ARQUIVOS IDENTIFICADOS : ") + QString::number(n)
               + QStringLiteral(" ]\n"));
    run.port.setTituloModulo(QStringLiteral("Importação de Carga do Sistema"));
    run.port.setSubTituloVisivel(true);
    // Nothing to import is a success: it detaches and returns 0 without touching the indexes. It
    // also keeps n = 0 away from the division below.
    if (n == 0) {
        log.gravar(QStringLiteral("[NAO EXISTE ARQUIVO TBL]\n"));
        if (!run.desconectar(s->banco, PrefixoConexao)) {
            run.registrar(codigo::FalhaConexao);
            return -1;
        }
        return 0;
    }
    run.port.zerarProgresso();
    // Integer division, so the steps may add up to less than 100: 7 files give 14 each, 98 in
    // total.
    incremento = 100 / n;

    bool pedidos = false, retornos = false;
    const QString linhaTransacao = QStringLiteral("ImportaCarga::Erro ao inicializar a transacao para os external files - 1");
    // The map decides the order of loading, not the order in which the files were listed. Files
    // whose table is not in the map are never matched and stay where they are.
    for (const LinhaMapa &linha : mapaTabelas()) {
        const QString &t = linha.tabela;
        // Walks a copy, because arquivos itself is changed inside the loop.
        for (const QString &arquivo : QStringList(arquivos)) {
            if (tabelaDoArquivo(arquivo) != t)
                continue;
            if (!iniciarTransacao(linhaTransacao))
                return -1;
            if (t == QLatin1String("PEDIDO") || t == QLatin1String("RETORNO")) {
                const bool ePedido = t == QLatin1String("PEDIDO");
                (ePedido ? pedidos : retornos) = true;
                if (!par(ePedido ? parPedido : parRetorno))
                    return -1;
                continue;
            }
            // A child file is loaded by par() together with its parent, so its own turn only ends
            // the transaction just started.
            if (t == QLatin1String("ITEMPEDIDO") || t == QLatin1String("ITEMRETORNO")) {
                s->terminar();
                continue;
            }
            if (!tabela(arquivo, t))
                return -1;
            s->terminar();
            // One file is taken per ordinary table; the break then moves on to the next entry of
            // the map.
            arquivos.removeOne(arquivo);
            break;
        }
    }

    if (!iniciarTransacao(linhaTransacao))
        return -1;
    // Only pairs that were loaded have temporary tables to drop. The flags were set just before
    // par() ran.
    if ((pedidos && !removerTemporariasDoPar(parPedido)) || (retornos && !removerTemporariasDoPar(parRetorno)))
        return -1;
    s->terminar();

    run.port.setTituloProcesso(QStringLiteral("Refazendo os índices do banco de dados..."));
    log.gravar(QStringLiteral("[INDICES] [REFAZENDO OS ÍNDICES DO BANCO DE DADOS] [INICIO]\n"));
    // The order matters: deactivate, activate, then statistics. Activating an inactive index makes
    // the engine rebuild it from the loaded data, and the statistics are then computed on the
    // rebuilt index. The || chain stops at the first pass that fails.
    if (!passoIndices(QStringLiteral("[INDICES] [DESATIVANDO OS ÍNDICES DO BANCO DE DADOS]\n"),
                      QStringLiteral("ALTER INDEX %1 INACTIVE;"), codigo::IndicesListaDesativar,
                      QStringLiteral("[ERRO REFAZENDO INDICES] [ERRO AO DESATIVAR OS INDICES]"), codigo::IndicesDesativar)
        || !passoIndices(QStringLiteral("[INDICES] [ATIVANDO OS ÍNDICES DO BANCO DE DADOS]\n"),
                         QStringLiteral("ALTER INDEX %1 ACTIVE;"), codigo::IndicesListaAtivar,
                         QStringLiteral("[ERRO REFAZENDO INDICES][ERRO AO ATIVAR OS INDICES]"), codigo::IndicesAtivar)
        || !passoIndices(QStringLiteral("[INDICES] [AJUSTANDO AS ESTATÍSTICAS DOS ÍNDICES DO BANCO DE DADOS]\n"),
                         QStringLiteral("SET STATISTICS INDEX %1;"), codigo::IndicesListaEstatisticas,
                         QStringLiteral("[ERRO REFAZENDO INDICES] [ERRO AO SETAR AS ESTATÍSTICAS DOS INDICES]"),
                         codigo::IndicesEstatisticas))
        return -1;
    log.gravar(QStringLiteral("[INDICES] [REFAZENDO OS ÍNDICES DO BANCO DE DADOS] [FIM]\n"));
    log.gravar(QStringLiteral("[FIM DA IMPORTACAO]\n"));

    // The deletion below is reached only after a successful detach. If the detach fails, the files
    // stay on disk and the result is -1, although the data is already committed.
    if (!run.desconectar(s->banco, PrefixoConexao)) {
        run.registrar(codigo::FalhaConexao);
        return -1;
    }
    // May be empty already, since its attach was not checked; the reset then does nothing.
    mantida.reset();
    // Detached: the engine holds none of the imported files any more.
    for (const QString &f : emPosicao) {
        // A file that cannot be deleted is only logged and the result is still 0, because its data
        // has been imported.
        const QString path = caminho(pasta, f);
        if (QFileInfo::exists(path) && !QFile::remove(path))
            log.gravar(QStringLiteral("Não foi possivel deletar o arquivo ") + path + QLatin1Char('\n'));
    }
    return 0;
}

} // namespace

// Uses a fresh Carga for each call, so the session, the progress step and the list of moved files
// never carry over between loads.
int importadorCarga::ImportaCarga(const QString &pasta, LogImportador &log, Execucao &run)
{
    return Carga(pasta, log, run).executar();
}

} // namespace importador
