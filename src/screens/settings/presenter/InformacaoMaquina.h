#pragma once

#include <QString>

namespace screens {

// "#.## GB", "#.## MB", "#.## KB" or "#.## bytes": the unit is the largest
// one the size is strictly above; at most two decimals, none shown when
// they are zero, and nothing before the separator for a value below 1.
QString FormatByteSize(double bytes);

// The processor's brand text from the extended identification leaves, or
// "Extended CPUID Not Supported." when the processor has none.
QString ResgataInfoCPU();

// "<available> (disponível) de <total> (total)".
QString textoDisponivel(double disponivel, double total);

// Available and total physical memory from a meminfo text (MemAvailable,
// MemTotal in kB); throws Erro when either is missing.
QString memoriaDe(const QByteArray &meminfo);
// The same from /proc/meminfo.
QString memoria();
// Free space available to the user and size of the volume holding `pasta`;
// throws Erro when the volume cannot be read.
QString disco(const QString &pasta);

} // namespace screens
