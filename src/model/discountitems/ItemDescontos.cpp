/*
 * Reads and writes rows of ITEMDESCONTO through one shared row list, qryItemDesconto. A look-up
 * sets one flag and its codes and leaves the list open; alterar() and the parameterless
 * dadosItemDesconto() then work on the current row of that list, so a new look-up changes what
 * they act on. Writing goes from the object into an inserted or edited record through
 * setAtributos(), then post(), then aplicarAlteracoes(). pesquisaQuantidadeMinima() runs a
 * separate command and leaves the list alone.
 */
#include "model/discountitems/ItemDescontos.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_DiscountItems", "z8VERSAO=1.30.2.11")

ItemDesconto::ItemDesconto()
{
    setImportacao(m_dm.qryItemDescontoImportacao, "ITEMDESCONTO");
    usar(m_dm.qryItemDesconto);
    // Time of day is kept. A row added without setting this field carries the moment the object
    // was built, not the moment of the insert.
    m_DataAtualizacao = QDateTime::currentDateTime();
}

int ItemDesconto::dadosItemDesconto(int codItemDesconto)
{
    return entity::capturando("ItemDesconto::dadosItemDesconto", [&] {
        return pesquisar(m_dm.qryItemDesconto, {{"P_TODOS", model::Sim}, {"P_CODITEMDESCONTO", codItemDesconto}});
    });
}

int ItemDesconto::buscarItemDesconto(int codDesconto, int codProduto)
{
    return entity::capturando("ItemDesconto::buscarItemDesconto", [&] {
        return pesquisar(m_dm.qryItemDesconto,
                         {{"P_TODOS_PRODUTO", model::Sim}, {"P_CODDESCONTO", codDesconto}, {"P_CODPRODUTO", codProduto}});
    });
}

int ItemDesconto::quantidadeItemDesconto(int codDesconto)
{
    return entity::capturando("ItemDesconto::quantidadeItemDesconto", [&] {
        // P_CODDESCONTO2 belongs to the by-rule branch; P_CODDESCONTO would feed the
        // rule-and-product branch, whose flag is not set here.
        return pesquisar(m_dm.qryItemDesconto, {{"P_TODOS_DESCONTO", model::Sim}, {"P_CODDESCONTO2", codDesconto}});
    });
}

int ItemDesconto::BuscaItemsDesconto(int codDesconto)
{
    return entity::capturando("ItemDesconto::BuscaItemsDesconto", [&] {
        usar(m_dm.qryItemDesconto);
        // Opens without copying, so the object keeps its values until dadosItemDesconto() is
        // called for the current row.
        return model::abrir(m_dm.qryItemDesconto, {{"P_TODOS_DESCONTO", model::Sim}, {"P_CODDESCONTO2", codDesconto}});
    });
}

int ItemDesconto::listarItemDesconto()
{
    usar(m_dm.qryItemDesconto);
    model::abrir(m_dm.qryItemDesconto);
    return 0;
}

int ItemDesconto::dadosItemDesconto()
{
    return entity::capturando("ItemDesconto::dadosItemDesconto", [&] {
        const ds::DataSet &cds = m_dm.qryItemDesconto.cds;
        const auto estado = cds.state();
        // A record being inserted, or a closed list, gives 0 and leaves the object as it was.
        if (estado != ds::DataSet::State::Browse && estado != ds::DataSet::State::Edit)
            return 0;
        return registroAtual(m_dm.qryItemDesconto);
    });
}

void ItemDesconto::getItemsDescontos(QVariant &pacote)
{
    pacote = model::pacote(m_dm.qryItemDesconto);
}

int ItemDesconto::pesquisaQuantidadeMinima(int codFormadeCompra, int codProduto)
{
    return entity::capturando("ItemDesconto::pesquisaQuantidadeMinima", [&] {
        const QVariant v = m_dm.qryItemDesconto2.escalar({{"P_CODPRODUTO", codProduto},
                                                          {"P_CODFORMADECOMPRA", codFormadeCompra}});
        return v.isValid() ? v.toInt() : 0;
    });
}

int ItemDesconto::adicionar()
{
    return entity::capturando("ItemDesconto::adicionar", [&] {
        usar(m_dm.qryItemDesconto);
        ds::DataSet &cds = m_dm.qryItemDesconto.cds;
        entity::editando(cds, [&] {
            cds.insert();
            // Must stand between insert() and post(): setAtributos() copies nothing unless the
            // data set is in Insert or Edit.
            setAtributos();
            cds.post();
        });
        aplicarAlteracoes();
        return 0;
    });
}

int ItemDesconto::alterar()
{
    return entity::capturando("ItemDesconto::alterar", [&] {
        ds::DataSet &cds = m_dm.qryItemDesconto.cds;
        // With the list closed or a record pending nothing is written, and the result is 0 just as
        // after a successful change.
        if (cds.state() != ds::DataSet::State::Browse)
            return 0;
        usar(m_dm.qryItemDesconto);
        entity::editando(cds, [&] {
            cds.edit();
            setAtributos();
            cds.post();
        });
        aplicarAlteracoes();
        return 0;
    });
}

int ItemDesconto::remover(int codItemDesconto)
{
    return entity::capturando("ItemDesconto::remover", [&] {
        // The look-up comes first because the base remover() takes no key and works on the current
        // row. It also overwrites the object with that row. A count of 0 (not found) and -1
        // (failed look-up) both end here with 0.
        if (dadosItemDesconto(codItemDesconto) <= 0 || m_dm.qryItemDesconto.cds.state() != ds::DataSet::State::Browse)
            return 0;
        return EntidadeGenerica::remover();
    });
}

void ItemDesconto::setAtributos()
{
    ds::DataSet &cds = m_dm.qryItemDesconto.cds;
    const auto estado = cds.state();
    if (estado == ds::DataSet::State::Insert || estado == ds::DataSet::State::Edit)
        model::gravarColunas(*this, cds);
}

int ItemDesconto::applyUpdate()
{
    usar(m_dm.qryItemDesconto);
    return EntidadeGenerica::applyUpdate();
}
