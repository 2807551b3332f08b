/*
 * Gives the database layer its access to the engine's interfaces and its cleanup rules. The entry
 * points are fetched on first use and kept in function-local statics. Status owns one engine
 * status, and a failed call becomes a db::Error through errorFrom(). Connection detaches in its
 * destructor, and TxState closes the cursors registered with it.
 */
#include "foundation/db/detail/Engine.h"

namespace db::detail {

using namespace Firebird;

IMaster *master()
{
    static IMaster *const m = fb_get_master_interface();
    return m;
}

IProvider *provider()
{
    // Kept for the life of the process.
    static IProvider *const p = master()->getDispatcher();
    return p;
}

IUtil *util()
{
    static IUtil *const u = master()->getUtilInterface();
    return u;
}

Status::Status()
    : m_status(master()->getStatus())
    , m_wrapper(m_status)
{
}

Status::~Status()
{
    m_status->dispose();
}

bool Status::failed() const
{
    // Only the error bit counts, so a status with mere warnings is not a failure.
    return (m_wrapper.getState() & IStatus::STATE_ERRORS) != 0;
}

void Status::check() const
{
    if (failed())
        throw error();
}

Error Status::error() const
{
    return errorFrom(const_cast<CheckStatusWrapper *>(&m_wrapper));
}

Error errorFrom(IStatus *status)
{
    const intptr_t *vector = status->getErrors();
    qint64 gds = 0;
    // The vector holds tag and value pairs; the first code is the primary one that
    // isDuplicateKey() and isLockConflict() compare.
    if (vector && vector[0] == isc_arg_gds)
        gds = vector[1];
    int sqlCode = vector ? int(isc_sqlcode(vector)) : 0;
    char text[4096];
    text[0] = '\0';
    util()->formatStatus(text, sizeof text, status);
    QString message = QString::fromUtf8(text).trimmed();
    if (message.isEmpty())
        message = QStringLiteral("database engine error %1").arg(gds);
    return Error(message, sqlCode, gds);
}

Connection::~Connection()
{
    if (!attachment)
        return;
    // A successful detach releases the interface; after a failed one the
    // engine drops the attachment with the last reference.
    Status st;
    attachment->detach(st.get());
    if (st.failed())
        attachment->release();
    attachment = nullptr;
}

void TxState::closeCursors()
{
    // closeCursorQuietly() unregisters, so work on a copy.
    const auto open = cursors;
    for (CursorOwner *c : open)
        c->closeCursorQuietly();
    cursors.clear();
}

ITransaction *TxState::require() const
{
    // Statements call this before they use the engine, so a finished transaction gives a db::Error
    // instead of a null pointer.
    if (!transaction)
        throw Error(QStringLiteral("the transaction is not active"));
    return transaction;
}

} // namespace db::detail
