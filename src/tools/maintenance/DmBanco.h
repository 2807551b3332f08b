#pragma once

#include "foundation/db/Database.h"

#include <QString>

#include <memory>

namespace db { class Transaction; }

// The schema updater's database module: one attachment, one read-committed
// transaction that waits on locks, the version query and a statement runner.
namespace maintenance {

class Configuracao;

class TdmBanco
{
public:
    TdmBanco();
    ~TdmBanco();

    // Opens the database named by the configuration (DATABASE, DBANAME,
    // DATABASEPASSWORD). false, after "Erro ao abrir banco de dados!\r\nMotivo: <m>"
    // went to the message sink, when it fails; "O banco de dados já está aberto!"
    // when it is open; false without a message when the configuration file is missing.
    bool conectarBanco(const Configuracao &configuracao);
    // false after "Erro ao fechar banco de dados!\r\nMotivo: <m>".
    bool desconectarBanco();
    bool conectado() const;
    db::Database &database() { return m_database; }

    void iniciarTransacao();
    void commit();
    void rollback();
    bool emTransacao() const;

    // VERSAO of VERSAOFDB; throws db::Error.
    int versaoBanco();
    // Runs one command text as given, in the open transaction (started when none is).
    void executar(const QString &sql);

private:
    db::Database m_database;
    std::unique_ptr<db::Transaction> m_transacao;
};

} // namespace maintenance
