/*
 * Reads the rows of LINHAPRAZO, by term or all of them, and copies the current one into the
 * object. The methods differ on an empty list: listarLinhaPrazos and dadosLinhaPrazo(int) return
 * -1, while dadosLinhaPrazo() returns the count.
 */
#include "model/termline/LinhaPrazos.h"

#include "foundation/connection/DataModule.h"
#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_TermLine", "z8VERSAO=1.5.2.11")

LinhaPrazos::LinhaPrazos()
{
    Default();
    setImportacao(m_dm.qryLinhaPrazoImportacao, "LINHAPRAZO");
    usar(m_dm.sqlLinhaPrazo);
}

LinhaPrazos::LinhaPrazos(int codPrazo)
    : LinhaPrazos()
{
    // Nothing catches an error here, so it leaves the constructor as an exception.
    buscarLinhaPrazo(codPrazo);
}

void LinhaPrazos::Default()
{
    m_CodLinhaPrazo = m_CodLinha = m_CodPrazo = m_Nivel = 0;
    m_TotalParcelas = m_Intervalo = m_PrazoInicial = m_TipoPrazo = 0;
    m_DataAtualizacao = QDateTime(QDate::currentDate(), QTime(0, 0));
}

int LinhaPrazos::buscarLinhaPrazo(int codPrazo)
{
    return pesquisar(m_dm.sqlLinhaPrazo, {{"P_CODPRAZO", codPrazo}});
}

// The argument's value is ignored; it only selects this overload, which reopens the list before
// reading it.
int LinhaPrazos::dadosLinhaPrazo(int)
{
    return entity::capturando("LinhaPrazos::dadosLinhaPrazo", [&] {
        const model::Triplo &t = m_dm.sqlLinhaPrazo;
        usar(t);
        entity::reopen(t.cds);
        if (t.cds.isEmpty())
            return -1;
        getAtributo();
        return t.cds.recordCount();
    });
}

int LinhaPrazos::listarLinhaPrazos()
{
    return entity::capturando("LinhaPrazos::listarLinhaPrazos", [&] {
        const int linhas = pesquisar(m_dm.sqlLinhaPrazo, {{"P_TODOS", model::Sim}});
        // No rows and an error both give -1, so a positive result is the only sign of a filled
        // list.
        return linhas > 0 ? linhas : -1;
    });
}

int LinhaPrazos::dadosLinhaPrazo()
{
    return entity::capturando("LinhaPrazos::dadosLinhaPrazo", [&] {
        const model::Triplo &t = m_dm.sqlLinhaPrazo;
        // The record number is dropped, as the caller gets the row count instead.
        registroAtual(t);
        return model::contar(t);
    });
}
