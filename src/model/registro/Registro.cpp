#include "model/registro/Registro.h"

#include "model/common/Pacotes.h"

#include <exception>

Q_MODEL_PACKAGE("_Registro", "z8VERSAO=1.7.2.11")

Registro::Registro()
    : m_dm(criaDmRegistro())
{
}

int Registro::buscar(const model::Parametros &parametros)
{
    try {
        const int linhas = model::abrir(m_dm.qryRegistroArquivo, parametros);
        if (linhas > 0)
            dadosRegistro();
        return linhas;
    } catch (const std::exception &) {
        return -1;
    }
}

int Registro::buscaRegistros(int codLayout, int tipoArquivo)
{
    return buscar({{"P_CODLAYOUT", codLayout}, {"P_TIPOARQUIVO", tipoArquivo}});
}

int Registro::buscaRegistros(int tipoArquivo)
{
    return buscar({{"P_TIPOARQUIVO", tipoArquivo}});
}

int Registro::dadosRegistro()
{
    const ds::DataSet &cds = m_dm.qryRegistroArquivo.cds;
    if (cds.state() != ds::DataSet::State::Browse && cds.state() != ds::DataSet::State::Edit)
        return 0;
    try {
        model::lerColunas(*this, cds.current());
        return cds.recNo();
    } catch (const std::exception &) {
        return -1;
    }
}

int Registro::primeiro()
{
    ds::DataSet &cds = m_dm.qryRegistroArquivo.cds;
    if (cds.state() != ds::DataSet::State::Browse)
        return 0;
    cds.first();
    return dadosRegistro();
}

int Registro::proximo()
{
    ds::DataSet &cds = m_dm.qryRegistroArquivo.cds;
    if (cds.state() != ds::DataSet::State::Browse)
        return 0;
    cds.next();
    return dadosRegistro();
}

int Registro::daLinha(const char *coluna) const
{
    const ds::DataSet &cds = m_dm.qryRegistroArquivo.cds;
    if (!cds.isActive() || cds.isEmpty())
        return 0;
    return cds.current().asInteger(cds.fieldIndex(QLatin1String(coluna)));
}

int Registro::getMinimo() const { return daLinha("MINIMO"); }
int Registro::getCodLayout() const { return daLinha("CODLAYOUT"); }
int Registro::getQuantRegistros() const { return daLinha("QUANTREGISTROS"); }
int Registro::getTipoArquivo() const { return daLinha("TIPOARQUIVO"); }

IRegistro::IRegistro()
{
    setImportacao(m_dm.qryRegistroImportacao, "REGISTRO");
    usar(m_dm.qryRegistroArquivo);
}
