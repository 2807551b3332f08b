/*
 * Exercises the start of the importer: reading the six arguments, filling empty credentials from
 * the environment, deciding whether the window may open, mapping the mode text and masking the
 * password. The gate tests call iniciar with a fresh temporary folder as the installation and a
 * recorder in place of real message boxes, then look at abrirJanela and codigoSaida. Two kinds of
 * refusal are kept apart: a wrong argument count shows one error box and ends with 0, while a gate
 * that stays closed ends with -1 and no box.
 */
#include "Fakes.h"
#include "importer/app/Entrada.h"
#include "support/TempDir.h"

#include <QDir>

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace importerapp;
using importertest::CaixasGravadas;
using testsupport::TempDir;

namespace {

// The position of each value matters, since lerArgumentos reads them by place: user, password,
// database, two further arguments and the mode last. The default credentials are not empty, so
// tests about other things do not depend on the environment fallback.
QStringList seis(const QString &modo, const QString &usuario = QStringLiteral("u"),
                 const QString &senha = QStringLiteral("s"))
{
    return {usuario, senha, QStringLiteral("/db/QUILLOTRA.FDB"), QStringLiteral("NULL"),
            QStringLiteral("/x/QUILLOTRA.SQL"), modo};
}

} // namespace

TEST(ImporterEntry, ArgumentCountOtherThanSixShowsTheBoxAndEndsWithZero)
{
    TempDir dir;
    // This file would open the gate in IMPCARGAEXTERNAL, so the argument count is the only reason
    // left for refusing the run.
    testsupport::writeFile(dir.file(QStringLiteral("Retorno/A.TBL")), "x");
    const QStringList six = seis(QStringLiteral("IMPCARGAEXTERNAL"));
    for (const int count : {0, 5, 7}) {
        SCOPED_TRACE(count);
        QStringList args = six;
        // Only one of the two loops acts on a pass: 0 and 5 cut from the end, so 5 loses just the
        // mode, and 7 appends one value.
        while (args.size() > count)
            args.removeLast();
        while (args.size() < count)
            args << QStringLiteral("extra");
        CaixasGravadas caixas;
        const Inicio inicio = iniciar(args, {}, dir.path(), caixas);
        EXPECT_FALSE(inicio.abrirJanela);
        EXPECT_EQ(inicio.codigoSaida, 0);
        // An ASSERT, because the checks below index the first box and would read past an empty
        // list.
        ASSERT_EQ(caixas.caixas.size(), 1);
        EXPECT_EQ(caixas.caixas[0].titulo, QStringLiteral("Parâmetros inválidos"));
        EXPECT_EQ(caixas.caixas[0].texto, QStringLiteral("Ocorreu um erro executando o z8 Importador de Carga."));
        EXPECT_EQ(caixas.caixas[0].icone, Caixa::Icone::Erro);
        EXPECT_FALSE(caixas.caixas[0].comCancelar);
    }
}

// Each credential falls back on its own: with a user given and an empty password, the user stays
// and only the password comes from the environment. With no variables set, both stay empty and
// reading still succeeds, because an empty string still fills its position in the count of six.
TEST(ImporterEntry, CredentialsComeFromTheEnvironmentWhenTheirPositionsAreEmpty)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("ISC_USER"), QStringLiteral("Z8DATABASE"));
    env.insert(QStringLiteral("ISC_PASSWORD"), QStringLiteral("segredo"));
    struct Case
    {
        QString usuario, senha;
        bool comAmbiente;
        QString esperadoUsuario, esperadaSenha;
    };
    const Case cases[] = {
        {"", "", true, "Z8DATABASE", "segredo"},
        {"SYSDBA", "masterkey", true, "SYSDBA", "masterkey"},
        {"SYSDBA", "", true, "SYSDBA", "segredo"},
        {"", "", false, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.usuario.toStdString() + "/" + c.senha.toStdString());
        Argumentos a;
        ASSERT_TRUE(lerArgumentos(seis(QStringLiteral("IMPCARGA"), c.usuario, c.senha),
                                  c.comAmbiente ? env : QProcessEnvironment{}, a));
        EXPECT_EQ(a.usuario, c.esperadoUsuario);
        EXPECT_EQ(a.senha, c.esperadaSenha);
        EXPECT_EQ(a.banco, QStringLiteral("/db/QUILLOTRA.FDB"));
        EXPECT_EQ(a.argumento4, QStringLiteral("NULL"));
        EXPECT_EQ(a.argumento5, QStringLiteral("/x/QUILLOTRA.SQL"));
        EXPECT_EQ(a.modo, QStringLiteral("IMPCARGA"));
    }
}

// Extensions match by case: carga.atu opens the gate, CARGA.ATU does not. A name that starts with
// a dot, a folder named like a table and a bare TBL without a dot do not count either.
TEST(ImporterEntry, GateCountsOnlyPlainFilesWithTheExactExtensions)
{
    struct Case
    {
        QStringList files; // in Retorno/; a name ending in '/' is a folder
        QString modo;
        bool abre;
    };
    const Case cases[] = {
        {{}, "IMPCARGAEXTERNAL", false},
        {{"TMP_PRODUTO.TBL"}, "IMPCARGAEXTERNAL", true},
        {{"QUILLOTRA.FDB"}, "IMPCARGAEXTERNAL", true},
        {{"carga.atu"}, "IMPCARGAEXTERNAL", true},
        {{"tmp_produto.tbl", "TMP_X.Tbl", "QUILLOTRA.fdb", "CARGA.ATU", "NOTAS.TXT", "TBL"}, "IMPCARGAEXTERNAL", false},
        {{".TMP_OCULTO.TBL"}, "IMPCARGAEXTERNAL", false},
        {{"PASTA.TBL/"}, "IMPCARGAEXTERNAL", false},
        {{}, "IMPCARGA", false},
        {{}, "OUTRO", false},
        {{"x.atu"}, "APAGARBD", true},
        // The dump and erase modes do not read Retorno/.
        {{}, "APAGARBD", true},
        {{}, "EXPDUMP", true},
        {{}, "IMPDUMP", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.modo + " " + c.files.join(',')).toStdString());
        TempDir dir;
        // Created even when the case has no files, so those rows test an empty folder; a missing
        // one has its own test.
        QDir().mkpath(dir.file(QStringLiteral("Retorno")));
        for (const QString &f : c.files) {
            if (f.endsWith(u'/'))
                QDir().mkpath(dir.file(QStringLiteral("Retorno/") + f));
            else
                testsupport::writeFile(dir.file(QStringLiteral("Retorno/") + f), "x");
        }
        CaixasGravadas caixas;
        const Inicio inicio = iniciar(seis(c.modo), {}, dir.path(), caixas);
        EXPECT_EQ(inicio.abrirJanela, c.abre);
        // A closed gate has to be told apart from a run that ended well, hence -1 and not 0.
        EXPECT_EQ(inicio.codigoSaida, c.abre ? 0 : -1);
        EXPECT_TRUE(caixas.caixas.isEmpty());
    }
}

TEST(ImporterEntry, WithoutRetornoFolderTheGateEndsTheRun)
{
    TempDir dir;
    CaixasGravadas caixas;
    const Inicio inicio = iniciar(seis(QStringLiteral("IMPCARGAEXTERNAL")), {}, dir.path(), caixas);
    EXPECT_FALSE(inicio.abrirJanela);
    EXPECT_EQ(inicio.codigoSaida, -1);
}

// Both load modes restart the main program, but only IMPCARGAEXTERNAL also waits for it. A known
// name in another case, such as ApagarBD, becomes Modo::Outro and so does neither.
TEST(ImporterEntry, ModesAreComparedCaseSensitively)
{
    struct Case
    {
        QString text;
        Modo modo;
        bool reinicia;
        bool espera;
    };
    const Case cases[] = {
        {"IMPCARGAEXTERNAL", Modo::CargaExterna, true, true},
        {"IMPCARGA", Modo::Carga, true, false},
        {"EXPDUMP", Modo::ExportarDump, false, false},
        {"IMPDUMP", Modo::ImportarDump, false, false},
        {"APAGARBD", Modo::ApagarBanco, false, false},
        {"impcargaexternal", Modo::Outro, false, false},
        {"ApagarBD", Modo::Outro, false, false},
        {"", Modo::Outro, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(modoDe(c.text), c.modo);
        EXPECT_EQ(reiniciaPrincipal(modoDe(c.text)), c.reinicia);
        EXPECT_EQ(esperaPrincipal(modoDe(c.text)), c.espera);
    }
}

// The password is the third entry, after the program name and the user. It is overwritten in place
// with as many asterisks as it has characters, nine for the nine letters here, so the argument
// keeps its length. An empty password stays empty, and a list that stops before that position is
// left as it was.
TEST(ImporterEntry, APasswordArgumentIsHiddenFromTheProcessList)
{
    struct Case
    {
        std::vector<std::string> args;
        std::vector<std::string> depois;
    };
    const Case cases[] = {
        {{"Importador", "SYSDBA", "masterkey", "/db"}, {"Importador", "SYSDBA", "*********", "/db"}},
        {{"Importador", "", "", "/db"}, {"Importador", "", "", "/db"}},
        {{"Importador", "SYSDBA"}, {"Importador", "SYSDBA"}},
    };
    for (const Case &c : cases) {
        // A writable copy, since the function writes through the pointers. The strings must not be
        // resized or moved once argv holds their addresses.
        std::vector<std::string> storage = c.args;
        std::vector<char *> argv;
        for (std::string &a : storage)
            argv.push_back(a.data());
        ocultarSenha(static_cast<int>(argv.size()), argv.data());
        std::vector<std::string> depois;
        for (char *a : argv)
            depois.emplace_back(a);
        EXPECT_EQ(depois, c.depois);
    }
}
