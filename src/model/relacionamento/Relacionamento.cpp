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

namespace {

const QString Marcador = QStringLiteral("$VALOR");
const char *const Parametro = "P_VALOR";

// The value as the parameter of its kind: a number (1) or a text (2).
std::optional<ds::Value> valorDoTipo(const QString &valor, int tipo)
{
    if (tipo == 2)
        return ds::Value(valor);
    if (tipo != 1)
        return std::nullopt;
    bool ok = false;
    const qlonglong inteiro = valor.toLongLong(&ok);
    if (ok)
        return ds::Value(qint64(inteiro));
    if (const auto decimal = core::Money::parse(valor, u'.', u','))
        return ds::Value(*decimal);
    throw entity::Erro(QStringLiteral("O valor \"%1\" não é numérico").arg(valor));
}

} // namespace

int Relacionamento::recuperaChavePrimaria(const QString &valor, int codRelacionamento, int tipo)
{
    return entity::capturando("Relacionamento::recuperaChavePrimaria", [&] {
        const QString limpo = QString(valor).remove(u' ');
        m_dm.sqlChavePrimaria.clear();
        if (codRelacionamento <= 0 || dadoRelacionamento(codRelacionamento) <= 0)
            return 0;
        const std::optional<ds::Value> ligado = valorDoTipo(limpo, tipo);
        if (!ligado)
            return 0;
        if (m_RelacionamentoSql == 0)
            return traduzPorTabela(*ligado);
        const QString modelo = m_ConsultaImportacao.toUpper().remove(QStringLiteral("_D"));
        m_dm.sqlChavePrimaria = model::selectDoModelo(modelo, Marcador, QLatin1String(Parametro));
        return model::primeiroInteiro(m_dm.sqlChavePrimaria, QStringLiteral("DADO"), {{Parametro, *ligado}});
    });
}

int Relacionamento::traduzPorTabela(const ds::Value &valor)
{
    std::optional<QString> tabela, campo, resultado;
    {
        db::Transaction tr(DmQuillotra::instance().database(), db::TransactionOptions::readOnlyCommitted());
        tabela = model::tabelaDoCatalogo(tr, m_TabelaPesquisa.toUpper().remove(QStringLiteral("_D")));
        if (tabela) {
            campo = model::colunaDoCatalogo(tr, *tabela, m_CampoPesquisa);
            resultado = model::colunaDoCatalogo(tr, *tabela, m_CampoResultadoPK);
        }
        tr.commit();
    }
    if (!tabela)
        return 0;
    if (!campo || !resultado)
        throw entity::Erro(QStringLiteral("A tabela %1 não tem as colunas %2 e %3")
                               .arg(*tabela, m_CampoPesquisa, m_CampoResultadoPK));
    m_dm.sqlChavePrimaria = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :%4")
                                .arg(model::identificador(*resultado), model::identificador(*tabela),
                                     model::identificador(*campo), QLatin1String(Parametro));
    return model::primeiroInteiro(m_dm.sqlChavePrimaria, *resultado, {{Parametro, valor}});
}
