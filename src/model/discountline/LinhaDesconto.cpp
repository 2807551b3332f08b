/*
 * Loads the line discounts of a rule into a list and copies the first row into the object.
 * buscarLinhaDesconto() sets the rule and opens the list; both dadosLinhaDesconto() forms and
 * listarLinhaDesconto() only reopen it with the parameters it already has, so they depend on an
 * earlier search.
 */
#include "model/discountline/LinhaDesconto.h"

#include "foundation/connection/DataModule.h"
#include "model/common/Pacotes.h"

#include <QDate>
#include <QTime>

Q_MODEL_PACKAGE("_DiscountLine", "z8VERSAO=1.5.2.11")

LinhaDescontos::LinhaDescontos()
{
    setImportacao(m_dm.qryLinhaDescontoImportacao, "LINHADESCONTO");
    usar(m_dm.sqlLinhaDesconto);
    Default();
}

LinhaDescontos::LinhaDescontos(int codDesconto)
{
    setImportacao(m_dm.qryLinhaDescontoImportacao, "LINHADESCONTO");
    usar(m_dm.sqlLinhaDesconto);
    buscarLinhaDesconto(codDesconto);
}

void LinhaDescontos::Default()
{
    m_CodLinhaDesconto = 0;
    m_CodLinha = 0;
    m_CodDesconto = 0;
    m_Nivel = 0;
    m_ValorMinimo = {};
    m_DescontoFinanceiro = {};
    m_Desconto = {};
    m_QuantidadeMinima = 0;
    m_DataAtualizacao = QDateTime(QDate::currentDate(), QTime(0, 0));
}

int LinhaDescontos::buscarLinhaDesconto(int codDesconto)
{
    return pesquisar(m_dm.sqlLinhaDesconto, {{"P_CODDESCONTO", codDesconto}});
}

int LinhaDescontos::dadosLinhaDesconto(int)
{
    return dadosLinhaDesconto();
}

int LinhaDescontos::dadosLinhaDesconto()
{
    return entity::capturando("LinhaDescontos::dadosLinhaDesconto", [&] {
        const model::Triplo &t = m_dm.sqlLinhaDesconto;
        usar(t);
        entity::reopen(t.cds);
        const int linhas = t.cds.recordCount();
        // An empty list gives -1 here but 0 from buscarLinhaDesconto(), so callers must test the
        // two differently. The object is not touched.
        if (linhas <= 0)
            return -1;
        getAtributo();
        return linhas;
    });
}

int LinhaDescontos::listarLinhaDesconto()
{
    return dadosLinhaDesconto();
}
