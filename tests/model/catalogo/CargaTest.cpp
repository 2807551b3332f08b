// The data-load file of every table of the catalogue packages through the
// entity's ImportaCarga: the fields in their fixed order, extra fields
// ignored, and what a line that does not convert does.
#include "CatalogoTestFixture.h"

#include "model/categorias/Categorias.h"
#include "model/kits/Kits.h"
#include "model/laboratorios/Laboratorios.h"
#include "model/orderstatus/StatusPedido.h"
#include "model/responseitemstatus/StatusItemRetorno.h"
#include "model/responsestatus/StatusRetorno.h"
#include "model/responsetypes/TipoRetorno.h"
#include "model/similares/Similares.h"

#include <functional>
#include <memory>

namespace {

// One case of the load test: the lines go in through the entity that the factory makes, and the
// rows that come out are compared as text. Unqualified, the name means this struct here;
// catalogotest::Carga is a date.
struct Carga
{
    const char *arquivo;                                    // the file's stem
    // A factory and not an object, so that each entity is made just before its own load and is
    // gone before the next one.
    std::function<std::unique_ptr<EntidadeGenerica>()> entidade;
    QStringList linhas;
    int resultado;                                          // of ImportaCarga
    // In SQL a NULL makes the whole concatenation NULL, so a column that may be empty is wrapped
    // in COALESCE. With '' the case takes NULL and empty text alike; with '<null>', as for
    // StatusItemRetorno, it tells them apart.
    const char *consulta;                                   // the stored rows, one text each
    // In the order of the query's ORDER BY where several rows come back, since the lists are
    // compared element by element.
    QStringList esperado;
};

// E must have a default constructor and derive from EntidadeGenerica.
template<typename E>
std::function<std::unique_ptr<EntidadeGenerica>()> cria()
{
    // The lambda returns a unique_ptr<E>; std::function converts it to the pointer to the base,
    // which lets entities of different types share one table.
    return [] { return std::make_unique<E>(); };
}

const QString bom = QStringLiteral("01/03/2024 10:00:00");

// Dates are read day first, and one without a time is stored at midnight: 02/03/2024 becomes
// 2024-03-02 00:00:00.0000. Text such as "sobra" after the last field must leave no trace in the
// row. An empty description of StatusItemRetorno is stored as empty text, not as NULL.
std::vector<Carga> cargas()
{
    // The filters keep out rows that the file did not bring: category 1 and laboratory 1 come from
    // produto(), and "SIMILAR" holds a row of code -1 from the start. The kit discounts 10.5 and 0
    // come back as 10.50 and 0.00, with two decimals.
    return {
        {"StatusPedido_D", cria<StatusPedido>(), {QStringLiteral("5|Cancelado|01/03/2024 10:00:00|sobra")}, 0,
         "SELECT CODSTATUSPEDIDO || '|' || DESCRICAO || '|' || DATAATUALIZACAO FROM STATUSPEDIDO",
         {QStringLiteral("5|Cancelado|2024-03-01 10:00:00.0000")}},
        {"Laboratorio_D", cria<Laboratorio>(),
         {QStringLiteral("7|L7|Lab Sete|0|01/03/2024 10:00:00"), QStringLiteral("8|L8|Lab Oito|1|02/03/2024")}, 0,
         "SELECT CODLABORATORIO || '|' || CODLABORATORIOFORNEC || '|' || DESCRICAO || '|' || REMOVIDO || '|' || DATAATUALIZACAO"
         " FROM LABORATORIO WHERE CODLABORATORIO <> 1 ORDER BY CODLABORATORIO",
         {QStringLiteral("7|L7|Lab Sete|0|2024-03-01 10:00:00.0000"), QStringLiteral("8|L8|Lab Oito|1|2024-03-02 00:00:00.0000")}},
        // A category line that does not convert is skipped; the load goes on.
        {"Categoria_D", cria<Categoria>(),
         {QStringLiteral("3|Genéricos|Sem marca|01/03/2024 10:00:00|0|C3"), QStringLiteral("X|Ruim||01/03/2024|0|CX"),
          QStringLiteral("4|Higiene||01/03/2024|1|C4|sobra")},
         0,
         "SELECT CODCATEGORIA || '|' || NOMECATEGORIA || '|' || COALESCE(DESCRICAO, '') || '|' || DATAATUALIZACAO || '|'"
         " || REMOVIDO || '|' || CODCATEGORIAFORNEC FROM CATEGORIA WHERE CODCATEGORIA <> 1 ORDER BY CODCATEGORIA",
         {QStringLiteral("3|Genéricos|Sem marca|2024-03-01 10:00:00.0000|0|C3"),
          QStringLiteral("4|Higiene||2024-03-01 00:00:00.0000|1|C4")}},
        {"TipoRetorno_D", cria<TipoRetorno>(), {QStringLiteral("2|Nota fiscal|01/03/2024 10:00:00")}, 0,
         "SELECT CODTIPORETORNO || '|' || DESCRICAO || '|' || DATAATUALIZACAO FROM TIPORETORNO",
         {QStringLiteral("2|Nota fiscal|2024-03-01 10:00:00.0000")}},
        {"StatusItemRetorno_D", cria<StatusItemRetorno>(), {QStringLiteral("3||01/03/2024 10:00:00|a|b")}, 0,
         "SELECT CODSTATUSITEMRETORNO || '|' || COALESCE(DESCRICAO, '<null>') || '|' || DATAATUALIZACAO FROM STATUSITEMRETORNO",
         {QStringLiteral("3||2024-03-01 10:00:00.0000")}},
        {"StatusRetorno_D", cria<StatusRetorno>(), {QStringLiteral("1|Aceito|01/03/2024 10:00:00")}, 0,
         "SELECT CODSTATUSRETORNO || '|' || DESCRICAO || '|' || DATAATUALIZACAO FROM STATUSRETORNO",
         {QStringLiteral("1|Aceito|2024-03-01 10:00:00.0000")}},
        {"Kit_D", cria<kit>(),
         {QStringLiteral("1|11|10|K1|2|10.5|01/03/2024 10:00:00"), QStringLiteral("2|12|10||1|0|01/03/2024|sobra")}, 0,
         "SELECT CODKIT || '|' || CODPRODUTO || '|' || CODPRODUTOKIT || '|' || COALESCE(CODKITFORNEC, '') || '|' || QUANTIDADE"
         " || '|' || DESCONTO || '|' || DATAATUALIZACAO FROM KIT ORDER BY CODKIT",
         {QStringLiteral("1|11|10|K1|2|10.50|2024-03-01 10:00:00.0000"), QStringLiteral("2|12|10||1|0.00|2024-03-01 00:00:00.0000")}},
        {"Similar_D", cria<Similar>(), {QStringLiteral("5|Analgésicos|01/03/2024 10:00:00|S5")}, 0,
         "SELECT CODSIMILAR || '|' || DESCRICAO || '|' || DATAATUALIZACAO || '|' || CODSIMILARFORNEC FROM \"SIMILAR\""
         " WHERE CODSIMILAR > 0",
         {QStringLiteral("5|Analgésicos|2024-03-01 10:00:00.0000|S5")}},
    };
}

class Cargas : public catalogotest::CatalogoTest
{
};

TEST_F(Cargas, EveryTableLoadsItsFieldsInOrder)
{
    // The two kit lines name products 10, 11 and 12, so these exist before the loop reaches Kit_D.
    for (int p : {10, 11, 12})
        produto(p);
    core::RegionalFormat::current().decimalSeparator = u'.';   // as the load driver sets it for its run
    // The tables are loaded one after the other into the same database. EXPECT and not ASSERT, so
    // a table that fails does not hide the result of those after it.
    for (const Carga &c : cargas()) {
        SCOPED_TRACE(c.arquivo);
        const std::unique_ptr<EntidadeGenerica> entidade = c.entidade();
        // The import log is printed when the result differs, to show which line was refused and
        // why.
        EXPECT_EQ(importa(*entidade, arquivoCarga(QLatin1String(c.arquivo), c.linhas)), c.resultado)
            << logImportacao().toStdString();
        EXPECT_EQ(column(QLatin1String(c.consulta)), c.esperado);
        EXPECT_EQ(core::RegionalFormat::current().decimalSeparator, u'.');   // the entities leave it as it was
    }
}

// A line that does not convert stops the load of every table but CATEGORIA.
TEST_F(Cargas, ALineThatDoesNotConvertStopsTheLoad)
{
    produto(11);
    // Each line is wrong in one way: a code that is no number (X), a flag or a discount in words
    // (zero, dez), a date in words or not in the calendar (ontem, 31/02/2024), or a last field
    // that is missing, as in StatusItemRetorno and Similar.
    const struct
    {
        const char *arquivo;
        std::function<std::unique_ptr<EntidadeGenerica>()> entidade;
        QString ruim;
        // SIMILAR is a reserved word of SQL, so its double quotes are part of the name.
        const char *tabela;
    } casos[] = {
        {"StatusPedido_D", cria<StatusPedido>(), QStringLiteral("X|Ruim|01/03/2024"), "STATUSPEDIDO"},
        {"Laboratorio_D", cria<Laboratorio>(), QStringLiteral("9|L9|Lab|zero|01/03/2024"), "LABORATORIO"},
        {"TipoRetorno_D", cria<TipoRetorno>(), QStringLiteral("2|Nota fiscal|ontem"), "TIPORETORNO"},
        {"StatusItemRetorno_D", cria<StatusItemRetorno>(), QStringLiteral("3|Parcial"), "STATUSITEMRETORNO"},
        {"StatusRetorno_D", cria<StatusRetorno>(), QStringLiteral("1|Aceito|31/02/2024"), "STATUSRETORNO"},
        {"Kit_D", cria<kit>(), QStringLiteral("1|11|10|K1|2|dez|01/03/2024"), "KIT"},
        {"Similar_D", cria<Similar>(), QStringLiteral("5|Analgésicos|01/03/2024"), "\"SIMILAR\""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.arquivo);
        // Compared with the count before the load and not with zero: LABORATORIO already has the
        // row made by produto(), and "SIMILAR" its row of code -1.
        const int antes = count(QLatin1String(c.tabela));
        const std::unique_ptr<EntidadeGenerica> entidade = c.entidade();
        // The result -1 and the unchanged count go together: a stopped load must leave no part of
        // the bad line behind.
        EXPECT_EQ(importa(*entidade, arquivoCarga(QLatin1String(c.arquivo), {c.ruim})), -1);
        EXPECT_EQ(count(QLatin1String(c.tabela)), antes);
    }
}

} // namespace
