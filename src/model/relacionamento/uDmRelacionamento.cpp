#include "model/relacionamento/uDmRelacionamento.h"

#include "model/common/Sql.h"

entity::PackageDataModule<TdmRelacionamento> dmRelacionamento;

TdmRelacionamento &CriaDmRelacionamento()
{
    return dmRelacionamento.get();
}

TdmRelacionamento::TdmRelacionamento()
    : sqlRelacionamento(triplo(QStringLiteral("Relacionamento"),
                               QStringLiteral("SELECT CODRELACIONAMENTO, RELACIONAMENTOSQL, CAMPOPESQUISA, TABELAPESQUISA,"
                                              " CAMPORESULTADOPK, CONSULTAIMPORTACAO, CONSULTAEXPORTACAO, DATAATUALIZACAO"
                                              " FROM RELACIONAMENTO WHERE ")
                                   + model::sql::chaveOuTodos(QStringLiteral("CODRELACIONAMENTO"),
                                                              QStringLiteral("P_CODRELACIONAMENTO")),
                               {QStringLiteral("RELACIONAMENTO"), {QStringLiteral("CODRELACIONAMENTO")}}))
    , qryRelacionamentoImportacao(importacao({QStringLiteral("dspRelacionamentoImportacao"),
                                              QStringLiteral("cdsRelacionamentoImportacao")},
                                             QStringLiteral("RELACIONAMENTO")))
{
}
