// Time to make the current-version database from the base and every row,
// beside the time of a restore of the same database from a backup through
// the engine's services API called directly, measured in the same run.
// Each figure is the median of the runs (3 by default); every restored
// database is checked against the one it was made from.
//
//   q_bench_schema [repetitions]

#include "foundation/db/Db.h"
#include "tools/schema/Schema.h"

#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

const QString User = QStringLiteral("SYSDBA");
const QString Password = QStringLiteral("masterkey");

// Takes its own copy, so sorting leaves the caller's run order alone. The list must not be empty.
// An even count gives the upper of the two middle values: for 4 runs, index 2 of the sorted list.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A restore through the engine's service manager, without our layer.
void rawRestore(const QString &backupFile, const QString &databaseFile)
{
    using namespace Firebird;
    // The raw interface calls report errors through the status wrapper, which turns a failed call
    // into an FbException. The catch below converts that into db::Error, the one type main
    // handles.
    IMaster *master = fb_get_master_interface();
    IUtil *util = master->getUtilInterface();
    ThrowStatusWrapper st(master->getStatus());
    IService *service = nullptr;
    try {
        IXpbBuilder *attach = util->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
        attach->insertString(&st, isc_spb_user_name, User.toUtf8().constData());
        attach->insertString(&st, isc_spb_password, Password.toUtf8().constData());
        service = master->getDispatcher()->attachServiceManager(&st, "service_mgr", attach->getBufferLength(&st),
                                                                 attach->getBuffer(&st));
        attach->dispose();
        IXpbBuilder *action = util->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0);
        action->insertTag(&st, isc_action_svc_restore);
        action->insertString(&st, isc_spb_bkp_file, backupFile.toUtf8().constData());
        action->insertString(&st, isc_spb_dbname, databaseFile.toUtf8().constData());
        // The create option refuses a target that already exists, so databaseFile must be a new
        // name on each call. Main numbers its files by run for this.
        action->insertInt(&st, isc_spb_options, isc_spb_res_create);
        // Verbose makes the service send its progress as text lines, which the loop below reads.
        action->insertTag(&st, isc_spb_verbose);
        service->start(&st, action->getBufferLength(&st), action->getBuffer(&st));
        action->dispose();
        const unsigned char receive[] = {isc_info_svc_line};
        unsigned char buffer[1024];
        // start returns while the restore is still going on in the service. Reading lines until
        // the end keeps this function, and so the caller's clock, running until the restore is
        // done.
        for (;;) {
            service->query(&st, 0, nullptr, sizeof receive, receive, sizeof buffer, buffer);
            // A reply is the item tag, then a two-byte length with the low byte first, then the
            // text. Bytes 44 and 1 give 44 + 256 = 300 characters. Length zero marks the end of
            // the output. The text itself is dropped.
            if (buffer[0] != isc_info_svc_line || (buffer[1] | (buffer[2] << 8)) == 0)
                break;
        }
        service->detach(&st);
    } catch (const FbException &e) {
        char text[1024];
        util->formatStatus(text, sizeof text, e.getStatus());
        // service is still null when the attach itself failed, so there is a handle to give back
        // only if the error came later.
        if (service)
            service->release();
        st.dispose();
        throw db::Error(QString::fromUtf8(text));
    }
    st.dispose();
}

// What a database holds, for comparing a restored copy with its source.
QString summary(const QString &file)
{
    db::Database d = db::Database::attach(file, User, Password);
    db::Transaction tr(d, db::TransactionOptions::readOnlyCommitted());
    // RDB$DATABASE holds exactly one row, so the subqueries come back as one row of six columns.
    // System flag 0 leaves out the engine's own objects.
    db::Statement q(tr, QStringLiteral(
        "SELECT (SELECT VERSAO FROM VERSAOFDB), "
        "(SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0), "
        "(SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$SYSTEM_FLAG = 0), "
        "(SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$SYSTEM_FLAG = 0), "
        "(SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0), "
        "(SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$SYSTEM_FLAG = 0) FROM RDB$DATABASE"));
    q.execute();
    q.next();
    QStringList parts;
    for (int i = 0; i < q.columnCount(); ++i)
        parts << QString::number(q.toInt64(i));
    return parts.join(u' ');
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("FIREBIRD"))
        db::configureEmbeddedRoot(QStringLiteral(Q_BENCH_FIREBIRD_ROOT));
    QTextStream out(stdout);
    // Text that is not a number converts to 0, which the lower bound raises to 1, so the medians
    // have at least one value.
    const int repetitions = std::max(1, argc > 1 ? QString(argv[1]).toInt() : 3);

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    std::vector<double> build;
    std::vector<double> restore;
    try {
        for (int i = 0; i < repetitions; ++i) {
            const QString built = dir.filePath(QStringLiteral("built%1.fdb").arg(i));
            QElapsedTimer t;
            t.start();
            // The detach is inside the timed span, so closing the new database counts as part of
            // the build.
            schema::buildDatabase(built, schema::CurrentVersion, QString(), User, Password).detach();
            build.push_back(t.nsecsElapsed() / 1e6);

            const QString backupFile = dir.filePath(QStringLiteral("built%1.fbk").arg(i));
            // The backup only prepares the input of the restore. It falls between the reading of
            // the build time and the restart of the clock, so neither figure includes it.
            db::backup(built, backupFile, User, Password);
            const QString restored = dir.filePath(QStringLiteral("restored%1.fdb").arg(i));
            t.restart();
            rawRestore(backupFile, restored);
            restore.push_back(t.nsecsElapsed() / 1e6);
            // Checked after the time is taken, so the attaches and counts cost the restore
            // nothing. A mismatch ends the program without printing any medians.
            if (summary(built) != summary(restored)) {
                out << "q_bench_schema: the restored database differs from the built one\n";
                return 1;
            }
        }
    } catch (const db::Error &e) {
        out << "q_bench_schema: " << e.message() << '\n';
        return 1;
    }
    const double b = median(build);
    const double r = median(restore);
    // Times are in milliseconds, from nanoseconds divided by 1e6. A ratio above 1 means the build
    // is slower: 3000 ms against 1500 ms prints 2.00.
    out << "schema build (base + all rows): " << QString::number(b, 'f', 1) << " ms\n"
        << "restore (engine services API):  " << QString::number(r, 'f', 1) << " ms\n"
        << "ratio build / restore:          " << QString::number(b / r, 'f', 2) << '\n';
    return 0;
}
