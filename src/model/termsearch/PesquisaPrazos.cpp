/*
 * Looks up which term belongs to a billing type and purchase mode, by running one shared statement
 * with different parameters. Each look-up replaces the list and loads its first row; primeiro and
 * proximo then walk that list, so a loop runs a look-up, calls primeiro and goes on with proximo
 * until it gives 0.
 */
#include "model/termsearch/PesquisaPrazos.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_TermSearch", "z8VERSAO=1.30.2.11")

PesquisaPrazo::PesquisaPrazo()
{
    m_DataAtualizacao = QDateTime(QDate::currentDate(), QTime(0, 0));
    setImportacao(m_dm.qryPesquisaPrazoImportacao, "PESQUISAPRAZO");
    usar(m_dm.sqlPesquisaPrazo);
}

int PesquisaPrazo::achados(const model::Parametros &parametros)
{
    return entity::capturando("PesquisaPrazo::pesquisar",
                              [&] { return pesquisar(m_dm.sqlPesquisaPrazo, parametros); });
}

int PesquisaPrazo::dadosPesquisaPrazo(int codPesquisaPrazo)
{
    return achados({{"P_CODPESQUISAPRAZO", codPesquisaPrazo}, {"P_PESQPRAZO", model::Sim}});
}

int PesquisaPrazo::dadosPesquisaPrazoTipoFaturamento(int codTipoFaturamento)
{
    return achados({{"P_CODTIPO", codTipoFaturamento}, {"P_TODOS_TIPO", model::Sim}});
}

int PesquisaPrazo::dadosPesquisaPrazoPorFormadeCompra(int codFormadeCompra)
{
    return achados({{"P_CODFORMA", codFormadeCompra}, {"P_TODOS_FORMA", model::Sim}});
}

int PesquisaPrazo::buscarPesquisaPrazo(int codTipoFaturamento, int codFormadeCompra)
{
    // No flag is needed, as the two values alone select the pair. There is no fallback: for (5, 2)
    // a row stored as (5, -1) is not found, and dadosPesquisaPrazoTipoFaturamento(5) has to be
    // asked for it.
    return achados({{"P_CODTIPO_MAIOR", codTipoFaturamento}, {"P_CODFORMA_MAIOR", codFormadeCompra}});
}

int PesquisaPrazo::listarPesquisaPrazo()
{
    return achados({{"P_TODOS", model::Sim}});
}

int PesquisaPrazo::dadosPesquisaPrazo()
{
    return entity::capturando("PesquisaPrazo::dadosPesquisaPrazo",
                              [&] { return registroAtual(m_dm.sqlPesquisaPrazo); });
}

int PesquisaPrazo::primeiro()
{
    const int registro = entity::capturando(
        "PesquisaPrazo::primeiro", [&] { return navegar(m_dm.sqlPesquisaPrazo, model::Movimento::Primeiro); });
    // An error becomes 0, so a loop over the list simply does not start.
    return registro < 0 ? 0 : registro;
}

int PesquisaPrazo::proximo()
{
    return navegar(m_dm.sqlPesquisaPrazo, model::Movimento::Proximo);
}
