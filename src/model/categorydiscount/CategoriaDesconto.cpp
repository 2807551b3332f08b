#include "model/categorydiscount/CategoriaDesconto.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_CategoryDiscount", "z8VERSAO=1.0.0.0")

CategoriaDesconto::CategoriaDesconto()
{
    setImportacao(m_dm.qryCategoriaDescontoImportacao, "CATEGORIADESCONTO");
    usar(m_dm.sqlCategoriaDesconto);
}

CategoriaDesconto::CategoriaDesconto(int codDesconto)
    : CategoriaDesconto()
{
    entity::capturando("CategoriaDesconto", [&] {
        const model::Triplo &t = m_dm.sqlCategoriaDesconto;
        model::abrir(t, {{"P_CODDESCONTO", codDesconto}});
        m_linhas.setData(t.cds.data());
        t.cds.close();
        setCurrentCds(&m_linhas);
        if (!m_linhas.isEmpty())
            getAtributo();
        return 0;
    });
}

int CategoriaDesconto::quantidade() const
{
    return m_linhas.isActive() ? m_linhas.recordCount() : 0;
}

bool CategoriaDesconto::localizarCategoria(int codCategoria)
{
    if (!m_linhas.isActive() || !m_linhas.locate(QStringLiteral("CODCATEGORIA"), ds::Value(qint64(codCategoria))))
        return false;
    model::lerColunas(*this, m_linhas.current());
    return true;
}
