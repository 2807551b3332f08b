// Without TZ the C library checks /etc/localtime with a stat() on every
// local-time conversion; a data load converts a date and time per value.
// Naming the same file in TZ once, before anything runs, lets it read the
// zone once. A TZ the user set is left alone.
#include <QFileInfo>
#include <QtGlobal>

#include <ctime>

namespace {

const bool g_fusoFixado = [] {
    const char *arquivo = "/etc/localtime";
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QString::fromLatin1(arquivo)))
        return false;
    qputenv("TZ", QByteArray(":") + arquivo);
    tzset();
    return true;
}();

} // namespace
