/*
 * Reads, navigates and edits the product lines of a response, using separate buffers for the item
 * list, the temporary list, the invoice list and the table list. Navigation works on the item
 * list, so exibirItemFaltante or exibirItenRetorno has to open it first. The writers work on the
 * table list and select it with usar before they call the inherited code, because setAtributo and
 * getAtributo go through getCurrentCds. The last methods pass load steps on to the base class.
 */
#include "model/responseitems/ItemRetornos.h"

#include "core/RegionalFormat.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/connection/Erro.h"
#include "model/common/Pacotes.h"

#include <optional>

Q_MODEL_PACKAGE("_ResponseItems", "z8VERSAO=1.30.2.11")

namespace {

// A list in Insert or Edit state fails this test too, so navigation does not move away from a row
// that is still being written.
bool navegando(const ds::DataSet &cds)
{
    return cds.isActive() && cds.state() == ds::DataSet::State::Browse;
}

} // namespace

ItemRetorno::ItemRetorno()
{
    m_CODITEMRETORNO = -1;
    setImportacao(m_dm.qryItemRetornoImportacao, "ITEMRETORNO");
    usar(m_dm.qryItemRetorno);
}

void ItemRetorno::getAtributo()
{
    model::Entidade<ItemRetorno, CriaDmItemRetornos>::getAtributo();
    const ds::Row r = getCurrentCds()->current();
    const auto texto = [&](const char *nome) {
        // A data set without the joined column gives an empty text, and VALORLIQUIDO gets a
        // default Money below, so a refilled object does not keep the values of the row before.
        const int i = r.fieldIndex(QLatin1String(nome));
        return i < 0 ? QString() : r.asString(i);
    };
    DESCRICAOPRODUTO = texto("DESCRICAOPRODUTO");
    DESCRICAOLABORATORIO = texto("DESCRICAOLABORATORIO");
    const int liquido = r.fieldIndex(QStringLiteral("VALORLIQUIDO"));
    VALORLIQUIDO = liquido < 0 ? core::Money() : r.asMoney(liquido);
}

// Item list

int ItemRetorno::exibirItemFaltante(int codRetorno)
{
    // The missing-item branch has its own key, P_CODRETORNO2. Binding P_CODRETORNO instead would
    // list all items of the response, since that branch of the statement has no switch.
    usar(m_dm.qryProdutoItemRetorno);
    return model::abrir(m_dm.qryProdutoItemRetorno, {{"P_TODOS_FALTANTES", model::Sim}, {"P_CODRETORNO2", codRetorno}});
}

int ItemRetorno::primeiro()
{
    return entity::capturando("ItemRetorno::primeiro", [&] {
        if (!navegando(m_dm.qryProdutoItemRetorno.cds))
            return 0;
        return navegar(m_dm.qryProdutoItemRetorno, model::Movimento::Primeiro);
    });
}

int ItemRetorno::proximo()
{
    return entity::capturando("ItemRetorno::proximo", [&] {
        if (!navegando(m_dm.qryProdutoItemRetorno.cds))
            return 0;
        return navegar(m_dm.qryProdutoItemRetorno, model::Movimento::Proximo);
    });
}

int ItemRetorno::dadosItemRetorno()
{
    if (!navegando(m_dm.qryProdutoItemRetorno.cds))
        return 0;
    return registroAtual(m_dm.qryProdutoItemRetorno);
}

void ItemRetorno::getDataProdutoItemRetorno(QVariant &pacote)
{
    pacote = model::pacote(m_dm.qryProdutoItemRetorno);
}

int ItemRetorno::exibirItenRetorno(int codRetorno)
{
    return entity::capturando("ItemRetorno::exibirItenRetorno", [&] {
        usar(m_dm.qryProdutoItemRetorno);
        return model::abrir(m_dm.qryProdutoItemRetorno, {{"P_CODRETORNO", codRetorno}});
    });
}

int ItemRetorno::quantidadeItemRetorno(int codRetorno)
{
    return exibirItenRetorno(codRetorno);
}

int ItemRetorno::criaIntemRetornoTemporario(int ordem, int soAtendidos)
{
    return entity::capturando("ItemRetorno::criaIntemRetornoTemporario", [&] {
        // P_TODOS is bound in both cases because the statement's WHERE requires it; P_QUANTIDADE
        // only narrows the result to served items.
        model::Parametros p{{"P_TODOS", model::Sim}, {"P_ORDEM", ordem}};
        if (soAtendidos != 0)
            p.emplace_back("P_QUANTIDADE", model::Sim);
        usar(m_dm.qryItemRetornoTemp);
        return model::abrir(m_dm.qryItemRetornoTemp, p);
    });
}

// Invoice list

int ItemRetorno::notaFiscal(const model::Parametros &p)
{
    const int linhas = model::abrir(m_dm.qryItemRetornoNotaFiscal, p);
    // No rows becomes -1, so callers test for a positive count, not for zero.
    return linhas > 0 ? linhas : -1;
}

int ItemRetorno::BuscaItemRetornoNotaFiscalCliente(int codCliente, const QString &data, int)
{
    // Customer and date are combined in one condition of the statement, so both are needed. The
    // unnamed last argument has no effect.
    return notaFiscal({{"P_CODCLIENTE", codCliente}, {"P_DATA", model::dataDoTexto(data)}});
}

int ItemRetorno::BuscaItemRetornoNotaFiscalNumeroNota(int codRetorno)
{
    return notaFiscal({{"P_CODRETORNO", codRetorno}});
}

int ItemRetorno::BuscaItemRetornoNotaFiscalCodPedido(int codPedido)
{
    return notaFiscal({{"P_CODPEDIDO", codPedido}});
}

void ItemRetorno::getDataItemRetornoNotaFiscal(QVariant &pacote)
{
    pacote = model::pacote(m_dm.qryItemRetornoNotaFiscal);
}

// Table list and writers

int ItemRetorno::proximoCodItemRetorno()
{
    return model::proximoCodigo(m_dm.qryItemRetornoProximoCodigo);
}

int ItemRetorno::adicionar()
{
    usar(m_dm.qryItemRetorno);
    // An active buffer is left as it is, since reopening it would replace the rows it holds.
    if (!m_dm.qryItemRetorno.cds.isActive())
        model::abrir(m_dm.qryItemRetorno);   // a closed buffer opens empty
    return EntidadeGenerica::adicionar();
}

int ItemRetorno::atualizar()
{
    // The row is looked up by the object's own key, which must be set before the call.
    return alterarEm(m_dm.qryItemRetorno, {"P_CODITEMRETORNO", m_CODITEMRETORNO});
}

int ItemRetorno::remover()
{
    usar(m_dm.qryItemRetorno);
    return EntidadeGenerica::remover();
}

void ItemRetorno::setAtributo()
{
    model::Entidade<ItemRetorno, CriaDmItemRetornos>::setAtributo();
    ds::DataSet &cds = *getCurrentCds();
    // The lists select the three joined values together, so finding the first one stands for all
    // of them.
    if (cds.fieldIndex(QStringLiteral("DESCRICAOPRODUTO")) < 0)
        return;
    cds.fieldByName(QStringLiteral("DESCRICAOPRODUTO")).setString(DESCRICAOPRODUTO);
    cds.fieldByName(QStringLiteral("DESCRICAOLABORATORIO")).setString(DESCRICAOLABORATORIO);
    cds.fieldByName(QStringLiteral("VALORLIQUIDO")).setMoney(VALORLIQUIDO);
}

void ItemRetorno::setAtributos()
{
    const auto estado = m_dm.qryItemRetorno.cds.state();
    // Outside Insert and Edit the call does nothing and reports nothing. The return comes before
    // usar, so the current list also stays as it was.
    if (estado != ds::DataSet::State::Insert && estado != ds::DataSet::State::Edit)
        return;
    usar(m_dm.qryItemRetorno);
    setAtributo();
}

int ItemRetorno::applyUpdate()
{
    usar(m_dm.qryItemRetorno);
    return EntidadeGenerica::applyUpdate();
}

void ItemRetorno::getData(QVariant &pacote)
{
    pacote = model::pacote(m_dm.qryItemRetorno);
}

ds::DataSet &ItemRetorno::getClientDataSet()
{
    return m_dm.qryItemRetorno.cds;
}

// Load steps of the order bundle

void ItemRetorno::setnomeTabelas(const QString &tabela, const QString &tabelaTemporaria)
{
    // Both arguments are QStrings, so a swapped pair compiles and sends each name to the wrong
    // setter.
    setNomeTabelaTemporaria(tabelaTemporaria);
    SetaNomeTabela(tabela);
}

int ItemRetorno::ItemRetornoImportaPARSER(const QString &linha)
{
    return importaPARSER(linha);
}

int ItemRetorno::ItemRetornoPersisteRegistros()
{
    return persisteRegistros();
}

