/*
 * Answers received orders with four external-table files, one for each of PEDIDO, ITEMPEDIDO,
 * RETORNO and ITEMRETORNO. The call operator parses the .ped files, builds the rows in memory as
 * exported texts, and hands each table to escrever, which lets the database engine write the rows
 * so that the byte layout is the engine's own. The working database is a copy of the base made on
 * first use and kept for later calls. The answer is all or nothing: a failure while writing gives
 * an empty list and its reason in m_erro.
 */
#include "distribuidor/Resposta.h"

#include "core/Win1252.h"
#include "foundation/db/Database.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QVariantMap>

#include <exception>

namespace distribuidor {

namespace {

using Registro = QMap<QString, QString>;   // column -> value as exported

// One order line with the item lines that followed it.
struct Pedido
{
    Registro campos;
    QList<Registro> itens;
};

// "KIND,'a','b',..." -> {KIND, a, b, ...}; a value is everything between its quotes.
QStringList campos(const QString &linha)
{
    // "PEDIDO_D,'12','O'Neil, S'" gives PEDIDO_D, 12 and "O'Neil, S": a quote ends the value only
    // when a comma follows or the line ends, so single quotes and commas inside are kept. A line
    // without a comma gives just its kind.
    QStringList out;
    const qsizetype virgula = linha.indexOf(u',');
    out << linha.left(virgula);
    qsizetype i = virgula + 1;
    while (virgula >= 0 && i < linha.size()) {
        if (linha.at(i) == u'\'') {
            const qsizetype fim = linha.indexOf(QStringLiteral("',"), i + 1);
            // Without a further "'," this is the last value: it runs to the end of the line, less
            // the closing quote if there is one.
            const qsizetype ate = fim < 0 ? (linha.endsWith(u'\'') ? linha.size() - 1 : linha.size()) : fim;
            out << linha.mid(i + 1, ate - i - 1);
            i = fim < 0 ? linha.size() : fim + 2;
        } else {
            const qsizetype fim = linha.indexOf(u',', i);
            out << linha.mid(i, fim < 0 ? -1 : fim - i);
            i = fim < 0 ? linha.size() : fim + 1;
        }
    }
    return out;
}

// The first two lines name the columns of orders and of items; the data lines follow. With fewer
// than two lines there are no orders.
QList<Pedido> lerPedidos(const QByteArray &bytes)
{
    const QStringList linhas = core::fromWin1252(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QList<Pedido> out;
    if (linhas.size() < 2)
        return out;
    const QStringList nomesPedido = linhas[0].toUpper().split(u',');
    const QStringList nomesItem = linhas[1].toUpper().split(u',');
    for (qsizetype n = 2; n < linhas.size(); ++n) {
        const QStringList v = campos(linhas[n]);
        const QString tipo = v.value(0).toUpper();
        const QStringList &nomes = tipo == u"PEDIDO_D" ? nomesPedido : nomesItem;
        Registro r;
        // Value 0 is the line's kind, so name i belongs to value i + 1: the names
        // "CODPEDIDO,CODCLIENTE" and the line "PEDIDO_D,'7','31'" give CODPEDIDO -> 7 and
        // CODCLIENTE -> 31. Missing values become empty.
        for (qsizetype i = 0; i < nomes.size(); ++i)
            r.insert(nomes[i].trimmed(), v.value(i + 1));
        if (tipo == u"PEDIDO_D")
            out.append({r, {}});
        else if (tipo == u"ITEMPEDIDO_D" && !out.isEmpty())
            out.last().itens << r;
    }
    return out;
}

// A column's name, its type, and the type spelled out for a CAST.
struct Coluna
{
    QString nome, tipo, declaracao;
};

QList<Coluna> colunas(db::Database &d, const QString &tabela)
{
    QList<Coluna> out;
    db::Transaction tr(d);
    db::Statement st(tr, QStringLiteral("SELECT O_CAMPO, O_TIPO, O_TAMANHO, O_PRECISAO FROM BUSCADESCRICAO(?)"));
    st.bind(0, tabela);
    st.execute();
    while (st.next()) {
        Coluna c{st.value(0).toString().trimmed(), st.value(1).toString().trimmed(), {}};
        c.declaracao = c.tipo.startsWith(QLatin1String("BLOB")) ? QStringLiteral("VARCHAR") : c.tipo;
        const int tamanho = st.value(2).toInt(), precisao = st.value(3).toInt();
        // VARCHAR of size 40 becomes VARCHAR(40), NUMERIC of 15 and 2 becomes NUMERIC(15,2), and
        // INTEGER stays as it is. External tables cannot hold a BLOB, so its text goes in as a
        // long VARCHAR.
        if ((c.tipo == u"VARCHAR" || c.tipo == u"CHAR" || c.tipo == u"NUMERIC" || c.tipo == u"DECIMAL") && tamanho > 0)
            c.declaracao += precisao > 0 ? QStringLiteral("(%1,%2)").arg(tamanho).arg(precisao)
                                         : QStringLiteral("(%1)").arg(tamanho);
        else if (c.tipo.startsWith(QLatin1String("BLOB")))
            c.declaracao = QStringLiteral("VARCHAR(4096)");
        out << c;
    }
    return out;
}

// A value as exported (decimal comma, dd/MM/yyyy dates) as the engine reads
// a text; the type's neutral value when empty (external files hold no NULL).
QString comoTexto(const Coluna &c, const QString &valor)
{
    const QString v = valor.trimmed();
    // Texts keep their blanks, so the untrimmed value is returned.
    if (c.tipo.contains(QLatin1String("CHAR")) || c.tipo.startsWith(QLatin1String("BLOB")))
        return valor;
    if (c.tipo == u"DATE")
        return v.isEmpty() ? QStringLiteral("1900-01-01") : QDate::fromString(v, QStringLiteral("dd/MM/yyyy")).toString(Qt::ISODate);
    if (c.tipo == u"TIME")
        return v.isEmpty() ? QStringLiteral("00:00:00") : v;
    if (c.tipo == u"TIMESTAMP") {
        if (v.isEmpty())
            return QStringLiteral("1900-01-01 00:00:00");
        // "05/03/2024 14:30:00" becomes "2024-03-05 14:30:00": the date is turned round and the
        // rest, with its leading blank, is appended.
        return QDate::fromString(v.left(10), QStringLiteral("dd/MM/yyyy")).toString(Qt::ISODate) + v.mid(10);
    }
    return v.isEmpty() ? QStringLiteral("0") : QString(v).replace(u',', u'.');
}

void executar(db::Database &d, const QString &sql, const QStringList &valores = {})
{
    // One committed transaction per statement: the external table has to be committed before the
    // inserts can use it. If the statement throws, the commit is not reached.
    db::Transaction tr(d);
    db::Statement st(tr, sql);
    for (qsizetype i = 0; i < valores.size(); ++i)
        st.bind(int(i), valores[i]);
    st.execute();
    tr.commit();
}

// The rows as the file TMP_<tabela>.TBL of pasta, through an external table laid out like the table.
QString escrever(db::Database &d, const QString &tabela, const QString &pasta, const QList<Registro> &linhas)
{
    const QString arquivo = pasta + QStringLiteral("TMP_") + tabela + QStringLiteral(".TBL");
    // Inserts into an external table append to its file, so rows of an earlier answer must go
    // first. The new empty file also makes sure that there is something to read when a table gets
    // no rows, as with an order without items.
    QFile::remove(arquivo);
    QFile vazio(arquivo);
    if (!vazio.open(QIODevice::WriteOnly))
        throw std::runtime_error(("cannot write " + arquivo).toStdString());
    vazio.close();
    // The name is the same for every table, so the external table has to be removed before the
    // next call can create it.
    const QString tmp = QStringLiteral("TMP_RESPOSTA");
    executar(d, QStringLiteral("EXECUTE PROCEDURE CRIATABELAEXTERNA(?, ?, ?)"), {tmp, tabela, arquivo});
    const QList<Coluna> cols = colunas(d, tabela);
    QStringList nomes, marcas;
    for (const Coluna &c : cols) {
        nomes << u'"' + c.nome + u'"';
        // The values are bound as texts; the CAST has the engine convert them to the column's
        // type.
        marcas << QStringLiteral("CAST(? AS %1)").arg(c.declaracao);
    }
    const QString insert = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(tmp, nomes.join(u','), marcas.join(u','));
    for (const Registro &r : linhas) {
        QStringList valores;
        // The table's columns decide: a column missing from the record gets the neutral value of
        // comoTexto, and a record field that is no column is ignored.
        for (const Coluna &c : cols)
            valores << comoTexto(c, r.value(c.nome));
        executar(d, insert, valores);
    }
    // Only the table definition is dropped here; the caller reads the file afterwards.
    executar(d, QStringLiteral("EXECUTE PROCEDURE REMOVETABELATEMPORARIA(?)"), {tmp});
    return arquivo;
}

} // namespace

RespostaExterna::RespostaExterna(QString bancoBase, QString pasta) : m_base(std::move(bancoBase)), m_pasta(std::move(pasta))
{
    // File names are appended to the folder directly, so it must end with a separator.
    if (!m_pasta.endsWith(u'/'))
        m_pasta += u'/';
}

// The log-in plays no part in the answer.
QList<Arquivo> RespostaExterna::operator()(const QString &, const QList<Arquivo> &pedidos)
{
    m_erro.clear();
    QList<Pedido> lidos;
    for (const Arquivo &a : pedidos)
        if (a.nome.endsWith(QLatin1String(".ped"), Qt::CaseInsensitive))
            lidos += lerPedidos(a.dados);
    if (lidos.isEmpty())
        return {};

    // One time for the whole answer, in the exported format, so that comoTexto converts it like
    // the client's own values. Characters 0 to 9 are the date, those from 11 on the time.
    const QString agora = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    QList<Registro> pedidosDistribuidor, itens, retornos, itensRetorno;
    for (Pedido &p : lidos) {
        // Orders and items draw on one counter, which runs on across calls: from 10, an order with
        // two items takes 10, 11 and 12, and the next order 13. The number replaces the client's
        // CODPEDIDO and also serves as CODRETORNO, which ties the return to its order.
        const QString chave = QString::number(m_proximo++);
        p.campos.insert(QStringLiteral("CODPEDIDO"), chave);
        pedidosDistribuidor << p.campos;
        Registro r;
        for (const char *c : {"CODTIPOFATURAMENTO", "CODFILIAL", "CODCLIENTE", "CODFORMACOMPRA", "CODUSUARIO", "INTERESTADUAL"})
            r.insert(QLatin1String(c), p.campos.value(QLatin1String(c)));
        r.insert(QStringLiteral("CODRETORNO"), chave);
        r.insert(QStringLiteral("CODPEDIDO"), chave);
        r.insert(QStringLiteral("VALORTOTALPRODUTOS"), p.campos.value(QStringLiteral("VALORTOTAL")));
        r.insert(QStringLiteral("DATA"), agora.left(10));
        r.insert(QStringLiteral("HORAINICIAL"), agora.mid(11));
        r.insert(QStringLiteral("HORAFINAL"), agora.mid(11));
        r.insert(QStringLiteral("DESCRICAO"), QStringLiteral("Pedido atendido parcialmente"));
        r.insert(QStringLiteral("NUMERONOTA"), QStringLiteral("NF-") + chave);
        r.insert(QStringLiteral("CODTIPORETORNO"), QStringLiteral("1"));
        r.insert(QStringLiteral("IMP_NUMITENS"), QString::number(p.itens.size()));
        r.insert(QStringLiteral("DATAATUALIZACAO"), agora);
        retornos << r;
        // A copy, so the parsed order stays unchanged. The new item number goes into both
        // ITEMPEDIDO and ITEMRETORNO.
        for (Registro item : p.itens) {
            const QString codigoItem = QString::number(m_proximo++);
            item.insert(QStringLiteral("CODPEDIDO"), chave);
            item.insert(QStringLiteral("CODITEMPEDIDO"), codigoItem);
            itens << item;
            const int pedida = item.value(QStringLiteral("QUANTIDADE")).toInt();
            // At most one unit is served, so that both outcomes occur: a quantity of 5 gives 1
            // served, AtendidoParcialmente and the shortage text; a quantity of 1 gives Atendido
            // and no text.
            const int atendida = pedida > 0 ? 1 : 0;
            itensRetorno << Registro{{QStringLiteral("CODITEMRETORNO"), codigoItem},
                                     {QStringLiteral("CODRETORNO"), chave},
                                     {QStringLiteral("CODPRODUTO"), item.value(QStringLiteral("CODPRODUTO"))},
                                     {QStringLiteral("QUANTIDADE"), QString::number(pedida)},
                                     {QStringLiteral("QUANTIDADEATENDIDA"), QString::number(atendida)},
                                     {QStringLiteral("PRECO"), item.value(QStringLiteral("PRECO"))},
                                     {QStringLiteral("DESCRICAORETORNO"), atendida < pedida ? DescricaoFalta : QString()},
                                     {QStringLiteral("CODSTATUSITEMRETORNO"),
                                      QString::number(atendida < pedida ? AtendidoParcialmente : Atendido)},
                                     {QStringLiteral("DATAATUALIZACAO"), agora}};
        }
    }

    QList<Arquivo> out;
    try {
        QDir().mkpath(m_pasta);
        const QString banco = m_pasta + QStringLiteral("RESPOSTA.FDB");
        // Copied only when absent, so later calls go on with the same working database.
        if (!QFile::exists(banco) && !QFile::copy(m_base, banco))
            throw std::runtime_error(("cannot copy " + m_base).toStdString());
        // The copy takes over the permissions of its source, which may be read-only, while the
        // engine has to write to it.
        QFile::setPermissions(banco, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        db::Database d = db::Database::attach(banco, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        const QList<std::pair<QString, const QList<Registro> *>> tabelas{
            {QStringLiteral("PEDIDO"), &pedidosDistribuidor}, {QStringLiteral("ITEMPEDIDO"), &itens},
            {QStringLiteral("RETORNO"), &retornos}, {QStringLiteral("ITEMRETORNO"), &itensRetorno}};
        for (const auto &[tabela, linhas] : tabelas) {
            const QString arquivo = escrever(d, tabela, m_pasta, *linhas);
            QFile f(arquivo);
            if (!f.open(QIODevice::ReadOnly))
                throw std::runtime_error(("cannot read " + arquivo).toStdString());
            out.append({QStringLiteral("TMP_") + tabela + QStringLiteral(".TBL"), f.readAll()});
        }
    } catch (const std::exception &e) {
        m_erro = QString::fromUtf8(e.what());
        // Files already gathered in out are discarded, so the client does not get a partial set.
        return {};
    }
    return out;
}

} // namespace distribuidor
