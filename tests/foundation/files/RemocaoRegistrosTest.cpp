/*
 * Checks how a removal file becomes deletions in the database. The file alternates a table line
 * ending in _D with a line of comma-separated keys. The keys are parsed as 32-bit integers and
 * joined again into size-limited lists, and the outcome shows in the remaining rows, the log lines
 * and the progress caption. A bad pair is logged and passed over, while a file that can't be
 * opened or read makes the whole run return -1.
 */
#include "foundation/files/RemocaoRegistros.h"

#include "support/db/TestDatabase.h"
#include "foundation/load/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(RemocaoRegistros, IntegerKeysOnly)
{
    // Spaces are trimmed and the empty item between the two commas is dropped, so three keys
    // remain.
    EXPECT_EQ(files::chavesInteiras("1, 2,,-3 "), QList<qint32>({1, 2, -3}));
    // An empty text gives an empty list, which callers must tell apart from nullopt, the answer
    // for a text that isn't a list of integers.
    EXPECT_EQ(files::chavesInteiras(""), QList<qint32>());
    // One bad item rejects the whole text, so no part of it can reach an SQL condition.
    EXPECT_EQ(files::chavesInteiras("1,2) OR (1=1"), std::nullopt);
    EXPECT_EQ(files::chavesInteiras("1;2"), std::nullopt);
    EXPECT_EQ(files::chavesInteiras("1.5"), std::nullopt);
    // One above the largest qint32. The next check shows that the smallest value is still
    // accepted.
    EXPECT_EQ(files::chavesInteiras("2147483648"), std::nullopt);
    EXPECT_EQ(files::chavesInteiras("-2147483648"), QList<qint32>({INT_MIN}));
}

TEST(RemocaoRegistros, LongListsGoInParts)
{
    QList<qint32> keys;
    for (int i = 0; i < 3000; ++i)
        keys << 100000 + i;
    // Six digits and a comma make 7 characters a key, so 585 keys fill 4094 of the 4096 characters
    // and 3000 keys need at least six parts.
    const QStringList parts = files::partesDaLista(keys);
    ASSERT_GT(parts.size(), 1);
    QStringList all;
    for (const QString &p : parts) {
        EXPECT_LE(p.size(), 4096);
        all << p.split(',');
    }
    EXPECT_EQ(all.size(), 3000);
    EXPECT_EQ(all.first(), "100000");
    EXPECT_EQ(all.last(), "102999");
}

class RemocaoRegistrosDb : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        // The override replaces the base set-up, so it must be called explicitly, and before the
        // inserts.
        DatabaseTest::SetUp();
        for (int c : {901, 902, 903, 904})
            insert("CATEGORIA", {{"CODCATEGORIA", c}});
        for (int c : {801, 802})
            insert("LABORATORIO", {{"CODLABORATORIO", c}});
    }
    QStringList categorias()
    {
        // The range leaves out lower codes, and the ordering makes the list comparable item by
        // item.
        return column("SELECT CODCATEGORIA FROM CATEGORIA WHERE CODCATEGORIA > 900 ORDER BY 1");
    }

    // GoogleTest builds a new fixture for each test, so the log is in place before SetUp runs.
    loadtest::ImportLog log;
};

TEST_F(RemocaoRegistrosDb, RemovesTheListedKeys)
{
    // The lines pair up as table and keys. The fourth pair has a key text that isn't numeric, the
    // fifth has an empty table name and leaves no log line, and the last table has no key line, so
    // it is logged but deletes nothing.
    const QString f = loadtest::writeLines(dir.file("registrosremovidos.atu"),
                                           {"Categoria_D", "901, 903", "Laboratorio_D ", "802",
                                            "NaoExiste_D", "1", "Categoria_D", "904) OR (1=1", "",
                                            "5", "Laboratorio_D"});
    loadtest::RecordingProgress progress;
    progress.caption = QStringLiteral("Removendo registros...");
    // The unknown table and the rejected keys don't change the result: 0 means the file was read
    // to its end.
    EXPECT_EQ(files::removerRegistros(f, database, progress), 0);

    EXPECT_EQ(categorias(), QStringList({"902", "904"}));
    EXPECT_EQ(column("SELECT CODLABORATORIO FROM LABORATORIO WHERE CODLABORATORIO > 800"),
              QStringList({"801"}));
    EXPECT_EQ(log.lines(), QStringList({"[REMOCAO REGISTROS ARQUIVO][INICIO]",
                                        "[REMOCAO REGISTROS ARQUIVO][Categoria]",
                                        "[REMOCAO REGISTROS ARQUIVO][Laboratorio]",
                                        "[REMOCAO REGISTROS ARQUIVO][ERRO] TABELA: NaoExiste - TABELA NAO ENCONTRADA",
                                        "[REMOCAO REGISTROS ARQUIVO][NaoExiste]",
                                        "[REMOCAO REGISTROS ARQUIVO][ERRO] TABELA: Categoria - CHAVES NAO NUMERICAS",
                                        "[REMOCAO REGISTROS ARQUIVO][Categoria]",
                                        "[REMOCAO REGISTROS ARQUIVO][Laboratorio]",
                                        "[REMOCAO REGISTROS ARQUIVO][FIM]"}));
    EXPECT_TRUE(progress.texts.contains(QStringLiteral("Removendo registros de Categoria")));
    EXPECT_EQ(progress.caption, QStringLiteral("Removendo registros..."));    // restored at the end
    EXPECT_EQ(progress.maximum, 1);
}

TEST_F(RemocaoRegistrosDb, MissingFile)
{
    loadtest::RecordingProgress progress;
    progress.caption = QStringLiteral("Legenda");
    EXPECT_EQ(files::removerRegistros(dir.file("nao.atu"), database, progress), -1);
    EXPECT_EQ(log.lines(), QStringList({"[REMOCAO REGISTROS ARQUIVO][INICIO]", "[REMOCAO REGISTROS ARQUIVO][FIM]"}));
    EXPECT_EQ(progress.caption, QStringLiteral("Legenda"));
    EXPECT_EQ(categorias().size(), 4);
}

// A read error part-way is a failure, not the end of the file.
TEST_F(RemocaoRegistrosDb, ReadErrorIsAFailure)
{
    const QString unreadable = QStringLiteral("/proc/self/mem"); // a regular file whose reading fails
    loadtest::RecordingProgress progress;
    progress.caption = QStringLiteral("Legenda");
    EXPECT_EQ(files::removerRegistros(unreadable, database, progress), -1);
    const QStringList lines = log.lines();
    // Stops the test here if the count differs, since the at() calls below need three lines.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("[REMOCAO REGISTROS ARQUIVO][ERRO] /proc/self/mem - ")));
    EXPECT_EQ(lines.at(2), QStringLiteral("[REMOCAO REGISTROS ARQUIVO][FIM]"));
    EXPECT_EQ(progress.caption, QStringLiteral("Legenda"));
}

} // namespace
