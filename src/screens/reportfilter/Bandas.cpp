/*
 * Money texts, net prices and a page footer for several reports, built on RegionalFormat and
 * report::Band.
 */
#include "screens/reportfilter/Bandas.h"

#include "core/RegionalFormat.h"

namespace screens::filtro {

QString dinheiro(core::Money m)
{
    return core::RegionalFormat::current().formatMoney(m);
}

core::Money valorLiquido(core::Money preco, core::Money desconto)
{
    // 10.00 with a discount of 5.5 gives 10.00 - 0.55 = 9.45.
    return preco - preco.percent(desconto, core::Money::Rounding::HalfEven);
}

report::Band rodape(int pagina, int total, double largura)
{
    report::Band b;
    b.heightMm = 6;
    b.rules.push_back(QLineF(0, 0.5, largura, 0.5));
    // Positions count back from the right edge, so any page width works.
    b.text(largura - 52, 30, QStringLiteral("Página %1").arg(pagina), Qt::AlignRight)
        .text(largura - 21, 4, QStringLiteral("/"), Qt::AlignHCenter)
        .text(largura - 16, 16, QString::number(total), Qt::AlignLeft);
    return b;
}

} // namespace screens::filtro
