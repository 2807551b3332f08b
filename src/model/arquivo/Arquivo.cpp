#include "model/arquivo/Arquivo.h"

#include "model/common/Pacotes.h"

#include <exception>

Q_MODEL_PACKAGE("_Arquivo", "z8VERSAO=1.7.2.11")

Arquivo::Arquivo()
    : m_dm(criaDmArquivo())
{
}

int Arquivo::buscar(const model::Parametros &parametros)
{
    try {
        const int linhas = model::abrir(m_dm.qryArquivo, parametros);
        if (linhas > 0)
            dadosArquivo();
        return linhas;
    } catch (const std::exception &) {
        return -1;
    }
}

int Arquivo::buscaArquivos(int tipoArquivo) { return buscar({{"P_TIPOARQUIVO", tipoArquivo}}); }
int Arquivo::dadosArquivos(int codArquivo) { return buscar({{"P_CODARQUIVO", codArquivo}}); }
int Arquivo::buscarArquivosLayout(int codLayout) { return buscar({{"P_CODLAYOUT", codLayout}}); }

int Arquivo::dadosArquivo()
{
    const ds::DataSet &cds = m_dm.qryArquivo.cds;
    if (cds.state() != ds::DataSet::State::Browse && cds.state() != ds::DataSet::State::Edit)
        return 0;
    try {
        model::lerColunas(*this, cds.current());
        return cds.recNo();
    } catch (const std::exception &) {
        return -1;
    }
}

int Arquivo::primeiro()
{
    ds::DataSet &cds = m_dm.qryArquivo.cds;
    if (cds.state() != ds::DataSet::State::Browse)
        return 0;
    cds.first();
    return dadosArquivo();
}

int Arquivo::proximo()
{
    ds::DataSet &cds = m_dm.qryArquivo.cds;
    if (cds.state() != ds::DataSet::State::Browse)
        return 0;
    cds.next();
    return dadosArquivo();
}

IArquivo::IArquivo()
{
    setImportacao(m_dm.qryArquivoImportacao, "ARQUIVO");
    usar(m_dm.qryArquivo);
}
