/*
 * Feeds a removal file to the database: each pair of lines is read, its table is looked up in the
 * system tables, its keys are parsed to integers and handed to a stored procedure in comma-joined
 * parts. The lookup and each part run in transactions of their own, so parts already committed
 * stay removed when a later one throws. The caller's progress caption is changed on the way and
 * put back on return and on a database error. The two parameterised removals go through the same
 * execution helper, without parameters.
 */
#include "foundation/files/RemocaoRegistros.h"

#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/files/LineReader.h"
#include "foundation/utils/Messages.h"

#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <limits>

namespace files {

namespace {

const QString Tag = QStringLiteral("[REMOCAO REGISTROS ARQUIVO]");

// The table's name as the database knows it, or empty when there is no such table.
QString tabelaExistente(const db::Database &database, const QString &tabela)
{
    // A read-only transaction is enough, as the lookup only reads the system tables.
    db::Transaction tr(database, db::TransactionOptions::readOnlyCommitted());
    db::Statement q(tr, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                       "WHERE RDB$RELATION_NAME = :NOME AND RDB$VIEW_BLR IS NULL "
                                       "AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    // Unquoted Firebird names are stored in upper case, so "Produto" is looked up as PRODUTO. The
    // query trims the result because the system column is padded with blanks.
    q.bind(QStringLiteral("NOME"), tabela.toUpper());
    q.execute();
    const QString nome = q.next() ? q.toString(0) : QString();
    tr.commit();
    return nome;
}

// Runs one statement and commits it at once. When execute() throws, commit() is not reached and
// the error goes on to the caller.
void executa(const db::Database &database, const QString &sql, const QString &tabela = {},
             const QString &chaves = {})
{
    db::Transaction tr(database);
    db::Statement q(tr, sql);
    // A statement with parameters must name both P_TABELA and P_CHAVE; one without any skips the
    // binding.
    if (q.parameterCount() > 0) {
        q.bind(QStringLiteral("P_TABELA"), tabela);
        q.bind(QStringLiteral("P_CHAVE"), chaves);
    }
    q.execute();
    tr.commit();
}

} // namespace

std::optional<QList<qint32>> chavesInteiras(const QString &lista)
{
    QList<qint32> out;
    for (const QString &parte : lista.split(u',')) {
        const QString t = parte.trimmed();
        // Empty elements are passed over, so a list of commas alone gives an empty list and not
        // nullopt; the caller then removes nothing.
        if (t.isEmpty())
            continue;
        const bool negativo = t.startsWith(u'-');
        const QStringView digitos = QStringView(t).mid(negativo ? 1 : 0);
        // 2147483647 has ten digits, so anything longer is refused, even when padded with zeros.
        // What remains fits a 64-bit integer, which keeps the range check below exact.
        if (digitos.isEmpty() || digitos.size() > 10)
            return std::nullopt;
        // Only ASCII digits may follow the optional minus: "+5" and "1 2" are refused here.
        for (QChar c : digitos) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
        }
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        // Ten digits can still be too large: 2147483648 gets this far and is refused, while
        // -2147483648 is accepted.
        if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
            return std::nullopt;
        out.append(qint32(v));
    }
    return out;
}

QStringList partesDaLista(const QList<qint32> &chaves, int maxChars)
{
    QStringList partes;
    QString atual;
    for (qint32 c : chaves) {
        const QString s = QString::number(c);
        // The extra 1 is the comma. With maxChars 5, the keys 10, 20, 30 give "10,20" and "30", as
        // 5 + 1 + 2 exceeds 5. A key is never split, so maxChars must be at least 11, the length
        // of -2147483648, for the limit to hold.
        if (!atual.isEmpty() && atual.size() + 1 + s.size() > maxChars) {
            partes << atual;
            atual.clear();
        }
        atual += (atual.isEmpty() ? QString() : QStringLiteral(",")) + s;
    }
    if (!atual.isEmpty())
        partes << atual;
    return partes;
}

int removerRegistros(const QString &arquivoRemocao, const db::Database &database, Utils::ProgressSink &progresso)
{
    const QString legenda = progresso.text();
    Utils::gravarLog(Tag + QStringLiteral("[INICIO]"));

    // Called on each way out below, so that the caption comes back and the start mark in the log
    // gets its end mark.
    auto termina = [&] {
        progresso.setText(legenda);
        progresso.update();
        Utils::gravarLog(Tag + QStringLiteral("[FIM]"));
    };

    LineReader leitor;
    if (!QFileInfo(arquivoRemocao).isFile() || !leitor.open(arquivoRemocao)) {
        termina();
        return -1;
    }
    try {
        // At least 1, because it divides the percentage below: a 1000-byte file gives 7, one under
        // 128 bytes gives 1.
        const int maximo = int(std::clamp<qint64>(QFileInfo(arquivoRemocao).size() / 128, 1, INT_MAX));
        progresso.setMaximum(maximo);
        qint64 posicao = 0;
        QString anterior;
        while (!leitor.atEnd()) {
            QString tabela, chaves;
            leitor.readLine(tabela);
            tabela.replace(QStringLiteral("_D"), QString(), Qt::CaseInsensitive);
            tabela = tabela.trimmed();
            // When the file ends after a table line, chaves stays empty and the half pair is
            // skipped.
            if (!leitor.atEnd()) {
                leitor.readLine(chaves);
                chaves.remove(u'\r').remove(u'\n');
                chaves = chaves.trimmed();
            }
            if (!tabela.isEmpty() && !chaves.isEmpty()) {
                const QString real = tabelaExistente(database, tabela);
                const auto lista = chavesInteiras(chaves);
                if (real.isEmpty()) {
                    Utils::gravarLog(Tag + QStringLiteral("[ERRO] TABELA: ") + tabela
                                     + QStringLiteral(" - TABELA NAO ENCONTRADA"));
                } else if (!lista) {
                    Utils::gravarLog(Tag + QStringLiteral("[ERRO] TABELA: ") + tabela
                                     + QStringLiteral(" - CHAVES NAO NUMERICAS"));
                } else {
                    for (const QString &parte : partesDaLista(*lista))
                        executa(database, QStringLiteral("EXECUTE PROCEDURE REMOVEREGISTROS(:P_TABELA, :P_CHAVE)"),
                                real, parte);
                }
            }
            posicao += 6;
            // Redraws only when the whole percentage is a multiple of ten. With a maximum of 100,
            // positions 6, 12, 18 and 24 draw nothing and 30 does.
            if ((posicao * 100 / maximo) % 10 == 0) {
                progresso.setPosition(int(std::min<qint64>(posicao, INT_MAX)));
                progresso.update();
            }
            // Consecutive pairs of one table are logged and shown once; the comparison uses the
            // name from the file, whether or not the table was found.
            if (!tabela.isEmpty() && tabela != anterior) {
                Utils::gravarLog(Tag + u'[' + tabela + u']');
                // The caption loses its last three characters before the table name is added; a
                // shorter one becomes empty instead of giving a negative count.
                progresso.setText(legenda.left(std::max<qsizetype>(0, legenda.size() - 3)) + QStringLiteral(" de ")
                                  + tabela);
                progresso.update();
            }
            anterior = tabela;
        }
    } catch (...) {
        leitor.close();
        termina();
        throw;
    }
    // A read error is not the end of the file: the removal did not finish.
    const bool falhou = leitor.failed();
    if (falhou)
        Utils::gravarLog(Tag + QStringLiteral("[ERRO] ") + arquivoRemocao + QStringLiteral(" - ") + leitor.errorString());
    leitor.close();
    termina();
    return falhou ? -1 : 0;
}

int remocaoParametrizada(const db::Database &database)
{
    executa(database, QStringLiteral("EXECUTE PROCEDURE REMOCAO_PARAMETRIZADA"));
    return 0;
}

int remocaoParametrizadaSAP(const db::Database &database)
{
    executa(database, QStringLiteral("EXECUTE PROCEDURE REMOCAO_PARAMETRIZADA_SAP"));
    return 0;
}

} // namespace files
