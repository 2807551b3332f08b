/*
 * Points TZ at the system zone file, unless TZ is already set or that file is missing.
 */
#include "core/LocalTime.h"

#include <QFileInfo>
#include <QtGlobal>

namespace core {

void fixaFusoHorario()
{
    const char *arquivo = "/etc/localtime";
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QString::fromLatin1(arquivo)))
        return;
    qputenv("TZ", QByteArray(":") + arquivo);
}

} // namespace core
