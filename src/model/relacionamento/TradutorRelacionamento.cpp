#include "model/relacionamento/TradutorRelacionamento.h"

#include "foundation/connection/Erro.h"
#include "foundation/db/Statement.h"

#include <exception>
#include <limits>
#include <optional>

// What one relationship does to a value: nothing (no row, or its table is
// missing), fail (its names or template were refused), or run q.
struct TradutorRelacionamento::Consulta
{
    bool existe = false;
    std::exception_ptr erro;
    std::optional<db::Statement> q;
    int coluna = -1;
    bool temParametro = false;
};

namespace {

// The result column as a key, as model::primeiroInteiro reads it: a key
// beyond 32 bits or a text that is no number is an error, never wrapped.
int comoInteiro(const db::Statement &q, int i)
{
    switch (q.column(i).type) {
    case db::ColumnType::Integer:
        return q.toInt(i);
    case db::ColumnType::Decimal: {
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

entity::Erro recusa(const QString &motivo)
{
    return entity::Erro(QStringLiteral("Consulta recusada: ") + motivo);
}

} // namespace

TradutorRelacionamento::TradutorRelacionamento(db::Transaction &tr)
    : m_tr(tr)
{
}

TradutorRelacionamento::~TradutorRelacionamento() = default;

TradutorRelacionamento::Consulta &TradutorRelacionamento::consulta(int codRelacionamento)
{
    auto it = m_consultas.find(codRelacionamento);
    if (it != m_consultas.end())
        return *it->second;
    auto c = std::make_unique<Consulta>();
    c->existe = m_relacionamento.dadoRelacionamento(codRelacionamento) > 0;   // an error here is not kept
    if (c->existe)
        prepara(*c);
    return *m_consultas.emplace(codRelacionamento, std::move(c)).first->second;
}

void TradutorRelacionamento::prepara(Consulta &c)
{
    // Kept, not raised: as with recuperaChavePrimaria, a value that is not
    // of its kind is judged before the relationship's statement.
    try {
        const std::optional<Relacionamento::ConsultaChave> texto = m_relacionamento.consultaChave(m_tr);
        if (!texto)
            return;
        db::Statement q(m_tr, texto->sql);
        if (!q.isSelect())
            throw recusa(QStringLiteral("o texto não é um SELECT"));
        c.coluna = q.columnIndex(texto->coluna);
        if (c.coluna < 0)
            throw recusa(QStringLiteral("a consulta não tem a coluna ") + texto->coluna);
        c.temParametro = q.hasParameter(QLatin1String(Relacionamento::ParametroChave));
        c.q.emplace(std::move(q));
    } catch (...) {
        c.erro = std::current_exception();
    }
}

int TradutorRelacionamento::recuperaChavePrimaria(const QString &valor, int codRelacionamento, int tipo)
{
    return entity::capturando("Relacionamento::recuperaChavePrimaria", [&] {
        if (codRelacionamento <= 0)
            return 0;
        Consulta &c = consulta(codRelacionamento);
        if (!c.existe)
            return 0;
        const std::optional<ds::Value> ligado = Relacionamento::valorDaChave(valor, tipo);
        if (!ligado)
            return 0;
        if (c.erro)
            std::rethrow_exception(c.erro);
        if (!c.q)
            return 0;
        db::Statement &q = *c.q;
        if (c.temParametro)
            q.bind(QLatin1String(Relacionamento::ParametroChave), ds::toVariant(*ligado));
        q.execute();
        int resultado = 0;
        if (q.next() && !q.isNull(c.coluna))
            resultado = comoInteiro(q, c.coluna);
        q.close();
        return resultado;
    });
}
