/*
 * Feeds arbitrary Latin-1 text to three splitters; splitTokens() may not return more characters
 * than it got.
 */
#include "commclient/Tokenizer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line = QString::fromLatin1(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QStringList tokens = commclient::splitTokens(line);
    qsizetype total = 0;
    for (const QString &t : tokens)
        total += t.size();
    if (total > line.size())
        __builtin_trap();   // tokens only ever drop characters
    // The results are ignored: these two calls can fail only by crashing or hanging.
    commclient::splitList(line, u',', true);
    commclient::splitOptions(line);
    return 0;
}
