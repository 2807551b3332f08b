/*
 * Reads and adds external programs through one data set, opened for one key or for every program.
 * The count, getData and the adding work on the rows the last look-up left there.
 */
#include "model/programas/Programas.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_Programas", "z8VERSAO=1.30.2.11")

Programa::Programa()
{
    m_CodPrograma = -1;
    setImportacao(m_dm.sqlProgramasImportacao, "PROGRAMA");
    usar(m_dm.sqlPrograma);
}

Programa::Programa(int codPrograma)
    : Programa()
{
    dadosPrograma(codPrograma);
}

int Programa::listarProgramas()
{
    return pesquisar(m_dm.sqlPrograma, {{"C_TODOS", model::Sim}});
}

int Programa::dadosPrograma(int codPrograma)
{
    return pesquisar(m_dm.sqlPrograma, {{"C_CODPROGRAMA", codPrograma}});
}

int Programa::quantidade()
{
    try {
        return model::contar(m_dm.sqlPrograma);
    } catch (const std::exception &) {
        return 0;
    }
}

void Programa::getData(QVariant &pacote)
{
    pacote = model::pacote(m_dm.sqlPrograma);
}

int Programa::adicionarPrograma()
{
    return adicionarEm(m_dm.sqlPrograma);
}

int Programa::applyUpdatecdsPrograma()
{
    // applyUpdate takes no data set, so the program list is made the current one first.
    usar(m_dm.sqlPrograma);
    return applyUpdate();
}
