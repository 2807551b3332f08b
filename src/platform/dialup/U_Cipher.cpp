/*
 * Encrypts and decrypts text with IDEA in CFB mode under a key derived from another text.
 * Encryption turns the text into Windows-1252 bytes, encrypts them, and writes the Base64 form as
 * uppercase hex; decryption takes the same steps backwards. Key and start vector depend on the key
 * text alone, so equal inputs give equal output. A wrong key yields different text, not an error.
 */
#include "platform/dialup/U_Cipher.h"

#include "core/Win1252.h"

#include <cryptopp/idea.h>
#include <cryptopp/modes.h>
#include <cryptopp/sha.h>
// Must come before md5.h, which declares the Weak namespace used below only when this is set.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>

#include <QByteArray>

namespace U_Cipher {

namespace {

struct IdeaKey
{
    CryptoPP::byte key[CryptoPP::IDEA::DEFAULT_KEYLENGTH];
    CryptoPP::byte iv[CryptoPP::IDEA::BLOCKSIZE];
};

IdeaKey deriveKey(const QString &keyText)
{
    // SHA-1 runs over the 32 uppercase hex characters, not the 16 MD5 bytes. The first 16 of its
    // 20 bytes become the key, and a zero block encrypted with that key becomes the start vector.
    // Changing any step makes existing cipher texts unreadable.
    const QByteArray k = Md5Hex(keyText).toLatin1();
    CryptoPP::byte digest[CryptoPP::SHA1::DIGESTSIZE];
    CryptoPP::SHA1().CalculateDigest(digest, reinterpret_cast<const CryptoPP::byte *>(k.constData()),
                                     static_cast<size_t>(k.size()));
    IdeaKey r{};
    std::copy(digest, digest + sizeof r.key, r.key);
    CryptoPP::IDEA::Encryption ecb(r.key, sizeof r.key);
    const CryptoPP::byte zero[CryptoPP::IDEA::BLOCKSIZE] = {};
    ecb.ProcessBlock(zero, r.iv);
    return r;
}

QByteArray cfb8(const QByteArray &in, const QString &keyText, bool encrypt)
{
    const IdeaKey k = deriveKey(keyText);
    QByteArray out(in.size(), '\0');
    auto *src = reinterpret_cast<const CryptoPP::byte *>(in.constData());
    auto *dst = reinterpret_cast<CryptoPP::byte *>(out.data());
    if (encrypt) {
        // The final 1 is the feedback size in bytes. It needs no padding, so output and input have
        // equal length, and both directions must use the same value.
        CryptoPP::CFB_Mode<CryptoPP::IDEA>::Encryption e(k.key, sizeof k.key, k.iv, 1);
        e.ProcessData(dst, src, static_cast<size_t>(in.size()));
    } else {
        CryptoPP::CFB_Mode<CryptoPP::IDEA>::Decryption d(k.key, sizeof k.key, k.iv, 1);
        d.ProcessData(dst, src, static_cast<size_t>(in.size()));
    }
    return out;
}

} // namespace

QString Md5Hex(const QString &text)
{
    // Blanks around the text do not count, so " abc " and "abc" give the same key; EncryptText()
    // does not trim the text it encrypts.
    const QByteArray bytes = core::toWin1252(text.trimmed());
    CryptoPP::byte digest[CryptoPP::Weak::MD5::DIGESTSIZE];
    CryptoPP::Weak::MD5().CalculateDigest(digest, reinterpret_cast<const CryptoPP::byte *>(bytes.constData()),
                                          static_cast<size_t>(bytes.size()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), sizeof digest).toHex().toUpper());
}

QString TextToHex(const QString &text)
{
    return QString::fromLatin1(core::toWin1252(text).toHex().toUpper());
}

QString HexToText(const QString &hex)
{
    auto digit = [](QChar c) -> int {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return u - u'0';
        if (u >= u'A' && u <= u'F')
            return u - u'A' + 10;
        if (u >= u'a' && u <= u'f')
            return u - u'a' + 10;
        // Other characters count as 0, so "4G" becomes byte 0x40.
        return 0;
    };
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    // A last unpaired digit is dropped: "414" gives "A".
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2)
        bytes.append(static_cast<char>(digit(hex.at(i)) * 16 + digit(hex.at(i + 1))));
    return core::fromWin1252(bytes);
}

QString EncryptText(const QString &text, const QString &keyText)
{
    const QByteArray cipher = cfb8(core::toWin1252(text), keyText, true);
    // Five characters give 5 cipher bytes, 8 Base64 characters and 16 hex digits.
    return TextToHex(QString::fromLatin1(cipher.toBase64()));
}

QString DecryptText(const QString &hex, const QString &keyText)
{
    const QByteArray b64 = core::toWin1252(HexToText(hex));
    return core::fromWin1252(cfb8(QByteArray::fromBase64(b64), keyText, false));
}

} // namespace U_Cipher
