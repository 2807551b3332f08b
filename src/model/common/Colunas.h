#pragma once

#include "core/Money.h"
#include "foundation/dataset/DataSet.h"
#include "foundation/utils/Files.h"

#include <QDate>
#include <QDateTime>
#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QTime>

#include <exception>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

// An entity's columns, written once. A package lists them in one X-macro of
// (column, accessor suffix, kind) rows, one row a line:
//
//   #define Q_USUARIO_COLUMNS(X)
//       X(CODUSUARIO, CodUsuario, Inteiro)
//       X(NOMEUSUARIO, NomeUsuario, Texto)
//       ...
//
// (each line but the last ends with a backslash), and
// `Q_MODEL_COLUMNS(Usuario, "USUARIO", Q_USUARIO_COLUMNS)` in the class body
// generates the private members (m_CodUsuario), getCodUsuario() and
// setCodUsuario(), the column table colunas() that getAtributo() and
// setAtributo() run through, and tabela(); the data module's look-ups start
// with model::selectDe<Usuario>().
namespace model {

// What a column holds in the database, the side the system tables describe.
enum class Familia {
    Inteiro,   // SMALLINT, INTEGER, BIGINT with no scale
    Decimal,   // NUMERIC, DECIMAL
    Texto,     // CHAR, VARCHAR, text BLOB
    DataHora,  // TIMESTAMP
    Data,      // DATE
    Hora,      // TIME
};

// The kinds a column list names: the field's type (Campo), its database
// family, and how it is read from the current record and written into it.
// A kind of one's own, derived from one of these with its own ler/gravar,
// is the place for a conversion (a folder held with "\", a number kept in
// a text column, ...). A null reads as 0, an empty text or an invalid date;
// an invalid date is written as null. FLOAT and DOUBLE PRECISION columns
// have no kind: they reach Money only through a cast to NUMERIC in the SQL.
struct Tipos
{
    struct Inteiro
    {
        using Campo = int;
        static constexpr Familia familia = Familia::Inteiro;
        static int ler(const ds::Row &r, int i) { return r.asInteger(i); }
        static void gravar(ds::Field &f, int v) { f.setInteger(v); }
    };
    struct Dinheiro
    {
        using Campo = core::Money;
        static constexpr Familia familia = Familia::Decimal;
        static core::Money ler(const ds::Row &r, int i) { return r.asMoney(i); }
        static void gravar(ds::Field &f, core::Money v) { f.setMoney(v); }
    };
    struct Texto
    {
        using Campo = QString;
        static constexpr Familia familia = Familia::Texto;
        static QString ler(const ds::Row &r, int i) { return r.asString(i); }
        static void gravar(ds::Field &f, const QString &v) { f.setString(v); }
    };
    struct DataHora
    {
        using Campo = QDateTime;
        static constexpr Familia familia = Familia::DataHora;
        static QDateTime ler(const ds::Row &r, int i) { return r.asDateTime(i); }
        static void gravar(ds::Field &f, const QDateTime &v) { v.isValid() ? f.setDateTime(v) : f.clear(); }
    };
    struct Data
    {
        using Campo = QDate;
        static constexpr Familia familia = Familia::Data;
        static QDate ler(const ds::Row &r, int i) { return r.asDate(i); }
        static void gravar(ds::Field &f, const QDate &v) { v.isValid() ? f.setDate(v) : f.clear(); }
    };
    struct Hora
    {
        using Campo = QTime;
        static constexpr Familia familia = Familia::Hora;
        static QTime ler(const ds::Row &r, int i) { return r.asTime(i); }
        static void gravar(ds::Field &f, const QTime &v) { v.isValid() ? f.setTime(v) : f.clear(); }
    };
    // A folder: held with "\" separators whatever the database holds;
    // written as held.
    struct PastaDos : Texto
    {
        static QString ler(const ds::Row &r, int i) { return Utils::ConvertUnixFn2Dos(r.asString(i)); }
    };
    // An integer kept in a text column as its decimal text (product line
    // codes); a text that is no number reads as 0.
    struct InteiroEmTexto
    {
        using Campo = int;
        static constexpr Familia familia = Familia::Texto;
        static int ler(const ds::Row &r, int i) { return r.asString(i).trimmed().toInt(); }
        static void gravar(ds::Field &f, int v) { f.setString(QString::number(v)); }
    };
};

// One column of an entity: its name, its kind's family, and the field it
// fills, reached through plain functions (no virtual, no per-object cost).
template<typename E>
struct Coluna
{
    const char *nome;
    Familia familia;
    bool dinheiro;                                   // the field is core::Money
    void (*ler)(E &, const ds::Row &, int);          // record -> field, through the kind
    void (*gravar)(const E &, ds::Field &);          // field -> record, through the kind
    ds::Value (*valor)(const E &);                   // the field as a value (null for an invalid date)
    void (*atribuir)(E &, const ds::Value &);        // a value into the field
};

namespace detail {

template<typename M> struct Membro;
template<typename E, typename T> struct Membro<T E::*>
{
    using Entidade = E;
    using Tipo = T;
};

template<typename T>
ds::Value paraValor(const T &v)
{
    if constexpr (std::is_same_v<T, int>)
        return ds::Value(qint64(v));
    else if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, core::Money>)
        return ds::Value(v);
    else
        return v.isValid() ? ds::Value(v) : ds::Value();
}

template<typename T>
T deValor(const ds::Value &v)
{
    if constexpr (std::is_same_v<T, int>) return ds::toInteger(v);
    else if constexpr (std::is_same_v<T, QString>) return ds::toText(v);
    else if constexpr (std::is_same_v<T, core::Money>) return ds::toMoney(v);
    else if constexpr (std::is_same_v<T, QDateTime>) return ds::toDateTime(v);
    else if constexpr (std::is_same_v<T, QDate>) return ds::toDate(v);
    else return ds::toTime(v);
}

template<typename K, auto M, typename E = typename Membro<decltype(M)>::Entidade>
void ler(E &e, const ds::Row &r, int i) { e.*M = K::ler(r, i); }
template<typename K, auto M, typename E = typename Membro<decltype(M)>::Entidade>
void gravar(const E &e, ds::Field &f) { K::gravar(f, e.*M); }
template<auto M, typename E = typename Membro<decltype(M)>::Entidade>
ds::Value valor(const E &e) { return paraValor(e.*M); }
template<auto M, typename E = typename Membro<decltype(M)>::Entidade>
void atribuir(E &e, const ds::Value &v) { e.*M = deValor<typename Membro<decltype(M)>::Tipo>(v); }

// No column twice in a list.
template<typename E, std::size_t N>
constexpr bool nomesUnicos(const Coluna<E> (&lista)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j)
            if (std::string_view(lista[i].nome) == std::string_view(lista[j].nome))
                return false;
    return true;
}

} // namespace detail

// The table entry of a column of kind K held in member M.
template<typename K, auto M>
constexpr Coluna<typename detail::Membro<decltype(M)>::Entidade> coluna(const char *nome)
{
    using T = typename detail::Membro<decltype(M)>::Tipo;
    static_assert(std::is_same_v<T, typename K::Campo>, "the member has the kind's field type");
    static_assert(!std::is_floating_point_v<T>, "a column is never held as a floating-point number");
    static_assert(K::familia != Familia::Decimal || std::is_same_v<T, core::Money>,
                  "a NUMERIC/DECIMAL column is held as core::Money");
    return {nome, K::familia, std::is_same_v<T, core::Money>, &detail::ler<K, M>, &detail::gravar<K, M>,
            &detail::valor<M>, &detail::atribuir<M>};
}

// The current record into the entity's fields; columns the record does not
// have are skipped, so one list serves every triple of the entity.
template<typename E>
void lerColunas(E &e, const ds::Row &r)
{
    for (const Coluna<E> &c : E::colunas()) {
        const int i = r.fieldIndex(QLatin1String(c.nome));
        if (i >= 0)
            c.ler(e, r, i);
    }
}

// A look-up's current record into the entity: its record number, 0 when
// the look-up is not open, -1 when the record cannot be read.
template<typename E>
int lerLinhaAtual(E &e, const ds::DataSet &cds)
{
    if (cds.state() != ds::DataSet::State::Browse && cds.state() != ds::DataSet::State::Edit)
        return 0;
    try {
        lerColunas(e, cds.current());
        return cds.recNo();
    } catch (const std::exception &) {
        return -1;
    }
}

// Moves an open look-up to its first (or next) record and reads it; 0 when
// it is not open. On the last record the next stays there and reads it again.
template<typename E>
int lerPrimeira(E &e, ds::DataSet &cds)
{
    if (cds.state() != ds::DataSet::State::Browse)
        return 0;
    cds.first();
    return lerLinhaAtual(e, cds);
}

template<typename E>
int lerProxima(E &e, ds::DataSet &cds)
{
    if (cds.state() != ds::DataSet::State::Browse)
        return 0;
    cds.next();
    return lerLinhaAtual(e, cds);
}

// The fields into the current record (insert or edit state).
template<typename E>
void gravarColunas(const E &e, ds::DataSet &cds)
{
    for (const Coluna<E> &c : E::colunas()) {
        const int i = cds.fieldIndex(QLatin1String(c.nome));
        if (i < 0)
            continue;
        ds::Field f = cds.field(i);
        c.gravar(e, f);
    }
}

// "\"COL1\", \"COL2\", ...": the entity's columns, in list order; with an
// alias, "A.\"COL1\", A.\"COL2\", ..." for a statement that joins other tables.
QString listaSelect(std::span<const char *const> nomes, QStringView alias = {});

template<typename E>
QString listaSelect(QStringView alias = {})
{
    std::vector<const char *> lista;
    for (const Coluna<E> &c : E::colunas())
        lista.push_back(c.nome);
    return listaSelect(lista, alias);
}

// "SELECT <the entity's columns> FROM <its table>": the start of its look-ups.
template<typename E>
QString selectDe()
{
    return QStringLiteral("SELECT ") + listaSelect<E>() + QStringLiteral(" FROM ") + QLatin1String(E::tabela());
}

} // namespace model

// In the class body of an entity, first: the members, accessors and column
// table of the list; leaves the access private.
#define Q_MODEL_COLUMNS(ENTIDADE, TABELA, LISTA)                                               \
public:                                                                                       \
    LISTA(Q_MODEL_DETAIL_ACCESSORS)                                                           \
    static constexpr const char *tabela() { return TABELA; }                                  \
    static std::span<const ::model::Coluna<ENTIDADE>> colunas()                               \
    {                                                                                         \
        using QModelEntidade = ENTIDADE;                                                      \
        static constexpr ::model::Coluna<ENTIDADE> lista[] = {LISTA(Q_MODEL_DETAIL_ENTRY)};   \
        static_assert(::model::detail::nomesUnicos(lista), "a column is listed twice");      \
        return lista;                                                                         \
    }                                                                                         \
                                                                                              \
private:                                                                                      \
    LISTA(Q_MODEL_DETAIL_MEMBER)

#define Q_MODEL_DETAIL_ACCESSORS(COLUNA, Nome, Tipo)                 \
    Tipo::Campo get##Nome() const { return m_##Nome; }               \
    void set##Nome(const Tipo::Campo &v) { m_##Nome = v; }
#define Q_MODEL_DETAIL_MEMBER(COLUNA, Nome, Tipo) Tipo::Campo m_##Nome{};
#define Q_MODEL_DETAIL_ENTRY(COLUNA, Nome, Tipo) ::model::coluna<Tipo, &QModelEntidade::m_##Nome>(#COLUNA),
