#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// The keyed text cipher of configuration values. Texts are Windows-1252
// 8-bit strings; the key of a configuration value is its section name.
class Criptografa
{
public:
    // A cipher text pair that is not a hexadecimal number.
    class ConversionError : public std::invalid_argument
    {
    public:
        using std::invalid_argument::invalid_argument;
    };

    Criptografa();   // takes the fixed word from palavraFixa()

    // Upper-case hexadecimal, two digits per character, at least 32 digits.
    QString Cifrar(const QString &text, const QString &key) const;
    // The plain text without leading and trailing characters of code 32 or
    // below; throws ConversionError on a bad hexadecimal pair.
    QString Decifrar(const QString &text, const QString &key) const;
    // The two upper-case hexadecimal digits of the low 8 bits of value.
    static QString ByteParaHex(int value);

    // The seven lower-case letters appended to every key: QUILLOTRA_PALAVRA_CIFRA
    // when it holds exactly that, else the built-in default; setPalavraFixa
    // overrides both in this process (an empty word clears the override,
    // anything else that is not seven lower-case letters throws std::invalid_argument).
    static QByteArray palavraFixa();
    static void setPalavraFixa(const QByteArray &word);

private:
    QByteArray keyStream(const QString &key) const;
    void xorStream(QByteArray &bytes, const QByteArray &k) const;

    QByteArray m_palavra;
};
