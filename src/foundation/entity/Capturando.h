#pragma once

#include "core/ErrorText.h"
#include "foundation/utils/Messages.h"

#include <QString>

#include <exception>

namespace entity {

// Runs f and gives its result; an error becomes -1 and is written to the
// import log (Utils::gravarLog) as "[ERRO] <operacao>: <message>", so a -1
// can be traced. The one place that turns an error into -1.
template<typename F>
int capturando(const char *operacao, F &&f)
{
    try {
        return f();
    } catch (const std::exception &e) {
        Utils::gravarLog(QStringLiteral("[ERRO] %1: %2").arg(QLatin1String(operacao), core::errorText(e)));
        return -1;
    }
}

} // namespace entity
