/*
 * Checks the machine information texts: byte sizes, memory parsed from given meminfo text, and the
 * processor and disk of the machine running the test.
 */
#include "screens/settings/presenter/InformacaoMaquina.h"

#include "foundation/utils/Erro.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatByteSize, UnitsAndTheDecimalMask)
{
    // The unit changes only above its limit, so 1024 stays in bytes and 1025 becomes 1 KB. At most
    // two decimals are kept, and a zero before the comma is dropped: 0.5 gives ",5".
    const struct
    {
        double bytes;
        const char *texto;
    } casos[] = {
        {0, " bytes"},
        {512, "512 bytes"},
        {1024, "1024 bytes"},
        {1536, "1,5 KB"},
        {1025, "1 KB"},
        {1048576, "1024 KB"},
        {1048576.0 * 2.345, "2,35 MB"},
        {1073741824.0 * 3.999, "4 GB"},
        {1073741824.0 * 1.25, "1,25 GB"},
        {0.5, ",5 bytes"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(screens::FormatByteSize(c.bytes), QString::fromUtf8(c.texto)) << c.bytes;
}

TEST(InformacaoMaquina, MemoryFromMeminfo)
{
    // The free part comes from MemAvailable, not MemFree: 2097152 kB is 2 GB. Without that line
    // the function throws.
    EXPECT_EQ(screens::memoriaDe("MemTotal:        8388608 kB\nMemFree:  100 kB\nMemAvailable:    2097152 kB\n"),
              QStringLiteral("2 GB (disponível) de 8 GB (total)"));
    EXPECT_THROW(screens::memoriaDe("MemTotal: 10 kB\n"), Utils::Erro);
}

TEST(InformacaoMaquina, ProcessorAndDisk)
{
    const QString cpu = screens::ResgataInfoCPU();
    EXPECT_FALSE(cpu.isEmpty());
    EXPECT_FALSE(cpu.contains(QChar(0)));
    EXPECT_TRUE(screens::disco(QStringLiteral("/")).contains(QStringLiteral(" (disponível) de ")));
    EXPECT_THROW(screens::disco(QStringLiteral("/nao/existe/mesmo")), Utils::Erro);
}

} // namespace
