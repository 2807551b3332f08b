/*
 * Loads payment terms by running one shared statement, sqlPrazo, with different parameters for
 * each kind of search. The searches go through achados(), while dadosPrazo() without arguments
 * reads the row the last one left current.
 */
#include "model/prazos/Prazos.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_Prazos", "z8VERSAO=1.30.2.11")

Prazo::Prazo()
{
    Default();
    setImportacao(m_dm.qryPrazoImportacao, "PRAZO");
    usar(m_dm.sqlPrazo);
}

void Prazo::Default()
{
    m_CodPrazo = m_TotalParcelas = m_Intervalo = m_PrazoInicial = m_Granularidade = m_TipoPrazo = 0;
    m_Prazo2 = m_Prazo3 = m_Prazo4 = m_Prazo5 = 0;
    m_CodPrazoFornec.clear();
    m_DataAtualizacao = QDateTime(QDate::currentDate(), QTime(0, 0));
}

int Prazo::achados(const model::Parametros &parametros)
{
    // No rows and an error both end as -1, so callers cannot tell them apart.
    return entity::capturando("Prazo::pesquisar", [&] {
        const int linhas = pesquisar(m_dm.sqlPrazo, parametros);
        return linhas > 0 ? linhas : -1;
    });
}

int Prazo::dadosPrazo(int codPrazo)
{
    return achados({{"P_CODPRAZO", codPrazo}});
}

int Prazo::dadosPrazo()
{
    return entity::capturando("Prazo::dadosPrazo", [&] {
        const model::Triplo &t = m_dm.sqlPrazo;
        registroAtual(t);
        return model::contar(t);
    });
}

int Prazo::buscarPrazo(int codTipoFaturamento)
{
    return achados({{"P_CODTIPOFATURAMENTO", codTipoFaturamento}});
}

int Prazo::buscarPrazo(int codTipoFaturamento, int codFormadeCompra)
{
    // The P2_ name keeps this pair search separate from the search by billing type alone.
    return achados({{"P2_CODTIPOFATURAMENTO", codTipoFaturamento}, {"P_CODFORMADECOMPRA", codFormadeCompra}});
}
