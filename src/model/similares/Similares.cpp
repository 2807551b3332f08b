/*
 * Loads, lists, inserts and edits the product groups held in one list, m_dm.sqlQrySimilar. The
 * object's fields are the buffer: a look-up or dadosSimilar() fills them, and adicionarSimilar and
 * alterarSimilar write them back to a row. The list's state decides what may run, as an insert
 * needs a list that is not already being edited and a change needs one that is browsing a row.
 * Work that can fail runs inside entity::capturando, which gives -1 on error.
 */
#include "model/similares/Similares.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_Similares", "z8VERSAO=1.30.2.11")

namespace {

bool editando(const ds::DataSet &cds)
{
    return cds.state() == ds::DataSet::State::Insert || cds.state() == ds::DataSet::State::Edit;
}

} // namespace

Similar::Similar()
{
    // Group 0 is a real row, so -1 marks an object that has no group yet.
    m_CodSimilar = -1;
    setImportacao(m_dm.sqlQrySimilarImportacao, "SIMILAR");
    usar(m_dm.sqlQrySimilar);
}

Similar::Similar(int codSimilar)
    : Similar()
{
    // The count is dropped here; a caller that must know whether the group exists calls
    // dadosSimilar(codSimilar) itself.
    dadosSimilar(codSimilar);
}

int Similar::dadosSimilar(int codSimilar)
{
    return entity::capturando("Similar::dadosSimilar",
                              [&] { return pesquisar(m_dm.sqlQrySimilar, {{"P_CODSIMILAR", codSimilar}}); });
}

// Runs no query and leaves m_DataAtualizacao as it was. It stands outside capturando, so an error
// here reaches the caller.
int Similar::dadosSimilar()
{
    const ds::DataSet &cds = m_dm.sqlQrySimilar.cds;
    if (!cds.isActive() || cds.isEmpty())
        return 0;
    const ds::Row r = cds.current();
    m_CodSimilar = r.asInteger(QStringLiteral("CODSIMILAR"));
    m_Descricao = r.asString(QStringLiteral("DESCRICAO"));
    m_CodSimilarFornec = r.asString(QStringLiteral("CODSIMILARFORNEC"));
    return cds.recNo();
}

int Similar::exibirSimilar()
{
    return entity::capturando("Similar::exibirSimilar", [&] {
        usar(m_dm.sqlQrySimilar);
        model::abrir(m_dm.sqlQrySimilar, {{"P_TODOS", model::Sim}});
        return 0;
    });
}

int Similar::quantidadeSimilar()
{
    return entity::capturando("Similar::quantidadeSimilar", [&] {
        usar(m_dm.sqlQrySimilar);
        return model::abrir(m_dm.sqlQrySimilar, {{"P_TODOS", model::Sim}});
    });
}

int Similar::adicionarSimilar()
{
    return entity::capturando("Similar::adicionarSimilar", [&] {
        ds::DataSet &cds = m_dm.sqlQrySimilar.cds;
        if (editando(cds))
            return 0;
        usar(m_dm.sqlQrySimilar);
        entity::editando(cds, [&] {
            cds.insert();
            cds.fieldByName(QStringLiteral("CODSIMILAR")).setInteger(m_CodSimilar);
            cds.fieldByName(QStringLiteral("DESCRICAO")).setString(m_Descricao);
            cds.fieldByName(QStringLiteral("CODSIMILARFORNEC")).setString(m_CodSimilarFornec);
            // The time comes from the clock and not from m_DataAtualizacao, which keeps its old
            // value.
            cds.fieldByName(QStringLiteral("DATAATUALIZACAO")).setDateTime(QDateTime::currentDateTime());
            cds.post();
        });
        aplicarAlteracoes();
        return 0;
    });
}

int Similar::alterarSimilar()
{
    return entity::capturando("Similar::alterarSimilar", [&] {
        ds::DataSet &cds = m_dm.sqlQrySimilar.cds;
        // Editing an empty list would insert a row.
        if (cds.state() != ds::DataSet::State::Browse || cds.isEmpty())
            return 0;
        usar(m_dm.sqlQrySimilar);
        entity::editando(cds, [&] {
            cds.edit();
            // Must stand between edit() and post(): setSimilar does nothing unless the list is
            // being inserted or edited.
            setSimilar();
            cds.post();
        });
        aplicarAlteracoes();
        return 0;
    });
}

// Names the base's setAtributo in full because the override in this class calls setSimilar; an
// unqualified call would recurse without end.
void Similar::setSimilar()
{
    if (editando(m_dm.sqlQrySimilar.cds))
        model::Entidade<Similar, CriaDmSimilares>::setAtributo();
}

int Similar::removerSimilar()
{
    return 0;
}
