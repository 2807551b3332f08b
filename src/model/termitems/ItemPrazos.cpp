/*
 * Finds and edits the days that products earn under a term, all in the list sqlItemPrazo. The
 * look-ups open the same statement, each switching on a different branch with its own flag.
 * adicionar and remover then act on whatever list the last look-up left open.
 */
#include "model/termitems/ItemPrazos.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_TermItems", "z8VERSAO=1.30.2.11")

ItemPrazo::ItemPrazo()
{
    // Midnight of today, so the stamp carries a date without a time of day.
    m_DataAtualizacao = QDateTime(QDate::currentDate(), QTime(0, 0));
    setImportacao(m_dm.qryItemPrazoImportacao, "ITEMPRAZO");
    usar(m_dm.sqlItemPrazo);
}

int ItemPrazo::buscarItemPrazo(int codPrazo)
{
    return entity::capturando("ItemPrazo::buscarItemPrazo", [&] {
        return pesquisar(m_dm.sqlItemPrazo, {{"P_CODPRAZO", codPrazo}, {"P_TODOS", model::Sim}});
    });
}

int ItemPrazo::buscarItemPrazo(int codPrazo, int codProduto)
{
    return entity::capturando("ItemPrazo::buscarItemPrazo", [&] {
        // The term goes into P_CODPRAZO2, the parameter of this branch; P_CODPRAZO belongs to the
        // look-up by term alone.
        return pesquisar(m_dm.sqlItemPrazo,
                         {{"P_CODPRAZO2", codPrazo}, {"P_CODPRODUTO", codProduto}, {"P_TODOS_PRODUTO", model::Sim}});
    });
}

int ItemPrazo::listarItemPrazo()
{
    return entity::capturando("ItemPrazo::listarItemPrazo",
                              [&] { return pesquisar(m_dm.sqlItemPrazo, {{"P_TODOSITEM", model::Sim}}); });
}

int ItemPrazo::dadosItemPrazo()
{
    const model::Triplo &t = m_dm.sqlItemPrazo;
    const auto estado = t.cds.state();
    // A row being inserted gives 0, just as a closed list does.
    if (estado != ds::DataSet::State::Browse && estado != ds::DataSet::State::Edit)
        return 0;
    return registroAtual(t);
}

QVariant ItemPrazo::getItemsPrazo()
{
    return model::pacote(m_dm.sqlItemPrazo);
}

int ItemPrazo::adicionar()
{
    // The base's adicionar takes no list, so usar names it first.
    usar(m_dm.sqlItemPrazo);
    return model::Entidade<ItemPrazo, criaDmItemPrazos>::adicionar();
}

int ItemPrazo::remover()
{
    usar(m_dm.sqlItemPrazo);
    return model::Entidade<ItemPrazo, criaDmItemPrazos>::remover();
}
