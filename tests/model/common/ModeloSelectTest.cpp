// SQL templates that come from loaded data.
#include "foundation/connection/Erro.h"
#include "model/common/Catalogo.h"

#include <gtest/gtest.h>

namespace {

// One template and the text expected from it. A null second member marks a template that must be
// refused, so the loop below picks its check by that pointer alone.
struct Caso
{
    const char *modelo;
    const char *esperado;   // nullptr: refused
};

// A placeholder that fills a whole literal loses its quotes, while one inside a longer literal
// splits it into a concatenation: '%$VALOR%' gives ('%' || :P_VALOR || '%'). A single closing
// semicolon and the blanks after it are dropped. Semicolons inside literals, quoted names or
// comments end nothing.
const Caso casos[] = {
    {"SELECT CODCLIENTE AS DADO FROM CLIENTE WHERE CODCLIENTE = $VALOR",
     "SELECT CODCLIENTE AS DADO FROM CLIENTE WHERE CODCLIENTE = :P_VALOR"},
    {"SELECT C AS DADO FROM T WHERE F = '$VALOR' OR G = $VALOR", "SELECT C AS DADO FROM T WHERE F = :P_VALOR OR G = :P_VALOR"},
    {"SELECT C AS DADO FROM T WHERE F LIKE '%$VALOR%'", "SELECT C AS DADO FROM T WHERE F LIKE ('%' || :P_VALOR || '%')"},
    {"SELECT C AS DADO FROM T WHERE F = 'D''$VALOR'", "SELECT C AS DADO FROM T WHERE F = ('D''' || :P_VALOR)"},
    {"  -- o cliente\n  select 1 AS DADO FROM RDB$DATABASE ;  ", "  -- o cliente\n  select 1 AS DADO FROM RDB$DATABASE "},
    {"SELECT ';' AS DADO FROM \"T;X\" /* ; */", "SELECT ';' AS DADO FROM \"T;X\" /* ; */"},
    {"SELECT 1 AS DADO FROM RDB$DATABASE; DELETE FROM CLIENTE", nullptr},
    {"SELECT 1 AS DADO FROM RDB$DATABASE;;", nullptr},
    {"UPDATE CLIENTE SET NOME = 'X'", nullptr},
    {"DELETE FROM CLIENTE WHERE CODCLIENTE = $VALOR", nullptr},
    {"EXECUTE BLOCK RETURNS (DADO INTEGER) AS BEGIN DADO = 1; SUSPEND; END", nullptr},
    {"/* SELECT */ DELETE FROM CLIENTE", nullptr},
    {"SELECTION FROM T", nullptr},
    {"SELECT 'aberto AS DADO FROM T", nullptr},
    {"", nullptr},
};

TEST(ModeloSelect, OnlyOneSelectWithThePlaceHolderAsAParameter)
{
    for (const Caso &c : casos) {
        // All cases share the same two checks, so the trace names the template that failed.
        SCOPED_TRACE(c.modelo);
        const QString modelo = QString::fromUtf8(c.modelo);
        if (c.esperado) {
            EXPECT_EQ(model::selectDoModelo(modelo, QStringLiteral("$VALOR"), QStringLiteral("P_VALOR")).toStdString(),
                      std::string(c.esperado));
        } else {
            // The empty template is refused by exception too; it does not come back as an empty
            // string.
            EXPECT_THROW(model::selectDoModelo(modelo, QStringLiteral("$VALOR"), QStringLiteral("P_VALOR")),
                         entity::Erro);
        }
    }
}

TEST(ModeloSelect, IdentifiersAreQuoted)
{
    EXPECT_EQ(model::identificador(QStringLiteral("CLIENTE")), QStringLiteral("\"CLIENTE\""));
    // A quote inside the name is doubled, which keeps it part of the identifier instead of ending
    // it.
    EXPECT_EQ(model::identificador(QStringLiteral("A\"B")), QStringLiteral("\"A\"\"B\""));
}

} // namespace
