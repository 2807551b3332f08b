/*
 * Checks discounted line totals against worked values, and the order of discount entries: the unit
 * price is cut to whole cents after the discount and only then multiplied by the quantity, and the
 * higher priority sorts first.
 */
#include "FormaDeCompraFixture.h"

#include "model/common/Pacotes.h"

#include <gtest/gtest.h>

using namespace fdctest;

namespace {

struct Valor
{
    int quantidade;
    // Amounts are text, turned into money by dinheiro, so that no double literal brings in the
    // binary error which the 4.35 and 0.29 rows look for.
    const char *desconto;
    const char *unitario;
    const char *linha;
};

TEST(ValorItemComDesconto, UnitPriceCutToCentsBeforeTheQuantity)
{
    const Valor casos[] = {
        {3, "10", "12.34", "33.30"},   // 11.106 -> 11.10, not 33.318 -> 33.31
        {1, "50", "0.99", "0.49"},     // 0.495 -> 0.49
        {2, "50", "0.99", "0.98"},
        {1, "0", "4.35", "4.35"},      // 4.35 * 100 in double is 434.999...
        {3, "0", "4.35", "13.05"},
        {10, "0", "0.29", "2.90"},     // 0.29 * 100 in double is 28.999...
        {1, "33.33", "0.99", "0.66"},  // 0.660033
        {7, "33.33", "0.99", "4.62"},
        {2, "15", "19.99", "33.98"},   // 16.9915 -> 16.99
        {4, "100", "7.50", "0.00"},
        {0, "10", "12.34", "0.00"},
        {5, "2.5", "1.00", "4.85"},    // 0.975 -> 0.97
    };
    for (const Valor &v : casos) {
        SCOPED_TRACE(QStringLiteral("%1 x %2 at %3").arg(v.quantidade).arg(QLatin1String(v.unitario), QLatin1String(v.desconto)).toStdString());
        EXPECT_EQ(valorItemComDesconto(v.quantidade, dinheiro(v.desconto), dinheiro(v.unitario)), dinheiro(v.linha));
    }
}

TEST(ValorItemComDesconto, EntriesCompareByPriorityHigherFirst)
{
    TDesconto alta, baixa, igual;
    alta.prioridade = 9;
    baixa.prioridade = 2;
    igual.prioridade = 9;
    // By the usual comparison rule -1 puts the first argument ahead, so 9 comes before 2; equal
    // priorities give 0.
    EXPECT_EQ(controladorFormaDeCompra::LstFormadeCompraCompare(alta, baixa), -1);
    EXPECT_EQ(controladorFormaDeCompra::LstFormadeCompraCompare(baixa, alta), 1);
    EXPECT_EQ(controladorFormaDeCompra::LstFormadeCompraCompare(alta, igual), 0);
    EXPECT_EQ(model::retornaVersao(QStringLiteral("_purchaseModeController")), QStringLiteral("z8VERSAO=1.29.2.11"));
}

} // namespace
