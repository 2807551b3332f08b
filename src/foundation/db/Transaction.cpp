/*
 * Starts, ends and moves a Firebird transaction whose state lives in a shared TxState. The
 * constructor sends a parameter block to the engine and stores the resulting interface next to the
 * connection. A non-null transaction pointer in that state is what counts as active, so each
 * successful ending clears it. Cursors are closed before any commit or rollback, but not by
 * commitRetaining().
 */
#include "foundation/db/Transaction.h"

#include "foundation/db/detail/Engine.h"

#include <vector>

namespace db {

using namespace Firebird;
using detail::Status;

namespace {

std::vector<unsigned char> parameterBlock(const TransactionOptions &o)
{
    std::vector<unsigned char> tpb{isc_tpb_version3};
    tpb.push_back(o.readOnly ? isc_tpb_read : isc_tpb_write);
    // Read committed takes two items, concurrency one: the default options give version3, write,
    // read_committed, rec_version, nowait.
    if (o.isolation == TransactionOptions::Isolation::ReadCommitted) {
        tpb.push_back(isc_tpb_read_committed);
        tpb.push_back(isc_tpb_rec_version);
    } else {
        tpb.push_back(isc_tpb_concurrency);
    }
    tpb.push_back(o.wait ? isc_tpb_wait : isc_tpb_nowait);
    return tpb;
}

} // namespace

Transaction::Transaction(const Database &database, const TransactionOptions &options)
    : m_options(options)
{
    if (!database.isAttached())
        throw Error(QStringLiteral("the database is not attached"));
    const auto tpb = parameterBlock(options);
    Status st;
    ITransaction *tra = database.d->attachment->startTransaction(st.get(), unsigned(tpb.size()), tpb.data());
    if (st.failed()) {
        detail::release(tra);
        throw st.error();
    }
    d = std::make_shared<detail::TxState>();
    // Sharing the connection keeps the attachment alive for as long as this state exists.
    d->connection = database.d;
    d->transaction = tra;
}

Transaction::~Transaction()
{
    if (!isActive())
        return;
    d->closeCursors();
    Status st;
    d->transaction->rollback(st.get());
    // A failed rollback leaves the interface still held, so it is released here; a destructor must
    // not throw.
    if (st.failed())
        d->transaction->release();
    d->transaction = nullptr;
}

Transaction::Transaction(Transaction &&o) noexcept
    : d(std::move(o.d))
    , m_options(o.m_options)
{
}

Transaction &Transaction::operator=(Transaction &&o) noexcept
{
    if (this != &o) {
        Transaction old(std::move(*this)); // rolls back what this held
        d = std::move(o.d);
        m_options = o.m_options;
    }
    return *this;
}

bool Transaction::isActive() const
{
    return d && d->active();
}

Database Transaction::database() const
{
    return d ? Database(d->connection) : Database();
}

void Transaction::commit()
{
    if (!d)
        throw Error(QStringLiteral("the transaction is not active"));
    ITransaction *tra = d->require();
    // This happens even if the commit then fails, leaving an active transaction without its
    // cursors.
    d->closeCursors();
    Status st;
    tra->commit(st.get());
    st.check(); // still active after a failure: the caller may roll back
    d->transaction = nullptr;
}

void Transaction::commitRetaining()
{
    if (!d)
        throw Error(QStringLiteral("the transaction is not active"));
    Status st;
    d->require()->commitRetaining(st.get());
    st.check();
}

void Transaction::rollback()
{
    if (!d)
        throw Error(QStringLiteral("the transaction is not active"));
    ITransaction *tra = d->require();
    d->closeCursors();
    Status st;
    tra->rollback(st.get());
    // Cleared before the failure test, so unlike commit() a failed rollback still ends the
    // transaction here and the destructor won't retry it.
    d->transaction = nullptr;
    if (st.failed()) {
        tra->release();
        throw st.error();
    }
}

} // namespace db
