/*
 * Looks up files by type, code or layout through one query. Each look-up sets one parameter and
 * copies the first row into the object; primeiro and proximo then walk the same list. A second
 * class ties the same columns to the load record set.
 */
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
        // With no rows the object keeps its earlier values, so callers must check the count.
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
    return model::lerLinhaAtual(*this, m_dm.qryArquivo.cds);
}

int Arquivo::primeiro()
{
    return model::lerPrimeira(*this, m_dm.qryArquivo.cds);
}

int Arquivo::proximo()
{
    return model::lerProxima(*this, m_dm.qryArquivo.cds);
}

IArquivo::IArquivo()
{
    setImportacao(m_dm.qryArquivoImportacao, "ARQUIVO");
    usar(m_dm.qryArquivo);
}
