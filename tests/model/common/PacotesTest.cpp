// The package registry and each package's "retornaVersao" export.
#include "foundation/utils/PackageAbi.h"
#include "model/common/Pacotes.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>

namespace {

// The struct has no name, so the loops below take its rows with auto. A newly linked package needs
// a row here, or the comparison of the whole list fails.
const struct
{
    const char *pacote;
    const char *marcador;
} esperados[] = {
    {"_Company", "z8VERSAO=1.5.2.11"},
    {"_Consultas", "z8VERSAO=1.30.2.11"},
    {"_Programas", "z8VERSAO=1.30.2.11"},
    {"_Relacionamento", "z8VERSAO=1.8.2.11"},
    {"_Usuarios", "z8VERSAO=1.30.2.11"},
    // Terms
    {"_CategoryTerm", "z8VERSAO=1.10.2.11"},
    {"_ItemValidityTerm", "z8VERSAO=1.5.2.11"},
    {"_LaboratoryTerm", "z8VERSAO=1.0.0.0"},
    {"_Prazos", "z8VERSAO=1.30.2.11"},
    {"_TermItems", "z8VERSAO=1.30.2.11"},
    {"_TermLine", "z8VERSAO=1.5.2.11"},
    {"_TermRangeItems", "z8VERSAO=1.30.2.11"},
    {"_TermSearch", "z8VERSAO=1.30.2.11"},
    // Discounts: discount rules, items, search, bands, lines, discount-term tables, category and laboratory discounts
    {"_Desconto", "z8VERSAO=1.31.2.11"},
    {"_DiscountItems", "z8VERSAO=1.30.2.11"},
    {"_DiscountSearch", "z8VERSAO=1.30.2.11"},
    {"_DiscountRangeItems", "z8VERSAO=1.30.2.11"},
    {"_DiscountLine", "z8VERSAO=1.5.2.11"},
    {"_TermDiscount", "z8VERSAO=1.5.2.11"},
    {"_TermDiscountItems", "z8VERSAO=1.5.2.11"},
    {"_TermDiscountSearch", "z8VERSAO=1.5.2.11"},
    {"_CategoryDiscount", "z8VERSAO=1.0.0.0"},
    {"_LaboratoryDiscount", "z8VERSAO=1.0.0.0"},
    // Products, prices, price groups, stock, representatives, permits
    {"_Produtos", "z8VERSAO=1.30.2.11"},
    {"_Precos", "z8VERSAO=1.30.2.11"},
    {"_PriceGroup", "z8VERSAO=1.5.2.11"},
    {"_Estoques", "z8VERSAO=1.5.2.11"},
    {"_Representantes", "z8VERSAO=1.30.2.11"},
    {"_Alvaras", "z8VERSAO=1.30.2.12"},
    // Catalogue: statuses, laboratories, categories, response codes, kits, similars
    {"_Categorias", "z8VERSAO=1.30.2.11"},
    {"_Kits", "z8VERSAO=1.30.2.11"},
    {"_Laboratorios", "z8VERSAO=1.30.2.11"},
    {"_OrderStatus", "z8VERSAO=1.30.2.11"},
    {"_ResponseItemStatus", "z8VERSAO=1.5.2.11"},
    {"_ResponseStatus", "z8VERSAO=1.5.2.11"},
    {"_ResponseTypes", "z8VERSAO=1.5.2.11"},
    {"_Similares", "z8VERSAO=1.30.2.11"},
    // Customers, branches, purchase modes, billing types, condition links
    {"_BranchBillingTypes", "z8VERSAO=1.5.2.11"},
    {"_BranchPurchaseModes", "z8VERSAO=1.5.2.11"},
    {"_CustomerBillingTypes", "z8VERSAO=1.5.2.11"},
    {"_CustomerBranchPriceGroup", "z8VERSAO=1.5.2.11"},
    {"_CustomerPurchaseModes", "z8VERSAO=1.5.2.11"},
    {"_PurchaseModeBillingTypes", "z8VERSAO=1.5.2.11"},
    {"_PurchaseModes", "z8VERSAO=1.31.2.13"},
    {"_BillingTypes", "z8VERSAO=1.30.2.11"},
    {"_PurchaseModeTypes", "z8VERSAO=1.5.2.11"},
    {"_Clientes", "z8VERSAO=1.30.2.11"},
    {"_Filiais", "z8VERSAO=1.30.2.11"},
    {"_CustomerBranches", "z8VERSAO=1.6.2.11"},
    {"_CustomerController", "z8VERSAO=1.29.2.11"},
    // Orders
    {"_Pedidos", "z8VERSAO=1.31.2.11"},
    {"_Servicos", "z8VERSAO=1.29.2.11"},
    // Order items
    {"_OrderItems", "z8VERSAO=1.30.2.12"},
    {"_OrderItemProducts", "z8VERSAO=1.30.2.11"},
    // Bills
    {"_Titulos", "z8VERSAO=1.30.2.11"},
    // Responses
    {"_Retornos", "z8VERSAO=1.30.2.11"},
    {"_ResponseItems", "z8VERSAO=1.30.2.11"},
    // Order-file layouts
    {"_Arquivo", "z8VERSAO=1.7.2.11"},
    {"_Registro", "z8VERSAO=1.7.2.11"},
    {"_Campo", "z8VERSAO=1.7.2.11"},
    {"_CompanyLayout", "z8VERSAO=1.5.2.11"},
};

TEST(Pacotes, EveryLinkedPackageIsListedByNameWithItsMarker)
{
    QStringList nomes;
    // Names are gathered in the registry's own order, and the marker held in each entry must agree
    // with the one the look-up by name returns.
    for (const model::Pacote &p : model::pacotes()) {
        nomes << p.nome;
        EXPECT_EQ(p.marcador, model::retornaVersao(p.nome));
    }
    QStringList esperado;
    // The same look-up is checked against the fixed markers, so a registry that is merely
    // consistent with itself does not pass.
    for (const auto &e : esperados) {
        esperado << QString::fromLatin1(e.pacote);
        EXPECT_EQ(model::retornaVersao(QString::fromLatin1(e.pacote)), QString::fromLatin1(e.marcador));
    }
    // The registry lists by name; the table above is in blocks.
    esperado.sort(Qt::CaseInsensitive);
    // Comparing whole lists also catches a missing, extra or repeated package. Ignoring case
    // matters for the order: _PurchaseModes comes before _PurchaseModeTypes because s precedes t,
    // whereas a case-sensitive sort would put the capital T first.
    EXPECT_EQ(nomes, esperado);
    // An unknown name gives an empty string, not an error.
    EXPECT_TRUE(model::retornaVersao(QStringLiteral("_Nenhum")).isEmpty());
}

// Every library exports the same symbol name, so each one is reached through its own handle; a
// plain call could bind to only one of them.
TEST(Pacotes, EachLibraryExportsItsOwnRetornaVersao)
{
    for (const auto &e : esperados) {
        // The package name already starts with an underscore, so "_Company" gives a path ending in
        // /lib/lib_Company.so.
        const QByteArray arquivo = QByteArray(Q_TEST_DIST_DIR) + "/lib/lib" + e.pacote + ".so";
        // RTLD_NOLOAD returns a handle only when the library is already in the process, so this
        // also proves that the test program has the package loaded from that path.
        void *h = dlopen(arquivo.constData(), RTLD_NOW | RTLD_NOLOAD);
        // The test must stop here on null: on Linux a null handle is RTLD_DEFAULT, and dlsym would
        // then search the whole process and could find another package's export.
        ASSERT_NE(h, nullptr) << arquivo.constData();
        auto entrada = reinterpret_cast<Utils::PackageEntry>(dlsym(h, "retornaVersao"));
        ASSERT_NE(entrada, nullptr);
        QVariant in, out;
        QString texto;
        // The call carries only pointers to the locals above, which therefore have to outlive it.
        // The marker comes back through outText and a failure through the flag, since the entry's
        // own return value is not used.
        Utils::PackageCall call;
        call.in = &in;
        call.outText = &texto;
        call.out = &out;
        entrada(&call);
        EXPECT_FALSE(call.failed);
        EXPECT_EQ(texto, QString::fromLatin1(e.marcador)) << e.pacote;
        // Gives back the reference that dlopen added even with RTLD_NOLOAD. The library stays
        // loaded through the reference the process held before.
        dlclose(h);
    }
}

} // namespace
