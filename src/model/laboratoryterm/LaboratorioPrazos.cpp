/*
 * Reads the instalment rows of a term and walks through them. buscarLaboratorioPrazo opens the
 * list, primeiro and proximo share mover to step through it, and getLaboratorio looks up the name
 * for the row last copied into the object.
 */
#include "model/laboratoryterm/LaboratorioPrazos.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_LaboratoryTerm", "z8VERSAO=1.0.0.0")

LaboratorioPrazo::LaboratorioPrazo()
{
    setImportacao(m_dm.qryLaboratorioPrazoImportacao, "LABORATORIOPRAZO");
    usar(m_dm.sqlLaboratorioPrazo);
}

LaboratorioPrazo::LaboratorioPrazo(int codPrazo)
    : LaboratorioPrazo()
{
    buscarLaboratorioPrazo(codPrazo);
}

int LaboratorioPrazo::buscarLaboratorioPrazo(int codPrazo)
{
    return entity::capturando("LaboratorioPrazo::buscarLaboratorioPrazo",
                              [&] { return pesquisar(m_dm.sqlLaboratorioPrazo, {{"P_CODPRAZO", codPrazo}}); });
}

int LaboratorioPrazo::quantidade()
{
    return entity::capturando("LaboratorioPrazo::quantidade", [&] { return model::contar(m_dm.sqlLaboratorioPrazo); });
}

QString LaboratorioPrazo::getLaboratorio()
{
    QString nome;
    // The name leaves the lambda through the captured variable and the status is dropped, so a
    // failed query looks the same as a missing laboratory: an empty name.
    entity::capturando("LaboratorioPrazo::getLaboratorio", [&] {
        nome = m_dm.qryDescricaoLaboratorio.escalar({{"P_CODLABORATORIO", m_CodLaboratorio}}).toString();
        return 0;
    });
    return nome;
}

int LaboratorioPrazo::mover(model::Movimento movimento)
{
    return entity::capturando("LaboratorioPrazo::mover", [&] {
        navegar(m_dm.sqlLaboratorioPrazo, movimento);
        return 0;
    });
}

int LaboratorioPrazo::primeiro()
{
    return mover(model::Movimento::Primeiro);
}

int LaboratorioPrazo::proximo()
{
    return mover(model::Movimento::Proximo);
}
