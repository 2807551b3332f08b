// The data load of every package of the catalogue through ImportaCarga:
// one file per table, what reaches the table, and the lines the layout
// refuses.
#include "CatalogoFixture.h"

#include "model/alvaras/Alvaras.h"
#include "model/estoques/Estoques.h"
#include "model/precos/Precos.h"
#include "model/pricegroup/GrupoPrecos.h"
#include "model/produtos/Produtos.h"
#include "model/representantes/Representantes.h"

#include <functional>
#include <memory>

namespace {

using Cria = std::function<std::unique_ptr<EntidadeGenerica>()>;

// Hands back a maker instead of an object, so the table of cases holds no live entity: each one is
// built inside the loop of the test, after the tables were cleared for its case.
template<typename E>
Cria cria()
{
    return [] { return std::make_unique<E>(); };
}

// One case of the load: linhas go into a file named arquivo, importa runs them through a fresh
// entity, and then both its return value and the rows read by consulta are compared.
struct Carga
{
    const char *nome;
    Cria entidade;
    const char *arquivo;
    QStringList linhas;
    // 0 when the lines were all taken, -1 when one was refused, even though the good line before
    // it is stored.
    int resultado;
    const char *consulta;   // the stored rows, one text each
    // Compared as a list, so the order counts; the queries of the cases with several rows
    // therefore sort by key.
    QStringList esperado;
};

// Seventeen fields parted by a bar. The sixth, 012, is read as a whole number and comes back as
// 12, and dates are day first: 15/02/2024 is stored as 2024-02-15.
const QString Produto1 = QStringLiteral("1|1|Dipirona 500|7891000000011|F001|012|01/01/1900|15/02/2024 00:00:00|1|3|0.25|1|0|FF0000FF|2|01/03/2024 08:30:00|0");

std::vector<Carga> cargas()
{
    // Joining the columns into one text per row lets a single string comparison cover them; dates
    // come out year first, and DATAATUALIZACAO keeps its time down to fractions of a second.
    const char *produtos = "SELECT CODPRODUTO || '|' || DESCRICAO || '|' || CODLINHA || '|' || DATADESATIVACAO || '|'"
                           " || DATACADASTRO || '|' || ESTADOPRECOPRODUTO || '|' || PESO || '|' || COREXIBICAO || '|'"
                           " || FLAGKIT || '|' || DATAATUALIZACAO FROM PRODUTO WHERE CODPRODUTO <> 100 ORDER BY CODPRODUTO";
    // In SQL a null joined with || makes the whole text null, so an empty DATAALTERACAO is
    // replaced by a word; ten characters are just enough for a date such as 2024-02-20.
    const char *precos = "SELECT CODPRECO || '|' || PRECOVENDA || '|' || PRECOVENDAANTERIOR || '|' || CODGRUPOPRECO || '|'"
                         " || PRECOCUSTO || '|' || PRECOCUSTOANTERIOR || '|' || PISCOFINS || '|' || DESCONTO || '|'"
                         " || CODPRECOFORNEC || '|' || COALESCE(CAST(DATAALTERACAO AS VARCHAR(10)), 'vazio')"
                         " FROM PRECO ORDER BY CODPRECO";
    const char *grupos = "SELECT CODGRUPOPRECO || '|' || CODGRUPOPRECOFORNEC || '|' || ALIQUOTA FROM GRUPOPRECO"
                         " ORDER BY CODGRUPOPRECO";
    // The refused cases put a good line first: A12 in the sixth field of product 2 and the rate
    // 17.5 each give -1, yet row 1 stays stored. The price lines vary the twelfth field: absent
    // for PR1 and blank for PR2 both leave DATAALTERACAO null, while 20/02/2024 for PR3 fills it.
    return {
        {"product", cria<Produto>(), "Produto_D", {Produto1}, 0, produtos,
         {QStringLiteral("1|Dipirona 500|12|1900-01-01|2024-02-15|3|0.25|FF0000FF|2|2024-03-01 08:30:00.0000")}},
        {"product line that is not a whole number", cria<Produto>(), "Produto_D",
         {Produto1, QStringLiteral("2|1|X|7891|F002|A12|01/01/1900|01/03/2024|1|0|1|1|0|0|0|01/03/2024|0")}, -1, produtos,
         {QStringLiteral("1|Dipirona 500|12|1900-01-01|2024-02-15|3|0.25|FF0000FF|2|2024-03-01 08:30:00.0000")}},
        {"prices with 11 and 12 fields", cria<Preco>(), "Preco_D",
         {QStringLiteral("1|10.50|9.90|1|1|7.25|7.00|0.30|5.5|01/03/2024|PR1"),
          QStringLiteral("2|11.00|10.50|1|1|8.00|7.25|0.40|0|01/03/2024|PR2|   "),
          QStringLiteral("3|12.00|11.00|1|1|9.00|8.00|0.50|0|01/03/2024|PR3|20/02/2024")},
         0, precos,
         {QStringLiteral("1|10.50|9.90|1|7.25|7.00|0.30|5.50|PR1|vazio"),
          QStringLiteral("2|11.00|10.50|1|8.00|7.25|0.40|0.00|PR2|vazio"),
          QStringLiteral("3|12.00|11.00|1|9.00|8.00|0.50|0.00|PR3|2024-02-20")}},
        {"price groups", cria<GrupoPrecos>(), "GrupoPreco_D",
         {QStringLiteral("1|G1|18|01/03/2024"), QStringLiteral("2|G2|0|01/03/2024")}, 0, grupos,
         {QStringLiteral("1|G1|18.00"), QStringLiteral("2|G2|0.00")}},
        {"fractional rate", cria<GrupoPrecos>(), "GrupoPreco_D",
         {QStringLiteral("1|G1|18|01/03/2024"), QStringLiteral("2|G2|17.5|01/03/2024")}, -1, grupos,
         {QStringLiteral("1|G1|18.00")}},
        {"stock", cria<Estoque>(), "Estoque_D", {QStringLiteral("5|1|2|N|0|01/03/2024|E5")}, 0,
         "SELECT CODESTOQUE || '|' || CODPRODUTO || '|' || CODGRUPOESTOQUE || '|' || SITUACAOESTOQUE || '|' || ESTOQUE"
         " || '|' || CODESTOQUEFORNEC FROM ESTOQUE",
         {QStringLiteral("5|1|2|N|0|E5")}},
        {"representatives", cria<Representante>(), "Representante_D",
         {QStringLiteral("3|R3|Ana|11 5555|ana@exemplo.com|01/03/2024")}, 0,
         "SELECT CODREPRESENTANTE || '|' || CODREPRESENTANTEFORNEC || '|' || NOME || '|' || TELEFONE || '|' || EMAIL"
         " FROM REPRESENTANTE",
         {QStringLiteral("3|R3|Ana|11 5555|ana@exemplo.com")}},
        {"permits", cria<Alvara>(), "Alvara_D", {QStringLiteral("4|7|Psicotrópicos|A4|31/12/2030|01/03/2024")}, 0,
         "SELECT CODALVARA || '|' || CODCLIENTE || '|' || NOME || '|' || CODALVARAFORNEC || '|' || DATAVENCIMENTO"
         " FROM ALVARA",
         {QStringLiteral("4|7|Psicotrópicos|A4|2030-12-31")}},
    };
}

class Cargas : public produtostest::Catalogo
{
protected:
    void SetUp() override
    {
        Catalogo::SetUp();
        // Has to be set before a load, because fields such as 10.50 and 0.25 are written with a
        // point. The setting sits in the shared current format, not in this fixture.
        core::RegionalFormat::current().decimalSeparator = u'.';   // as the load driver sets it for its run
        produto(100, QStringLiteral("BASE"));   // stays between the cases; the checks leave it out
        // The permit line names client 7. CLIENTE is not cleared between the cases, so one insert
        // is enough.
        cliente(7);
    }
};

TEST_F(Cargas, EachTableThroughItsLayout)
{
    for (const Carga &c : cargas()) {
        SCOPED_TRACE(c.nome);
        // Each case starts from the same tables.
        for (const char *t : {"ESTOQUE", "PRECO", "GRUPOPRECO", "ALVARA", "REPRESENTANTE"})
            testsupport::exec(banco(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Products go last, once the ESTOQUE and PRECO rows that carry their codes are gone.
        testsupport::exec(banco(), QStringLiteral("DELETE FROM PRODUTO WHERE CODPRODUTO <> 100"));
        // The product and price group files bring key 1 themselves, so a seeded row 1 would
        // already stand where the load is to put its own. The other cases get both rows, since the
        // price and stock lines refer to product 1 and the prices to group 1. QByteArray makes the
        // comparison go by content, not by pointer.
        if (QByteArray(c.arquivo) != "Produto_D" && QByteArray(c.arquivo) != "GrupoPreco_D") {
            produto(1, QStringLiteral("F001"));
            grupoPreco(1);
        }
        std::unique_ptr<EntidadeGenerica> e = c.entidade();
        EXPECT_EQ(importa(*e, arquivoCarga(QLatin1String(c.arquivo), c.linhas)), c.resultado) << logImportacao().toStdString();
        // Checked after a -1 as well, since this is what shows that the lines before the refused
        // one were kept.
        EXPECT_EQ(coluna(QLatin1String(c.consulta)), c.esperado);
    }
}

} // namespace
