#pragma once

#include <QtGlobal>

namespace commclient {

// Bounds on what the server may ask for.
inline constexpr qsizetype MaxLineBytes = 1 << 20;            // one command line, LF excluded
inline constexpr int MaxMacroPasses = 32;                     // expansion passes over one line
inline constexpr int MaxMacroDepth = 64;                      // nested expressions
inline constexpr qsizetype MaxExpandedChars = 1 << 20;        // an expanded line
inline constexpr qint64 MaxBlockBytes = 512 * 1024;           // one BLOCK transfer
inline constexpr qint64 MaxTransferFileBytes = Q_INT64_C(4) << 30; // offsets and sizes of transfers

} // namespace commclient
