/*
 * Reads the records of a layout's files through one list of the data module and copies the row it
 * stands on into the object. Both searches go through buscar, which opens the list; the movement
 * methods then reload the object, while the getters read joined columns straight from the current
 * row.
 */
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
        // With no rows the object keeps the fields it had, so the count must be tested before they
        // are used.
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
    return model::lerLinhaAtual(*this, m_dm.qryRegistroArquivo.cds);
}

int Registro::primeiro()
{
    return model::lerPrimeira(*this, m_dm.qryRegistroArquivo.cds);
}

int Registro::proximo()
{
    return model::lerProxima(*this, m_dm.qryRegistroArquivo.cds);
}

int Registro::daLinha(const char *coluna) const
{
    const ds::DataSet &cds = m_dm.qryRegistroArquivo.cds;
    // There is no current row to read in a closed or empty list; the 0 returned then looks the
    // same as a stored 0.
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
