/*
 * Opens, creates and closes Firebird databases, runs single SQL statements, and drives backup,
 * restore and write-mode changes through the service manager. Xpb assembles the parameter blocks
 * that these calls need. Database::create() and attach() both go through connect(), while the
 * three maintenance functions each fill an action block and hand it to runService(), which blocks
 * until the service ends. Engine failures surface as exceptions from Status::check() or as an
 * Error that withEngineHint() may extend.
 */
#include "foundation/db/Database.h"

#include "foundation/db/Transaction.h"
#include "foundation/db/detail/Engine.h"
#include "platform/TerminationSignals.h"

#include <QByteArray>
#include <QStringList>

namespace db {

using namespace Firebird;
using detail::Status;

// A FIREBIRD variable that is already set wins over root, so the returned folder can differ from
// the argument. The variable applies to the whole process and has to be set before the client
// library reads it.
QString configureEmbeddedRoot(const QString &root)
{
    if (qEnvironmentVariableIsEmpty("FIREBIRD"))
        qputenv("FIREBIRD", root.toLocal8Bit());
    return qEnvironmentVariable("FIREBIRD");
}

// Tells a server path from a local file by its form alone, without touching disk or network.
// "host:/data/a.fdb" and "host/3050:/data/a.fdb" are remote; "C:\data\a.fdb", "/data/a.fdb" and
// "./a:b" are local.
bool isRemotePath(const QString &path)
{
    for (const char *protocol : {"inet://", "inet4://", "inet6://"})
        if (path.startsWith(QLatin1String(protocol), Qt::CaseInsensitive))
            return true;
    if (path.startsWith(u'[')) {   // [IPv6 address] or [IPv6 address]/port
        const qsizetype close = path.indexOf(u']');
        // The address between the brackets must not be empty, and a colon must follow them. The
        // search starts at the bracket because the address has colons of its own: in "[::1]:/db"
        // the one at position 5 counts.
        return close > 1 && path.indexOf(u':', close) > close;
    }
    const qsizetype colon = path.indexOf(u':');
    // Covers both no colon (-1) and a drive letter (1), so a host name of one letter is taken for
    // a drive.
    if (colon < 2)
        return false;
    // host or host/port: no other folder separator before the colon.
    const QStringView server = QStringView(path).left(colon);
    if (server.contains(u'\\') || server.startsWith(u'/') || server.startsWith(u'.'))
        return false;
    const qsizetype slash = server.indexOf(u'/');
    // One slash is allowed, with text on both sides, as in "host/3050". "host/:x" and "a/b/c:x"
    // are local.
    return slash < 0 || (slash > 0 && slash + 1 < server.size() && server.indexOf(u'/', slash + 1) < 0);
}

namespace {

// An XPB builder released on scope exit.
class Xpb
{
public:
    explicit Xpb(unsigned kind)
    {
        Status st;
        m_builder = detail::util()->getXpbBuilder(st.get(), kind, nullptr, 0);
        // If this throws, the destructor does not run, as the object was never completed; past
        // this point m_builder can be used without a test.
        st.check();
    }
    ~Xpb() { m_builder->dispose(); }
    // A copy would dispose of the same builder twice.
    Xpb(const Xpb &) = delete;
    Xpb &operator=(const Xpb &) = delete;

    // The adding methods return the block itself so that calls can be chained, and each checks its
    // own status, so a chain stops at the first item the engine refuses.
    Xpb &tag(unsigned char t)
    {
        Status st;
        m_builder->insertTag(st.get(), t);
        st.check();
        return *this;
    }
    Xpb &text(unsigned char t, const QString &value)
    {
        Status st;
        m_builder->insertString(st.get(), t, value.toUtf8().constData());
        st.check();
        return *this;
    }
    Xpb &number(unsigned char t, int value)
    {
        Status st;
        m_builder->insertInt(st.get(), t, value);
        st.check();
        return *this;
    }
    // Adds the value as a single raw byte, where number() adds an integer.
    Xpb &byte(unsigned char t, unsigned char value)
    {
        Status st;
        m_builder->insertBytes(st.get(), t, &value, 1);
        st.check();
        return *this;
    }
    unsigned length()
    {
        Status st;
        unsigned n = m_builder->getBufferLength(st.get());
        st.check();
        return n;
    }
    // The memory belongs to the builder: use the pointer while this Xpb lives and before adding
    // further items.
    const unsigned char *buffer()
    {
        Status st;
        const unsigned char *b = m_builder->getBuffer(st.get());
        st.check();
        return b;
    }

private:
    IXpbBuilder *m_builder = nullptr;
};

// The engine reports a provider it cannot load as "unavailable database";
// say where it was looked for.
Error withEngineHint(const Error &e)
{
    if (e.gdsCode() != isc_unavailable)
        return e;
    // SQL and engine codes are carried over, so callers that test them see no difference; only the
    // text grows.
    return Error(e.message()
                     + QStringLiteral("\n-the embedded Firebird engine could not be loaded (FIREBIRD=\"%1\")")
                           .arg(qEnvironmentVariable("FIREBIRD")),
                 e.sqlCode(), e.gdsCode());
}

void connectionParameters(Xpb &dpb, const QString &user, const QString &password)
{
    dpb.text(isc_dpb_user_name, user)
        .text(isc_dpb_password, password)
        .text(isc_dpb_lc_ctype, QStringLiteral("UTF8"));
}

std::shared_ptr<detail::Connection> connect(const QString &path, const QString &user,
                                            const QString &password, bool create, int pageSize = 0,
                                            bool garbageCollection = true, bool forcedWrites = true)
{
    if (path.isEmpty())
        throw Error(QStringLiteral("no database file given"));
    Xpb dpb(IXpbBuilder::DPB);
    connectionParameters(dpb, user, password);
    // These settings are for a new database; when attaching, pageSize and forcedWrites have no
    // effect. A pageSize of 0 leaves the choice to the engine.
    if (create) {
        dpb.number(isc_dpb_sql_dialect, 3)
            .text(isc_dpb_set_db_charset, QStringLiteral("WIN1252"));
        if (pageSize > 0)
            dpb.number(isc_dpb_page_size, pageSize);
        if (!forcedWrites)
            dpb.number(isc_dpb_force_write, 0);
    }
    if (!garbageCollection)
        dpb.number(isc_dpb_no_garbage_collect, 1);
    const QByteArray file = path.toUtf8();
    auto c = std::make_shared<detail::Connection>();
    c->path = path;
    Status st;
    if (create)
        c->attachment = detail::provider()->createDatabase(st.get(), file.constData(), dpb.length(), dpb.buffer());
    else
        c->attachment = detail::provider()->attachDatabase(st.get(), file.constData(), dpb.length(), dpb.buffer());
    // The client library takes SIGINT and SIGTERM at its first attachment.
    platform::TerminationSignals::reclaim();
    if (st.failed()) {
        detail::release(c->attachment);
        throw withEngineHint(st.error());
    }
    return c;
}

} // namespace

Database Database::create(const QString &path, const QString &user, const QString &password, int pageSize,
                          ForcedWrites forcedWrites)
{
    return Database(connect(path, user, password, true, pageSize, true, forcedWrites == ForcedWrites::On));
}

Database Database::attach(const QString &path, const QString &user, const QString &password,
                          GarbageCollection gc)
{
    // The 0 merely fills the page size, which attaching ignores. Any setting other than
    // Cooperative turns garbage collection off for this connection.
    return Database(connect(path, user, password, false, 0, gc == GarbageCollection::Cooperative));
}

bool Database::isAttached() const
{
    // False both for an object without a connection and for one that has been detached.
    return d && d->attachment;
}

QString Database::path() const
{
    return d ? d->path : QString();
}

// Does nothing when already detached, so it may be called twice.
void Database::detach()
{
    if (!isAttached())
        return;
    Status st;
    d->attachment->detach(st.get());
    st.check(); // still attached after a failure (e.g. an active transaction)
    // A successful detach() also releases the engine's interface, so the pointer is just cleared
    // and must not be released again.
    d->attachment = nullptr;
}

void Database::executeImmediate(const QString &sql, Transaction &transaction)
{
    if (!isAttached())
        throw Error(QStringLiteral("the database is not attached"));
    // Compares the connection objects themselves: a transaction from a second attachment to the
    // same file is refused too.
    if (!transaction.d || transaction.d->connection != d)
        throw Error(QStringLiteral("the transaction belongs to another database"));
    ITransaction *tra = transaction.d->require();
    const QByteArray text = sql.toUtf8();
    Status st;
    // The 3 is the SQL dialect, the same that connect() gives a new database. The null arguments
    // mean that the statement takes no parameters and returns no row.
    d->attachment->execute(st.get(), tra, unsigned(text.size()), text.constData(), 3,
                           nullptr, nullptr, nullptr, nullptr);
    st.check();
}

namespace {

// Runs one service action on the embedded engine's service manager and
// waits for its end; the engine reports a failed run as an error of query().
void runService(Xpb &action, const QString &user, const QString &password)
{
    Xpb attach(IXpbBuilder::SPB_ATTACH);
    attach.text(isc_spb_user_name, user).text(isc_spb_password, password);

    Status st;
    IService *service = detail::provider()->attachServiceManager(
        st.get(), "service_mgr", attach.length(), attach.buffer());
    platform::TerminationSignals::reclaim();
    if (st.failed()) {
        detail::release(service);
        throw withEngineHint(st.error());
    }
    // Uses a status of its own and never checks it by throwing, so it can run inside the catch
    // block without replacing the error under way. Detaching releases the interface on success;
    // after a failure it is released by hand.
    auto finish = [&service] {
        Status quiet;
        service->detach(quiet.get());
        if (quiet.failed())
            service->release();
        service = nullptr;
    };

    try {
        service->start(st.get(), action.length(), action.buffer());
        st.check();
        const unsigned char receive[] = {isc_info_svc_line};
        unsigned char buffer[1024];
        // Each round asks for one line of output and discards it; asking until none is left is
        // what makes the call wait for the end.
        for (;;) {
            service->query(st.get(), 0, nullptr, sizeof receive, receive, sizeof buffer, buffer);
            st.check();
            if (buffer[0] != isc_info_svc_line)
                break;
            // The length follows the item code in two bytes, low byte first: 44 and 1 give 44 +
            // 256 = 300.
            const auto length = unsigned(buffer[1]) | (unsigned(buffer[2]) << 8);
            if (length == 0)
                break; // the service has ended
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

} // namespace

void backup(const QString &databaseFile, const QString &backupFile,
            const QString &user, const QString &password)
{
    Xpb action(IXpbBuilder::SPB_START);
    // The action tag opens the block and decides which items may follow. Verbose makes the service
    // send progress lines, which runService() reads and drops.
    action.tag(isc_action_svc_backup)
        .text(isc_spb_dbname, databaseFile)
        .text(isc_spb_bkp_file, backupFile)
        .tag(isc_spb_verbose);
    runService(action, user, password);
}

void restore(const QString &backupFile, const QString &databaseFile,
             const QString &user, const QString &password, bool replace)
{
    Xpb action(IXpbBuilder::SPB_START);
    action.tag(isc_action_svc_restore)
        .text(isc_spb_bkp_file, backupFile)
        .text(isc_spb_dbname, databaseFile)
        .number(isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create)
        .tag(isc_spb_verbose);
    runService(action, user, password);
}

void setForcedWrites(const QString &databaseFile, bool forced,
                     const QString &user, const QString &password)
{
    Xpb action(IXpbBuilder::SPB_START);
    action.tag(isc_action_svc_properties)
        .text(isc_spb_dbname, databaseFile)
        .byte(isc_spb_prp_write_mode, forced ? isc_spb_prp_wm_sync : isc_spb_prp_wm_async);
    runService(action, user, password);
}

} // namespace db
