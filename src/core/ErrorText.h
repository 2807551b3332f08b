#pragma once

#include <QString>

#include <exception>

namespace core {

// The text of any of our exceptions: each keeps its message as UTF-8 in what().
inline QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

} // namespace core
