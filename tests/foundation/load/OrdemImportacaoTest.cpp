/*
 * Tests the fixed order in which load files are imported: the numbered entries, the passes that
 * group them, and the match between a file name and an entry. The database test takes the expected
 * order from the schema's foreign keys, so moving an entry can break it even while the passes
 * still follow each other without a gap.
 */
#include "foundation/load/Layouts.h"
#include "foundation/load/OrdemImportacao.h"
#include "foundation/load/TableNames.h"
#include "support/db/TestDatabase.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

const QString suffix = QStringLiteral("_20240131235959123.atu");

TEST(OrdemImportacao, PassesCoverTheTableInOrder)
{
    ASSERT_EQ(load::ordemImportacaoArquivos().size(), 76u);
    EXPECT_STREQ(load::OrdemImportacaoArquivos(1).nome, "Company");
    EXPECT_STREQ(load::OrdemImportacaoArquivos(35).nome, "Produto_D");
    EXPECT_STREQ(load::OrdemImportacaoArquivos(76).nome, "Alvara_D");
    // Entries are numbered from 1, so 0 and 77 are the nearest numbers outside the table.
    EXPECT_THROW(load::OrdemImportacaoArquivos(0), std::out_of_range);
    EXPECT_THROW(load::OrdemImportacaoArquivos(77), std::out_of_range);

    // proxima is the entry the next pass must start with. If a pass ends at 10, the next must
    // start at 11, so a gap or an overlap fails; the check after the loop makes the last pass
    // reach the final entry.
    int proxima = load::OrdemImportacaoPrimeira;
    for (const load::PassoImportacao &p : load::passosImportacao()) {
        EXPECT_EQ(p.primeira, proxima);
        for (int i = p.primeira; i <= p.ultima; ++i)
            EXPECT_EQ(load::OrdemImportacaoArquivos(i).grupo, p.grupo) << i;
        proxima = p.ultima + 1;
    }
    EXPECT_EQ(proxima, load::OrdemImportacaoUltima + 1);
    // insert gives false for a name already present. Names are upper-cased first because files
    // match in any case, so two entries differing only in case would claim the same file.
    std::set<QString> nomes;
    for (const auto &e : load::ordemImportacaoArquivos())
        EXPECT_TRUE(nomes.insert(QString::fromLatin1(e.nome).toUpper()).second) << e.nome;
}

TEST(OrdemImportacao, FileMatchesItsEntryOnly)
{
    const struct
    {
        QString file;
        int entry;
        bool matches;
    } cases[] = {
        {"/x/carga/Produto_D" + suffix, 35, true},
        {"/x/carga/PRODUTO_d" + suffix, 35, true},          // any case
        {"/x/carga/Prod uto_D" + suffix, 35, true},         // blanks removed
        {"C:\\carga\\Desconto_D" + suffix, 50, true},
        {"/x/ItemDesconto_D" + suffix, 50, false},          // the whole prefix, not its end
        {"/x/Desconto_D" + suffix, 59, false},
        {"/x/Produto" + suffix, 35, false},                 // "_D" is part of the entry's name
        {"/x/Company" + suffix, 1, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(load::arquivoDaEntrada(c.file, load::OrdemImportacaoArquivos(c.entry)), c.matches)
            << c.file.toStdString() << " / " << c.entry;
}

// Every table is loaded after the tables its loaded columns refer to.
class OrdemImportacaoDb : public testsupport::DatabaseTest
{
};

TEST_F(OrdemImportacaoDb, ParentsComeFirst)
{
    // Maps each table that has a layout to its entry number. If two entries gave the same table,
    // emplace would keep the first.
    std::map<QString, int> posicao;
    for (int i = load::OrdemImportacaoPrimeira; i <= load::OrdemImportacaoUltima; ++i) {
        const QString tabela = load::tableNameFromFile(QString::fromLatin1(load::OrdemImportacaoArquivos(i).nome) + suffix);
        if (load::findLoadLayout(tabela))
            posicao.emplace(tabela, i);
    }
    // Reads the foreign keys from Firebird's system tables as child table, child column and parent
    // table. A key of several columns gives one row per column, and TRIM removes the padding of
    // the names.
    const auto chaves = rows(QStringLiteral(
        "SELECT TRIM(c.RDB$RELATION_NAME), TRIM(s.RDB$FIELD_NAME), TRIM(p.RDB$RELATION_NAME) "
        "FROM RDB$RELATION_CONSTRAINTS c "
        "JOIN RDB$REF_CONSTRAINTS r ON r.RDB$CONSTRAINT_NAME = c.RDB$CONSTRAINT_NAME "
        "JOIN RDB$RELATION_CONSTRAINTS p ON p.RDB$CONSTRAINT_NAME = r.RDB$CONST_NAME_UQ "
        "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
        "WHERE c.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'"));
    int vistas = 0;
    for (const QVariantList &k : chaves) {
        const QString filha = k[0].toString(), coluna = k[1].toString(), mae = k[2].toString();
        const load::LoadLayout *layout = load::findLoadLayout(filha);
        // A table that refers to itself cannot come before itself. The count calls also keep
        // posicao[...] below from inserting a 0 for a table outside the order.
        if (!layout || !posicao.count(filha) || !posicao.count(mae) || filha == mae)
            continue;
        // A key column that the layout does not fill puts no demand on the order, so such keys are
        // passed over.
        bool carregada = false;
        for (const load::LoadColumn &c : layout->columns)
            carregada = carregada || coluna == QLatin1StringView(c.column);
        if (!carregada)
            continue;
        ++vistas;
        EXPECT_LT(posicao[mae], posicao[filha]) << filha.toStdString() << "." << coluna.toStdString() << " -> "
                                                << mae.toStdString();
    }
    // Without this the test would pass even if the query or the filters left nothing to compare.
    EXPECT_GT(vistas, 40);
}

} // namespace
