/*
 * Gives tests private copies of the prepared databases and short helpers to query and fill them.
 * The copies go into a TempDir, so they disappear with it and the source stays unchanged. Each
 * query helper opens its own transaction and commits before it returns, so its work is visible to
 * the next call; scalar() and column() build on rows(), and count() and tableExists() on scalar().
 * insert() completes a partial row with default values for required columns, so a test names just
 * the columns it cares about.
 */
#include "support/db/TestDatabase.h"

#include "foundation/db/Error.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>

namespace testsupport {

QString referenceDatabasePath()
{
    return QStringLiteral(Q_TEST_REFDB);
}

QString installedReferenceDatabasePath()
{
    return QStringLiteral(Q_INSTALLED_REFDB);
}

QString copyReferenceDatabase(const TempDir &dir, const QString &fileName)
{
    const QString target = dir.file(fileName);
    // QFile::copy() fails when the target exists, so a file left from an earlier call with the
    // same name is removed first.
    QFile::remove(target);
    if (!QFile::copy(referenceDatabasePath(), target))
        throw db::Error(QStringLiteral("cannot copy the reference database %1 to %2")
                            .arg(referenceDatabasePath(), target));
    // The copy inherits the permissions of its source; without owner write access the tests could
    // not change a copy of a read-only file.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return target;
}

db::Database attachVersionCopy(const TempDir &dir, int version, const QString &edition)
{
    // Version 12 without an edition gives v12.fdb, and with the edition "x" v12_x.fdb. The copy
    // keeps this name, so a second call with the same version and edition in one folder replaces
    // the file.
    const QString name =
        QStringLiteral("v%1%2.fdb").arg(version).arg(edition.isEmpty() ? QString() : u'_' + edition);
    const QString source = QStringLiteral(Q_TEST_VERSIONDB_DIR "/") + name;
    const QString target = dir.file(name);
    QFile::remove(target);
    if (!QFile::copy(source, target))
        throw db::Error(QStringLiteral("cannot copy the database %1 to %2").arg(source, target));
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return db::Database::attach(target, Owner, OwnerPassword);
}

// The embedded engine takes the user name without a password but still
// checks that user's SQL rights.
db::Database attachReferenceCopy(const TempDir &dir, const QString &fileName, const QString &user)
{
    return db::Database::attach(copyReferenceDatabase(dir, fileName), user, OwnerPassword);
}

namespace {

// Keys are parameter names without the colon: the value under N goes to :N in the SQL.
void bindAll(db::Statement &q, const QVariantMap &params)
{
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bind(it.key(), it.value());
}

} // namespace

// Runs one statement in a transaction of its own. When binding or executing throws, commit() is
// not reached.
void exec(db::Database database, const QString &sql, const QVariantMap &params)
{
    db::Transaction tr(database);
    db::Statement q(tr, sql);
    bindAll(q, params);
    q.execute();
    // Fetches and drops the rows of a select, so a selectable procedure runs to its end and not
    // just to its first row.
    while (q.isSelect() && q.next()) {
    }
    q.close();
    tr.commit();
}

void immediate(db::Database database, const QString &sql)
{
    // The explicit QStringList picks the overload below; passing sql itself would call this
    // function again without end.
    immediate(database, QStringList{sql});
}

void immediate(db::Database database, const QStringList &sqls)
{
    // All statements share one transaction, committed after the last. A statement that needs an
    // earlier one committed, such as an insert into a table just created, belongs in a separate
    // call.
    db::Transaction tr(database);
    for (const QString &sql : sqls)
        database.executeImmediate(sql, tr);
    tr.commit();
}

// Reads the whole result into memory before closing the statement, so the returned values can be
// used after the transaction has ended. Values stand in the column order of the select, without
// names.
QList<QVariantList> rows(db::Database database, const QString &sql, const QVariantMap &params)
{
    db::Transaction tr(database);
    db::Statement q(tr, sql);
    bindAll(q, params);
    q.execute();
    QList<QVariantList> out;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.columnCount(); ++i)
            row << q.value(i);
        out << row;
    }
    q.close();
    tr.commit();
    return out;
}

QVariant scalar(db::Database database, const QString &sql, const QVariantMap &params)
{
    const QList<QVariantList> r = rows(database, sql, params);
    // No row gives an invalid QVariant, which toInt() turns into 0 and toString() into an empty
    // string, so callers that must tell "no row" from such values have to check isValid().
    return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
}

QStringList column(db::Database database, const QString &sql, const QVariantMap &params)
{
    QStringList out;
    // Takes the first column of each row. Firebird pads CHAR values with blanks, which trimmed()
    // removes so that they compare equal to plain names.
    for (const QVariantList &row : rows(database, sql, params))
        out << (row.isEmpty() ? QString() : row.first().toString().trimmed());
    return out;
}

// Both texts go into the SQL as they stand, so table must be quoted where the SQL needs it, and
// where cannot be empty: pass a condition such as 1=1 to count all rows.
int count(db::Database database, const QString &table, const QString &where)
{
    return scalar(database, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
}

// Compares with the name as the system table stores it: upper case for a table created without
// quotes, and without any quote marks. RDB$RELATIONS lists views too, so a view also counts as
// existing.
bool tableExists(db::Database database, const QString &name)
{
    return scalar(database, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :N"),
                  {{QStringLiteral("N"), name}})
               .toInt()
        > 0;
}

namespace {

// A fixed moment, so the default DATAATUALIZACAO is the same in each run.
const QDateTime Stamp(QDate(2020, 1, 1), QTime(12, 0));
// Evaluated once at program start; a run that passes midnight keeps the date it began with.
const QDate Today = QDate::currentDate();
// Default for the deactivation date and for the start and end dates of FORMADECOMPRA; a test that
// depends on them must pass its own.
const QDate NoDate(1900, 1, 1);

// Required columns of the data-model tables and a value that satisfies them.
QVariantMap requiredColumns(const QString &table)
{
    // Names are compared in upper case but with their quotes: SIMILAR is a reserved word in
    // Firebird, so its branch matches only when the caller passes it quoted. A table with no
    // branch gets just DATAATUALIZACAO.
    const QString t = table.toUpper();
    // Each branch merges its columns into this map. Codes that point to other tables are mostly 1,
    // so where the database enforces the reference, a parent row with code 1 must exist or the
    // test must pass another code. A table's own key may be absent, as CODPRODUTO is for PRODUTO,
    // and then has to come from the caller or the database.
    QVariantMap m{{"DATAATUALIZACAO", Stamp}};
    if (t == "CATEGORIA")
        m.insert(QVariantMap{{"CODCATEGORIAFORNEC", "C"}, {"NOMECATEGORIA", "CATEGORIA"}, {"REMOVIDO", 0}});
    else if (t == "LABORATORIO")
        m.insert(QVariantMap{{"DESCRICAO", "LABORATORIO"}, {"CODLABORATORIOFORNEC", "L"}, {"REMOVIDO", 0}});
    else if (t == "\"SIMILAR\"")
        m.insert(QVariantMap{{"DESCRICAO", "Nenhum"}, {"CODSIMILARFORNEC", "S"}});
    else if (t == "PRODUTO")
        m.insert(QVariantMap{{"CODCATEGORIA", 1}, {"DESCRICAO", "PRODUTO"}, {"CODEAN13", "789"}, {"CODPRODUTOFORNEC", "P"},
                  {"CODLABORATORIO", 1}, {"REMOVIDO", 0}, {"ESTADOATIVACAO", 1}, {"DATADESATIVACAO", NoDate}});
    else if (t == "CLIENTE")
        m.insert(QVariantMap{{"CODCLIENTEFORNEC", "CLI"}, {"NOME", "CLIENTE"}, {"CNPJ", "0"}, {"ENDERECO", "RUA"}, {"NUMERO", "1"},
                  {"CIDADE", "CIDADE"}, {"BAIRRO", "BAIRRO"}, {"ESTADO", "SP"}, {"CODCOMPANY", 1}, {"REMOVIDO", 0}});
    else if (t == "FILIAL")
        m.insert(QVariantMap{{"CODFILIALFORNEC", "F"}, {"CODCOMPANY", 1}, {"NOME", "FILIAL"}, {"SISTEMAFATURAMENTO", 1},
                  {"CODGRUPOPRECO", 1}, {"CODGRUPOESTOQUE", 1}});
    else if (t == "CLIENTEFILIAL")
        m.insert(QVariantMap{{"FILIALPADRAO", 1}, {"CODCLIENTEFILIALFORNEC", "CF"}});
    else if (t == "GRUPOPRECO")
        m.insert(QVariantMap{{"CODGRUPOPRECOFORNEC", "G"}, {"ALIQUOTA", 1}});
    else if (t == "TIPOFATURAMENTO")
        m.insert(QVariantMap{{"CODTIPOFATURAMENTOFORNEC", "T"}, {"DESCRICAO", "TIPO"}, {"DATADESATIVACAO", NoDate}});
    else if (t == "FORMADECOMPRA")
        m.insert(QVariantMap{{"CODFORMADECOMPRAFORNEC", "FC"}, {"DESCRICAO", "FORMA"}, {"CODTIPOFORMADECOMPRA", 2},
                  {"DESCONTOMAXCOMERCIAL", 0}, {"DESCONTOMAXFINANCEIRO", 0}, {"DATAINICIAL", NoDate},
                  {"DATAFINAL", NoDate}, {"TIPODESCONTO", 1}});
    else if (t == "USUARIO")
        m.insert(QVariantMap{{"NOMEUSUARIO", "USUARIO"}, {"TIPOUSUARIO", 1}, {"CODLICENCA", 1}, {"NUMPROXPEDIDO", 1},
                  {"REMOVIDO", 0}});
    else if (t == "PEDIDO")
        m.insert(QVariantMap{{"CODSTATUSPEDIDO", 1}, {"DATA", Today}, {"HORAINICIAL", QTime(8, 0)}, {"HORAFINAL", QTime(9, 0)},
                  {"VALORTOTAL", 0}, {"CODTIPOFATURAMENTO", 1}, {"CODFORMACOMPRA", 1}, {"CODCLIENTE", 1},
                  {"CODFILIAL", 1}, {"CODUSUARIO", 1}, {"NUMPEDIDO", 1}, {"CODLICENCA", 1}});
    else if (t == "ITEMPEDIDO")
        m.insert(QVariantMap{{"PRECO", 0}, {"CODPRODUTO", 1}, {"QUANTIDADE", 1}, {"CODPEDIDO", 1}});
    else if (t == "RETORNO")
        m.insert(QVariantMap{{"CODPEDIDO", 1}, {"VALORTOTALPRODUTOS", 0}, {"CODTIPOFATURAMENTO", 1}, {"CODFILIAL", 1},
                  {"CODCLIENTE", 1}, {"INTERESTADUAL", 0}, {"DATA", Today}, {"HORAINICIAL", QTime(8, 0)},
                  {"CODFORMACOMPRA", 1}, {"HORAFINAL", QTime(9, 0)}, {"CODUSUARIO", 1}, {"CODTIPORETORNO", 1},
                  {"IMP_NUMITENS", 0}, {"IMP_ALIQUOTAICMS", 0}});
    else if (t == "ITEMRETORNO")
        m.insert(QVariantMap{{"CODRETORNO", 1}, {"QUANTIDADEATENDIDA", 1}, {"PRECO", 0}, {"CODPRODUTO", 1}, {"QUANTIDADE", 1},
                  {"CODSTATUSITEMRETORNO", 1}});
    else if (t == "TITULO")
        m.insert(QVariantMap{{"CODNOTAFISCAL", "NF"}, {"NUMEROTITULO", "1"}, {"VALOR", 0}, {"DATAVENCIMENTO", Today},
                  {"DATAEMISSAO", Today}, {"CODCLIENTE", 1}, {"CODRETORNO", 1}});
    else if (t == "DESCONTO")
        m.insert(QVariantMap{{"GRANULARIDADE", 1}});
    else if (t == "PESQUISADESCONTO")
        m.insert(QVariantMap{{"CODDESCONTO", 1}});
    else if (t == "ITEMDESCONTO")
        m.insert(QVariantMap{{"CODDESCONTO", 1}, {"CODPRODUTO", 1}});
    else if (t == "PRAZO")
        m.insert(QVariantMap{{"GRANULARIDADE", 1}, {"TIPOPRAZO", 1}});
    else if (t == "ITEMPRAZO")
        m.insert(QVariantMap{{"CODPRAZO", 1}, {"CODPRODUTO", 1}, {"QUANTIDADEMINIMAOBRIGATORIA", 0}, {"QUANTIDADEMINIMA", 0}});
    else if (t == "PESQUISAPRAZO")
        m.insert(QVariantMap{{"CODTIPOFATURAMENTO", 1}, {"CODFORMADECOMPRA", 1}, {"CODPRAZO", 1}});
    else if (t == "REPRESENTANTE")
        m.insert(QVariantMap{{"NOME", "REPRESENTANTE"}});
    else if (t == "UNIDADEESTOQUE" || t == "UNIDADEVENDA")
        m.insert(QVariantMap{{"REMOVIDO", 0}});
    else if (t == "KIT")
        m.insert(QVariantMap{{"CODPRODUTO", 1}, {"CODPRODUTOKIT", 1}});
    else if (t == "ESTOQUE")
        m.insert(QVariantMap{{"CODESTOQUEFORNEC", "E"}, {"CODPRODUTO", 1}, {"CODGRUPOESTOQUE", 1}});
    else if (t == "COMPANY")
        m.insert(QVariantMap{{"COMPANY", "COMPANY"}, {"NUMCONTRATO", "1"}, {"BLOCK", 0}, {"NOSPY", 0}, {"ANEXO", 0}});
    else if (t == "LAYOUT")
        m.insert(QVariantMap{{"NOME", "LAYOUT"}, {"DATA", Today}});
    else if (t == "ARQUIVO")
        m.insert(QVariantMap{{"CODLAYOUT", 1}, {"TIPOARQUIVO", 1}, {"TIPORETORNO", 0}, {"FORMATOARQUIVO", 0}, {"DELETAR", 0},
                  {"QUANTREGISTROS", 1}, {"NOMENCLATURA", ""}, {"MULTIPLO", 0}, {"OBSERVACOES", ""},
                  {"SEPARADORCAMPOS", ";"}});
    else if (t == "REGISTRO")
        m.insert(QVariantMap{{"CODARQUIVO", 1}, {"TIPOREGISTRO", "1"}, {"DESCRICAO", "R"}, {"XPATHZ8", ""}, {"XPATHCLI", ""},
                  {"TAMANHOTOTAL", 10}, {"QUANTCAMPOS", 1}, {"REPETE", 0}, {"DELETAR", 0}, {"AGRUPAR", 0},
                  {"ORDENA", 0}, {"TAMANHOMAXIMO", 10}, {"TAMANHOMINIMO", 0}, {"COMPLEMENTO", 0}});
    else if (t == "CAMPO")
        m.insert(QVariantMap{{"CODREGISTRO", 1}, {"DESCRICAO", "C"}, {"CAMPOQUILLOTRA", ""}, {"XPATHZ8", ""}, {"XPATHCLI", ""},
                  {"FORMATO", 2}, {"POSICAOINICIAL", 1}, {"TAMANHOTOTAL", 1}, {"CASASDECIMAIS", 0},
                  {"SEPARADOR", ";"}, {"FORMATODATA", ""}, {"FORMATOHORA", ""}, {"TOTALIZADOR", 0},
                  {"SEQUENCIAL", 0}, {"COMPLEMENTO", 0}, {"DELETAR", 0}, {"IGNORADO", 0}});
    else if (t == "LAYOUTCOMPANY")
        m.insert(QVariantMap{{"CODLAYOUT", 1}, {"CODCOMPANY", 1}});
    else if (t == "RELACIONAMENTO")
        m.insert(QVariantMap{{"RELACIONAMENTOSQL", 0}});
    else if (t == "PRAZOVALIDADEITEM")
        m.insert(QVariantMap{{"CODCOMPANY", 1}});
    else if (t == "CATEGORIAPRAZO" || t == "LINHAPRAZO" || t == "LABORATORIOPRAZO")
        m.insert(QVariantMap{{"TIPOPRAZO", 1}});
    return m;
}

} // namespace

// Builds one row from two sources, the defaults first and the caller's values over them, and
// inserts it through exec(). modelTable names the table whose defaults apply when table itself has
// no branch in requiredColumns(), for example because it has the same columns under another name.
void insert(db::Database database, const QString &table, const QVariantMap &values, const QString &modelTable)
{
    // Defaults only for the columns the table has.
    QString name = table.toUpper();
    // The system table stores names without quotes, so "SIMILAR" is looked up as SIMILAR; the
    // INSERT below still uses the name as the caller wrote it.
    name.remove(QLatin1Char('"'));
    const QStringList present = column(database, "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                                 "WHERE RDB$RELATION_NAME = :T", {{"T", name}});
    QVariantMap row;
    // The defaults may name columns that this table lacks, as in databases of different versions;
    // the loop below drops those so that the INSERT stays valid.
    const QVariantMap defaults = requiredColumns(modelTable.isEmpty() ? table : modelTable);
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        if (present.contains(it.key()))
            row.insert(it.key(), it.value());
    // Upper-casing lets a caller's removido replace the default REMOVIDO instead of adding a
    // second column. These values are not checked against the table, so a misspelt column makes
    // the INSERT fail and is not silently lost.
    for (auto it = values.begin(); it != values.end(); ++it)
        row.insert(it.key().toUpper(), it.value());
    QStringList columns;
    QStringList markers;
    QVariantMap params;
    int i = 0;
    // Column, marker and parameter are added in the same pass, so they stay paired by i: a row
    // with CODPRODUTO and PRECO becomes ("CODPRODUTO", "PRECO") VALUES (:V0, :V1), with V0 and V1
    // holding the values.
    for (auto it = row.begin(); it != row.end(); ++it, ++i) {
        // Quoting admits column names that are reserved words, but makes them case-sensitive,
        // which is why the keys have to be in upper case by now.
        columns << QLatin1Char('"') + it.key() + QLatin1Char('"');
        markers << QStringLiteral(":V%1").arg(i);
        params.insert(QStringLiteral("V%1").arg(i), it.value());
    }
    exec(database, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))),
         params);
}

} // namespace testsupport
