/*
 * Checks the rules behind the contact and about screens without opening a window. The contact list
 * is read from an INI file written to a temporary folder, while sizes, positions, version text and
 * permitted addresses come from functions called with literal values. Most of these run through
 * tables of cases whose input is added to the failure message, so a failing row can be told from
 * the others.
 */
#include "screens/contact/presenter/ContactPresenter.h"

#include "foundation/utils/Edition.h"
#include "foundation/utils/Erro.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace screens;

namespace {

TEST(ContactList, StateLinesFromAnySectionSortedByName)
{
    testsupport::TempDir dir;
    // Three of these lines count, whichever section they are in. TELEFONESPINT gives the state SP
    // with " - Interior" after its name; telefoneMG is left out because the key's case matters,
    // and SUBMODEL and SERVERIP are no phone keys.
    const QString arquivo = testsupport::writeFile(
        dir.file(QStringLiteral("Ferrolo.ini")),
        "[SORVANE]\r\nSUBMODEL=Q0005\r\nTELEFONESPINT=0800 111 2222\r\n[VANTORIM]\r\nTELEFONESP=(11) 3333-4444\r\n"
        "TELEFONERJ=(21) 2222-1111\r\ntelefoneMG=(31) 1\r\nSERVERIP=10.0.0.1\r\n");
    const QList<Contato> lista = lerContatos(arquivo);
    const QString sp = Utils::getDescricaoUf(QStringLiteral("SP"));
    const QString rj = Utils::getDescricaoUf(QStringLiteral("RJ"));
    ASSERT_FALSE(sp.isEmpty());
    // An ASSERT, since the lines below index into the list.
    ASSERT_EQ(lista.size(), 3);
    // RJ comes first although the file names SP earlier: the order is by state name, and the plain
    // name precedes its longer "Interior" form.
    EXPECT_EQ(lista[0].nome, rj);
    EXPECT_EQ(lista[0].telefone, QStringLiteral("(21) 2222-1111"));
    EXPECT_EQ(lista[1].nome, sp);
    EXPECT_EQ(lista[1].telefone, QStringLiteral("(11) 3333-4444"));
    EXPECT_EQ(lista[2].nome, sp + QStringLiteral(" - Interior"));
    EXPECT_EQ(lista[2].telefone, QStringLiteral("0800 111 2222"));
    for (const Contato &c : lista) {
        EXPECT_EQ(c.uf.size(), 2);
        EXPECT_TRUE(c.contato.isEmpty());
        EXPECT_TRUE(c.cnpj.isEmpty());
    }
    EXPECT_EQ(lista[2].uf, QStringLiteral("SP"));

    try {
        lerContatos(dir.file(QStringLiteral("nada.ini")));
        // Reached only when nothing was thrown; without it a missing error would pass unnoticed.
        ADD_FAILURE() << "no error for a missing file";
    } catch (const Utils::Erro &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Erro criando resultSet Fale Conosco"));
    }
}

TEST(ContactList, FontSizesByWindowSize)
{
    // Going over either limit is enough for the next size: 801x480 leaves the smallest step by
    // width alone, and 700x769 reaches the largest by height alone. The limits themselves, 800x600
    // and 1024x768, still belong to the lower step.
    const struct
    {
        int w, h, grupo, form, grade;
    } casos[] = {
        {640, 480, 8, 8, 8},   {800, 600, 8, 8, 8},    {801, 480, 10, 11, 9},
        {1024, 768, 10, 11, 9}, {1025, 700, 11, 13, 9}, {700, 769, 11, 13, 9},
    };
    for (const auto &c : casos) {
        const FontesContato f = fontesContato(c.w, c.h);
        EXPECT_EQ(f.grupo, c.grupo) << c.w << "x" << c.h;
        EXPECT_EQ(f.form, c.form) << c.w << "x" << c.h;
        EXPECT_EQ(f.grade, c.grade) << c.w << "x" << c.h;
    }
    EXPECT_EQ(larguraColunaContato(1024), 338);
}

TEST(AboutPanel, PositionOverTheCaller)
{
    // The text holds left, top, height and width, in that order, and the results fit a panel of
    // 600 by 330 centred on the caller. For the first case, left is 100 + (800 - 600) / 2 = 200
    // and top is 50 + (600 - 330) / 2 = 185. The second gives -99 / 2 = -49, rounded towards zero.
    // Blanks around the numbers are accepted.
    const struct
    {
        const char *texto;
        int left, top;
    } casos[] = {{"100,50,600,800", 200, 185}, {"0,0,331,501", -49, 0}, {" 10, 20, 100, 200 ", -190, -95}};
    for (const auto &c : casos) {
        const PosicaoSobre p = posicaoSobre(QString::fromLatin1(c.texto));
        EXPECT_EQ(p.left, c.left) << c.texto;
        EXPECT_EQ(p.top, c.top) << c.texto;
    }
    // A missing or non-numeric part is an error, not a zero.
    EXPECT_THROW(posicaoSobre(QStringLiteral("100,50,600")), Utils::Erro);
    EXPECT_THROW(posicaoSobre(QStringLiteral("100,x,600,800")), Utils::Erro);
    // The second and third numbers are padded to two digits and the fourth is dropped.
    EXPECT_EQ(textoVersao(QStringLiteral("5.4.3.0")), QStringLiteral("Versão: 5.04.03"));
}

TEST(AboutPanel, OnlyWebAndMailAddressesOpen)
{
    // The email flag decides which kind is accepted. Without it only http and https pass, and even
    // a mailto address is refused; with it a bare address gains the mailto: prefix, an existing
    // prefix is put in lower case, and a web address is refused.
    const struct
    {
        const char *texto;
        bool email;
        const char *url;   // empty: refused
    } casos[] = {
        {"https://www.exemplo.com.br/", false, "https://www.exemplo.com.br/"},
        {"http://exemplo.com.br", false, "http://exemplo.com.br"},
        {"contato@exemplo.com.br", true, "mailto:contato@exemplo.com.br"},
        {"MAILTO:contato@exemplo.com.br", true, "mailto:contato@exemplo.com.br"},
        {"file:///etc/passwd", false, ""},
        {"javascript:alert(1)", false, ""},
        {"ftp://exemplo.com.br", false, ""},
        {"/usr/bin/xterm", false, ""},
        {"mailto:contato@exemplo.com.br", false, ""},
        {"https://exemplo.com.br", true, ""},
        {"", true, ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(enderecoPermitido(QString::fromLatin1(c.texto), c.email).toString(), QString::fromLatin1(c.url)) << c.texto;
}

} // namespace
