#pragma once

#include <QString>

// The short-text cipher of the dial-up credentials (CRIPTRASLOGIN,
// CRIPTRASPASSWORD): IDEA in 8-bit cipher feedback, Base64, then hexadecimal.
// Texts are Windows-1252 8-bit strings. The key text is the company code.
namespace U_Cipher {

QString Md5Hex(const QString &text);              // MD5 of the trimmed text, 32 upper-case hex digits
QString TextToHex(const QString &text);           // each character as 2 upper-case hex digits
QString HexToText(const QString &hex);            // each pair as one character; a lone last digit is dropped
QString EncryptText(const QString &text, const QString &keyText);
QString DecryptText(const QString &hex, const QString &keyText);

} // namespace U_Cipher
