/*
 * Builds the texts that describe the processor, the memory and the disk. The memory and disk
 * figures are byte counts that pass through textoDisponivel into FormatByteSize, which picks the
 * unit and leaves the rounding to mascaraDecimal. A memory or disk figure that cannot be read is
 * thrown as Erro for the caller to report, while a processor without a brand text yields a fixed
 * sentence.
 */
#include "screens/settings/presenter/InformacaoMaquina.h"

#include "core/RegionalFormat.h"
#include "foundation/utils/Erro.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStorageInfo>

#include <cmath>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace screens {

namespace {

// The number as the mask "#.##" writes it: rounded to two decimals, trailing
// zero decimals and a leading zero dropped.
QString mascaraDecimal(double v)
{
    // Works in whole hundredths so that rounding happens once: 1.5 gives 150, split into 1 and 50,
    // and the last zero is dropped to leave one decimal. A value of 0 gives an empty text.
    const qint64 centesimos = qint64(std::llround(v * 100.0));
    const qint64 inteiro = centesimos / 100;
    const qint64 fracao = centesimos % 100;
    QString texto = inteiro == 0 ? QString() : QString::number(inteiro);
    if (fracao != 0) {
        QString casas = QStringLiteral("%1").arg(fracao, 2, 10, QLatin1Char('0'));
        if (casas.endsWith(u'0'))
            casas.chop(1);
        texto += core::RegionalFormat::current().decimalSeparator + casas;
    }
    return texto;
}

} // namespace

QString FormatByteSize(double bytes)
{
    constexpr double KB = 1024.0, MB = 1048576.0, GB = 1073741824.0;
    // The comparisons are strict and come before rounding: exactly 1024 stays "1024 bytes", and
    // 1048575 is shown as "1024 KB".
    if (bytes > GB)
        return mascaraDecimal(bytes / GB) + QStringLiteral(" GB");
    if (bytes > MB)
        return mascaraDecimal(bytes / MB) + QStringLiteral(" MB");
    if (bytes > KB)
        return mascaraDecimal(bytes / KB) + QStringLiteral(" KB");
    return mascaraDecimal(bytes) + QStringLiteral(" bytes");
}

QString ResgataInfoCPU()
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    // Leaf 0x80000000 returns the highest extended leaf in a; the brand text needs all leaves up
    // to 0x80000004.
    if (!__get_cpuid(0x80000000u, &a, &b, &c, &d) || a < 0x80000004u)
        return QStringLiteral("Extended CPUID Not Supported.");
    QByteArray marca;
    for (unsigned folha = 0x80000002u; folha <= 0x80000004u; ++folha) {
        __get_cpuid(folha, &a, &b, &c, &d);
        // Each leaf carries 16 characters in the order a, b, c, d, so three leaves give 48 bytes.
        for (unsigned reg : {a, b, c, d}) {
            char quatro[4];
            std::memcpy(quatro, &reg, 4);
            marca.append(quatro, 4);
        }
    }
    // A shorter brand is padded with NUL bytes, which must not reach the QString.
    const qsizetype fim = marca.indexOf('\0');
    if (fim >= 0)
        marca.truncate(fim);
    return QString::fromLatin1(marca);
#else
    return QStringLiteral("Extended CPUID Not Supported.");
#endif
}

QString textoDisponivel(double disponivel, double total)
{
    return FormatByteSize(disponivel) + QStringLiteral(" (disponível) de ") + FormatByteSize(total)
        + QStringLiteral(" (total)");
}

QString memoriaDe(const QByteArray &meminfo)
{
    // -1 marks a figure not seen yet, so a reported 0 still counts as present.
    double total = -1, disponivel = -1;
    for (const QByteArray &linha : meminfo.split('\n')) {
        const QList<QByteArray> partes = linha.simplified().split(' ');
        if (partes.size() < 2)
            continue;
        bool ok = false;
        const double kb = partes.at(1).toDouble(&ok);
        if (!ok)
            continue;
        if (partes.at(0) == "MemTotal:")
            total = kb * 1024.0;
        else if (partes.at(0) == "MemAvailable:")
            disponivel = kb * 1024.0;
    }
    if (total < 0 || disponivel < 0)
        throw Utils::Erro(QStringLiteral("memória física não informada pelo sistema"));
    return textoDisponivel(disponivel, total);
}

QString memoria()
{
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly))
        throw Utils::Erro(f.errorString());
    return memoriaDe(f.readAll());
}

QString disco(const QString &pasta)
{
    const QStorageInfo volume(pasta);
    // Checked before the sizes are read, because an invalid volume has no meaningful byte counts.
    if (!volume.isValid() || !volume.isReady())
        throw Utils::Erro(QStringLiteral("unidade inválida"));
    return textoDisponivel(double(volume.bytesAvailable()), double(volume.bytesTotal()));
}

} // namespace screens
