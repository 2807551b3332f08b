// The data load of every table of the area through ImportaCarga, in the
// driver's table order: the layout of each table, decimals kept.
#include "DescontosFixture.h"

#include "model/categorydiscount/CategoriaDesconto.h"
#include "model/desconto/Descontos.h"
#include "model/discountitems/ItemDescontos.h"
#include "model/discountline/LinhaDesconto.h"
#include "model/discountrangeitems/IntervaloDescontoItens.h"
#include "model/discountsearch/PesquisaDescontos.h"
#include "model/laboratorydiscount/LaboratorioDesconto.h"
#include "model/termdiscount/DescontoPrazo.h"
#include "model/termdiscountitems/ItemDescontoPrazo.h"
#include "model/termdiscountsearch/PesquisaDescontoPrazo.h"

#include <functional>
#include <memory>

namespace {

// One table's case: the lines of its load file, the entity that reads them, and the stored rows
// expected afterwards. The loop of the first test needs nothing else to cover a table.
struct Carga
{
    const char *arquivo;                                      // stem of the load file
    // A factory instead of an object, so an entity exists only while its own case runs in the
    // loop.
    std::function<std::unique_ptr<EntidadeGenerica>()> cria;  // the entity that loads it
    QStringList linhas;
    // Joins the columns with '|' in SQL. A null makes the whole joined text null, so a column the
    // load left unset fails the comparison instead of going unnoticed.
    const char *consulta;                                     // the stored rows as texts
    QStringList esperado;
};

// Gives the entities one factory signature. E needs a default constructor and must derive from
// EntidadeGenerica, whose pointer then owns the object.
template<typename E>
std::unique_ptr<EntidadeGenerica> nova()
{
    return std::make_unique<E>();
}

// The stored form of 01/03/2024 in the load lines: day first, and midnight when the line gives no
// time.
const QString Data = QStringLiteral("2024-03-01 00:00:00.0000");

// The order matters, since later rows refer to keys loaded earlier: rule 5 before its item and
// search row, rule 7 before its details, and item 70 before its band. Products, categories,
// laboratories, billing types and purchase modes come from the fixture.
std::vector<Carga> cargas()
{
    return {
        {"DescontoPrazo_D", nova<DescontoPrazo>, {QStringLiteral("5|DP5|10.5|0|30|15|1|1|3|99.99|1|01/03/2024 09:30:00|9|a mais")},
         "SELECT CODDESCONTOPRAZO || '|' || CODDESCONTOPRAZOFORNEC || '|' || DESCONTO || '|' || DESCONTOFINANCEIRO || '|'"
         " || INTERVALO || '|' || PRAZOINICIAL || '|' || QUANTIDADEMINIMA || '|' || TIPOPRAZO || '|' || TOTALPARCELAS"
         " || '|' || VALORMINIMO || '|' || GRANULARIDADE || '|' || DATAATUALIZACAO || '|' || PRIORIDADE FROM DESCONTOPRAZO",
         {QStringLiteral("5|DP5|10.50|0.00|30|15|1|1|3|99.99|1|2024-03-01 09:30:00.0000|9")}},
        {"ItemDescontoPrazo_D", nova<ItemDescontoPrazo>, {QStringLiteral("50|IDP|5|0|1|2|01/03/2024|0|8.5|45")},
         "SELECT CODITEMDESCONTOPRAZO || '|' || CODITEMDESCONTOPRAZOFORNEC || '|' || CODDESCONTOPRAZO || '|'"
         " || QUANTIDADEMINIMAOBRIGATORIA || '|' || CODPRODUTO || '|' || QUANTIDADEMINIMA || '|' || DATAATUALIZACAO"
         " || '|' || DESCONTOFINANCEIRO || '|' || DESCONTO || '|' || PRAZO FROM ITEMDESCONTOPRAZO",
         {QStringLiteral("50|IDP|5|0|1|2|") + Data + QStringLiteral("|0.00|8.50|45")}},
        {"PesquisaDescontoPrazo_D", nova<PesquisaDescontoPrazo>, {QStringLiteral("500|5|12|5|01/03/2024")},
         "SELECT CODPESQUISADESCONTOPRAZO || '|' || CODTIPOFATURAMENTO || '|' || CODFORMADECOMPRA || '|'"
         " || CODDESCONTOPRAZO || '|' || DATAATUALIZACAO FROM PESQUISADESCONTOPRAZO",
         {QStringLiteral("500|5|12|5|") + Data}},
        {"Desconto_D", nova<Desconto>, {QStringLiteral("7|3|2|100.5|10.5|2.25|1|01/03/2024|D7")},
         "SELECT CODDESCONTO || '|' || PRIORIDADE || '|' || QUANTIDADEMINIMA || '|' || VALORMINIMO || '|' || DESCONTO"
         " || '|' || DESCONTOFINANCEIRO || '|' || GRANULARIDADE || '|' || DATAATUALIZACAO || '|' || CODDESCONTOFORNEC"
         " FROM DESCONTO",
         {QStringLiteral("7|3|2|100.50|10.50|2.25|1|") + Data + QStringLiteral("|D7")}},
        {"ItemDesconto_D", nova<ItemDesconto>, {QStringLiteral("70|7|1|5|12.75|0|01/03/2024|2")},
         "SELECT CODITEMDESCONTO || '|' || CODDESCONTO || '|' || CODPRODUTO || '|' || QUANTIDADEMINIMA || '|' || DESCONTO"
         " || '|' || DESCONTOFINANCEIRO || '|' || DATAATUALIZACAO || '|' || QUANTIDADEMINIMAOBRIGATORIA FROM ITEMDESCONTO",
         {QStringLiteral("70|7|1|5|12.75|0.00|") + Data + QStringLiteral("|2")}},
        {"PesquisaDesconto_D", nova<PesquisaDesconto>, {QStringLiteral("700|-1|12|7|01/03/2024")},
         "SELECT CODPESQUISADESCONTO || '|' || CODTIPOFATURAMENTO || '|' || CODFORMADECOMPRA || '|' || CODDESCONTO"
         " || '|' || DATAATUALIZACAO FROM PESQUISADESCONTO",
         {QStringLiteral("700|-1|12|7|") + Data}},
        {"IntervaloDescontoItem_D", nova<IntervaloDescontoItem>, {QStringLiteral("01/03/2024|7.5|1.25|70|71|B71|10")},
         "SELECT CODINTERVALODESCONTOITEM || '|' || CODINTERVALODESCONTOITEMFORNEC || '|' || CODITEMDESCONTO || '|'"
         " || QUANTIDADEMINIMA || '|' || DESCONTO || '|' || DESCONTOFINANCEIRO || '|' || DATAATUALIZACAO"
         " FROM INTERVALODESCONTOITEM",
         {QStringLiteral("71|B71|70|10|7.50|1.25|") + Data}},
        // The line code is a number written as its decimal text.
        {"LinhaDesconto_D", nova<LinhaDescontos>, {QStringLiteral("80|007|7|2|50.5|1.5|3.75|4|01/03/2024")},
         "SELECT CODLINHADESCONTO || '|' || CODLINHA || '|' || CODDESCONTO || '|' || NIVEL || '|' || VALORMINIMO || '|'"
         " || DESCONTOFINANCEIRO || '|' || DESCONTO || '|' || QUANTIDADEMINIMA || '|' || DATAATUALIZACAO"
         " FROM LINHADESCONTO",
         {QStringLiteral("80|7|7|2|50.50|1.50|3.75|4|") + Data}},
        {"CategoriaDesconto_D", nova<CategoriaDesconto>, {QStringLiteral("90|7|1|4.5|0|2|10|01/03/2024")},
         "SELECT CODCATEGORIADESCONTO || '|' || CODDESCONTO || '|' || CODCATEGORIA || '|' || DESCONTO || '|'"
         " || DESCONTOFINANCEIRO || '|' || QUANTIDADEMINIMA || '|' || VALORMINIMO || '|' || DATAATUALIZACAO"
         " FROM CATEGORIADESCONTO",
         {QStringLiteral("90|7|1|4.50|0.00|2|10.00|") + Data}},
        {"LaboratorioDesconto_D", nova<LaboratorioDesconto>, {QStringLiteral("91|7|1|6.5|1|0|0|01/03/2024")},
         "SELECT CODLABORATORIODESCONTO || '|' || CODDESCONTO || '|' || CODLABORATORIO || '|' || DESCONTO || '|'"
         " || DESCONTOFINANCEIRO || '|' || QUANTIDADEMINIMA || '|' || VALORMINIMO || '|' || DATAATUALIZACAO"
         " FROM LABORATORIODESCONTO",
         {QStringLiteral("91|7|1|6.50|1.00|0|0.00|") + Data}},
    };
}

using Carga_ = descontostest::DescontosTest;

TEST_F(Carga_, EveryTableLoadsItsLayoutWithDecimalsKept)
{
    // The separator is state of the process and the lines of cargas are written with a point, so
    // it is set before anything is loaded.
    core::RegionalFormat::current().decimalSeparator = u'.';
    for (const Carga &c : cargas()) {
        // The cases share the same assertions, so the file stem is what tells in a failure which
        // table it was.
        SCOPED_TRACE(c.arquivo);
        const std::unique_ptr<EntidadeGenerica> entidade = c.cria();
        // Stops the test at the first failed load, because the later tables refer to rows of the
        // earlier ones. The import log is printed as the reason.
        ASSERT_EQ(importa(*entidade, arquivoCarga(QLatin1String(c.arquivo), c.linhas)), 0) << logImportacao().toStdString();
        // The whole column is compared, so a surplus row fails as much as a wrong value.
        EXPECT_EQ(coluna(QLatin1String(c.consulta)), c.esperado);
    }
}

// Loads the same discount written as 10,5 and then as 10.5, each time with the process set to that
// separator, and expects 10.50 to be stored both times.
TEST_F(Carga_, DecimalsFollowTheProcessSeparator)
{
    for (const QChar separador : {u',', u'.'}) {
        core::RegionalFormat::current().decimalSeparator = separador;
        const QString dez = QStringLiteral("10") + separador + QStringLiteral("5");
        // Both passes load key 8. The second meets the row left by the first, and the comparison
        // below still allows just one row.
        Desconto d;
        ASSERT_EQ(importa(d, arquivoCarga(QStringLiteral("Desconto_D"),
                                          {QStringLiteral("8|1|0|0|%1|0|1|01/03/2024|D8").arg(dez)})),
                  0)
            << logImportacao().toStdString();
        // Joining with an empty text turns the decimal into text at the scale of its column, hence
        // 10.50 and not 10.5.
        EXPECT_EQ(coluna(QStringLiteral("SELECT DESCONTO || '' FROM DESCONTO WHERE CODDESCONTO = 8")),
                  QStringList{QStringLiteral("10.50")});
    }
}

// The layout of this table has 13 fields and the line stops after the 12th, the date, so the
// priority is absent. The import must answer -1.
TEST_F(Carga_, AShortLineFailsAsAWhole)
{
    core::RegionalFormat::current().decimalSeparator = u'.';
    DescontoPrazo d;
    EXPECT_EQ(importa(d, arquivoCarga(QStringLiteral("DescontoPrazo_D"), {QStringLiteral("5|DP5|10.5|0|30|15|1|1|3|99.99|1|01/03/2024")})),
              -1);
    // None of the 12 fields that were present may leave a partial row behind.
    EXPECT_EQ(contar(QStringLiteral("DESCONTOPRAZO")), 0);
}

} // namespace
