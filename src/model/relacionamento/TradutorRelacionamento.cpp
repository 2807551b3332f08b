#include "model/relacionamento/TradutorRelacionamento.h"

#include "foundation/connection/Erro.h"
#include "foundation/db/Statement.h"
#include "model/common/Catalogo.h"

#include <QByteArray>
#include <QHash>
#include <QList>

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
    // By a table: its rows by the searched text (see chaveDoTexto), read
    // once after a few values, and the statement that checks one row.
    QString tabela, campo, resultado;
    int textos = 0;
    bool tabelaLida = false;
    QHash<QString, QList<QByteArray>> linhas;
    std::optional<db::Statement> confere;
};

namespace {


// Texts of one relationship asked before its table is read: a file with a
// few values never reads a whole table.
constexpr int TextosAteLerTabela = 8;
// A table with more rows than this is not read.
constexpr int MaximoLinhas = 500000;

// Texts the database could take as equal share this key: trailing blanks
// do not count and neither does case. Accents may, under some collations: such
// a value finds no row here and is searched for in the whole table.
QString chaveDoTexto(const QString &texto)
{
    qsizetype fim = texto.size();
    while (fim > 0 && texto.at(fim - 1) == u' ')
        --fim;
    return texto.left(fim).toCaseFolded();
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
        c.tabela = texto->tabela;
        c.campo = texto->campo;
        c.resultado = texto->coluna;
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
        const QVariant parametro = ds::toVariant(*ligado);
        if (tipo == 2 && !c.tabela.isEmpty()) {
            if (!c.tabelaLida && ++c.textos >= TextosAteLerTabela)
                leTabela(c);
            if (c.confere) {
                const auto linhas = c.linhas.constFind(chaveDoTexto(ds::toText(*ligado)));
                if (linhas != c.linhas.cend()) {
                    std::optional<int> achado;
                    try {
                        db::Statement &confere = *c.confere;
                        confere.bind(QLatin1String(Relacionamento::ParametroChave), parametro);
                        for (const QByteArray &linha : *linhas) {
                            confere.bind(QStringLiteral("P_LINHA"), linha);
                            confere.execute();
                            if (confere.next()) {
                                achado = resultadoDe(confere, 0);
                                break;
                            }
                            confere.close();
                        }
                    } catch (const std::exception &) {
                        // The whole-table statement below gives the answer, or the error.
                        c.linhas.clear();
                        c.confere.reset();
                    }
                    if (achado)
                        return *achado;
                }
            }
        }
        db::Statement &q = *c.q;
        if (c.temParametro)
            q.bind(QLatin1String(Relacionamento::ParametroChave), parametro);
        q.execute();
        if (!q.next()) {
            q.close();
            return 0;
        }
        return resultadoDe(q, c.coluna);
    });
}

// The current row's key, 0 when null; the cursor is closed.
int TradutorRelacionamento::resultadoDe(db::Statement &q, int coluna)
{
    const int resultado = q.isNull(coluna) ? 0 : model::inteiroDaColuna(q, coluna);
    q.close();
    return resultado;
}

void TradutorRelacionamento::leTabela(Consulta &c)
{
    c.tabelaLida = true;
    const QString tabela = model::identificador(c.tabela);
    const QString campo = model::identificador(c.campo);
    try {
        db::Statement q(m_tr, QStringLiteral("SELECT RDB$DB_KEY, %1 FROM %2").arg(campo, tabela));
        if (q.column(1).type != db::ColumnType::Text)
            return;   // numbers and dates compare as the database converts them
        q.execute();
        int lidas = 0;
        while (q.next()) {
            if (++lidas > MaximoLinhas) {
                c.linhas.clear();
                return;
            }
            if (!q.isNull(1))
                c.linhas[chaveDoTexto(q.toString(1))].append(q.toBytes(0));
        }
        q.close();
        c.confere.emplace(m_tr, QStringLiteral("SELECT %1 FROM %2 WHERE RDB$DB_KEY = :P_LINHA AND %3 = :%4")
                                    .arg(model::identificador(c.resultado), tabela, campo,
                                         QLatin1String(Relacionamento::ParametroChave)));
    } catch (const std::exception &) {
        // Without the rows every value is searched for in the whole table.
        c.linhas.clear();
        c.confere.reset();
    }
}
