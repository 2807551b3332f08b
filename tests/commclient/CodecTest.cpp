/*
 * Pins the exact output of the block checksum, the dial-up cipher and the result code tables and
 * writers. Expected values come from a bitwise CRC written here, from fixed known answers or from
 * literal tables, so the code under test is not compared with itself. File cases write their input
 * into a temporary folder, call the function and compare its result or the bytes it left on disk.
 * The tests share no state and can run in any order.
 */
#include "QtPrinters.h"
#include "commclient/Crc32File.h"
#include "exchange/resultcodes/USorvaneErr.h"
#include "platform/dialup/U_Cipher.h"
#include "support/TempDir.h"

#include <QDate>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace commclient;

namespace {

// Reference CRC-32, bit by bit.
quint32 refCrc(const QByteArray &d)
{
    // Starting from all ones and inverting at the end makes the CRC of no bytes ~0xFFFFFFFF = 0,
    // which the case with start 300 below relies on.
    quint32 c = 0xFFFFFFFFu;
    for (const char ch : d) {
        // The cast matters where char is signed: 0xFF would otherwise be extended to 0xFFFFFFFF
        // and disturb the upper 24 bits of the register.
        c ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    }
    return ~c;
}

// Fills n bytes with 3, 10, 17 and so on. Index 36 gives 255 and index 37 wraps to 6. As 7 is odd,
// the sequence repeats only after 256 bytes.
QByteArray pattern(int n)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return b;
}

TEST(RangeCrc, FollowsTheBlockRule)
{
    testsupport::TempDir dir;
    const QByteArray data = pattern(1000);
    const QString f = testsupport::writeFile(dir.file("f.bin"), data);
    const QString abc = testsupport::writeFile(dir.file("abc.jpg"), "abc");
    const QString empty = testsupport::writeFile(dir.file("empty"), "");

    // The length is rounded up to blocks of 256 bytes, with at least one block read: 0 and 100
    // both cover 256 bytes, 257 covers 512, and the end of the file cuts the rest. The start is
    // skipped in every block, not once: with start 10 the pieces begin at 10, 266, 522 and 778,
    // and the last has 1000 - 778 = 222 bytes. A start of 300 lies beyond a whole block, so
    // nothing is summed.
    struct Case
    {
        QString path;
        qint64 start, length;
        quint32 expected;
    } cases[] = {
        {abc, 0, 3, 0x352441C2u},
        {f, 0, 1000, refCrc(data)},
        {f, 0, 99999, refCrc(data)},
        {f, 0, 100, refCrc(data.left(256))},     // whole blocks only
        {f, 0, 0, refCrc(data.left(256))},
        {f, 0, 257, refCrc(data.left(512))},
        {f, 10, 1000, refCrc(data.mid(10, 246) + data.mid(266, 246) + data.mid(522, 246) + data.mid(778, 222))},
        {f, 300, 1000, refCrc({})},
        {empty, 0, 100, 0},
        {dir.file("missing"), 0, 100, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(crc32Range(c.path, c.start, c.length), c.expected) << c.path.toStdString() << ' ' << c.start << ' '
                                                                     << c.length;
    EXPECT_EQ(crc32file(abc, 0, 3), QStringLiteral("352441C2"));
    // An unreadable file gives zero padded to eight digits, so the text form alone cannot tell it
    // from an empty file.
    EXPECT_EQ(crc32file(dir.file("missing"), 0, 3), QStringLiteral("00000000"));
}

TEST(RangeCrc, LargeFileMatchesReference)
{
    testsupport::TempDir dir;
    // 300000 bytes are 1171 blocks of 256 and a last one of 224, so both the long loop and the
    // partial block are covered.
    const QByteArray data = pattern(300000);
    const QString f = testsupport::writeFile(dir.file("big"), data);
    EXPECT_EQ(crc32Range(f, 0, data.size()), refCrc(data));
}

TEST(DialupCipher, MatchesIndependentImplementation)
{
    // Known answers computed apart (IDEA, 8-bit CFB, key from SHA-1 of the MD5 text).
    EXPECT_EQ(U_Cipher::EncryptText(QStringLiteral("usuario.dial"), QStringLiteral("TESTE")),
              QStringLiteral("51385871515A5A375477366859695358"));
    // The accented letters make the answer depend on the text encoding as well as on the cipher.
    EXPECT_EQ(U_Cipher::EncryptText(QStringLiteral("Senha!çã"), QStringLiteral("VANTORIM")),
              QStringLiteral("6838332F79784D32416C593D"));
    // The digest is the well-known MD5 of "abc" in upper case, so the surrounding blanks must be
    // trimmed before hashing.
    EXPECT_EQ(U_Cipher::Md5Hex(QStringLiteral("  abc ")), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
}

TEST(DialupCipher, RoundTripsOnlyWithTheSameCompany)
{
    // The lengths run from nothing to 300 characters, far beyond the 8-byte block of the cipher,
    // so feedback between blocks is exercised.
    for (const QString &text : {QStringLiteral(""), QStringLiteral("a"), QStringLiteral("usuário com espaço"),
                                QString(300, u'z')}) {
        const QString c = U_Cipher::EncryptText(text, QStringLiteral("VANTORIM"));
        EXPECT_EQ(U_Cipher::DecryptText(c, QStringLiteral("VANTORIM")), text);
        if (!text.isEmpty()) {
            EXPECT_NE(U_Cipher::DecryptText(c, QStringLiteral("ORVALLE")), text);
        }
    }
    // The accented letter becomes the single byte E9; UTF-8 would give C3A9.
    EXPECT_EQ(U_Cipher::TextToHex(QStringLiteral("Aé")), QStringLiteral("41E9"));
    // A digit left without its pair is dropped: 41 and E9 are decoded and the last 4 is ignored.
    EXPECT_EQ(U_Cipher::HexToText(QStringLiteral("41E94")), QStringLiteral("Aé"));
}

// ---------------------------------------------------------------- result codes

TEST(ResultCodes, TableSplitAndPredicates)
{
    using namespace USorvaneErr;
    // In these rows an upload part of 0 or 3 counts as success, and so does a download part of 0
    // or 2. The connection is good when the download is good and the upload part is not 2, which
    // is why code 10 fails although its download passes. Unknown codes, negative ones included,
    // split into 4 and 3 with an empty message.
    struct Case
    {
        int code;
        const char *message;
        int up, down;
        bool upOk, downOk, connOk;
    } cases[] = {
        {0, "Pedido enviado e retorno recebido", 0, 0, true, true, true},
        {1, "Pedido enviado, erro no download dos retornos", 0, 1, true, false, false},
        {4, "Não havia pedido mas o retorno foi recebido", 1, 0, false, true, true},
        {6, "Não havia pedido e nem retorno", 1, 2, false, true, true},
        {10, "Erro no upload de pedidos e não haviam retornos", 2, 2, false, true, false},
        {12, "Pedido armazenado e o retorno recebido", 3, 0, true, true, true},
        {15, "Pedido armazenado e o retorno não foi verificado", 3, 3, true, false, false},
        {18, "Pedido não enviado e não haviam retornos", 4, 2, false, true, true},
        {20, "Sem tom de discagem, sem modem, sem configuração de dial-up ou sem pilha PPP", 4, 3, false, false, false},
        {27, "", 4, 3, false, false, false},
        {32, "Timeout durante processo de negociação do protocolo ou autenticação", 4, 3, false, false, false},
        {39, "Conexão de transporte foi interrompida", 4, 3, false, false, false},
        {49, "Versão do programa cliente insuficiente para acesso", 4, 3, false, false, false},
        {50, "", 4, 3, false, false, false},
        {9999, "", 4, 3, false, false, false},
        {-1, "", 4, 3, false, false, false},
    };
    for (const Case &c : cases) {
        // No row expects -9, so a split that leaves its outputs untouched is caught.
        int up = -9, down = -9;
        SplitSorvaneErrorCode(c.code, up, down);
        EXPECT_EQ(GetSorvaneErrorCodeStr(c.code), QString::fromUtf8(c.message)) << c.code;
        EXPECT_EQ(up, c.up) << c.code;
        EXPECT_EQ(down, c.down) << c.code;
        EXPECT_EQ(SorvaneUploadOk(c.code), c.upOk) << c.code;
        EXPECT_EQ(SorvaneDownloadOk(c.code), c.downOk) << c.code;
        EXPECT_EQ(SorvaneConnectionOk(c.code), c.connOk) << c.code;
    }
    // Five of the eight good codes are in the table above; the count over -5 to 63 catches a
    // further code being accepted by mistake.
    int ok = 0;
    for (int code = -5; code < 64; ++code)
        ok += SorvaneConnectionOk(code) ? 1 : 0;
    EXPECT_EQ(ok, 8);
    EXPECT_EQ(GetSorvaneErrorCodeStr(40, MessageTable::Client),
              QStringLiteral("Servidor Sorvane está fora do ar para manutenção"));
    // Code 46 has a text in the default table but not in the client one, so the choice of table
    // must reach the lookup.
    EXPECT_EQ(GetSorvaneErrorCodeStr(46, MessageTable::Client), QString());
    EXPECT_FALSE(GetSorvaneErrorCodeStr(46).isEmpty());
}

TEST(ResultCodes, WritersProduceTheFileAndThePage)
{
    testsupport::TempDir dir;
    const QString file = dir.file("ret.txt");
    ASSERT_TRUE(USorvaneErr::WriteExitCodeFile(6, file));
    const QByteArray text = testsupport::readFile(file);
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_EQ(lines.size(), 9);   // eight lines, each with CR LF
    EXPECT_EQ(lines[0], "6\r");
    EXPECT_EQ(lines[1], "N\xE3o havia pedido e nem retorno\r");   // Windows-1252
    // These five lines are the split parts and the three predicates of code 6, the same values as
    // its row in the table test: 1, 2, 0, 1, 1.
    EXPECT_EQ(lines[2], "1\r");
    EXPECT_EQ(lines[3], "2\r");
    EXPECT_EQ(lines[4], "0\r");
    EXPECT_EQ(lines[5], "1\r");
    EXPECT_EQ(lines[6], "1\r");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\r$"))
                    .match(QString::fromLatin1(lines[7]))
                    .hasMatch());
    EXPECT_TRUE(QString::fromLatin1(lines[7]).startsWith(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_EQ(lines[8], "");

    ASSERT_TRUE(USorvaneErr::WriteExitCodeFile(46, file, USorvaneErr::MessageTable::Client));
    // The second write replaces the first. A code without a message still gets its own empty line,
    // so the later lines keep their positions.
    EXPECT_EQ(testsupport::readFile(file).split('\n').value(1), "\r");

    const QString page = dir.file("retornos_cli.html");
    ASSERT_TRUE(USorvaneErr::WriteExitCodeHTML(1, page, QStringLiteral("<p>extra")));
    const QList<QByteArray> p = testsupport::readFile(page).split('\n');
    ASSERT_EQ(p.size(), 11);
    EXPECT_EQ(p[0], "<html>\r");
    EXPECT_EQ(p[1], "<title>Ferrolo Windows 32 - Retornos</title>\r");
    // The literal is broken after \xF3 because the d that follows is a hexadecimal digit and would
    // be read as part of the escape.
    EXPECT_EQ(p[3], "<h3>C\xF3" "digo de Retorno Padr\xE3o</h3>\r");
    EXPECT_EQ(p[4], "O envio de arquivos foi bem sucedido<br>\r");
    EXPECT_EQ(p[5], "Nenhum retorno foi recebido (n\xE3o havia ou ocorreu erro)<p>\r");
    EXPECT_EQ(p[6], "C\xF3" "digo de retorno do servidor: <b>1</b><br>\r");
    EXPECT_EQ(p[7], "Mensagem referente ao c\xF3" "digo de retorno: <b>Pedido enviado, erro no download dos retornos</b>\r");
    EXPECT_EQ(p[8], "<p>extra\r");
    EXPECT_EQ(p[9], "</body></html>\r");

    // Input/output errors are reported by the result, never thrown.
    EXPECT_FALSE(USorvaneErr::WriteExitCodeFile(1, dir.file("missing/folder/ret.txt")));
    EXPECT_FALSE(USorvaneErr::WriteExitCodeHTML(1, dir.file("missing/folder/r.html"), {}));
}

} // namespace
