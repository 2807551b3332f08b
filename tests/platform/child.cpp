// A small program the platform tests start as a child process.
//   record <file> [args...]   writes cwd, $Q_PLATFORM_TEST_VAR and each argument, NUL-separated
//   exit <n>                  ends with exit code n
//   crash                     aborts
//   sleep <ms>                sleeps, then ends with 0
//   stubborn <ms>             like sleep, ignoring SIGTERM
//   instance <class> <title>  0 acquired; 2 held elsewhere and the holder acknowledged; 3 held, no answer; 4 not held elsewhere
//   hold <class> <title> <ready file>   acquires, writes the ready file, serves until killed

#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    const QString mode = a.value(1);
    if (mode == QLatin1String("record") && a.size() >= 3) {
        QFile f(a.at(2));
        if (!f.open(QIODevice::WriteOnly))
            return 10;
        f.write(QDir::currentPath().toUtf8() + '\0');
        f.write(qgetenv("Q_PLATFORM_TEST_VAR") + '\0');
        for (qsizetype i = 3; i < a.size(); ++i)
            f.write(a.at(i).toUtf8() + '\0');
        return 0;
    }
    if (mode == QLatin1String("exit"))
        return a.value(2).toInt();
    if (mode == QLatin1String("crash")) {
        const rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
        std::abort();
    }
    if (mode == QLatin1String("stubborn"))
        std::signal(SIGTERM, SIG_IGN);
    if (mode == QLatin1String("sleep") || mode == QLatin1String("stubborn")) {
        QThread::msleep(a.value(2).toULong());
        return 0;
    }
    if (mode == QLatin1String("instance")) {
        platform::SingleInstance si(a.value(2), a.value(3));
        if (si.tryAcquire())
            return 0;
        if (!si.isHeldElsewhere())
            return 4;
        return si.activateOther() ? 2 : 3;
    }
    if (mode == QLatin1String("hold")) {
        platform::SingleInstance si(a.value(2), a.value(3));
        if (!si.tryAcquire())
            return 5;
        QFile ready(a.value(4));
        if (!ready.open(QIODevice::WriteOnly))
            return 6;
        ready.close();
        return app.exec();
    }
    return 99;
}
