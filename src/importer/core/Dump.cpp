// The dump export and import (the engine's own backup format, through the
// services API) and the emptying of the distributor's tables.

#include "importer/core/Passos.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace importador {

namespace {

// Rows the distributor's load never fills: the local orders and the
// system's own tables.
const QSet<QString> &tabelasMantidas()
{
    // These names are also in the table map, so this set is what makes apagarBanco skip them. The
    // comparison is case-sensitive, so an entry has to be spelled as in the map.
    static const QSet<QString> t{QStringLiteral("PEDIDO"),   QStringLiteral("ITEMPEDIDO"), QStringLiteral("RETORNO"),
                                 QStringLiteral("ITEMRETORNO"), QStringLiteral("NAOVENDA"), QStringLiteral("SYSPARAM"),
                                 QStringLiteral("VERSAOFDB")};
    return t;
}

// Quotes an SQL identifier, doubling each quote inside it: A"B becomes "A""B". A quoted name keeps
// its case, so it must be spelled exactly as the system tables store it.
QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// DELETE of the rows of `tabela` that no row of any table refers to
// through a foreign key, so that no cascade reaches a kept row. Names come
// from the system tables.
QString deleteSemReferencias(db::Transaction &tr, const QString &tabela)
{
    // One row per column of each foreign key that points at `tabela`: constraint, child table,
    // child column and parent column. Joining the two index segments on their position pairs the
    // columns of a composite key. The ORDER BY keeps the rows of one constraint together, which
    // the grouping loop below depends on.
    db::Statement q(tr, QStringLiteral(
        "SELECT TRIM(RC.RDB$CONSTRAINT_NAME), TRIM(RC.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME), "
        "TRIM(PS.RDB$FIELD_NAME) "
        "FROM RDB$RELATION_CONSTRAINTS RC "
        "JOIN RDB$REF_CONSTRAINTS R ON R.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME "
        "JOIN RDB$RELATION_CONSTRAINTS PC ON PC.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ "
        "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
        "JOIN RDB$INDEX_SEGMENTS PS ON PS.RDB$INDEX_NAME = PC.RDB$INDEX_NAME "
        " AND PS.RDB$FIELD_POSITION = S.RDB$FIELD_POSITION "
        "WHERE RC.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' AND PC.RDB$RELATION_NAME = ? "
        "ORDER BY 1, S.RDB$FIELD_POSITION"));
    q.bind(0, tabela);
    q.execute();
    // P is the alias of the parent row being deleted and F that of the child row in each subquery;
    // the join conditions below are built on these two letters.
    QString sql = QStringLiteral("DELETE FROM ") + quoted(tabela) + QStringLiteral(" P");
    QString atual, condicao;
    QStringList guardas;
    // Turns the condition gathered for one constraint into a guard. With an empty condition it
    // adds nothing, which covers the first constraint of the loop and a table that no key refers
    // to.
    auto fecha = [&](const QString &filha) {
        if (!condicao.isEmpty())
            guardas << QStringLiteral("NOT EXISTS (SELECT 1 FROM ") + quoted(filha) + QStringLiteral(" F WHERE ")
                           + condicao + QLatin1Char(')');
    };
    QString filhaAtual;
    while (q.next()) {
        const QString restricao = q.toString(0), filha = q.toString(1);
        // A new constraint name ends the previous group. Two keys from the same child table
        // therefore give two separate guards, and a row must pass both.
        if (restricao != atual) {
            fecha(filhaAtual);
            atual = restricao;
            filhaAtual = filha;
            condicao.clear();
        }
        // Columns of one key are joined with AND inside a single subquery. A key (A, B) of table X
        // pointing at (C, D) gives NOT EXISTS (SELECT 1 FROM "X" F WHERE F."A" = P."C" AND F."B" =
        // P."D").
        if (!condicao.isEmpty())
            condicao += QStringLiteral(" AND ");
        condicao += QStringLiteral("F.") + quoted(q.toString(2)) + QStringLiteral(" = P.") + quoted(q.toString(3));
    }
    // The loop closes a group only when the next one starts, so the last one is closed here;
    // without this its references would go unchecked.
    fecha(filhaAtual);
    // With no foreign key pointing at the table there is no WHERE, and the DELETE takes every row.
    if (!guardas.isEmpty())
        sql += QStringLiteral(" WHERE ") + guardas.join(QStringLiteral(" AND "));
    return sql;
}

} // namespace

// Backs up to a temporary file beside the target and moves it into place only when complete, so a
// failed backup leaves an earlier dump as it was.
int exportarDump(const Ambiente &ambiente, const QString &dumpFile, ProgressPort &port)
{
    Execucao run(ambiente, port);
    LogImportador log(ambiente.pastaPrograma, QStringLiteral("EXPDUMP"), port);
    port.setTituloModulo(QStringLiteral("Exportando o banco de dados"));
    log.gravar(QStringLiteral("[EXPORTACAO DO BANCO DE DADOS] [INICIO]\n"));
    const QString temporario = dumpFile + QStringLiteral(".tmp");
    try {
        // Clears what an interrupted run may have left under the temporary name.
        QFile::remove(temporario);
        db::backup(ambiente.banco, temporario, ambiente.usuario, ambiente.senha);
        // A failed move is thrown as a db::Error so that it takes the same path as a failed
        // backup: temporary removed, error logged, DumpExportar recorded.
        if (!substituirArquivo(temporario, dumpFile))
            throw db::Error(QStringLiteral("could not move the dump to ") + dumpFile);
        log.gravar(QStringLiteral("[EXPORTACAO DO BANCO DE DADOS] [FIM]\n"));
    } catch (const std::exception &e) {
        QFile::remove(temporario);
        log.gravarErroBanco(QStringLiteral("[ERRO EXPORTANDO O BANCO DE DADOS]"), e);
        log.quebrarLinha();
        run.registrar(codigo::DumpExportar);
    }
    log.fechar();
    return run.retorno;
}

int importarDump(const Ambiente &ambiente, const QString &dumpFile, const QString &rulesFile, ProgressPort &port)
{
    Execucao run(ambiente, port);
    {
        // The log lives in its own block so that it is closed and destroyed before the rules step,
        // which keeps a separate log.
        LogImportador log(ambiente.pastaPrograma, QStringLiteral("IMPDUMP"), port);
        port.setTituloModulo(QStringLiteral("Importando o banco de dados"));
        log.gravar(QStringLiteral("[IMPORTACAO DO BANCO DE DADOS] [INICIO]\n"));
        // Restored beside the live file, which it replaces only once usable.
        const QString temporario = ambiente.banco + QStringLiteral(".restaurando");
        try {
            QFile::remove(temporario);
            db::restore(dumpFile, temporario, ambiente.usuario, ambiente.senha, true);
            QString erro;
            // The check comes before the swap: a dump that restores but cannot be used ends in the
            // catch below, with the live file still untouched.
            if (!bancoUtilizavel(temporario, ambiente, &erro))
                throw db::Error(erro);
            if (!substituirArquivo(temporario, ambiente.banco))
                throw db::Error(QStringLiteral("could not replace ") + ambiente.banco);
            log.gravar(QStringLiteral("[IMPORTACAO DO BANCO DE DADOS] [FIM]\n"));
        } catch (const std::exception &e) {
            QFile::remove(temporario);
            log.gravarErroBanco(QStringLiteral("[ERRO IMPORTANDO O BANCO DE DADOS]"), e);
            log.quebrarLinha();
            run.registrar(codigo::DumpImportar);
        }
        log.fechar();
    }
    // Rules are applied only after a successful restore. Sharing `run` lets a code recorded by
    // that step become the result returned here.
    if (run.retorno == 0 && !rulesFile.isEmpty() && rulesFile != QLatin1String("NULL"))
        GerarDump().ImportarRegrasDb(rulesFile, run);
    return run.retorno;
}

// Deletes in one transaction, so an exception at any table leaves the database as it was before
// the call.
int apagarBanco(const Ambiente &ambiente, ProgressPort &port)
{
    Execucao run(ambiente, port);
    LogImportador log(ambiente.pastaPrograma, QStringLiteral("APAGABD"), port);
    port.setTituloModulo(QStringLiteral("Apagando o banco de dados"));
    log.gravar(QStringLiteral("[APAGANDO O BANCO DE DADOS] [INICIO]\n"));
    try {
        db::Database banco = db::Database::attach(ambiente.banco, ambiente.usuario, ambiente.senha);
        {
            // The inner block destroys the transaction before the detach, and on an exception
            // before the attachment itself goes.
            db::Transaction tr(banco, db::TransactionOptions::concurrencyWait());
            QStringList tabelas;
            {
                // Lists ordinary user tables only, leaving out system tables, views and external
                // tables. A mapped table that this database lacks is then skipped instead of
                // making its DELETE fail.
                db::Statement existe(tr, QStringLiteral(
                    "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                    "AND RDB$VIEW_BLR IS NULL AND RDB$EXTERNAL_FILE IS NULL"));
                existe.execute();
                QSet<QString> todas;
                while (existe.next())
                    todas << existe.toString(0);
                const auto &mapa = mapaTabelas();
                // The map is in import order, so walking it backwards puts later-loaded tables
                // first.
                for (auto it = mapa.crbegin(); it != mapa.crend(); ++it) {
                    if (todas.contains(it->tabela) && !tabelasMantidas().contains(it->tabela))
                        tabelas << it->tabela;
                }
            }
            // Children first; a row another row still refers to stays, and a
            // second pass takes what the first one had to keep.
            for (int passagem = 0; passagem < 2; ++passagem) {
                // Both passes share the transaction, so the second sees the deletions of the
                // first. A row held back in pass 0 by a child table later in the list can go in
                // pass 1.
                for (const QString &t : tabelas) {
                    db::Statement del(tr, deleteSemReferencias(tr, t));
                    del.execute();
                    // Logged in the first pass only, so a table is named once.
                    if (passagem == 0)
                        log.gravar(QStringLiteral("[TABELA ESVAZIADA][") + t + QStringLiteral("]\n"));
                }
            }
            tr.commit();
        }
        banco.detach();
        log.gravar(QStringLiteral("[APAGANDO O BANCO DE DADOS] [FIM]\n"));
    } catch (const std::exception &e) {
        log.gravarErroBanco(QStringLiteral("[ERRO APAGANDO O BANCO DE DADOS]"), e);
        log.quebrarLinha();
        run.registrar(codigo::ApagarBancoFalhou);
    }
    log.fechar();
    return run.retorno;
}

} // namespace importador
