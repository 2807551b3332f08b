#pragma once

#include "foundation/dataset/DataSet.h"
#include "foundation/dataset/Provider.h"
#include "foundation/connection/DataModule.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <vector>

namespace model {

// The value that enables a flagged branch of a look-up statement.
inline const QString Sim = QStringLiteral("T");

// A named parameter and its value.
struct Parametro
{
    Parametro(const char *nome, const ds::Value &valor) : nome(QLatin1String(nome)), valor(valor) {}
    Parametro(const char *nome, int valor) : nome(QLatin1String(nome)), valor(qint64(valor)) {}
    Parametro(const char *nome, const QString &valor) : nome(QLatin1String(nome)), valor(valor) {}
    Parametro(const char *nome, const char *valor) : nome(QLatin1String(nome)), valor(QString::fromUtf8(valor)) {}
    Parametro(const char *nome, const QDate &valor) : nome(QLatin1String(nome)), valor(valor) {}
    Parametro(const char *nome, const QTime &valor) : nome(QLatin1String(nome)), valor(valor) {}

    QString nome;
    ds::Value valor;
};
using Parametros = std::vector<Parametro>;

// A working triple: the statement with its provider (one object here) and
// the client data set it fills.
struct Triplo
{
    ds::Provider &dsp;
    ds::DataSet &cds;
};

// The table a provider writes, its key and the columns it never writes
// (filled by the database).
struct Tabela
{
    QString nome;
    QStringList chaves;
    QStringList foraDoUpdate = {};
};

// Component names of a triple: provider, client data set and, where the
// module has one, the data source.
struct Nomes
{
    QString dsp;
    QString cds;
    QString ds = {};
};

// A statement run directly, with no data set: UPDATE, DELETE, a procedure,
// or a query read for one value. It runs in the open transaction 999, else
// in a read-committed transaction of its own that it commits.
class Comando
{
public:
    explicit Comando(QString sql) : m_sql(std::move(sql)) {}
    QString sql() const { return m_sql; }

    // Rows affected.
    qint64 executar(const Parametros &parametros = {}) const;
    // First column of the first row; invalid when there is no row or it is null.
    QVariant escalar(const Parametros &parametros = {}) const;

private:
    QString m_sql;
};

// Base of a package's data module: every statement of the table family as
// named components on the shared connection.
class ModuloDados : public entity::DataModule
{
public:
    // The data sources, in component order: (name, data set).
    QList<QPair<QString, ds::DataSet *>> fontesDeDados() const { return m_fontes; }
    // The same for the entities' data-source list operations: a failure is
    // thrown as entity::Erro("Erro devolvendo lista de DataSource.").
    QList<QPair<QString, ds::DataSet *>> listaDataSource() const;

protected:
    // "dsp" + subject, "cds" + subject and "ds" + subject.
    Triplo triplo(const QString &assunto, const QString &select, const Tabela &tabela = {});
    Triplo triplo(const Nomes &nomes, const QString &select, const Tabela &tabela = {});
    // The import triple: every column of TMP_ + table (FLAGUPDATE too), no
    // WHERE; the load writes it into that TMP_ table.
    Triplo importacao(const Nomes &nomes, const QString &tabela);

private:
    QList<QPair<QString, ds::DataSet *>> m_fontes;
};

} // namespace model

// In the data module's source file, once per package: the function that
// gives the package's one data module, created by its first call, shared by
// every entity object of the package and never freed (objects alive at the
// same time share its data sets and cursors). Declare it in the header:
//   TdmUsuarios &CriaDmUsuarios();
// and define it in uDmUsuarios.cpp:
//   Q_MODEL_DATA_MODULE(TdmUsuarios, CriaDmUsuarios)
#define Q_MODEL_DATA_MODULE(MODULO, CRIA)                  \
    MODULO &CRIA()                                         \
    {                                                      \
        static MODULO *const qModelModulo = new MODULO;    \
        return *qModelModulo;                              \
    }
