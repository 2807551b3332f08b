#pragma once

#include "foundation/db/Transaction.h"
#include "model/relacionamento/Relacionamento.h"

#include <QString>

#include <memory>
#include <unordered_map>

namespace db { class Statement; }

// Relacionamento::recuperaChavePrimaria for the many values of one imported
// file, with the same results (0 nothing translates, -1 an error, written to
// the log as there): each relationship row is read once, its names checked
// and its statement prepared once in the caller's read-only transaction, and
// then run again with each value bound. Lives no longer than the transaction
// and assumes the relationships and the catalogue do not change meanwhile.
//
// A relationship by a table that is asked for many text values reads the
// searched column of that table once: a value then goes straight to the rows
// whose text could equal it (by their row address), and the database still
// judges the equality there. A value no such row equals is searched for in
// the whole table as before, so rows added meanwhile are found too.
class TradutorRelacionamento
{
public:
    explicit TradutorRelacionamento(db::Transaction &tr);
    ~TradutorRelacionamento();
    TradutorRelacionamento(const TradutorRelacionamento &) = delete;
    TradutorRelacionamento &operator=(const TradutorRelacionamento &) = delete;

    int recuperaChavePrimaria(const QString &valor, int codRelacionamento, int tipo);

private:
    struct Consulta;
    Consulta &consulta(int codRelacionamento);
    void prepara(Consulta &c);
    void leTabela(Consulta &c);
    static int resultadoDe(db::Statement &q, int coluna);

    db::Transaction &m_tr;
    Relacionamento m_relacionamento;
    std::unordered_map<int, std::unique_ptr<Consulta>> m_consultas;
};
