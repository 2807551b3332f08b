/*
 * Checks the translation of a value from an import file into the primary key of a row, as
 * described by a RELACIONAMENTO row. A relationship either names a table with its search and
 * result columns, or holds a SELECT template in which $VALOR is replaced. The same table of cases
 * runs through Relacionamento, which translates one value at a time, and through
 * TradutorRelacionamento, which serves a whole import inside one transaction, and both must agree.
 * A positive result is the key, 0 means no translation and -1 a refused or failed one. Templates
 * come from data, so the tests also compare the database before and after.
 */
#include "model/relacionamento/Relacionamento.h"
#include "model/relacionamento/TradutorRelacionamento.h"

#include "model/common/ModelTestFixture.h"

namespace {

// Customer 7 has a code made only of digits, which can be searched as text, and customer 8 a code
// with a quote, which would break a statement that pasted the value in.
class Relacionamentos : public modeltest::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        cliente(7, QStringLiteral("123"));
        cliente(8, QStringLiteral("O'Brien"));
    }

    void cliente(int codigo, const QString &fornec)
    {
        testsupport::insert(banco(), QStringLiteral("CLIENTE"),
                        {{QStringLiteral("CODCLIENTE"), codigo}, {QStringLiteral("CODCLIENTEFORNEC"), fornec},
                         {QStringLiteral("NOME"), QStringLiteral("C%1").arg(codigo)}});
    }

    // A relationship by table (sql 0) or by template (sql 1).
    void relacionamento(int codigo, int sql, const QString &campo, const QString &tabela, const QString &resultado,
                        const QString &modelo = {})
    {
        testsupport::insert(banco(), QStringLiteral("RELACIONAMENTO"),
                        {{QStringLiteral("CODRELACIONAMENTO"), codigo},
                         {QStringLiteral("RELACIONAMENTOSQL"), sql},
                         {QStringLiteral("CAMPOPESQUISA"), campo},
                         {QStringLiteral("TABELAPESQUISA"), tabela},
                         {QStringLiteral("CAMPORESULTADOPK"), resultado},
                         {QStringLiteral("CONSULTAIMPORTACAO"), modelo},
                         {QStringLiteral("DATAATUALIZACAO"), QDateTime(QDate(2024, 3, 1), QTime(0, 0))}});
    }

    // A full picture of the customers as text. Taken before and after the cases, it reveals a
    // deleted row or a changed name.
    QStringList clientes()
    {
        return testsupport::column(banco(), QStringLiteral("SELECT CODCLIENTE || '=' || CODCLIENTEFORNEC || '=' || NOME"
                                                       " FROM CLIENTE ORDER BY CODCLIENTE"));
    }
};

struct Caso
{
    const char *nome;
    // 0 searches by table and columns, and 1 runs the template in modelo. The fields of the other
    // way stay empty.
    int sql;
    const char *campo;
    const char *tabela;
    const char *resultado;
    const char *modelo;
    const char *valor;
    // Kind of the value: 1 is a number and 2 is text. With a table search, another kind gives 0.
    int tipo;
    // The key found, 0 for no translation, or -1 when the statement is refused or fails.
    int esperado;
};

// A missing table gives 0 in a table search but -1 in a template, while a missing column gives -1
// in both. Blanks inside the value are dropped, so "12 3" finds code 123 and customer 7. The large
// keys are 2^32 + 1: cut to 32 bits they would become 1, which looks like a good key, so -1 is
// expected instead.
const Caso casos[] = {
    {"blanks removed", 0, "codclientefornec", "Cliente_D", "CODCLIENTE", "", "12 3", 2, 7},
    {"integer column", 0, "CODCLIENTE", "CLIENTE", "CODCLIENTE", "", "8", 1, 8},
    {"no row", 0, "CODCLIENTEFORNEC", "CLIENTE", "CODCLIENTE", "", "999", 2, 0},
    {"value with a quote", 0, "CODCLIENTEFORNEC", "CLIENTE", "CODCLIENTE", "", "O'Brien", 2, 8},
    {"value that would widen the query", 0, "CODCLIENTEFORNEC", "CLIENTE", "CODCLIENTE", "", "x' OR '1'='1", 2, 0},
    {"missing table", 0, "CODCLIENTEFORNEC", "NAOEXISTE", "CODCLIENTE", "", "123", 2, 0},
    {"system table", 0, "RDB$RELATION_NAME", "RDB$RELATIONS", "RDB$RELATION_ID", "", "CLIENTE", 2, 0},
    {"missing column", 0, "NAOEXISTE", "CLIENTE", "CODCLIENTE", "", "123", 2, -1},
    {"kind other than 1 or 2", 0, "CODCLIENTEFORNEC", "CLIENTE", "CODCLIENTE", "", "123", 3, 0},
    {"template by number", 1, "", "", "", "select codcliente as dado from cliente_d where codcliente = $VALOR", "8", 1, 8},
    {"template with the value in quotes", 1, "", "", "",
     "SELECT CODCLIENTE AS dado FROM CLIENTE WHERE CODCLIENTEFORNEC = '$VALOR'", "1 23", 2, 7},
    {"template with no row", 1, "", "", "", "SELECT CODCLIENTE AS DADO FROM CLIENTE WHERE CODCLIENTE = $VALOR", "5", 1,
     0},
    {"number that is not one", 1, "", "", "", "SELECT CODCLIENTE AS DADO FROM CLIENTE WHERE CODCLIENTE = $VALOR",
     "7 OR 1=1", 1, -1},
    {"second statement", 1, "", "", "", "SELECT CODCLIENTE AS DADO FROM CLIENTE; DELETE FROM CLIENTE", "1", 1, -1},
    {"delete", 1, "", "", "", "DELETE FROM CLIENTE WHERE CODCLIENTE = $VALOR", "7", 1, -1},
    {"update", 1, "", "", "", "UPDATE CLIENTE SET NOME = 'X' WHERE CODCLIENTE = $VALOR", "7", 1, -1},
    {"select of a procedure that writes", 1, "", "", "",
     "SELECT O_RESULTADO AS DADO FROM CRIATABELATEMPORARIA('TMP_CLIENTE', 'CLIENTE')", "1", 1, -1},
    {"execute block", 1, "", "", "",
     "EXECUTE BLOCK RETURNS (DADO INTEGER) AS BEGIN DELETE FROM CLIENTE; DADO = 1; SUSPEND; END", "1", 1, -1},
    {"template naming a missing table", 1, "", "", "", "SELECT X AS DADO FROM NAOEXISTE WHERE X = $VALOR", "1", 1, -1},
    {"template naming a missing column", 1, "", "", "", "SELECT NAOEXISTE AS DADO FROM CLIENTE", "1", 1, -1},
    {"template without the column dado", 1, "", "", "", "SELECT CODCLIENTE FROM CLIENTE", "1", 1, -1},
    {"key beyond 32 bits", 1, "", "", "", "SELECT CAST(4294967297 AS BIGINT) AS DADO FROM RDB$DATABASE", "1", 1, -1},
    {"decimal key beyond 32 bits", 1, "", "", "", "SELECT CAST(4294967297.00 AS NUMERIC(18,2)) AS DADO FROM RDB$DATABASE",
     "1", 1, -1},
};

TEST_F(Relacionamentos, TranslatesValuesAndRefusesWhatIsNotOneSelect)
{
    const QStringList antes = clientes();
    Relacionamento r;
    int codigo = 100;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The key is raised before use, so the first case gets relationship 101 and the second
        // 102.
        relacionamento(++codigo, c.sql, QString::fromUtf8(c.campo), QString::fromUtf8(c.tabela),
                       QString::fromUtf8(c.resultado), QString::fromUtf8(c.modelo));
        EXPECT_EQ(r.recuperaChavePrimaria(QString::fromUtf8(c.valor), codigo, c.tipo), c.esperado);
    }
    EXPECT_EQ(clientes(), antes);
    // One template selects from a procedure that would create TMP_CLIENTE. Comparing customers
    // would not reveal that, so the system catalogue is asked as well.
    EXPECT_EQ(testsupport::scalar(banco(), QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS"
                                                      " WHERE RDB$RELATION_NAME = 'TMP_CLIENTE'"))
                  .toInt(),
              0);
}

// The translator of one import gives what recuperaChavePrimaria gives, also
// when each relationship is asked twice (its statement run again) and when
// the value changes kind, and writes nothing either.
TEST_F(Relacionamentos, TheImportTranslatorGivesTheSameKeys)
{
    int codigo = 100;
    for (const Caso &c : casos)
        relacionamento(++codigo, c.sql, QString::fromUtf8(c.campo), QString::fromUtf8(c.tabela),
                       QString::fromUtf8(c.resultado), QString::fromUtf8(c.modelo));
    const QStringList antes = clientes();
    {
        // A read-only transaction makes the database itself reject writes. The inner block ends
        // the translator first and then its transaction, before the customers are read again.
        db::Transaction tr(banco(), db::TransactionOptions::readOnlyCommitted());
        TradutorRelacionamento tradutor(tr);
        for (int vez = 0; vez < 2; ++vez) {
            // Starting again from 100 gives each case the same relationship as in the first round,
            // so the second round repeats every request.
            codigo = 100;
            for (const Caso &c : casos) {
                SCOPED_TRACE(c.nome);
                EXPECT_EQ(tradutor.recuperaChavePrimaria(QString::fromUtf8(c.valor), ++codigo, c.tipo), c.esperado);
            }
        }
        // One relationship, other values: a key, no row, a value that is no number.
        EXPECT_EQ(tradutor.recuperaChavePrimaria(QStringLiteral("7"), 102, 1), 7);
        // Relationship 102 is the "integer column" case, which looks up CODCLIENTE in CLIENTE. No
        // customer has key 6.
        EXPECT_EQ(tradutor.recuperaChavePrimaria(QStringLiteral("6"), 102, 1), 0);
        EXPECT_EQ(tradutor.recuperaChavePrimaria(QStringLiteral("x"), 102, 1), -1);
        // A good value right after the rejected "x" shows that one failure does not spoil the
        // relationship for the values that follow.
        EXPECT_EQ(tradutor.recuperaChavePrimaria(QStringLiteral("8"), 102, 1), 8);
        // Relationship 0 and the unknown 99 both mean that there is nothing to translate, so the
        // result is 0 and not an error.
        EXPECT_EQ(tradutor.recuperaChavePrimaria(QStringLiteral("123"), 0, 2), 0);
        EXPECT_EQ(tradutor.recuperaChavePrimaria(QStringLiteral("123"), 99, 2), 0);
    }
    EXPECT_EQ(clientes(), antes);
    EXPECT_EQ(testsupport::scalar(banco(), QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS"
                                                      " WHERE RDB$RELATION_NAME = 'TMP_CLIENTE'"))
                  .toInt(),
              0);
}

// Many texts of one table: once the table is read, what the database takes
// as equal still decides (trailing blanks do not count, case does), a row
// added afterwards is found, and of two equal rows the first is taken.
TEST_F(Relacionamentos, ManyTextsOfOneTableGiveTheKeysOfOneByOne)
{
    relacionamento(1, 0, QStringLiteral("CODCLIENTEFORNEC"), QStringLiteral("CLIENTE"), QStringLiteral("CODCLIENTE"));
    for (int i = 10; i < 30; ++i)
        cliente(i, QStringLiteral("F%1").arg(i));
    // Stored with two trailing blanks, yet the search for "G30" must find it, as SQL comparison
    // ignores blanks at the end.
    cliente(30, QStringLiteral("G30  "));
    // A second row with the code F15. Customer 15 has it too and comes first, so 15 is the key
    // expected.
    cliente(31, QStringLiteral("F15"));
    struct Valor
    {
        const char *valor;
        int esperado;
    };
    // The seventeen texts mix hits and misses. "F 29" loses its blank and gives 29, "f12" differs
    // in case and gives 0, and F99 has no row yet.
    const Valor antes[] = {{"F10", 10}, {"F11", 11}, {"F12", 12}, {"F13", 13}, {"F14", 14}, {"F15", 15},
                           {"F16", 16}, {"F17", 17}, {"F18", 18}, {"F19", 19}, {"F 29", 29}, {"f12", 0},
                           {"G30", 30}, {"123", 7}, {"O'Brien", 8}, {"x' OR '1'='1", 0}, {"F99", 0}};
    // F99 was a miss in the first list and must now give 99, so an earlier miss may not be
    // remembered as final. F20 is asked for the first time here, after the table has been in use.
    const Valor depois[] = {{"F99", 99}, {"F20", 20}, {"f20", 0}};
    Relacionamento umAUm;
    // Reading committed data matters here: a transaction fixed on the state at its start would not
    // see the customer added halfway through.
    db::Transaction tr(banco(), db::TransactionOptions::readOnlyCommitted());
    TradutorRelacionamento tradutor(tr);
    // Asks both translators for the same value, so a difference between them shows up at the text
    // that caused it.
    const auto confere = [&](const Valor &v) {
        SCOPED_TRACE(v.valor);
        EXPECT_EQ(tradutor.recuperaChavePrimaria(QString::fromUtf8(v.valor), 1, 2), v.esperado);
        EXPECT_EQ(umAUm.recuperaChavePrimaria(QString::fromUtf8(v.valor), 1, 2), v.esperado);
    };
    for (const Valor &v : antes)
        confere(v);
    cliente(99, QStringLiteral("F99"));
    for (const Valor &v : depois)
        confere(v);
}

TEST_F(Relacionamentos, TheTableStatementNamesOnlyCheckedQuotedNames)
{
    // The names are stored in mixed case, and the table carries the suffix _D, so that the
    // statement below has something to normalise.
    relacionamento(1, 0, QStringLiteral("codclientefornec"), QStringLiteral("Cliente_D"), QStringLiteral("CodCliente"));
    Relacionamento r;
    EXPECT_EQ(r.recuperaChavePrimaria(QStringLiteral("123"), 1, 2), 7);
    // A quoted name is matched with its exact case, so the names must be in upper case before the
    // quotes go on. The suffix is gone, and the value travels as a parameter, never as part of the
    // text.
    EXPECT_EQ(CriaDmRelacionamento().sqlChavePrimaria,
              QStringLiteral("SELECT \"CODCLIENTE\" FROM \"CLIENTE\" WHERE \"CODCLIENTEFORNEC\" = :P_VALOR"));
}

TEST_F(Relacionamentos, NoRelationshipMeansNoTranslation)
{
    Relacionamento r;
    EXPECT_EQ(r.recuperaChavePrimaria(QStringLiteral("123"), 99, 2), 0);   // no such row
    // Key 0 or less never reaches the database.
    DmQuillotra::instance().configure(dir.file(QStringLiteral("nao-existe.fdb")), QStringLiteral("SYSDBA"),
                                      QStringLiteral("masterkey"));
    EXPECT_EQ(r.recuperaChavePrimaria(QStringLiteral("123"), 0, 2), 0);
    EXPECT_EQ(r.recuperaChavePrimaria(QStringLiteral("123"), -1, 1), 0);
    // No relationship exists in this test, so a database that answered would give 0. The -1 shows
    // that key 1 did go to the database, which cannot be opened.
    EXPECT_EQ(r.recuperaChavePrimaria(QStringLiteral("123"), 1, 2), -1);   // a key does
}

TEST_F(Relacionamentos, LoadFileAndLookUps)
{
    const QString arquivo = arquivoCarga(
        QStringLiteral("Relacionamento_D"),
        {QStringLiteral("1|0|CODCLIENTEFORNEC|Cliente_D|CODCLIENTE|||01/03/2024"),
         QStringLiteral("2|1||||SELECT CODCLIENTE AS DADO FROM CLIENTE WHERE CODCLIENTE = $VALOR|SELECT 1|01/03/2024")});
    Relacionamento r;
    ASSERT_EQ(importa(r, arquivo), 0) << logImportacao().toStdString();

    EXPECT_EQ(r.quantidade(), 2);
    // Without a key the call returns the number of rows and copies the first one.
    EXPECT_EQ(r.dadoRelacionamento(), 2);
    EXPECT_EQ(r.getCodRelacionamento(), 1);
    // The table name stays as it was loaded. It is normalised only for the search, so the getter
    // still shows the suffix.
    EXPECT_EQ(r.getTabelaPesquisa(), QStringLiteral("Cliente_D"));
    EXPECT_TRUE(r.getConsultaImportacao().isEmpty());
    // A missing key gives -1 here, unlike a translation, where a missing relationship gives 0.
    EXPECT_EQ(r.dadoRelacionamento(3), -1);
    Relacionamento segundo(2);
    EXPECT_EQ(segundo.getRelacionamentoSql(), 1);
    EXPECT_EQ(segundo.getConsultaExportacao(), QStringLiteral("SELECT 1"));
    EXPECT_EQ(segundo.getDataAtualizacao(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));

    // The loaded rows are used for real translations, one by table and one by template, which
    // proves that the fields landed in the right columns.
    EXPECT_EQ(r.recuperaChavePrimaria(QStringLiteral("123"), 1, 2), 7);
    EXPECT_EQ(r.recuperaChavePrimaria(QStringLiteral("8"), 2, 1), 8);
}

} // namespace
