/*
 * Translates a value read from an imported file into a local key, as a row of RELACIONAMENTO
 * describes. recuperaChavePrimaria loads that row, turns the value into a typed parameter, has
 * consultaChave build the SELECT and runs it with the value bound. The row must be loaded first,
 * because consultaChave works from the object's own fields.
 */
#include "model/relacionamento/Relacionamento.h"

#include "foundation/connection/DmQuillotra.h"
#include "foundation/connection/Erro.h"
#include "model/common/Catalogo.h"
#include "model/common/Pacotes.h"

#include <optional>

Q_MODEL_PACKAGE("_Relacionamento", "z8VERSAO=1.8.2.11")

Relacionamento::Relacionamento()
{
    setImportacao(m_dm.qryRelacionamentoImportacao, "RELACIONAMENTO");
    usar(m_dm.sqlRelacionamento);
}

Relacionamento::Relacionamento(int codRelacionamento)
    : Relacionamento()
{
    dadoRelacionamento(codRelacionamento);
}

int Relacionamento::dadoRelacionamento(int codRelacionamento)
{
    const int linhas = pesquisar(m_dm.sqlRelacionamento, {{"P_CODRELACIONAMENTO", codRelacionamento}});
    return linhas > 0 ? linhas : -1;
}

int Relacionamento::dadoRelacionamento()
{
    const model::Triplo &t = m_dm.sqlRelacionamento;
    if (!t.cds.isActive() || t.cds.isEmpty())
        return 0;
    registroAtual(t);
    return t.cds.recordCount();
}

int Relacionamento::quantidade()
{
    usar(m_dm.sqlRelacionamento);
    return model::abrir(m_dm.sqlRelacionamento, {{"P_TODOS", model::Sim}});
}

std::optional<ds::Value> Relacionamento::valorDaChave(const QString &valor, int tipo)
{
    // Inner spaces go too, so the text "AB 12" is searched for as "AB12".
    const QString limpo = QString(valor).remove(u' ');
    if (tipo == 2)
        return ds::Value(limpo);
    if (tipo != 1)
        return std::nullopt;
    bool ok = false;
    // The integer reading comes first: "42" is bound as a 64-bit integer, while "12,5", or digits
    // too many for 64 bits, fall through to the decimal reading.
    const qlonglong inteiro = limpo.toLongLong(&ok);
    if (ok)
        return ds::Value(qint64(inteiro));
    if (const auto decimal = core::Money::parse(limpo, u'.', u','))
        return ds::Value(*decimal);
    throw entity::Erro(QStringLiteral("O valor \"%1\" não é numérico").arg(limpo));
}

std::optional<Relacionamento::ConsultaChave> Relacionamento::consultaChave(db::Transaction &tr) const
{
    if (m_RelacionamentoSql != 0) {
        // A template must deliver its result in a column named DADO. The table and field stay
        // empty, which is how TradutorRelacionamento tells a template from a search by table.
        const QString modelo = m_ConsultaImportacao.toUpper().remove(QStringLiteral("_D"));
        return ConsultaChave{model::selectDoModelo(modelo, QStringLiteral("$VALOR"), QLatin1String(ParametroChave)),
                             QStringLiteral("DADO"), {}, {}};
    }
    // Uppercasing comes before the removal so that a lower-case "_d" goes as well: "cliente_d" is
    // looked up as CLIENTE.
    const std::optional<QString> tabela =
        model::tabelaDoCatalogo(tr, m_TabelaPesquisa.toUpper().remove(QStringLiteral("_D")));
    if (!tabela)
        return std::nullopt;
    const std::optional<QString> campo = model::colunaDoCatalogo(tr, *tabela, m_CampoPesquisa);
    const std::optional<QString> resultado = model::colunaDoCatalogo(tr, *tabela, m_CampoResultadoPK);
    if (!campo || !resultado)
        throw entity::Erro(QStringLiteral("A tabela %1 não tem as colunas %2 e %3")
                               .arg(*tabela, m_CampoPesquisa, m_CampoResultadoPK));
    // Names cannot be bound as parameters, so the text is built from the names the catalogue
    // returned, not from those typed in the row.
    return ConsultaChave{QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :%4")
                             .arg(model::identificador(*resultado), model::identificador(*tabela),
                                  model::identificador(*campo), QLatin1String(ParametroChave)),
                         *resultado, *tabela, *campo};
}

int Relacionamento::recuperaChavePrimaria(const QString &valor, int codRelacionamento, int tipo)
{
    return entity::capturando("Relacionamento::recuperaChavePrimaria", [&] {
        // Cleared before any early return, so that the statement of an earlier translation is not
        // taken for this one's.
        m_dm.sqlChavePrimaria.clear();
        if (codRelacionamento <= 0 || dadoRelacionamento(codRelacionamento) <= 0)
            return 0;
        const std::optional<ds::Value> ligado = valorDaChave(valor, tipo);
        if (!ligado)
            return 0;
        std::optional<ConsultaChave> consulta;
        {
            // This transaction serves the catalogue look-ups alone and is committed before the
            // translating statement runs.
            db::Transaction tr(DmQuillotra::instance().database(), db::TransactionOptions::readOnlyCommitted());
            consulta = consultaChave(tr);
            tr.commit();
        }
        if (!consulta)
            return 0;
        m_dm.sqlChavePrimaria = consulta->sql;
        return model::primeiroInteiro(consulta->sql, consulta->coluna, {{ParametroChave, *ligado}});
    });
}
