/*
 * Turns text into hexadecimal and back by XORing its Windows-1252 bytes with a repeating stream.
 * The stream is the MD5 of the caller's key joined with a seven-letter word, written as 32
 * hexadecimal digits. XOR undoes itself, so both directions share the same private steps and need
 * the same key and word. An object takes its word once, when built; the override behind it belongs
 * to the whole process and is guarded by a mutex.
 */
#include "cipher/Criptografa.h"

#include "core/Win1252.h"

// Must stand before md5.h: without it Crypto++ does not offer MD5 under CryptoPP::Weak.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>

#include <QMutex>

#include <cstdlib>

namespace {

constexpr char kDefaultWord[] = "zoitova";
constexpr char kWordVariable[] = "QUILLOTRA_PALAVRA_CIFRA";
constexpr char kHexDigits[] = "0123456789ABCDEF";

QMutex g_wordMutex;
QByteArray g_wordOverride;

bool isWord(const QByteArray &w)
{
    if (w.size() != 7)
        return false;
    for (char c : w) {
        if (c < 'a' || c > 'z')
            return false;
    }
    return true;
}

QByteArray trimControls(const QByteArray &bytes)
{
    // Bytes are compared as unsigned; as signed chars, accented Windows-1252 letters would be
    // negative and be trimmed as well.
    qsizetype b = 0, e = bytes.size();
    while (b < e && static_cast<unsigned char>(bytes[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(bytes[e - 1]) <= 32)
        --e;
    return bytes.mid(b, e - b);
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

// A later setPalavraFixa does not reach objects that already exist.
Criptografa::Criptografa() : m_palavra(palavraFixa()) {}

QByteArray Criptografa::palavraFixa()
{
    {
        QMutexLocker lock(&g_wordMutex);
        if (!g_wordOverride.isEmpty())
            return g_wordOverride;
    }
    const QByteArray fromEnv = qgetenv(kWordVariable);
    return isWord(fromEnv) ? fromEnv : QByteArray(kDefaultWord);
}

// The word is checked before the lock is taken, so a rejected word leaves the current override
// unchanged.
void Criptografa::setPalavraFixa(const QByteArray &word)
{
    if (!word.isEmpty() && !isWord(word))
        throw std::invalid_argument("the fixed word must be seven lower-case letters");
    QMutexLocker lock(&g_wordMutex);
    g_wordOverride = word;
}

QString Criptografa::ByteParaHex(int value)
{
    // Keeps the low 8 bits: 0x1E9 gives "E9" and -1 gives "FF".
    const int b = value & 0xFF;
    const char digits[2] = {kHexDigits[b >> 4], kHexDigits[b & 0x0F]};
    return QString::fromLatin1(digits, 2);
}

QByteArray Criptografa::keyStream(const QString &key) const
{
    // Trimmed after joining, so blanks before the key vanish but blanks after it stay, now
    // standing in front of the word: " ab " becomes "ab " plus the word.
    const QByteArray prepared = trimControls(core::toWin1252(key) + m_palavra);
    CryptoPP::Weak::MD5 md5;
    unsigned char digest[CryptoPP::Weak::MD5::DIGESTSIZE];
    md5.CalculateDigest(digest, reinterpret_cast<const CryptoPP::byte *>(prepared.constData()),
                        size_t(prepared.size()));
    QByteArray k;
    k.reserve(32);
    for (unsigned char b : digest) {
        k += kHexDigits[b >> 4];
        k += kHexDigits[b & 0x0F];
    }
    return k;
}

// Position p (from 1) is XORed with K[p mod 32]; positions 32, 64, ... stay.
void Criptografa::xorStream(QByteArray &bytes, const QByteArray &k) const
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Index 0 gives r = 1 and uses k[0]; index 30 uses k[30]; index 31 gives r = 0 and is left
        // alone; index 32 starts again at k[0]. The last digit of k is never used.
        const qsizetype r = (i + 1) % 32;
        if (r != 0)
            bytes[i] = char(bytes[i] ^ k[r - 1]);
    }
}

QString Criptografa::Cifrar(const QString &text, const QString &key) const
{
    QByteArray bytes = core::toWin1252(text);
    // Short texts are filled with zero bytes: "abc" gets 13 of them and yields 32 digits. Decifrar
    // trims them off again.
    if (bytes.size() < 16)
        bytes.append(16 - bytes.size(), '\0');
    xorStream(bytes, keyStream(key));
    QString out;
    out.reserve(bytes.size() * 2);
    for (char b : bytes)
        out += ByteParaHex(static_cast<unsigned char>(b));
    return out;
}

QString Criptografa::Decifrar(const QString &text, const QString &key) const
{
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    // Reads whole pairs only; a single character left at the end is not looked at.
    for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
        const int hi = hexValue(text[i]);
        const int lo = hexValue(text[i + 1]);
        if (hi < 0 || lo < 0)
            throw ConversionError("'" + text.mid(i, 2).toStdString() + "' is not a valid hexadecimal value");
        bytes += char(hi * 16 + lo);
    }
    xorStream(bytes, keyStream(key));
    // Removes the zero padding, and with it any blanks the text had at either end.
    return core::fromWin1252(trimControls(bytes));
}
