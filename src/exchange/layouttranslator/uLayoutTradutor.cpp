/*
 * Connects the load entity to its statements and lets eLayout copy a row of the shared layout list
 * into its own code and name.
 */
#include "exchange/layouttranslator/uLayoutTradutor.h"

#include "model/common/Pacotes.h"

#include <exception>

Q_MODEL_PACKAGE("_LayoutTranslator", "z8VERSAO=1.9.2.11")

ILayout::ILayout()
{
    setImportacao(m_dm.sqlLayoutImportacao, "LAYOUT");
    usar(m_dm.sqlLayout);
}

eLayout::eLayout()
    : m_dm(CriaDmLayout())
{
}

eLayout::eLayout(int codLayout)
    : eLayout()
{
    if (model::abrir(m_dm.sqlLayout, {{"P_CODLAYOUT", codLayout}}) > 0)
        dadosLayout();
}

int eLayout::quantidade()
{
    ds::DataSet &cds = m_dm.sqlLayout.cds;
    // Opening an active set again would not refetch, hence the close; the parameters of the last
    // search stay in force.
    cds.close();
    cds.open();
    return cds.recordCount();
}

int eLayout::buscarLayouts()
{
    const int linhas = model::abrir(m_dm.sqlLayout, {{"P_TODOS", model::Sim}});
    if (linhas <= 0)
        return -1;
    dadosLayout();
    return linhas;
}

int eLayout::primeiro()
{
    try {
        ds::DataSet &cds = m_dm.sqlLayout.cds;
        cds.first();
        dadosLayout();
        return cds.recNo();
    } catch (const std::exception &) {
        return 0;
    }
}

void eLayout::dadosLayout()
{
    const ds::DataSet &cds = m_dm.sqlLayout.cds;
    // With no row to read, the code and name keep their previous values, so primeiro on an empty
    // list doesn't clear the object.
    if (!cds.isActive() || cds.isEmpty())
        return;
    const ds::Row r = cds.current();
    m_codLayout = r.asInteger(r.fieldIndex(QStringLiteral("CODLAYOUT")));
    m_nome = r.asString(r.fieldIndex(QStringLiteral("NOME")));
}

void eLayout::getData(QVariant &pacote)
{
    pacote = model::pacote(m_dm.sqlLayout);
}
