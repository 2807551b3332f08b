/*
 * Pins the stored format of the text cipher, so that values written earlier can still be read.
 * Results are compared with fixed answers and with referenceCifrar(), which repeats the
 * calculation using Qt's MD5. The key of the call is joined with a fixed word that comes from a
 * default, an environment variable or an in-process setting; the fixture clears the last two
 * before each test, as any other word would change every result.
 */
#include "cipher/Criptografa.h"
#include "core/Win1252.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Restores the environment and the in-process word after each test.
class CriptografaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedEnv = qgetenv("QUILLOTRA_PALAVRA_CIFRA");
        // qgetenv() returns an empty array both for an unset and for an empty variable, so this
        // flag is needed to restore the right one.
        m_hadEnv = qEnvironmentVariableIsSet("QUILLOTRA_PALAVRA_CIFRA");
        qunsetenv("QUILLOTRA_PALAVRA_CIFRA");
        // An empty argument removes the in-process word; a word left from another test would
        // change the expected values.
        Criptografa::setPalavraFixa({});
    }
    void TearDown() override
    {
        Criptografa::setPalavraFixa({});
        if (m_hadEnv)
            qputenv("QUILLOTRA_PALAVRA_CIFRA", m_savedEnv);
        else
            qunsetenv("QUILLOTRA_PALAVRA_CIFRA");
    }

private:
    QByteArray m_savedEnv;
    bool m_hadEnv = false;
};

// The cipher recomputed from its definition with an independent MD5.
QString referenceCifrar(const QByteArray &plain, const QByteArray &key, const QByteArray &word)
{
    // Leading bytes up to 32 are dropped after joining, so a key made of blanks leaves just the
    // word.
    QByteArray prepared = key + word;
    while (!prepared.isEmpty() && static_cast<unsigned char>(prepared.front()) <= 32)
        prepared.remove(0, 1);
    // The key stream is the text of the digest, 32 upper-case hex characters, and not its 16 raw
    // bytes.
    const QByteArray k = QCryptographicHash::hash(prepared, QCryptographicHash::Md5).toHex().toUpper();
    QByteArray bytes = plain;
    // Short texts are filled with zero bytes up to 16; longer ones are not filled to any multiple.
    while (bytes.size() < 16)
        bytes.append('\0');
    for (qsizetype p = 1; p <= bytes.size(); ++p) {
        // Positions count from 1 and the key restarts every 32: position 33 uses k[0] again. At
        // 32, 64 and so on the index would be -1, so those bytes stay plain.
        if (p % 32 != 0)
            bytes[p - 1] = char(bytes[p - 1] ^ k[p % 32 - 1]);
    }
    return QString::fromLatin1(bytes.toHex().toUpper());
}

TEST_F(CriptografaTest, KnownAnswersPinTheStoredFormat)
{
    // Computed with an independent implementation for the default word "zoitova".
    const Criptografa c;
    EXPECT_EQ(c.Cifrar("SENHA", "VANTORIM"), "1175087E723633313146334146314334");
    // 29 characters give 58 digits: above 16 bytes nothing is added.
    EXPECT_EQ(c.Cifrar("C:\\Quillotra\\DB\\QUILLOTRA.FDB", "VANTORIM"),
              "010A1A67465F5F5D5E3241201A75016867630F090878126A721A750176");
    // The accented letters enter as one Windows-1252 byte each, so 4 letters and 12 zero bytes
    // make 32 digits. The blanks before the key have no effect.
    EXPECT_EQ(c.Cifrar(QString::fromUtf8("ação"), "  VANTORIM"), "23D7A559333633313146334146314334");
}

TEST_F(CriptografaTest, MatchesReferenceComputation)
{
    const Criptografa c;
    struct Case { QByteArray plain, key; };
    // Covers short and empty text, exactly 16 bytes, 70 bytes that pass the unchanged positions 32
    // and 64, and bytes above 127.
    const Case cases[] = {
        {"abc", "VANTORIM"},
        {"", ""},
        {"0123456789ABCDEF", "sorvane"},
        {QByteArray(70, 'x'), "K"},
        {"\xE7\xE3o \x80", "QUORVELDA"},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.plain.toStdString());
        EXPECT_EQ(c.Cifrar(core::fromWin1252(t.plain), core::fromWin1252(t.key)),
                  referenceCifrar(t.plain, t.key, "zoitova"));
    }
}

TEST_F(CriptografaTest, EdgeCases)
{
    const Criptografa c;
    const QRegularExpression hexOnly("^[0-9A-F]*$");

    // Lengths: padding to 16, no padding or cutting beyond.
    struct Len { int chars; int digits; };
    // Two digits per byte with at least 16 bytes: 15 characters give 32 digits, 17 give 34.
    for (const Len &l : {Len{0, 32}, Len{1, 32}, Len{15, 32}, Len{16, 32}, Len{17, 34}, Len{40, 80}}) {
        const QString out = c.Cifrar(QString(l.chars, u'a'), "K");
        EXPECT_EQ(out.size(), l.digits) << l.chars;
        EXPECT_TRUE(hexOnly.match(out).hasMatch()) << out.toStdString();
    }

    // Round trips drop outer characters of code 32 or below.
    struct Trip { QString plain, expected; };
    // Deciphering trims both ends, which also removes the zero padding. Outer blanks of the text
    // are lost the same way, while inner ones stay.
    const Trip trips[] = {
        {"", ""},
        {"abc", "abc"},
        {"  abc \t", "abc"},
        {"   ", ""},
        {QString(u'\x01') + "x y" + QChar(u'\x1F'), "x y"},
        {QString(50, u'z'), QString(50, u'z')},
        {QString::fromUtf8("DIGITAR CONDIÇÃO €"), QString::fromUtf8("DIGITAR CONDIÇÃO €")},
    };
    for (const Trip &t : trips)
        EXPECT_EQ(c.Decifrar(c.Cifrar(t.plain, "VANTORIM"), "VANTORIM"), t.expected) << t.plain.toStdString();

    // Position 32 is never changed: digits 63-64 are the plain code of char 32.
    QString forty(40, u'a');
    // Index 31 is position 32; its two digits start at 2 * 31 = 62 and show the code of Q, 51.
    forty[31] = u'Q';
    EXPECT_EQ(c.Cifrar(forty, "VANTORIM").mid(62, 2), "51");
    EXPECT_NE(c.Cifrar(forty, "VANTORIM").mid(60, 2), Criptografa::ByteParaHex('a'));

    // Leading blanks of the key do not count, letter case does.
    EXPECT_EQ(c.Cifrar("segredo", " \tVANTORIM"), c.Cifrar("segredo", "VANTORIM"));
    EXPECT_NE(c.Cifrar("segredo", "vantorim"), c.Cifrar("segredo", "VANTORIM"));

    // Short inputs, lower-case digits and an odd last digit.
    EXPECT_EQ(c.Decifrar("", "K"), "");
    // A single digit makes no complete pair, so the result is empty and not an error. The odd
    // digit added below is ignored for the same reason.
    EXPECT_EQ(c.Decifrar("A", "K"), "");
    const QString cipher = c.Cifrar("usuario", "K");
    EXPECT_EQ(c.Decifrar(cipher.toLower(), "K"), "usuario");
    EXPECT_EQ(c.Decifrar(cipher + "7", "K"), "usuario");

    // Empty key and empty text are no errors.
    EXPECT_EQ(c.Decifrar(c.Cifrar("x", ""), ""), "x");
}

TEST_F(CriptografaTest, BadHexPairRaises)
{
    const Criptografa c;
    const QString good = c.Cifrar("abc", "K");
    // The bad pair stands at the start or at offset 10, an even offset, so it is read as one pair.
    // " 1" and "-1" are there because many number parsers would accept them.
    for (const QString &bad : {QString("ZZ") + good, good.left(10) + "G1" + good.mid(12), QString(" 1"),
                               QString("-1"), QString::fromUtf8("Áb")}) {
        EXPECT_THROW(c.Decifrar(bad, "K"), Criptografa::ConversionError) << bad.toStdString();
        // Callers that catch the standard type must get this error too.
        EXPECT_THROW(c.Decifrar(bad, "K"), std::invalid_argument);
    }
}

TEST_F(CriptografaTest, EveryByteSurvivesARoundTrip)
{
    // Includes the five bytes that Windows-1252 leaves undefined.
    const Criptografa c;
    // These codes must map to the byte of the same value, or a stored text would come back
    // changed.
    for (char16_t u : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        const QString t = QString("a") + QChar(u) + "b";
        const QString hex = c.Cifrar(t, "K");
        EXPECT_EQ(c.Decifrar(hex, "K"), t) << int(u);
        EXPECT_EQ(referenceCifrar(QByteArray("a") + char(u) + 'b', "K", "zoitova"), hex);
    }
    QByteArray bytes;
    // Starts at 33 because lower codes at the front would be trimmed. The 223 bytes run through
    // the key several times.
    for (int b = 33; b < 256; ++b)
        bytes += char(b);
    const QString all = core::fromWin1252(bytes);
    EXPECT_EQ(c.Decifrar(c.Cifrar(all, "K"), "K"), all);
    EXPECT_EQ(c.Cifrar(all, "K"), referenceCifrar(bytes, "K", "zoitova"));
}

TEST_F(CriptografaTest, ByteParaHex)
{
    struct Case { int value; const char *hex; };
    // Just the low eight bits count: 256 gives 00, 0x1F3 gives F3 and -1 gives FF. Small values
    // keep their leading zero.
    for (const Case &t : {Case{0, "00"}, Case{9, "09"}, Case{10, "0A"}, Case{171, "AB"}, Case{255, "FF"},
                          Case{256, "00"}, Case{0x1F3, "F3"}, Case{-1, "FF"}})
        EXPECT_EQ(Criptografa::ByteParaHex(t.value), t.hex) << t.value;
}

TEST_F(CriptografaTest, FixedWordIsASetting)
{
    EXPECT_EQ(Criptografa::palavraFixa(), "zoitova");

    qputenv("QUILLOTRA_PALAVRA_CIFRA", "quartzo");
    EXPECT_EQ(Criptografa::palavraFixa(), "quartzo");
    // Created after the variable is set, so the test does not depend on when an object reads the
    // word.
    const Criptografa fromEnv;
    EXPECT_EQ(fromEnv.Cifrar("abc", "VANTORIM"), referenceCifrar("abc", "VANTORIM", "quartzo"));

    // A valid word has seven lower-case letters. A capital, six or eight letters, a digit or an
    // empty value silently give the default.
    for (const char *invalid : {"Quartzo", "quartz", "quartzoo", "quart1o", ""}) {
        qputenv("QUILLOTRA_PALAVRA_CIFRA", invalid);
        EXPECT_EQ(Criptografa::palavraFixa(), "zoitova") << invalid;
    }

    Criptografa::setPalavraFixa("abcdefg");
    EXPECT_EQ(Criptografa::palavraFixa(), "abcdefg");
    const Criptografa overridden;
    EXPECT_EQ(overridden.Cifrar("abc", "K"), referenceCifrar("abc", "K", "abcdefg"));
    EXPECT_NE(overridden.Cifrar("abc", "K"), referenceCifrar("abc", "K", "zoitova"));
    // Unlike the environment variable, a bad word passed in code is reported by an exception.
    EXPECT_THROW(Criptografa::setPalavraFixa("ABCDEFG"), std::invalid_argument);
    Criptografa::setPalavraFixa({});
    EXPECT_EQ(Criptografa::palavraFixa(), "zoitova");
}

} // namespace
