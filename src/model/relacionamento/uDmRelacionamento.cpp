/*
 * Sets up the list of translations, by code or whole, and the list for their import table. The
 * full list has no ORDER BY, so its row order must not be relied on. sqlChavePrimaria starts empty
 * and is filled by Relacionamento::recuperaChavePrimaria.
 */
#include "model/relacionamento/uDmRelacionamento.h"

#include "model/common/Sql.h"
#include "model/relacionamento/Relacionamento.h"

Q_MODEL_DATA_MODULE(TdmRelacionamento, CriaDmRelacionamento)

TdmRelacionamento::TdmRelacionamento()
    : sqlRelacionamento(triplo(QStringLiteral("Relacionamento"),
                               model::selectDe<Relacionamento>() + QStringLiteral(" WHERE ")
                                   + model::sql::chaveOuTodos(QStringLiteral("CODRELACIONAMENTO"),
                                                              QStringLiteral("P_CODRELACIONAMENTO")),
                               {QStringLiteral("RELACIONAMENTO"), {QStringLiteral("CODRELACIONAMENTO")}}))
    , qryRelacionamentoImportacao(importacao({QStringLiteral("dspRelacionamentoImportacao"),
                                              QStringLiteral("cdsRelacionamentoImportacao")},
                                             QStringLiteral("RELACIONAMENTO")))
{
}
