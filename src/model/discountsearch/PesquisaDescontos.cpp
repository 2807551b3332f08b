/*
 * Finds the discount rule attached to a billing type and purchase mode. The four public look-ups
 * differ in the flag and codes they hand to buscar(), which opens the shared list, sorts it and
 * copies the first row. primeiro() and Proximo() walk that same list, so a new look-up replaces
 * the rows under a walk in progress.
 */
#include "model/discountsearch/PesquisaDescontos.h"

#include "model/common/Pacotes.h"

#include <QDate>
#include <QTime>

Q_MODEL_PACKAGE("_DiscountSearch", "z8VERSAO=1.30.2.11")

PesquisaDesconto::PesquisaDesconto()
{
    setImportacao(m_dm.qryPesquisaDescontoImportacao, "PESQUISADESCONTO");
    usar(m_dm.sqlQryPesquisaDesconto);
    m_DataAtualizacao = QDateTime(QDate::currentDate(), QTime(0, 0));
}

int PesquisaDesconto::buscar(const char *operacao, const model::Parametros &parametros)
{
    return entity::capturando(operacao, [&] {
        const model::Triplo &t = m_dm.sqlQryPesquisaDesconto;
        usar(t);
        const int linhas = model::abrir(t, parametros);
        // The statement has no ORDER BY, so this sort is what makes the first row the one with the
        // lowest key.
        t.cds.setSort({{QStringLiteral("CODPESQUISADESCONTO")}});
        if (linhas > 0) {
            // getAtributo() copies the current row, so the cursor goes to the top after sorting.
            // Without a match the object keeps its old values; test the count before reading it.
            t.cds.first();
            getAtributo();
        }
        return linhas;
    });
}

int PesquisaDesconto::dadosPesquisaDesconto(int codPesquisaDesconto)
{
    return buscar("PesquisaDesconto::dadosPesquisaDesconto",
                  {{"P_CODPD", model::Sim}, {"P_CODPESQUISA_DESCONTO", codPesquisaDesconto}});
}

int PesquisaDesconto::buscarPesquisaDesconto(int codTipoFaturamento, int codFormadeCompra)
{
    // There is no fallback to -1 rows. If only (3, -1) is stored, the pair (3, 5) gives 0, and
    // buscarPesquisaDescontoPorTipoFaturamento(3) finds it.
    return buscar("PesquisaDesconto::buscarPesquisaDesconto", {{"P_FATURAMENTO_FORMADECOMPRA", model::Sim},
                                                               {"P_CODTIPOFATURAMENTO", codTipoFaturamento},
                                                               {"P_CODFORMADECOMPRA", codFormadeCompra}});
}

int PesquisaDesconto::buscarPesquisaDescontoPorFormadeCompra(int codFormadeCompra)
{
    return buscar("PesquisaDesconto::buscarPesquisaDescontoPorFormadeCompra",
                  {{"P_FORMADECOMPRA", model::Sim}, {"P2_CODFORMADECOMPRA", codFormadeCompra}});
}

int PesquisaDesconto::buscarPesquisaDescontoPorTipoFaturamento(int codTipoFaturamento)
{
    return buscar("PesquisaDesconto::buscarPesquisaDescontoPorTipoFaturamento",
                  {{"P_TIPOFATURAMENTO", model::Sim}, {"P2_CODTIPOFATURAMENTO", codTipoFaturamento}});
}

int PesquisaDesconto::primeiro()
{
    return entity::capturando("PesquisaDesconto::primeiro",
                              [&] { return navegar(m_dm.sqlQryPesquisaDesconto, model::Movimento::Primeiro); });
}

int PesquisaDesconto::Proximo()
{
    return entity::capturando("PesquisaDesconto::Proximo",
                              [&] { return navegar(m_dm.sqlQryPesquisaDesconto, model::Movimento::Proximo); });
}
