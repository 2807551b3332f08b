#include "model/laboratorydiscount/LaboratorioDesconto.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_LaboratoryDiscount", "z8VERSAO=1.0.0.0")

LaboratorioDesconto::LaboratorioDesconto()
{
    setImportacao(m_dm.qryLaboratorioDescontoImportacao, "LABORATORIODESCONTO");
    usar(m_dm.sqlLaboratorioDesconto);
}

LaboratorioDesconto::LaboratorioDesconto(int codDesconto)
    : LaboratorioDesconto()
{
    entity::capturando("LaboratorioDesconto", [&] {
        const model::Triplo &t = m_dm.sqlLaboratorioDesconto;
        model::abrir(t, {{"P_CODDESCONTO", codDesconto}});
        m_linhas.setData(t.cds.data());
        t.cds.close();
        setCurrentCds(&m_linhas);
        if (!m_linhas.isEmpty())
            getAtributo();
        return 0;
    });
}

int LaboratorioDesconto::quantidade() const
{
    return m_linhas.isActive() ? m_linhas.recordCount() : 0;
}

bool LaboratorioDesconto::localizarLaboratorio(int codLaboratorio)
{
    if (!m_linhas.isActive() || !m_linhas.locate(QStringLiteral("CODLABORATORIO"), ds::Value(qint64(codLaboratorio))))
        return false;
    model::lerColunas(*this, m_linhas.current());
    return true;
}
