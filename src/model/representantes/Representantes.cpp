/*
 * Searches, lists and adds representatives, and opens two further lists about their customers. The
 * private constructor ties the entity to the data module's lists, and both public constructors run
 * it before they set fields or search. The open lists are shared state: getData depends on which
 * of them are active.
 */
#include "model/representantes/Representantes.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_Representantes", "z8VERSAO=1.30.2.11")

Representante::Representante(Inicio)
{
    SetaNomeTabela(QStringLiteral("Representante"));
    setNomeTabelaTemporaria(QString());
    setImportacao(m_dm.qryRepresentanteImportacao, "REPRESENTANTE");
    usar(m_dm.sqlRepresentante);
}

Representante::Representante()
    : Representante(Inicio{})
{
    m_CodRepresentante = -1;
    m_CodRepresentanteFornec = QStringLiteral("-1");
    m_Nome = m_Email = m_Telefone = QStringLiteral("Nenhum");
}

Representante::Representante(int codRepresentante)
    : Representante(Inicio{})
{
    // The placeholder values of the default constructor are not set on this path.
    buscarRepresentante(codRepresentante);
}

int Representante::buscarRepresentante(int codRepresentante)
{
    fechaClientDataSetsAtivos(&m_dm);
    return pesquisar(m_dm.sqlRepresentante, {{"P_CODREPRESENTANTE", codRepresentante}});
}

int Representante::buscarRepresentante()
{
    usar(m_dm.sqlRepresentante);
    return model::abrir(m_dm.sqlRepresentante, {{"P_TODOS", model::Sim}});
}

int Representante::listarRepresentante()
{
    return pesquisar(m_dm.sqlRepresentante, {{"P_TODOS", model::Sim}});
}

int Representante::dadosRepresentante()
{
    return registroAtual(m_dm.sqlRepresentante);
}

int Representante::quantidade()
{
    try {
        return model::contar(m_dm.sqlRepresentante);
    } catch (const std::exception &) {
        return 0;
    }
}

int Representante::adicionar()
{
    return entity::capturando("Representante::adicionar", [&] {
        // Stamped before the base class writes the row, so the new row carries this time and a
        // date set by the caller is replaced.
        m_DataAtualizacao = QDateTime::currentDateTime();
        usar(m_dm.sqlRepresentante);
        return EntidadeGenerica::adicionar();
    });
}

int Representante::buscarRepresentanteCliente()
{
    return model::abrir(m_dm.sqlRepresentanteCliente);
}

QVariant Representante::GetCdsRepresentanteCliente()
{
    return model::pacote(m_dm.sqlRepresentanteCliente);
}

int Representante::getRelatorioCliente()
{
    return model::abrir(m_dm.sqlRelatorioCliente);
}

QVariant Representante::getData()
{
    // The order decides which list wins: with the representatives and the report both open, the
    // representatives are returned. The report is reached only while the two lists before it are
    // closed.
    for (const model::Triplo *t : {&m_dm.sqlRepresentante, &m_dm.sqlRepresentanteCliente, &m_dm.sqlRelatorioCliente})
        if (t->cds.isActive())
            return model::pacote(*t);
    return {};
}

ds::DataSet *Representante::getClientDataSet()
{
    return &m_dm.sqlRepresentante.cds;
}
