// Second process for the database tests:
//   db_probe attach <db>            attach and detach
//   db_probe insert <db> <id>       INSERT INTO T (ID) VALUES (<id>), committed
//   db_probe external <db> <file>   create <db>, an external table on <file>, one row
// Prints "ok" (exit 0) or "error <sqlcode> <gds> <message>" (exit 2).
#include "foundation/db/Db.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.size() < 3)
        return 1;
    const QString user = QStringLiteral("SYSDBA"), password = QStringLiteral("masterkey");
    try {
        const QString command = args[1];
        if (command == u"attach") {
            db::Database::attach(args[2], user, password).detach();
        } else if (command == u"insert" && args.size() == 4) {
            db::Database database = db::Database::attach(args[2], user, password);
            db::Transaction tr(database);
            db::Statement insert(tr, QStringLiteral("INSERT INTO T (ID) VALUES (:ID)"));
            insert.bind(QStringLiteral("ID"), args[3].toInt());
            insert.execute();
            tr.commit();
        } else if (command == u"external" && args.size() == 4) {
            db::Database database = db::Database::create(args[2], user, password);
            db::Transaction tr(database);
            database.executeImmediate(QStringLiteral("CREATE TABLE X EXTERNAL FILE '%1' (A CHAR(4))").arg(args[3]), tr);
            tr.commit();
            db::Transaction tr2(database);
            db::Statement(tr2, QStringLiteral("INSERT INTO X (A) VALUES ('abcd')")).execute();
            tr2.commit();
        } else {
            return 1;
        }
        out << "ok\n";
        return 0;
    } catch (const db::Error &e) {
        out << "error " << e.sqlCode() << ' ' << e.gdsCode() << ' ' << e.message() << '\n';
        return 2;
    }
}
