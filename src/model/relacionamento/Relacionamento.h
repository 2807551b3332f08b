#pragma once

#include "foundation/db/Transaction.h"
#include "model/common/EntidadeModelo.h"
#include "model/relacionamento/uDmRelacionamento.h"

#include <optional>

// The columns of RELACIONAMENTO.
#define Q_RELACIONAMENTO_COLUMNS(X)                  \
    X(CODRELACIONAMENTO, CodRelacionamento, Inteiro) \
    X(RELACIONAMENTOSQL, RelacionamentoSql, Inteiro) \
    X(CAMPOPESQUISA, CampoPesquisa, Texto)           \
    X(TABELAPESQUISA, TabelaPesquisa, Texto)         \
    X(CAMPORESULTADOPK, CampoResultadoPK, Texto)     \
    X(CONSULTAIMPORTACAO, ConsultaImportacao, Texto) \
    X(CONSULTAEXPORTACAO, ConsultaExportacao, Texto) \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// A translation of a value read from an imported file into a local key: by
// a table, its searched column and its result column (RELACIONAMENTOSQL 0),
// or by a statement template whose place-holder "$VALOR" stands for the value.
class Relacionamento : public model::Entidade<Relacionamento, CriaDmRelacionamento>
{
    Q_MODEL_COLUMNS(Relacionamento, "RELACIONAMENTO", Q_RELACIONAMENTO_COLUMNS)

public:
    Relacionamento();
    explicit Relacionamento(int codRelacionamento);

    // The row of that key into the object: the count, -1 when there is none.
    int dadoRelacionamento(int codRelacionamento);
    // The current row into the object: the count; 0 when the list is empty.
    int dadoRelacionamento();
    // Rows of the whole table.
    int quantidade();
    // The local key for a value read from a file (tipo 1: a number, 2: a
    // text): 0 when nothing translates it, -1 on any error. The value is only
    // ever bound as a parameter; a template runs only as one SELECT in a
    // read-only transaction; table and column names must be in the catalogue.
    int recuperaChavePrimaria(const QString &valor, int codRelacionamento, int tipo);

    // The statement that translates a value through the current row, with
    // the value as parameter ParametroChave, and its result column; by a
    // table, also the table and its searched column (checked names).
    struct ConsultaChave
    {
        QString sql;
        QString coluna;
        QString tabela;
        QString campo;
    };
    static constexpr const char *ParametroChave = "P_VALOR";
    // nullopt when the row names a table that is not in the catalogue (the
    // catalogue is read in tr); entity::Erro when its columns are not there
    // or its template is not one SELECT.
    std::optional<ConsultaChave> consultaChave(db::Transaction &tr) const;
    // The value without blanks as the parameter of its kind (1: a number,
    // 2: a text); nullopt for another kind; entity::Erro when a number is not one.
    static std::optional<ds::Value> valorDaChave(const QString &valor, int tipo);
};
