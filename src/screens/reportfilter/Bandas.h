#pragma once

#include "core/Money.h"
#include "screens/report/Report.h"

#include <QString>

// Bands and texts the response, shortage, billed and invoice reports share.
namespace screens::filtro {

// "#,##0.00" in the process's format (the value rounded once, here).
QString dinheiro(core::Money m);

// The net unit price PRECO - PRECO x DESCONTO / 100, four decimals (the
// percentage rounded half to even at the fourth).
core::Money valorLiquido(core::Money preco, core::Money desconto);

// "Página <n>" "/" "<total>" at the right of a page `largura` mm wide.
report::Band rodape(int pagina, int total, double largura);

// A4 landscape inside 10 mm margins is 277 mm wide.
constexpr double LarguraPaisagem = 277;

} // namespace screens::filtro
