/*
 * Lets names and SQL that arrive as data take part in statements. Table and column names are
 * looked up in the database and then quoted by identificador(), and values are bound as
 * parameters. A template goes through selectDoModelo(), which turns its marker into a named
 * parameter, and the resulting text can then be run by primeiroInteiro(), which binds that
 * parameter and reads one integer. inserirDeTexto() works in the caller's transaction, while
 * primeiroInteiro() opens its own. Malformed SELECT texts raise entity::Erro, whereas refused
 * insert lists return -1.
 */
#include "model/common/Catalogo.h"

#include "foundation/db/Statement.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/connection/Erro.h"

#include <QRegularExpression>

#include <limits>

namespace model {

std::optional<QString> tabelaDoCatalogo(db::Transaction &tr, const QString &nome)
{
    // This upper-cased text is also what is returned; the procedure only answers whether it
    // exists.
    const QString tabela = nome.trimmed().toUpper();
    if (tabela.isEmpty())
        return std::nullopt;
    db::Statement q(tr, QStringLiteral("SELECT O_EXISTE FROM LOCALIZATABELA(:P_TABELA)"));
    q.bind(QStringLiteral("P_TABELA"), tabela);
    q.execute();
    const bool existe = q.next() && q.toTrimmedString(0).compare(u"S", Qt::CaseInsensitive) == 0;
    q.close();
    return existe ? std::optional<QString>(tabela) : std::nullopt;
}

// The table name is compared exactly, so it must come in its stored case; only the column is
// matched in any case. The result is the name as stored, which matters because identificador()
// quotes it and quoted names are case-sensitive.
std::optional<QString> colunaDoCatalogo(db::Transaction &tr, const QString &tabela, const QString &coluna)
{
    const QString nome = coluna.trimmed();
    if (nome.isEmpty())
        return std::nullopt;
    db::Statement q(tr, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS"
                                       " WHERE RDB$RELATION_NAME = :P_TABELA"
                                       " AND UPPER(TRIM(RDB$FIELD_NAME)) = UPPER(:P_COLUNA)"));
    q.bind(QStringLiteral("P_TABELA"), tabela);
    q.bind(QStringLiteral("P_COLUNA"), nome);
    q.execute();
    std::optional<QString> achada;
    if (q.next())
        achada = q.toTrimmedString(0);
    q.close();
    return achada;
}

// An inner quote is doubled, so A"B becomes "A""B" and cannot end the identifier early.
QString identificador(const QString &nome)
{
    QString s = nome;
    return u'"' + s.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

namespace {

bool letraDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Skips blanks and comments from i; the index of the next other character.
qsizetype saltaBrancos(const QString &s, qsizetype i)
{
    const qsizetype n = s.size();
    while (i < n) {
        if (s.at(i).isSpace()) {
            ++i;
        } else if (s.mid(i, 2) == u"--") {
            while (i < n && s.at(i) != u'\n')
                ++i;
        } else if (s.mid(i, 2) == u"/*") {
            const qsizetype fim = s.indexOf(QStringLiteral("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
        } else {
            break;
        }
    }
    return i;
}

// Doubles the quotes again, since selectDoModelo() has already reduced each pair to one.
QString literal(const QString &texto)
{
    QString t = texto;
    return u'\'' + t.replace(u'\'', QStringLiteral("''")) + u'\'';
}

entity::Erro recusa(const QString &motivo)
{
    return entity::Erro(QStringLiteral("Consulta recusada: ") + motivo);
}

} // namespace

// Copies the template in one pass, token by token, because a marker, a quote or a ";" means
// something different inside a literal, a quoted name or a comment. Markers in quoted names and
// comments stay as they are.
QString selectDoModelo(const QString &modelo, const QString &marcador, const QString &parametro)
{
    const QString p = u':' + parametro;
    const qsizetype n = modelo.size();
    qsizetype i = saltaBrancos(modelo, 0);
    // The next character is tested too, so a longer word such as SELECTED is refused. A statement
    // that opens with WITH is refused as well.
    if (modelo.mid(i, 6).compare(u"SELECT", Qt::CaseInsensitive) != 0
        || (i + 6 < n && letraDeNome(modelo.at(i + 6))))
        throw recusa(QStringLiteral("o texto não é um SELECT"));

    QString saida = modelo.left(i);
    while (i < n) {
        const QChar c = modelo.at(i);
        if (c == u'\'') {
            // A text literal ('' stands for one quote inside it).
            QString conteudo;
            qsizetype j = i + 1;
            bool fechado = false;
            while (j < n) {
                if (modelo.at(j) == u'\'') {
                    if (j + 1 < n && modelo.at(j + 1) == u'\'') {
                        conteudo += u'\'';
                        j += 2;
                        continue;
                    }
                    fechado = true;
                    break;
                }
                conteudo += modelo.at(j++);
            }
            if (!fechado)
                throw recusa(QStringLiteral("texto sem aspas de fechamento"));
            if (!marcador.isEmpty() && conteudo.contains(marcador)) {
                // The literal is cut at each marker and rebuilt as a concatenation: with marker
                // $VALOR, '%$VALOR%' splits into "%" and "%" and gives ('%' || :P || '%'). Empty
                // pieces are left out, so '$VALOR' alone becomes plain :P without parentheses.
                QStringList partes;
                const QStringList pedacos = conteudo.split(marcador);
                for (qsizetype k = 0; k < pedacos.size(); ++k) {
                    if (k > 0)
                        partes << p;
                    if (!pedacos.at(k).isEmpty())
                        partes << literal(pedacos.at(k));
                }
                saida += partes.size() == 1 ? partes.first() : u'(' + partes.join(QStringLiteral(" || ")) + u')';
            } else {
                saida += modelo.mid(i, j + 1 - i);
            }
            i = j + 1;
        } else if (c == u'"') {
            // A doubled quote needs no case of its own: "A""B" is copied as "A" and then "B",
            // which yields the same text.
            const qsizetype j = modelo.indexOf(u'"', i + 1);
            if (j < 0)
                throw recusa(QStringLiteral("nome sem aspas de fechamento"));
            saida += modelo.mid(i, j + 1 - i);
            i = j + 1;
        } else if (modelo.mid(i, 2) == u"--" || modelo.mid(i, 2) == u"/*") {
            const qsizetype j = saltaBrancos(modelo, i);
            saida += modelo.mid(i, j - i);
            i = j;
        } else if (c == u';') {
            // Only blanks and comments may follow the ";", and they are dropped with it.
            if (saltaBrancos(modelo, i + 1) < n)
                throw recusa(QStringLiteral("mais de uma instrução"));
            i = n;
        } else if (!marcador.isEmpty() && modelo.mid(i, marcador.size()) == marcador) {
            saida += p;
            i += marcador.size();
        } else {
            saida += c;
            ++i;
        }
    }
    return saida;
}

// The caller tests for null first, as primeiroInteiro() does. A case that finds no fitting integer
// breaks out to the throw at the end.
int inteiroDaColuna(const db::Statement &q, int i)
{
    switch (q.column(i).type) {
    case db::ColumnType::Integer:
        return q.toInt(i); // a key beyond 32 bits raises, never wraps
    case db::ColumnType::Decimal: {
        // Rounding comes before the division, so no fraction is cut off: 2.5 gives 2 and 3.5 gives
        // 4. The range is tested in 64 bits, before the value is narrowed.
        const qint64 v = q.toMoney(i).rounded(0, core::Money::Rounding::HalfEven).raw() / core::Money::Scale;
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return int(v);
        break;
    }
    case db::ColumnType::Text: {
        bool ok = false;
        const int v = q.toTrimmedString(i).toInt(&ok);
        if (ok)
            return v;
        break;
    }
    default:
        break;
    }
    throw entity::Erro(QStringLiteral("O resultado da consulta não é um número inteiro"));
}

int primeiroInteiro(const QString &select, const QString &coluna, const Parametros &parametros)
{
    db::Transaction tr(DmQuillotra::instance().database(), db::TransactionOptions::readOnlyCommitted());
    db::Statement q(tr, select);
    if (!q.isSelect())
        throw recusa(QStringLiteral("o texto não é um SELECT"));
    // Parameters the statement does not mention are passed over, so one list can serve templates
    // that use only some of them.
    for (const Parametro &p : parametros)
        if (q.hasParameter(p.nome))
            q.bind(p.nome, ds::toVariant(p.valor));
    // The column is resolved before execution, so a query without it is refused before it runs.
    const int i = q.columnIndex(coluna);
    if (i < 0)
        throw recusa(QStringLiteral("a consulta não tem a coluna ") + coluna);
    q.execute();
    int resultado = 0;
    if (q.next() && !q.isNull(i))
        resultado = inteiroDaColuna(q, i);
    q.close();
    tr.commit();
    return resultado;
}

namespace {

// The values of inserirDeTexto; false when one is not a number, a quoted
// text, NULL or empty.
bool lerValores(const QString &texto, QList<QVariant> &valores)
{
    // Accepts 12, -3 and 1.50, but not .5 or 1e3. The number is kept as text.
    static const QRegularExpression numero(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    qsizetype i = 0;
    const qsizetype n = texto.size();
    // Each pass reads one value and stops at its comma or at the end. The text 1,'a,b', gives
    // three values: 1, then a,b, then null for the nothing after the last comma.
    for (;;) {
        while (i < n && texto.at(i).isSpace())
            ++i;
        if (i < n && texto.at(i) == u'\'') {
            QString v;
            ++i;
            for (;;) {
                if (i >= n)
                    return false;   // no closing quote
                if (texto.at(i) == u'\'') {
                    if (i + 1 < n && texto.at(i + 1) == u'\'') {
                        v += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                v += texto.at(i++);
            }
            valores << QVariant(v);
            while (i < n && texto.at(i).isSpace())
                ++i;
        } else {
            const qsizetype fim = texto.indexOf(u',', i);
            const QString v = texto.mid(i, fim < 0 ? -1 : fim - i).trimmed();
            // Only a bare NULL is null; 'NULL' in quotes was taken above as text.
            if (v.isEmpty() || v.compare(u"NULL", Qt::CaseInsensitive) == 0)
                valores << QVariant();
            else if (numero.match(v).hasMatch())
                valores << QVariant(v);
            else
                return false;
            i = fim < 0 ? n : fim;
        }
        if (i >= n)
            return true;
        // Reached after a quoted text followed by something else, as in 'a' b.
        if (texto.at(i) != u',')
            return false;
        ++i;
    }
}

} // namespace

// Names and values pair up by position, so their counts must agree. Both lists are checked before
// the INSERT is built, and a refusal leaves the table untouched.
int inserirDeTexto(db::Transaction &tr, const QString &tabela, const QString &campos, const QString &valores)
{
    if (campos.trimmed().isEmpty())
        return -1;
    QStringList nomes;
    for (const QString &parte : campos.split(u','))
        nomes << parte.trimmed();
    QList<QVariant> lista;
    if (!lerValores(valores, lista) || lista.size() != nomes.size())
        return -1;
    QStringList colunas, marcadores;
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        const std::optional<QString> coluna = colunaDoCatalogo(tr, tabela, nomes[i]);
        // Repeats are compared by stored name, so nome and NOME count as the same column. An empty
        // name between two commas is refused here as well.
        if (!coluna || colunas.contains(identificador(*coluna)))
            return -1;
        colunas << identificador(*coluna);
        marcadores << QStringLiteral(":P_V%1").arg(i + 1);
    }
    // The table name is quoted but not looked up, so it must be given in its stored case.
    db::Statement q(tr, QStringLiteral("INSERT INTO ") + identificador(tabela) + QStringLiteral(" (")
                            + colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                            + marcadores.join(QStringLiteral(", ")) + u')');
    for (qsizetype i = 0; i < lista.size(); ++i)
        q.bind(QStringLiteral("P_V%1").arg(i + 1), lista[i]);
    q.execute();
    q.close();
    return 0;
}

} // namespace model
