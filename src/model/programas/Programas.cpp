#include "model/programas/Programas.h"

#include "foundation/utils/Files.h"
#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_Programas", "z8VERSAO=1.30.2.11")

const model::Campo<Programa> Programa::campos[] = {
    {"CODPROGRAMA", &Programa::m_codPrograma},
    {"CODLAYOUT", &Programa::m_codLayout},
    {"CODCOMPANY", &Programa::m_codCompany},
    {"DESCRICAO", &Programa::m_descricao},
    {"DIRPEDIDO", &Programa::m_dirPedido},
    {"DIRTABELA", &Programa::m_dirTabela},
    {"DIRRESPOSTA", &Programa::m_dirResposta},
    {"ARQPEDIDO", &Programa::m_arqPedido},
    {"ARQTABELA", &Programa::m_arqTabela},
    {"ARQRESPOSTA", &Programa::m_arqResposta},
    {"DATAATUALIZACAO", &Programa::m_dataAtualizacao},
};

Programa::Programa()
    : model::EntidadeModelo(CriaDmProgramas())
    , m_dm(CriaDmProgramas())
{
    setImportacao(m_dm.sqlProgramasImportacao, "PROGRAMA");
    usar(m_dm.sqlPrograma);
}

Programa::Programa(int codPrograma)
    : Programa()
{
    dadosPrograma(codPrograma);
}

void Programa::setAtributo()
{
    model::gravarRegistro<Programa>(*this, *getCurrentCds(), campos);
}

void Programa::getAtributo()
{
    model::lerRegistro<Programa>(*this, getCurrentCds()->current(), campos);
    for (QString *pasta : {&m_dirPedido, &m_dirTabela, &m_dirResposta})
        if (!pasta->isEmpty())
            *pasta = Utils::ConvertUnixFn2Dos(*pasta);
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
    usar(m_dm.sqlPrograma);
    return applyUpdate();
}
