/*
 * Finds quantity bands of term items by running one shared statement with different parameters.
 * Each look-up passes its values plus a flag set to model::Sim that switches on one condition of
 * the statement, and achados runs it and loads the first row. getIntervalos and the
 * dadosIntervaloItemPrazo without arguments work on the rows the last look-up left, so one must
 * run before them.
 */
#include "model/termrangeitems/IntervaloItemPrazos.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_TermRangeItems", "z8VERSAO=1.30.2.11")

IntervaloItemPrazo::IntervaloItemPrazo()
{
    m_DataAtualizacao = QDateTime(QDate::currentDate(), QTime(0, 0));
    setImportacao(m_dm.qryIntervaloItemPrazoImportacao, "INTERVALOITEMPRAZO");
    usar(m_dm.sqlIntervaloItemPrazo);
}

int IntervaloItemPrazo::achados(const model::Parametros &parametros)
{
    return entity::capturando("IntervaloItemPrazo::pesquisar", [&] {
        const int linhas = pesquisar(m_dm.sqlIntervaloItemPrazo, parametros);
        // Three rows give 3, but no row gives -1, the same result as an error.
        return linhas > 0 ? linhas : -1;
    });
}

int IntervaloItemPrazo::dadosIntervaloItemPrazo(int codItemPrazo, int quantidade)
{
    return achados({{"P_CODITEMPRAZO", codItemPrazo}, {"P_QUANTIDADE", quantidade}, {"P_QUANT", model::Sim}});
}

int IntervaloItemPrazo::buscarIntervaloItemPrazo(int codItemPrazo)
{
    return achados({{"P_CODITEMPRAZO", codItemPrazo}, {"P_UM", model::Sim}});
}

int IntervaloItemPrazo::dadosIntervaloItemPrazo(int codItemPrazo)
{
    return buscarIntervaloItemPrazo(codItemPrazo);
}

int IntervaloItemPrazo::listarIntervaloItemPrazo()
{
    return achados({{"P_TODOS", model::Sim}});
}

int IntervaloItemPrazo::buscarIntervalosDoPrazo(int codPrazo)
{
    return achados({{"P_CODPRAZO", codPrazo}, {"P_DO_PRAZO", model::Sim}});
}

QVariant IntervaloItemPrazo::getIntervalos()
{
    return model::pacote(m_dm.sqlIntervaloItemPrazo);
}

int IntervaloItemPrazo::dadosIntervaloItemPrazo()
{
    return entity::capturando("IntervaloItemPrazo::dadosIntervaloItemPrazo", [&] {
        const model::Triplo &t = m_dm.sqlIntervaloItemPrazo;
        registroAtual(t);
        // Here an empty list counts as 0, unlike in achados.
        return model::contar(t);
    });
}
