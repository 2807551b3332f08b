/*
 * Walks the fields of one record: buscaCampos opens the data module's list, and the other methods
 * copy or read rows of that same list, so it has to come first.
 */
#include "model/campo/Campo.h"

#include "model/common/Pacotes.h"

#include <exception>

Q_MODEL_PACKAGE("_Campo", "z8VERSAO=1.7.2.11")

Campo::Campo()
    : m_dm(criaDmCampo())
{
}

int Campo::buscaCampos(int codRegistro)
{
    try {
        const int linhas = model::abrir(m_dm.qryCampoRegistro, {{"P_CODREGISTRO", codRegistro}});
        if (linhas > 0)
            dadosCampo();
        return linhas;
    } catch (const std::exception &) {
        return -1;
    }
}

int Campo::dadosCampo()
{
    return model::lerLinhaAtual(*this, m_dm.qryCampoRegistro.cds);
}

int Campo::primeiro()
{
    return model::lerPrimeira(*this, m_dm.qryCampoRegistro.cds);
}

int Campo::proximo()
{
    return model::lerProxima(*this, m_dm.qryCampoRegistro.cds);
}

// MINIMO is the current row's own CODCAMPO, so it is the lowest code only on the first row.
int Campo::getMinimo() const
{
    const ds::DataSet &cds = m_dm.qryCampoRegistro.cds;
    return cds.isActive() && !cds.isEmpty() ? cds.current().asInteger(cds.fieldIndex(QStringLiteral("MINIMO"))) : 0;
}

ICampo::ICampo()
{
    setImportacao(m_dm.qryCampoImportacao, "CAMPO");
    usar(m_dm.qryCampoRegistro);
}
