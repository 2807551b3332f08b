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
    const ds::DataSet &cds = m_dm.qryCampoRegistro.cds;
    if (cds.state() != ds::DataSet::State::Browse && cds.state() != ds::DataSet::State::Edit)
        return 0;
    try {
        model::lerColunas(*this, cds.current());
        return cds.recNo();
    } catch (const std::exception &) {
        return -1;
    }
}

int Campo::primeiro()
{
    ds::DataSet &cds = m_dm.qryCampoRegistro.cds;
    if (cds.state() != ds::DataSet::State::Browse)
        return 0;
    cds.first();
    return dadosCampo();
}

int Campo::proximo()
{
    ds::DataSet &cds = m_dm.qryCampoRegistro.cds;
    if (cds.state() != ds::DataSet::State::Browse)
        return 0;
    cds.next();
    return dadosCampo();
}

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
