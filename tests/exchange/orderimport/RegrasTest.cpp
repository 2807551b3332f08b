// The rules of reading order files that need no database.
#include "exchange/orderimport/Controladorimportarpedidos.h"
#include "exchange/orderimport/LeitorArquivoPedido.h"
#include "exchange/orderimport/RegrasArquivoPedido.h"

#include "core/Win1252.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

using namespace orderimport;

// A minimum of 0 or less means the size must equal the total, whatever the maximum says: 41 fails
// against a total of 40 even with a maximum of 300. A positive minimum switches to the range, both
// ends included, and the total no longer counts: 40 passes within 30 to 300 with a total of 0.
TEST(Regras, ValidarTamanhoTakesTheTotalWithoutAMinimumAndTheRangeWithOne)
{
    struct Caso { int tamanho, minimo, maximo, total; bool aceito; };
    const Caso casos[] = {
        {40, 0, 0, 40, true},   {39, 0, 0, 40, false},  {41, 0, 300, 40, false}, {40, -1, 10, 40, true},
        {30, 30, 300, 40, true}, {300, 30, 300, 40, true}, {29, 30, 300, 40, false}, {301, 30, 300, 40, false},
        {40, 30, 300, 0, true},  {0, 0, 0, 0, true},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(ControladorImportarPedido::validarTamanho(c.tamanho, c.minimo, c.maximo, c.total), c.aceito)
            << c.tamanho << " " << c.minimo << " " << c.maximo << " " << c.total;
    }
}

// Result 0 accepts the value, 1 is a field of width 0, 2 a character that a numeric field doesn't
// allow, 3 a value whose length differs from the width. The width of 0 is tested before the
// length, as the two empty values show.
TEST(Regras, AFieldValueIsCheckedAndLosesItsFill)
{
    struct Caso
    {
        const char *valor;
        int tamanho, alinhamento, complemento, casas, formato;
        int resultado;
        const char *conteudo;
    };
    // Columns follow the struct: width, alignment (1 left, 2 right), fill (0 zeros, 1 blanks),
    // decimals, format (1 numeric, 2 text), result, content. The fill comes off the side opposite
    // the alignment, so "12000" aligned left becomes "12".
    const Caso casos[] = {
        {"00012", 5, 2, 0, 0, 1, 0, "12"},        // right-aligned, zero-filled
        {"00000", 5, 2, 0, 0, 1, 0, "0"},         // keeps the last character
        {"12000", 5, 1, 0, 0, 1, 0, "12"},        // left-aligned, zero-filled
        {"     ", 5, 1, 1, 0, 2, 0, ""},          // blanks only
        {"  AB ", 5, 2, 1, 0, 2, 0, "AB "},       // from the left only
        {"12,50", 5, 2, 0, 0, 1, 2, ""},          // decimals not allowed
        {"12,50", 5, 2, 0, 2, 1, 0, "12,50"},     // allowed, not scaled
        {"1.2,5", 5, 2, 0, 1, 1, 0, "1.2,5"},
        {"0012A", 5, 2, 0, 0, 1, 2, ""},
        {"0012A", 5, 2, 0, 0, 2, 0, "12A"},       // a text field takes anything
        {"123", 5, 2, 0, 0, 1, 3, ""},            // cut short at the end of the line
        {"", 0, 2, 0, 0, 1, 1, ""},               // a field of no characters
        {"", 3, 2, 0, 0, 1, 3, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.valor);
        // A marker that shows whether the output was written: a refused value must leave it as it
        // was.
        QString conteudo = QStringLiteral("antes");
        EXPECT_EQ(verificaValor({c.tamanho, c.alinhamento, c.complemento, c.casas}, QLatin1String(c.valor), c.formato, conteudo),
                  c.resultado);
        EXPECT_EQ(conteudo, c.resultado == 0 ? QLatin1String(c.conteudo) : QStringLiteral("antes"));
    }
}

// Positions start at 1, and 0 reads like 1. A field running past the end gives what is left
// instead of failing, so the shortage is found later by comparing lengths.
TEST(Regras, AFieldIsCutFromItsPositionForItsLength)
{
    const QString linha = QStringLiteral("ABCDEFGHIJ");
    EXPECT_EQ(cortaCampo(linha, 1, 3), QStringLiteral("ABC"));
    EXPECT_EQ(cortaCampo(linha, 9, 5), QStringLiteral("IJ"));   // 2 characters left: the length check fails
    EXPECT_EQ(cortaCampo(linha, 0, 2), QStringLiteral("AB"));
    EXPECT_EQ(cortaCampo(linha, 11, 2), QString());
    EXPECT_EQ(cortaCampo(linha, 3, 0), QString());
}

// Each letter of the format claims the character at the same place in the value, in either case,
// and a separator in the format skips one. "MMDDAAAA" with "122" yields month 12, day 2 and no
// year, hence "2/12/": missing parts stay empty but the slashes remain. Characters beyond the
// format are ignored.
TEST(Regras, DatesAndTimesAreAssembledByTheFieldsLetters)
{
    struct Caso { const char *formato, *valor, *data; };
    const Caso datas[] = {
        {"DDMMAAAA", "25122023", "25/12/2023"}, {"aaaammdd", "20231225", "25/12/2023"},
        {"dd/mm/aa", "25/12/23", "25/12/23"},   {"DDMM", "25122023", "25/12/"},
        {"MMDDAAAA", "122", "2/12/"},
    };
    for (const Caso &c : datas)
        EXPECT_EQ(montaData(QLatin1String(c.formato), QLatin1String(c.valor)), QLatin1String(c.data)) << c.formato;
    // The struct is reused, so its data member holds the expected time here.
    const Caso horas[] = {{"HHMM", "0930", "09:30"}, {"hh:mm", "17:45", "17:45"}, {"MMHH", "3009", "09:30"}};
    for (const Caso &c : horas)
        EXPECT_EQ(montaHora(QLatin1String(c.formato), QLatin1String(c.valor)), QLatin1String(c.data)) << c.formato;
}

TEST(Regras, DescriptionsThatArrivedAsUtf8AreMendedForTheLog)
{
    // Reads UTF-8 bytes as Windows-1252, which turns one accented letter into two characters. The
    // literals below are split after some escapes because a hex escape takes in all hex digits
    // that follow: "\xB3digo" would swallow the d.
    const auto comoUtf8 = [](const char *s) { return core::fromWin1252(QByteArray(s)); };
    // The mended letters lose their accent but ç survives, and blanks at both ends go. Text that
    // arrived intact keeps its accents, as the last case shows.
    EXPECT_EQ(limpaDescricao(comoUtf8(" C\xC3\xB3" "digo do cliente ")), QStringLiteral("Codigo do cliente"));
    EXPECT_EQ(limpaDescricao(comoUtf8("Informa\xC3\xA7\xC3\xB5" "es")), QStringLiteral("Informaçoes"));
    EXPECT_EQ(limpaDescricao(comoUtf8("Pre\xC3\xA7o m\xC3\xA9" "dio, n\xC3\xBA" "mero, voc\xC3\xAA")),
              QStringLiteral("Preço medio, numero, voce"));
    EXPECT_EQ(limpaDescricao(QStringLiteral("Código")), QStringLiteral("Código"));
}

// Both slash and backslash end a folder name. Otherwise the dot in PEDIDOS.V2 would make
// ".V2\PED001" an extension.
TEST(Regras, TheExtensionIsTheLastDotOfTheNameWithTheDot)
{
    EXPECT_EQ(extensao(QStringLiteral("PEDIDO.PED")), QStringLiteral(".PED"));
    EXPECT_EQ(extensao(QStringLiteral("C:\\PEDIDOS.V2\\PED001")), QString());
    EXPECT_EQ(extensao(QStringLiteral("/tmp/a.b/ped.001.txt")), QStringLiteral(".txt"));
    EXPECT_EQ(extensao(QStringLiteral("PEDIDO")), QString());
}

// Reads all lines of a byte array, counting them first when asked. Counting must leave the reader
// at the start, or the lines returned afterwards would be incomplete.
QStringList linhasDe(const QByteArray &bytes, int *contadas = nullptr)
{
    LeitorArquivoPedido leitor;
    auto buffer = std::make_unique<QBuffer>();
    // QBuffer ignores setData() once it is open, so the data goes in first.
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    leitor.abrir(std::move(buffer));
    if (contadas)
        *contadas = leitor.contarLinhas();
    QStringList linhas;
    QString l;
    while (leitor.lerLinha(l))
        linhas << l;
    EXPECT_EQ(leitor.linhasLidas(), linhas.size());
    return linhas;
}

TEST(LeitorArquivoPedido, CountingStopsOneLinePastTheLimit)
{
    const int limite = LeitorArquivoPedido::LimiteLinhas;
    // With 5 lines too many the count still ends at the limit plus 1, enough to tell that a file
    // is too long without going through the rest.
    for (const auto &[linhas, contadas] : {std::pair{limite, limite}, std::pair{limite + 5, limite + 1}}) {
        SCOPED_TRACE(linhas);
        LeitorArquivoPedido leitor;
        auto buffer = std::make_unique<QBuffer>();
        // A lone line feed is an empty line, which keeps the data at one byte per line.
        buffer->setData(QByteArray(linhas, '\n'));
        buffer->open(QIODevice::ReadOnly);
        leitor.abrir(std::move(buffer));
        EXPECT_EQ(leitor.contarLinhas(), contadas);
        QString l;
        EXPECT_TRUE(leitor.lerLinha(l));
        EXPECT_EQ(leitor.linhasLidas(), 1);
    }
}

TEST(LeitorArquivoPedido, LinesEndAtCrLfLfOrCrAndAreReadAsWindows1252)
{
    int contadas = 0;
    // The CR LF after D closes the fourth line and does not open an empty fifth.
    EXPECT_EQ(linhasDe("A\r\nB\nC\rD\r\n", &contadas), QStringList({"A", "B", "C", "D"}));
    EXPECT_EQ(contadas, 4);
    EXPECT_EQ(linhasDe("A\r\n\r\nB"), QStringList({"A", "", "B"}));
    EXPECT_EQ(linhasDe("Pre\xE7o \x80"), QStringList({QStringLiteral("Preço €")}));
    EXPECT_TRUE(linhasDe("").isEmpty());
    // A CR LF split across the reader's blocks is one line end.
    const QByteArray a(65535, 'a');
    // The CR is byte 65536 and the LF byte 65537, so a 64 KiB block ends between them. Treating
    // them apart would give an empty line before B.
    EXPECT_EQ(linhasDe(a + "\r\nB"), QStringList({QString::fromLatin1(a), QStringLiteral("B")}));
}

TEST(LeitorArquivoPedido, ALineOfMoreThan64KiBThrowsWithItsNumber)
{
    const QByteArray limite(LeitorArquivoPedido::LimiteLinha, 'x');
    // A line of exactly the limit is accepted. value(1) gives an empty string if the line is
    // absent, so the size check fails instead of reading out of range.
    EXPECT_EQ(linhasDe("A\r\n" + limite + "\r\n").value(1).size(), LeitorArquivoPedido::LimiteLinha);
    // Once the line ends one character past the limit, once it runs on into the B; both must
    // throw.
    for (const QByteArray &fim : {QByteArray("\r\n"), QByteArray()}) {
        LeitorArquivoPedido leitor;
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData("A\r\n" + limite + "x" + fim + "B\r\n");
        buffer->open(QIODevice::ReadOnly);
        leitor.abrir(std::move(buffer));
        QString l;
        ASSERT_TRUE(leitor.lerLinha(l));
        try {
            leitor.lerLinha(l);
            ADD_FAILURE() << "no error";
        } catch (const LinhaLonga &e) {
            // Lines are numbered from 1, and the line that failed counts.
            EXPECT_EQ(e.linha(), 2);
        }
    }
}

} // namespace
