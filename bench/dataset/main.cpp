// DataSet, Provider and Resolver against the same work done directly on the
// engine's object-oriented API (open and apply) or on plain vectors (locate,
// sort, sum), in the same run, with the results of both sides compared.
// Ratio = baseline time / data-set time (1.0: as fast as the baseline).
// Then the per-record loops (edit and post, delete, locate on a sort key,
// bookmark, mirror) at two sizes and how their time grows between them.
// Every figure is the median of 3 runs in this process.
//
//   bench_dataset [rows=100000] [changes=10000] [scale=100000]

#include "foundation/dataset/DataSetMirror.h"
#include "foundation/dataset/Provider.h"
#include "foundation/db/Db.h"
#include "foundation/db/detail/Engine.h"

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

using namespace ds;
using core::Money;

namespace {

// Everything hangs on medianMs, which runs a timed step between untimed preparation and checking
// steps and leaves the instruction count of its median run in a global for figure() to pick up.
// main first fills a temporary database, then opens a second attachment to it, so that the
// hand-written side and the data-set side read the same committed rows. The sections of main
// depend on their order: the rows read by the open section are the reference for locate, sort and
// sum, and the data set stays open between them. scaleLoops needs no database and builds its own
// records. A failed check is counted and the run goes on; main turns the count into the exit code.
constexpr int Runs = 3;
int g_failures = 0;

// Instructions this thread runs in user mode (-1 where the kernel does not
// allow counting): apart from cache misses, they show what the code does per row.
class InstructionCounter
{
public:
    // The event starts counting as soon as it is opened and is not reset afterwards, so a single
    // reading means nothing and callers subtract two. It follows the thread that constructs it, on
    // whichever CPU that thread runs; work done by other threads is not included.
    InstructionCounter()
    {
        perf_event_attr attr{};
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof attr;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        // Leaving out kernel and hypervisor work keeps system calls from blurring the figure, and
        // lets the event open on systems that forbid unprivileged kernel profiling.
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        m_fd = int(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~InstructionCounter() { if (m_fd >= 0) close(m_fd); }
    // Gives the running total since construction, or -1 when the event could not be opened or the
    // read came back short. The :: is needed because the member's own name hides the system call.
    long long read() const
    {
        long long n = -1;
        if (m_fd < 0 || ::read(m_fd, &n, sizeof n) != sizeof n)
            return -1;
        return n;
    }

private:
    int m_fd = -1;
};

// The counter is opened on the first call and shared by later ones, so the thread that makes that
// first call is the one measured.
const InstructionCounter &counter()
{
    static const InstructionCounter c;
    return c;
}

double g_lastInstructions = 0; // of the median run of the last medianMs

// Reports and carries on, so one wrong result does not hide the figures and checks that follow.
void fail(const char *what)
{
    ++g_failures;
    std::printf("  CHECK FAILED: %s\n", what);
}

// Median of Runs; `prepare` runs untimed before each run, `after` untimed after it.
double medianMs(const std::function<void()> &work, const std::function<void()> &prepare = {},
                const std::function<void()> &after = {})
{
    std::vector<std::pair<double, double>> runs; // time, instructions
    for (int i = 0; i < Runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer t;
        // The counter is read before the timer starts and again after the time is taken, so its
        // system calls do not add to the milliseconds.
        const long long before = counter().read();
        t.start();
        work();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const long long instructions = counter().read();
        runs.push_back({ms, before < 0 || instructions < 0 ? -1.0 : double(instructions - before)});
        if (after)
            after();
    }
    // Pairs sort by time first, so the instruction count stays with its own run and is not a
    // median in its own right. With three runs of 12, 10 and 11 ms the middle entry, index 1, is
    // 11 ms.
    std::sort(runs.begin(), runs.end());
    g_lastInstructions = runs[runs.size() / 2].second;
    return runs[runs.size() / 2].first;
}

// A baseline of 50 ms against 40 ms for the data set prints 1.25, so figures above 1 favour the
// data set.
void report(const char *what, double baseline, double ours)
{
    std::printf("%-42s baseline %9.2f ms   dataset %9.2f ms   ratio %5.2f\n", what, baseline, ours, baseline / ours);
}

// One row of the baseline's in-memory copy. A null price has its own flag, because a default Money
// could not be told from a real price of zero.
struct Plain
{
    int id = 0;
    QString nome;
    QString lab;
    Money preco;
    bool precoNull = true;
    int estoque = 0;
    QDateTime atualizado;
};

// Zero padding makes names sort in ID order up to 999999 and puts the number at a fixed place: 42
// gives "Produto 000042 comprimido". The locate keys in main cut the text at 14 characters, which
// is just after the sixth digit.
QString nameOf(int id)
{
    return QStringLiteral("Produto %1 comprimido").arg(id, 6, 10, QLatin1Char('0'));
}

// Letter case is mixed so that a case-sensitive sort gives a different order: it would put "lab
// sul" after the capitalised names and "LAB OESTE" before them for the wrong reason. Code that
// picks an entry uses % 5, so the array length and that divisor must change together.
const char *const Labs[] = {"Lab Norte", "lab sul", "Lab Leste", "LAB OESTE", "Lab Centro"};

// The column order is relied on by index in readAll, in the row comparison and in appendRecord.
// The ordering by ID makes record number equal ID while the table holds 1 to rows without gaps.
const QString SelectAll = QStringLiteral("SELECT ID, NOME, LAB, PRECO, ESTOQUE, ATUALIZADO FROM PRODUTO ORDER BY ID");
// Reduces the table to five integers that can be compared as text. Multiplying by ID ties a value
// to its row: stocks 5 and 7 on IDs 1 and 2 give 19, but swapped they give 17. PRECO enters as a
// total in cents.
const char *const Digest = "SELECT COUNT(*), SUM(ID), CAST(SUM(PRECO * 100) AS BIGINT), SUM(CAST(ESTOQUE AS BIGINT) * ID),"
                           " SUM(CAST(CHAR_LENGTH(NOME) + CHAR_LENGTH(LAB) AS BIGINT) * ID) FROM PRODUTO";

// The engine's API directly: one attachment, messages laid out by hand.
namespace raw {

using namespace Firebird;

struct Field { unsigned type; unsigned length; int scale; unsigned charSet; };

// A row buffer together with the engine's description of it. The builder is given the fields, the
// engine decides the layout, and the offsets are read once so that access per row is plain pointer
// arithmetic. It owns a reference to the metadata, hence no copying.
class Message
{
public:
    Message(ThrowStatusWrapper &st, const std::vector<Field> &fields)
    {
        IMetadataBuilder *b = db::detail::master()->getMetadataBuilder(&st, unsigned(fields.size()));
        for (unsigned i = 0; i < fields.size(); ++i) {
            // In the engine's type codes the lowest bit marks a field as nullable, so adding 1
            // asks for a null indicator to go with the value.
            b->setType(&st, i, fields[i].type + 1);
            b->setLength(&st, i, fields[i].length);
            b->setScale(&st, i, fields[i].scale);
            if (fields[i].type == SQL_VARYING)
                b->setCharSet(&st, i, fields[i].charSet);
        }
        meta = b->getMetadata(&st);
        b->release();
        // The zero fill also clears the null indicators, so a field written through at() counts as
        // not null without a call to setNull.
        buffer.assign(meta->getMessageLength(&st), 0);
        for (unsigned i = 0; i < fields.size(); ++i) {
            offsets.push_back(meta->getOffset(&st, i));
            nulls.push_back(meta->getNullOffset(&st, i));
        }
    }
    ~Message() { meta->release(); }
    Message(const Message &) = delete;
    Message &operator=(const Message &) = delete;

    // T must be the engine's type for the declared field, such as ISC_LONG for SQL_LONG or
    // ISC_INT64 for SQL_INT64; nothing checks this.
    template<typename T> T &at(size_t i) { return *reinterpret_cast<T *>(buffer.data() + offsets[i]); }
    bool isNull(size_t i) { return *reinterpret_cast<short *>(buffer.data() + nulls[i]) != 0; }
    void setNull(size_t i, bool null) { *reinterpret_cast<short *>(buffer.data() + nulls[i]) = null ? -1 : 0; }
    // A varying field starts with a two-byte length followed by the bytes, which are UTF-8 because
    // the connection asks for that character set. Check isNull first where the column may be null.
    QString text(size_t i)
    {
        const auto *p = buffer.data() + offsets[i];
        return QString::fromUtf8(reinterpret_cast<const char *>(p + 2), *reinterpret_cast<const short *>(p));
    }
    // Writes the length prefix and the bytes and clears the null flag. The encoded text must fit
    // the length declared for the field; the names used here take 25 bytes of 240.
    void setText(size_t i, const QString &s)
    {
        const QByteArray u = s.toUtf8();
        auto *p = buffer.data() + offsets[i];
        *reinterpret_cast<short *>(p) = short(u.size());
        std::copy(u.begin(), u.end(), p + 2);
        setNull(i, false);
    }

    IMessageMetadata *meta = nullptr;
    std::vector<unsigned char> buffer;
    std::vector<unsigned> offsets, nulls;
};

// The status wrapper turns engine errors into FbException, which main catches, so calls here need
// no result checks. The one status object is passed to each call made through this connection.
class Connection
{
public:
    explicit Connection(const QString &path) : st(db::detail::master()->getStatus())
    {
        IXpbBuilder *dpb = db::detail::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&st, isc_dpb_password, "masterkey");
        dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        att = db::detail::provider()->attachDatabase(&st, path.toUtf8().constData(), dpb->getBufferLength(&st),
                                                      dpb->getBuffer(&st));
        dpb->dispose();
    }
    ~Connection()
    {
        // Detaching reports through the status object, so that object has to be disposed of last.
        att->detach(&st);
        st.dispose();
    }

    // Read committed, record version, no wait, read-write: as db::Transaction's default.
    ITransaction *begin()
    {
        const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                     isc_tpb_nowait};
        return att->startTransaction(&st, sizeof tpb, tpb);
    }
    IStatement *prepare(ITransaction *tr, const char *sql)
    {
        // The 3 is the SQL dialect. The statement belongs to the caller, who ends it with free().
        return att->prepare(&st, tr, 0, sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
    }

    ThrowStatusWrapper st;
    IAttachment *att = nullptr;
};

QDateTime fromTimestamp(const ISC_TIMESTAMP &ts)
{
    unsigned y, mo, d, h, mi, s, frac;
    db::detail::util()->decodeDate(ts.timestamp_date, &y, &mo, &d);
    db::detail::util()->decodeTime(ts.timestamp_time, &h, &mi, &s, &frac);
    // The engine counts fractions in ten-thousandths of a second and Qt in milliseconds, so 1234
    // becomes 123 ms. toTimestamp multiplies by 10 for the way back.
    return QDateTime(QDate(int(y), int(mo), int(d)), QTime(int(h), int(mi), int(s), int(frac / 10)));
}

ISC_TIMESTAMP toTimestamp(const QDateTime &dt)
{
    ISC_TIMESTAMP ts;
    ts.timestamp_date = db::detail::util()->encodeDate(unsigned(dt.date().year()), unsigned(dt.date().month()),
                                                      unsigned(dt.date().day()));
    ts.timestamp_time = db::detail::util()->encodeTime(unsigned(dt.time().hour()), unsigned(dt.time().minute()),
                                                      unsigned(dt.time().second()), unsigned(dt.time().msec() * 10));
    return ts;
}

// Fetches through one reused buffer, so values are copied into a Plain before the next fetch
// overwrites them. Nulls become an empty string, a zero stock or an invalid date, which the row
// comparison in main expects the data set's accessors to return as well.
std::vector<Plain> readAll(Connection &c)
{
    std::vector<Plain> rows;
    ITransaction *tr = c.begin();
    IStatement *q = c.prepare(tr, SelectAll.toUtf8().constData());
    // Passing this layout to openCursor makes the engine deliver columns in it. The text lengths
    // are in bytes, four per character: VARCHAR(60) needs 240 and VARCHAR(30) needs 120.
    Message out(c.st, {{SQL_LONG, 4, 0, 0}, {SQL_VARYING, 240, 0, 4}, {SQL_VARYING, 120, 0, 4},
                       {SQL_INT64, 8, -2, 0}, {SQL_LONG, 4, 0, 0}, {SQL_TIMESTAMP, 8, 0, 0}});
    IResultSet *rs = q->openCursor(&c.st, tr, nullptr, nullptr, out.meta, 0);
    while (rs->fetchNext(&c.st, out.buffer.data()) == IStatus::RESULT_OK) {
        Plain p;
        p.id = out.at<ISC_LONG>(0);
        p.nome = out.text(1);
        p.lab = out.isNull(2) ? QString() : out.text(2);
        p.precoNull = out.isNull(3);
        if (!p.precoNull)
            p.preco = Money::fromScaled(out.at<ISC_INT64>(3), 2);
        p.estoque = out.isNull(4) ? 0 : out.at<ISC_LONG>(4);
        if (!out.isNull(5))
            p.atualizado = fromTimestamp(out.at<ISC_TIMESTAMP>(5));
        rows.push_back(std::move(p));
    }
    // In this API a successful close, free or commit also releases the object, so no separate
    // release calls follow.
    rs->close(&c.st);
    q->free(&c.st);
    tr->commit(&c.st);
    return rows;
}

// Runs inside the caller's transaction because the changes it must see are not yet committed, and
// leaves that transaction open for the caller to end.
QString digest(Connection &c, ITransaction *tr)
{
    IStatement *q = c.prepare(tr, Digest);
    Message out(c.st, {{SQL_INT64, 8, 0, 0}, {SQL_INT64, 8, 0, 0}, {SQL_INT64, 8, 0, 0}, {SQL_INT64, 8, 0, 0},
                       {SQL_INT64, 8, 0, 0}});
    IResultSet *rs = q->openCursor(&c.st, tr, nullptr, nullptr, out.meta, 0);
    QStringList parts;
    if (rs->fetchNext(&c.st, out.buffer.data()) == IStatus::RESULT_OK)
        for (size_t i = 0; i < 5; ++i)
            parts << QString::number(out.at<ISC_INT64>(i));
    rs->close(&c.st);
    q->free(&c.st);
    return parts.join(u'/');
}

} // namespace raw

// The same query through the db layer, joined with the same separator, so its text can be compared
// directly with that of raw::digest.
QString digest(db::Transaction &tr)
{
    db::Statement q(tr, QString::fromLatin1(Digest));
    q.execute();
    QStringList parts;
    if (q.next())
        for (int i = 0; i < 5; ++i)
            parts << QString::number(q.toInt64(i));
    q.close();
    return parts.join(u'/');
}

// The per-record loops on an in-memory set of `rows` records; each does
// rows / 10 operations, so linear work grows 4x from 100 000 to 400 000.
struct Figure { double ms, instructions; };
struct ScaleTimes { Figure edit, remove, locate, bookmark, mirror; };

// Must wrap the medianMs call itself: the argument is evaluated before the body, so the global
// then holds the count of that very measurement. Another medianMs in between would replace it.
Figure figure(double ms)
{
    return {ms, g_lastInstructions};
}

// Builds the records once, takes them as a packet and reloads that packet before each run, so the
// runs start from the same data. The generator has a fixed seed but is not reset between runs,
// which therefore pick different records.
ScaleTimes scaleLoops(int rows)
{
    const QList<FieldDef> defs = {
        {QStringLiteral("ID"), FieldType::Integer, 0, true},
        {QStringLiteral("NOME"), FieldType::Text, 60},
        {QStringLiteral("LAB"), FieldType::Text, 30},
        {QStringLiteral("PRECO"), FieldType::Money, 0, false, 10, 2},
        {QStringLiteral("ESTOQUE"), FieldType::Integer},
    };
    DataSet model(defs);
    model.open();
    std::mt19937 rng(17);
    for (int id = 1; id <= rows; ++id)
        model.appendRecord({qint64(id), nameOf(id), QString::fromLatin1(Labs[rng() % 5]),
                            Money::fromCents(qint64(rng() % 100000)), qint64(rng() % 500)});
    // Merging the log makes the appended records the starting state. The checks below count
    // changes from there and expect just those of the loop.
    model.mergeChangeLog();
    const DataPacket packet = model.data();
    model.close();

    const int ops = rows / 10;
    const std::vector<SortField> byLabPrice = {{QStringLiteral("LAB"), false, true}, {QStringLiteral("PRECO"), true}};
    DataSet ds;
    // Called from the untimed preparation steps, so loading and the initial sort stay out of the
    // figures.
    auto fresh = [&](const std::vector<SortField> &sort) {
        ds.close();
        ds.setSort(sort);
        ds.setData(packet);
    };
    const int preco = 3;
    // Compares neighbours: the laboratory may not go down, and within one laboratory the price may
    // not go up. Prices 9.00 then 5.00 pass, 5.00 then 9.00 fail, and equal prices pass.
    auto sortedByLabPrice = [&] {
        for (int r = 1; r < ds.recordCount(); ++r) {
            const Row a = ds.rowAt(r - 1), b = ds.rowAt(r);
            const int c = compareValues(a.value(2), b.value(2), true);
            if (c > 0 || (c == 0 && compareValues(a.value(preco), b.value(preco)) < 0))
                return false;
        }
        return true;
    };
    ScaleTimes t{};

    t.edit = figure(medianMs([&] {
        for (int i = 0; i < ops; ++i) {
            // Positions refer to the sorted view. A new price can move the record, so the same
            // number may stand for another record on the next turn.
            ds.setRecNo(1 + int(rng() % unsigned(rows)));
            ds.edit();
            ds.field(preco).setMoney(Money::fromCents(qint64(rng() % 100000)));
            ds.post();
        }
    }, [&] { fresh(byLabPrice); }, [&] {
        // The exact number of changes is not checked, because the random picks can hit one record
        // more than once. For deletes it is exact: 100000 rows end as 90000 with 10000 changes.
        if (ds.recordCount() != rows || ds.changeCount() == 0 || !sortedByLabPrice())
            fail("edit and post keep every record in sort order");
    }));

    t.remove = figure(medianMs([&] {
        for (int i = 0; i < ops; ++i) {
            // The range shrinks with each delete, so it is taken from the current count and not
            // from rows.
            ds.setRecNo(1 + int(rng() % unsigned(ds.recordCount())));
            ds.remove();
        }
    }, [&] { fresh(byLabPrice); }, [&] {
        if (ds.recordCount() != rows - ops || ds.changeCount() != ops || !sortedByLabPrice())
            fail("delete");
    }));

    int misses = 0;
    // The key is a whole name in capitals, so it is found only if the lookup ignores case, as the
    // sort on NOME does. Misses add up over the runs and must remain zero.
    t.locate = figure(medianMs([&] {
        for (int i = 0; i < ops; ++i) {
            const int id = 1 + int(rng() % unsigned(rows));
            if (!ds.locate(QStringLiteral("NOME"), nameOf(id).toUpper(), {true, false}) || ds.field(0).asInteger() != id)
                ++misses;
        }
    }, [&] { fresh({{QStringLiteral("NOME"), false, true}}); }));
    if (misses != 0)
        fail("locate on the sort key finds the record of the name");

    std::vector<std::pair<DataSet::Bookmark, int>> marks;
    misses = 0;
    t.bookmark = figure(medianMs([&] {
        for (const auto &[b, id] : marks)
            if (!ds.gotoBookmark(b) || ds.field(0).asInteger() != id)
                ++misses;
    }, [&] {
        fresh(byLabPrice);
        marks.clear();
        for (int i = 0; i < ops; ++i) {
            ds.setRecNo(1 + int(rng() % unsigned(rows)));
            marks.push_back({ds.bookmark(), ds.field(0).asInteger()});
        }
        // Deletes shift the positions of later records, so a bookmark that merely stored a record
        // number would land on the wrong one. Records that carry a bookmark are skipped, because
        // going to them must still succeed.
        for (int i = 0; i < 100; ++i) { // bookmarks survive deletes of other records
            ds.setRecNo(1 + int(rng() % unsigned(ds.recordCount())));
            const int id = ds.field(0).asInteger();
            if (std::none_of(marks.begin(), marks.end(), [id](const auto &m) { return m.second == id; }))
                ds.remove();
        }
    }));
    if (misses != 0)
        fail("bookmarks find their records");

    // The mirror follows an unsorted source's edits and deletes record by record.
    DataSet mirror;
    DataSetMirror follower;
    // Passes each stored-record notice from the source to the mirror. It holds plain pointers and
    // owns none of the objects.
    struct Forward : DataSetObserver
    {
        DataSet *from = nullptr, *to = nullptr;
        DataSetMirror *mirror = nullptr;
        void recordStored(int b) override { mirror->copyRecord(*from, *to, b); }
    } forward;
    forward.from = &ds;
    forward.to = &mirror;
    forward.mirror = &follower;
    t.mirror = figure(medianMs([&] {
        for (int i = 0; i < ops; ++i) {
            ds.setRecNo(1 + int(rng() % unsigned(ds.recordCount())));
            // One operation in ten is a delete, so 10000 operations make 1000 deletes and 9000
            // edits.
            if (i % 10 == 9) {
                ds.remove();
                continue;
            }
            ds.edit();
            ds.field(preco).setMoney(Money::fromCents(qint64(rng() % 100000)));
            ds.post();
        }
    }, [&] {
        // The observer is off while the source is reloaded and copied whole, so the reload is not
        // forwarded record by record. It is attached once both sides are equal.
        ds.removeObserver(&forward);
        fresh({});
        follower.copyAll(ds, mirror);
        ds.addObserver(&forward);
    }, [&] {
        // Equal counts come first, which keeps the row reads below within the mirror. After that
        // every seventh record is compared by position, which works because both sets are
        // unsorted.
        bool same = mirror.recordCount() == ds.recordCount() && mirror.changeCount() == ds.changeCount();
        for (int r = 0; same && r < ds.recordCount(); r += 7)
            same = mirror.rowAt(r).asInteger(0) == ds.rowAt(r).asInteger(0)
                   && mirror.rowAt(r).asMoney(preco) == ds.rowAt(r).asMoney(preco);
        if (!same)
            fail("the mirror holds what the source holds");
    }));
    // The observer is declared after ds and so is destroyed before it; it has to be detached while
    // it still exists.
    ds.removeObserver(&forward);
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, so the lower limit applies then too: "abc" means
    // 1000 rows.
    const int rows = argc > 1 ? std::max(1000, atoi(argv[1])) : 100000;
    const int changes = argc > 2 ? std::max(100, atoi(argv[2])) : 10000;
    const int scale = argc > 3 ? std::max(1000, atoi(argv[3])) : 100000;
    db::configureEmbeddedRoot(QStringLiteral(Q_BENCH_FIREBIRD_ROOT));

    // Declared before the database and the engine connection, so both are closed before the
    // directory and its file are removed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.fdb"));
    db::Database database = db::Database::create(path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    {
        db::Transaction tr(database);
        database.executeImmediate(QStringLiteral(
            "CREATE TABLE PRODUTO (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60) NOT NULL,"
            " LAB VARCHAR(30), PRECO DECIMAL(10,2), ESTOQUE INTEGER, ATUALIZADO TIMESTAMP)"), tr);
        // The table has to be committed before another transaction can use it.
        tr.commit();
    }
    {
        std::mt19937 rng(7);
        db::Transaction tr(database);
        db::Statement ins(tr, QStringLiteral("INSERT INTO PRODUTO VALUES (?, ?, ?, ?, ?, ?)"));
        const QDateTime stamp(QDate(2024, 1, 2), QTime(3, 4, 5));
        for (int id = 1; id <= rows; ++id) {
            ins.bind(0, id);
            ins.bind(1, nameOf(id));
            ins.bind(2, QString::fromLatin1(Labs[rng() % 5]));
            ins.bind(3, QVariant::fromValue(Money::fromCents(qint64(rng() % 100000))));
            ins.bind(4, int(rng() % 500));
            ins.bind(5, stamp);
            ins.execute();
        }
        // The second attachment sees these rows only once they are committed.
        tr.commit();
    }
    std::printf("DataSet benchmark: %d rows, %d changes, median of %d runs; baselines on the engine's API\n", rows,
                changes, Runs);

    raw::Connection engine(path);
    try {
        // Open
        std::vector<Plain> plain;
        // The rows of the last run stay in plain and serve as the reference up to the sum section.
        const double openBase = medianMs([&] { plain = raw::readAll(engine); });
        Provider provider(database);
        provider.setSql(SelectAll);
        provider.setTableName(QStringLiteral("PRODUTO"));
        provider.setKeyFields({QStringLiteral("ID")});
        // Matching on the key alone gives the resolver the same condition as the baseline's WHERE
        // ID = ?.
        provider.resolver().setUpdateMode(UpdateMode::WhereKeyOnly);
        DataSet ds;
        ds.setProvider(&provider);
        // Closing first makes each run fetch again. The last run leaves the set open for the
        // sections below.
        const double openOurs = medianMs([&] { ds.open(); }, [&] { ds.close(); });
        bool same = ds.recordCount() == int(plain.size());
        for (int r = 0; same && r < ds.recordCount(); ++r) {
            const Row row = ds.rowAt(r);
            const Plain &p = plain[size_t(r)];
            same = row.asInteger(0) == p.id && row.asString(1) == p.nome && row.asString(2) == p.lab
                   && row.isNull(3) == p.precoNull && row.asMoney(3) == p.preco && row.asInteger(4) == p.estoque
                   && row.asDateTime(5) == p.atualizado;
        }
        if (!same)
            fail("the data set holds the rows the engine returns");
        report("open (SELECT into memory)", openBase, openOurs);

        // Locate by a partial, case-insensitive name, from the far half: no
        // sort on the name, so both sides scan.
        std::vector<QString> keys;
        for (int i = 0; i < 50; ++i)
            keys.push_back(nameOf(rows / 2 + (i * 7919) % (rows / 2)).toUpper().left(14));
        std::vector<int> foundBase, foundOurs;
        const double locBase = medianMs([&] {
            foundBase.clear();
            for (const QString &k : keys) {
                int id = 0;
                for (const Plain &p : plain)
                    if (p.nome.startsWith(k, Qt::CaseInsensitive)) {
                        id = p.id;
                        break;
                    }
                foundBase.push_back(id);
            }
        });
        const double locOurs = medianMs([&] {
            foundOurs.clear();
            for (const QString &k : keys)
                foundOurs.push_back(ds.locate(QStringLiteral("NOME"), k, {true, true}) ? ds.field(0).asInteger() : 0);
        });
        // IDs start at 1, so 0 can stand for not found. Without the count, two sides that both
        // missed a key would agree and pass.
        if (foundBase != foundOurs || std::count(foundOurs.begin(), foundOurs.end(), 0) != 0)
            fail("locate finds the records the scan finds");
        report("locate x50 (partial, case-insensitive)", locBase, locOurs);

        // Sort by laboratory (case-insensitive), then price descending.
        std::vector<int> order;
        const double sortBase = medianMs([&] {
            order.resize(plain.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = int(i);
            // Sorts indexes and leaves the rows in place. Being stable, it keeps equal keys in ID
            // order, and the check below compares every position, so the data set must break ties
            // the same way.
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                const int c = plain[size_t(a)].lab.compare(plain[size_t(b)].lab, Qt::CaseInsensitive);
                if (c != 0)
                    return c < 0;
                return plain[size_t(b)].preco < plain[size_t(a)].preco;
            });
        });
        const double sortOurs = medianMs([&] {
            ds.setSort({{QStringLiteral("LAB"), false, true}, {QStringLiteral("PRECO"), true}});
        }, [&] { ds.clearSort(); });
        same = ds.recordCount() == int(order.size());
        for (int r = 0; same && r < ds.recordCount(); ++r)
            same = ds.rowAt(r).asInteger(0) == plain[size_t(order[size_t(r)])].id;
        if (!same)
            fail("the sorted data set is in the baseline's order");
        report("sort (2 fields, one descending)", sortBase, sortOurs);

        // Sum
        Money totalBase, totalOurs;
        const double sumBase = medianMs([&] {
            for (int r = 0; r < 20; ++r) {
                totalBase = Money();
                for (const Plain &p : plain)
                    if (!p.precoNull)
                        totalBase += p.preco;
            }
        });
        const double sumOurs = medianMs([&] {
            for (int r = 0; r < 20; ++r)
                totalOurs = ds.sumMoney(QStringLiteral("PRECO"));
        });
        if (totalBase != totalOurs)
            fail("sums agree");
        report("sum x20 (money)", sumBase, sumOurs);

        // Apply: updates, deletes and inserts in equal thirds, in one
        // transaction rolled back after each run so every run starts alike;
        // before the rollback both sides' tables must hold the same content.
        const int updates = changes / 3, deletes = changes / 3, inserts = changes - updates - deletes;
        const QDateTime stamp(QDate(2024, 5, 6), QTime(7, 8, 9));
        // Both sides derive the price from the ID, so they write equal values without sharing a
        // list: ID 10000 gives 27 cents.
        auto newPrice = [](int id) { return Money::fromCents(qint64(id % 9973)); };
        QString digestBase, digestOurs;
        Firebird::ITransaction *rawTr = nullptr;
        // Starting the transaction and preparing the statements are inside the timed step; the
        // digest and the rollback are not.
        const double applyBase = medianMs([&] {
            auto &st = engine.st;
            rawTr = engine.begin();
            Firebird::IStatement *upd = engine.prepare(rawTr, "UPDATE PRODUTO SET PRECO = ?, ESTOQUE = ? WHERE ID = ?");
            Firebird::IStatement *del = engine.prepare(rawTr, "DELETE FROM PRODUTO WHERE ID = ?");
            Firebird::IStatement *ins = engine.prepare(
                rawTr, "INSERT INTO PRODUTO (ID, NOME, LAB, PRECO, ESTOQUE, ATUALIZADO) VALUES (?, ?, ?, ?, ?, ?)");
            raw::Message u(st, {{SQL_INT64, 8, -2, 0}, {SQL_LONG, 4, 0, 0}, {SQL_LONG, 4, 0, 0}});
            raw::Message d(st, {{SQL_LONG, 4, 0, 0}});
            raw::Message in(st, {{SQL_LONG, 4, 0, 0}, {SQL_VARYING, 240, 0, 4}, {SQL_VARYING, 120, 0, 4},
                                 {SQL_INT64, 8, -2, 0}, {SQL_LONG, 4, 0, 0}, {SQL_TIMESTAMP, 8, 0, 0}});
            for (int i = 0; i < updates; ++i) {
                const int id = 1 + i * 2;
                // The field is declared with scale -2, so it needs the price in hundredths: 27 for
                // 0.27.
                u.at<ISC_INT64>(0) = newPrice(id).raw() / 100;
                u.at<ISC_LONG>(1) = id % 77;
                u.at<ISC_LONG>(2) = id;
                upd->execute(&st, rawTr, u.meta, u.buffer.data(), nullptr, nullptr);
            }
            for (int i = 0; i < deletes; ++i) {
                d.at<ISC_LONG>(0) = 2 + i * 2;
                del->execute(&st, rawTr, d.meta, d.buffer.data(), nullptr, nullptr);
            }
            for (int i = 0; i < inserts; ++i) {
                const int id = rows + 1 + i;
                in.at<ISC_LONG>(0) = id;
                in.setText(1, nameOf(id));
                in.setText(2, QString::fromLatin1(Labs[id % 5]));
                in.at<ISC_INT64>(3) = newPrice(id).raw() / 100;
                in.at<ISC_LONG>(4) = id % 77;
                in.at<ISC_TIMESTAMP>(5) = raw::toTimestamp(stamp);
                ins->execute(&st, rawTr, in.meta, in.buffer.data(), nullptr, nullptr);
            }
            upd->free(&st);
            del->free(&st);
            ins->free(&st);
        }, {}, [&] {
            digestBase = raw::digest(engine, rawTr);
            // Besides restoring the table, this ends the transaction before the data-set side
            // changes the same rows through its own attachment. With no-wait transactions a
            // conflict would be an error at once.
            rawTr->rollback(&engine.st);
            rawTr = nullptr;
        });

        // The sort section leaves its order in place, and the record numbers used below hold only
        // in ID order.
        ds.clearSort();
        // Reopening brings back the table's original rows, since the previous run was rolled back.
        // Updates come first, while record number still equals ID; deletes would break that.
        auto makeChanges = [&] {
            ds.close();
            ds.open();
            // ORDER BY ID: record number = ID.
            for (int i = 0; i < updates; ++i) {
                const int id = 1 + i * 2;
                ds.setRecNo(id);
                ds.edit();
                ds.fieldByName(QStringLiteral("PRECO")).setMoney(newPrice(id));
                ds.fieldByName(QStringLiteral("ESTOQUE")).setInteger(id % 77);
                ds.post();
            }
            // Deleting record 2k shifts later records down by one each time.
            for (int i = 0; i < deletes; ++i) {
                // On the second turn ID 4 has moved up to record 3, which is 2 + 1.
                ds.setRecNo(2 + i);
                ds.remove();
            }
            for (int i = 0; i < inserts; ++i) {
                const int id = rows + 1 + i;
                ds.appendRecord({qint64(id), nameOf(id), QString::fromLatin1(Labs[id % 5]), newPrice(id),
                                 qint64(id % 77), stamp});
            }
        };
        // Starts at a value that is not success. It keeps the result of the last run.
        int failures = -1;
        db::Transaction *current = nullptr;
        const double applyOurs = medianMs([&] { failures = provider.applyUpdates(ds, changes); }, [&] {
            provider.setTransaction(nullptr);
            makeChanges();
            current = new db::Transaction(database);
            provider.setTransaction(current);
        }, [&] {
            // Read through the same transaction, since the changes are visible there before they
            // are committed. The provider lets go of the transaction before it is deleted.
            digestOurs = digest(*current);
            current->rollback();
            provider.setTransaction(nullptr);
            delete current;
            current = nullptr;
        });
        if (failures != 0)
            fail("every change applied");
        // An empty digest means that no row was fetched, and two empty ones would otherwise count
        // as equal.
        if (digestBase != digestOurs || digestBase.isEmpty())
            fail("the tables hold the same content after both applies");
        // The bytes are kept in a variable because report gets only a pointer to them.
        const QByteArray label = QStringLiteral("apply %1 changes (Resolver)").arg(changes).toLatin1();
        report(label.constData(), applyBase, applyOurs);
    } catch (const Firebird::FbException &e) {
        char text[512];
        db::detail::util()->formatStatus(text, sizeof text, e.getStatus());
        std::printf("engine error: %s\n", text);
        return 1;
    }

    // Growth of the per-record loops.
    const ScaleTimes small = scaleLoops(scale);
    // Both the records and the operations grow fourfold, so a growth of 4 means a constant cost
    // per operation and 8 means that it doubled.
    const ScaleTimes large = scaleLoops(scale * 4);
    std::printf("\nPer-record loops (rows/10 operations each)  %7d rows  %7d rows   time growth (linear: 4,"
                " goal <= 5)   instruction growth\n", scale, scale * 4);
    // Going over the goal is only printed and does not count as a failed check. A missing
    // instruction count is -1 and shows as n/a.
    auto growth = [](const char *what, Figure a, Figure b) {
        std::printf("%-42s %9.2f ms %9.2f ms   %5.2f%-12s", what, a.ms, b.ms, b.ms / a.ms,
                    b.ms / a.ms <= 5.0 ? "" : "  over goal");
        if (a.instructions > 0 && b.instructions > 0)
            std::printf("   %5.2f\n", b.instructions / a.instructions);
        else
            std::printf("   n/a\n");
    };
    growth("edit + post (sort key, sorted view)", small.edit, large.edit);
    growth("delete (sorted view)", small.remove, large.remove);
    growth("locate on the sort key", small.locate, large.locate);
    growth("bookmark goto", small.bookmark, large.bookmark);
    growth("mirror events (edit/delete, unsorted)", small.mirror, large.mirror);

    if (g_failures != 0) {
        std::printf("%d check(s) failed\n", g_failures);
        return 1;
    }
    std::printf("all results checked\n");
    return 0;
}
