/*
 * Gives benchmark programs timing helpers, throwaway database copies and work folders, and a thin
 * driver over Firebird's object API. An EngineApi attaches in its constructor; after that the
 * order is begin, prepare, rounds of put calls followed by execute, and finally commit. prepare
 * records where the parameters lie in one message buffer, the put functions write straight into
 * it, and execute hands that same buffer to the engine. Values stay there between executions, so a
 * round needs to rewrite only the parameters that change.
 */
#include "BenchSupport.h"

#include "foundation/db/Database.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QUuid>

#include <firebird/Interface.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace bench {

void useEmbeddedRoot(const QString &root)
{
    if (!qEnvironmentVariableIsSet("FIREBIRD"))
        qputenv("FIREBIRD", root.toLocal8Bit());
    db::configureEmbeddedRoot(root);
}

QString copyDatabase(const QString &from, const QString &path)
{
    // QFile::copy refuses to overwrite, so an earlier copy has to go first. The result is ignored
    // because a missing file is fine, and a file that could not be removed makes the copy below
    // fail.
    QFile::remove(path);
    if (!QFile::copy(from, path))
        throw std::runtime_error("cannot copy " + from.toStdString());
    // QFile::copy carries the source's permissions over, so a read-only source would otherwise
    // give a database that cannot be written.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

Time timed(const std::function<void()> &work)
{
    QElapsedTimer t;
    // The processor clock is read outside the wall-clock interval, so its own cost is not counted
    // in the wall time. The braces below evaluate left to right, which keeps that order at the end
    // too. An exception from work passes through and no time is returned.
    const double cpu = threadCpuSeconds();
    t.start();
    work();
    return {double(t.nsecsElapsed()) / 1e9, threadCpuSeconds() - cpu};
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // For an even count this takes the upper of the two middle values: 4, 1, 3, 2 sorts to 1, 2,
    // 3, 4 and index 2 gives 3, not 2.5.
    return v[v.size() / 2];
}

using namespace Firebird;

// The state behind EngineApi. Members are initialised in declaration order, so util and st can use
// master. A null att, tra, stmt or meta means there is nothing to close, which the destructor
// relies on.
struct EngineApi::Impl
{
    IMaster *master = fb_get_master_interface();
    IUtil *util = master->getUtilInterface();
    ThrowStatusWrapper st{master->getStatus()};
    IAttachment *att = nullptr;
    ITransaction *tra = nullptr;
    IStatement *stmt = nullptr;
    IMessageMetadata *meta = nullptr;
    // Parallel arrays indexed by parameter number: off and nul are byte offsets into buf, for the
    // value and for its null flag.
    std::vector<unsigned> off, nul, types, lengths;
    std::vector<int> scales;
    std::vector<unsigned char> buf;

    template<typename F>
    auto call(F f)
    {
        // ThrowStatusWrapper makes a failed engine call throw FbException; it is turned into a
        // standard exception here, with the text limited to the buffer's 1024 bytes.
        try {
            return f();
        } catch (const FbException &e) {
            char text[1024];
            util->formatStatus(text, sizeof text, e.getStatus());
            throw std::runtime_error(text);
        }
    }
    void freeStatement()
    {
        // The pointers are cleared after release, so prepare, commit and the destructor can call
        // this whether or not a statement exists.
        if (meta)
            meta->release();
        meta = nullptr;
        if (stmt)
            call([&] { stmt->free(&st); });
        stmt = nullptr;
    }
    // The null flag is a short beside the value: 0 means a value is present, -1 means NULL.
    void setNotNull(unsigned i) { std::memset(buf.data() + nul[i], 0, sizeof(short)); }
};

EngineApi::EngineApi(const QString &path, const QString &user, const QString &password) : d(new Impl)
{
    d->call([&] {
        IXpbBuilder *dpb = d->util->getXpbBuilder(&d->st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&d->st, isc_dpb_user_name, user.toUtf8().constData());
        dpb->insertString(&d->st, isc_dpb_password, password.toUtf8().constData());
        dpb->insertString(&d->st, isc_dpb_lc_ctype, "UTF8");
        d->att = d->master->getDispatcher()->attachDatabase(&d->st, path.toUtf8().constData(),
                                                            dpb->getBufferLength(&d->st), dpb->getBuffer(&d->st));
        dpb->dispose();
    });
}

EngineApi::~EngineApi()
{
    // Closes from the inside out: statement, transaction, attachment. Work not committed is rolled
    // back. A destructor must not throw, so an error ends the sequence quietly.
    try {
        d->freeStatement();
        if (d->tra)
            d->call([&] { d->tra->rollback(&d->st); });
        if (d->att)
            d->call([&] { d->att->detach(&d->st); });
    } catch (...) {
    }
    d->st.dispose();
}

void EngineApi::begin()
{
    // With rec_version a read takes the latest committed version of a record instead of stopping
    // at a pending change; with nowait a lock conflict fails at once, so waiting never enters a
    // measurement.
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                 isc_tpb_nowait};
    d->tra = d->call([&] { return d->att->startTransaction(&d->st, sizeof tpb, tpb); });
}

void EngineApi::commit()
{
    // The statement goes with the transaction: after a commit, both begin and prepare are needed
    // before the next execute.
    d->freeStatement();
    d->call([&] { d->tra->commit(&d->st); });
    d->tra = nullptr;
}

void EngineApi::prepare(const char *sql)
{
    d->freeStatement();
    d->call([&] {
        // Length 0 tells the engine that the SQL is null-terminated, and 3 is the SQL dialect.
        d->stmt = d->att->prepare(&d->st, d->tra, 0, sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
        d->meta = d->stmt->getInputMetadata(&d->st);
        const unsigned n = d->meta->getCount(&d->st);
        d->off.resize(n);
        d->nul.resize(n);
        d->types.resize(n);
        d->lengths.resize(n);
        d->scales.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            d->off[i] = d->meta->getOffset(&d->st, i);
            d->nul[i] = d->meta->getNullOffset(&d->st, i);
            // Firebird marks a nullable type in the lowest bit: SQL_LONG is 496 and arrives as 497
            // when nullable. Masking lets the put functions compare with the plain constants.
            d->types[i] = d->meta->getType(&d->st, i) & ~1u;
            d->lengths[i] = d->meta->getLength(&d->st, i);
            d->scales[i] = d->meta->getScale(&d->st, i);
        }
        // Zeroed, so a parameter that is never put is sent as zero bytes and not as NULL.
        d->buf.assign(d->meta->getMessageLength(&d->st), 0);
        for (unsigned i = 0; i < n; ++i)
            d->setNotNull(i);
    });
}

unsigned EngineApi::parameterCount() const
{
    return unsigned(d->types.size());
}

unsigned EngineApi::type(unsigned i) const
{
    return d->types[i];
}

int EngineApi::scale(unsigned i) const
{
    return d->scales[i];
}

void EngineApi::putNull(unsigned i)
{
    // Only the flag changes; the old value bytes remain and are ignored until another put clears
    // the flag.
    const short minus = -1;
    std::memcpy(d->buf.data() + d->nul[i], &minus, sizeof minus);
}

void EngineApi::putInt32(unsigned i, qint32 v)
{
    // The parameter must be a four-byte integer: the value is written as it is, without conversion
    // or scaling.
    d->setNotNull(i);
    std::memcpy(d->buf.data() + d->off[i], &v, sizeof v);
}

void EngineApi::putInt64(unsigned i, qint64 v)
{
    d->setNotNull(i);
    std::memcpy(d->buf.data() + d->off[i], &v, sizeof v);
}

void EngineApi::putText(unsigned i, const QString &v)
{
    d->setNotNull(i);
    const QByteArray u = v.toUtf8();
    const auto n = std::min<size_t>(size_t(u.size()), d->lengths[i] - (d->types[i] == SQL_VARYING ? 2 : 0));
    unsigned char *p = d->buf.data() + d->off[i];
    if (d->types[i] == SQL_VARYING) {
        // A VARCHAR is a two-byte count followed by its bytes; leftovers of a longer earlier value
        // lie beyond the count and are not read.
        const auto len = quint16(n);
        std::memcpy(p, &len, sizeof len);
        std::memcpy(p + 2, u.constData(), n);
    } else {
        // A CHAR has no count, so the rest is filled with blanks: "AB" in 4 bytes becomes "AB" and
        // two spaces.
        std::memset(p, ' ', d->lengths[i]);
        std::memcpy(p, u.constData(), n);
    }
}

void EngineApi::putDate(unsigned i, const QDate &v)
{
    d->setNotNull(i);
    const ISC_DATE date = d->util->encodeDate(unsigned(v.year()), unsigned(v.month()), unsigned(v.day()));
    std::memcpy(d->buf.data() + d->off[i], &date, sizeof date);
}

void EngineApi::putTimestamp(unsigned i, const QDateTime &v)
{
    d->setNotNull(i);
    const QDate dt = v.date();
    const QTime t = v.time();
    // Firebird counts fractions of a second in ten-thousandths, so 250 ms is passed as 2500.
    const ISC_TIMESTAMP ts{d->util->encodeDate(unsigned(dt.year()), unsigned(dt.month()), unsigned(dt.day())),
                           d->util->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()),
                                               unsigned(t.msec()) * 10)};
    std::memcpy(d->buf.data() + d->off[i], &ts, sizeof ts);
}

void EngineApi::putMoney(unsigned i, core::Money v)
{
    // Firebird's scale is a negative exponent: NUMERIC(15,2) has scale -2, so two decimals are
    // requested and 12.34 is sent as 1234.
    putScaled(i, v.toScaled(-d->scales[i], core::Money::Rounding::HalfEven));
}

void EngineApi::putScaled(unsigned i, qint64 v)
{
    d->setNotNull(i);
    unsigned char *p = d->buf.data() + d->off[i];
    // The width written must match the parameter's storage: two bytes, four, or eight for the
    // remaining types. The caller must pass a value that fits.
    if (d->types[i] == SQL_SHORT) {
        const auto s = qint16(v);
        std::memcpy(p, &s, sizeof s);
    } else if (d->types[i] == SQL_LONG) {
        const auto s = qint32(v);
        std::memcpy(p, &s, sizeof s);
    } else {
        std::memcpy(p, &v, sizeof v);
    }
}

// Chooses first by what the value holds, then by the parameter's type where one kind of value can
// go to several types.
void EngineApi::put(unsigned i, const ds::Value &v)
{
    const unsigned t = d->types[i];
    if (std::holds_alternative<std::monostate>(v)) {
        putNull(i);
    } else if (const auto *n = std::get_if<qint64>(&v)) {
        if (t == SQL_VARYING || t == SQL_TEXT)
            putText(i, QString::number(*n)); // an integer stored as text, as the engine would cast it
        else if (d->scales[i] < 0)
            putMoney(i, core::Money::fromInteger(*n));
        else
            putScaled(i, *n);
    } else if (const auto *m = std::get_if<core::Money>(&v)) {
        putMoney(i, *m);
    } else if (const auto *s = std::get_if<QString>(&v)) {
        putText(i, *s);
    } else if (const auto *date = std::get_if<QDate>(&v)) {
        // A date put in a timestamp becomes midnight of that day; a date-time put in a DATE,
        // further down, loses its time.
        if (t == SQL_TIMESTAMP)
            putTimestamp(i, QDateTime(*date, QTime(0, 0)));
        else
            putDate(i, *date);
    } else if (const auto *dt = std::get_if<QDateTime>(&v)) {
        if (t == SQL_TYPE_DATE)
            putDate(i, dt->date());
        else
            putTimestamp(i, *dt);
    } else if (const auto *f = std::get_if<double>(&v)) {
        d->setNotNull(i);
        if (t != SQL_DOUBLE)
            throw std::runtime_error("a floating value for a parameter that is not DOUBLE PRECISION");
        std::memcpy(d->buf.data() + d->off[i], f, sizeof *f);
    } else {
        throw std::runtime_error("a value of a type the engine loop does not bind");
    }
}

void EngineApi::execute()
{
    // No output metadata or buffer is passed, so this is for statements whose results are not
    // needed.
    d->call([&] { d->stmt->execute(&d->st, d->tra, d->meta, d->buf.data(), nullptr, nullptr); });
}

std::vector<double> scales(int argc, char **argv, int index)
{
    std::vector<double> valores;
    // The comma only separates and the decimal sign is a point: "0.5,2" gives 0.5 and 2. A piece
    // that is not a number becomes 0.
    for (const QString &s : QString::fromLocal8Bit(argc > index ? argv[index] : "1,4").split(u','))
        valores.push_back(s.toDouble());
    return valores;
}

WorkFolder::WorkFolder(const QString &base, const QString &prefix)
    : m_path(base + u'/' + prefix + QUuid::createUuid().toString(QUuid::Id128))
{
    // Creates missing parent folders as well, including base; the destructor removes only the
    // unique folder.
    QDir().mkpath(m_path);
}

WorkFolder::~WorkFolder()
{
    QDir(m_path).removeRecursively();
}

} // namespace bench
