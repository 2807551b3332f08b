/*
 * Reads, adds, changes and deletes the retention periods through the single list
 * sqlPrazoValidadeItem, with errors turned into -1.
 */
#include "model/itemvalidityterm/PrazoValidadeItens.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_ItemValidityTerm", "z8VERSAO=1.5.2.11")

PrazoValidadeItem::PrazoValidadeItem()
{
    setImportacao(m_dm.qryPrazoValidadeItemImportacao, "PRAZOVALIDADEITEM");
    usar(m_dm.sqlPrazoValidadeItem);
}

int PrazoValidadeItem::recuperarPrazoValidade()
{
    return entity::capturando("PrazoValidadeItem::recuperarPrazoValidade",
                              [&] { return pesquisar(m_dm.sqlPrazoValidadeItem); });
}

int PrazoValidadeItem::adicionarPrazoValidade()
{
    return adicionarEm(m_dm.sqlPrazoValidadeItem);
}

int PrazoValidadeItem::alterarPrazoValidade()
{
    return entity::capturando("PrazoValidadeItem::alterarPrazoValidade", [&] {
        // alterar is given no list, so the one to change is made current first.
        usar(m_dm.sqlPrazoValidadeItem);
        return alterar();
    });
}

int PrazoValidadeItem::removerPrazoValidade()
{
    return entity::capturando("PrazoValidadeItem::removerPrazoValidade", [&] {
        usar(m_dm.sqlPrazoValidadeItem);
        // Opened afresh so that the delete falls on the first row by key; with no row, remover is
        // not called.
        if (model::abrir(m_dm.sqlPrazoValidadeItem) <= 0)
            return 0;
        return remover();
    });
}
