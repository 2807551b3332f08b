#pragma once

#include "foundation/db/Database.h"

#include <memory>

namespace db {

namespace detail { struct TxState; }

// Transaction parameters, sent to the engine as given.
struct TransactionOptions
{
    enum class Isolation { ReadCommitted, Concurrency };

    Isolation isolation = Isolation::ReadCommitted;
    bool wait = false;     // wait for a conflicting lock instead of failing at once
    bool readOnly = false;

    // Read committed, record version, no wait, read-write: the system's
    // ordinary transaction.
    static TransactionOptions readCommitted(bool wait = false)
    {
        return {Isolation::ReadCommitted, wait, false};
    }
    // Snapshot (concurrency) that waits on locks, read-write.
    static TransactionOptions concurrencyWait() { return {Isolation::Concurrency, true, false}; }
    // Read committed, record version, read-only.
    static TransactionOptions readOnlyCommitted() { return {Isolation::ReadCommitted, false, true}; }
};

// A transaction started on construction. Rolled back when destroyed without
// commit() or rollback(). Ending it closes the cursors still open in it.
// Several transactions may be active on one attachment at once.
class Transaction
{
public:
    explicit Transaction(const Database &database,
                         const TransactionOptions &options = TransactionOptions::readCommitted());
    ~Transaction();
    Transaction(Transaction &&) noexcept;
    Transaction &operator=(Transaction &&) noexcept;
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const;
    const TransactionOptions &options() const { return m_options; }
    Database database() const;

    void commit();
    void commitRetaining(); // commits and stays active; cursors stay open
    void rollback();

private:
    friend class Statement;
    friend class Database;
    std::shared_ptr<detail::TxState> d;
    TransactionOptions m_options;
};

} // namespace db
