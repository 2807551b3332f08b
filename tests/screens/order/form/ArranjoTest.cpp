// The order form's arrangement, keys and colours, without a window.
#include "screens/order/form/ArranjoControles.h"
#include "screens/order/form/CoresGrade.h"
#include "screens/order/form/TeclasPedido.h"

#include <gtest/gtest.h>

using namespace pedidotela;

// One row per window size, smallest to largest. Widths and heights that come from Medidas are read
// from a default instance, so the test holds the relations between controls and not each pixel
// value.
TEST(ArranjaControles, FontsAndButtonsBySize)
{
    struct Caso { int H, W, fonte; bool negrito; int larguraF11, alturaResumo, maxFiltro, extraMinMax; };
    const Medidas m;
    const Caso casos[] = {
        {600, 800, 7, false, 115, m.alturaResumoMin, 320, 0},
        {768, 1024, 8, false, 160, m.alturaResumoMax, 520, 30},
        {1024, 1280, 10, true, 160, m.alturaResumoMax, 520, 50},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.W);
        const Arranjo a = arranjaControles(c.H, c.W);
        EXPECT_EQ(a.fonte, c.fonte);
        EXPECT_EQ(a.negrito, c.negrito);
        EXPECT_EQ(a.fonteNumeroPedido, c.fonte + 2);
        EXPECT_EQ(a.f11.width(), c.larguraF11);
        EXPECT_EQ(a.f12.width(), c.larguraF11);
        // QRect::right() is left + width - 1, so the + 1 gives the real edge and the + 2 is the
        // gap. With F11 at left 0 and width 115, right() is 114 and F12 starts at 117. The same +
        // 1 appears throughout these tests.
        EXPECT_EQ(a.f12.left(), a.f11.right() + 1 + 2);                // F12 follows F11
        EXPECT_GT(a.numeroPedido.left(), a.f12.right());               // the number follows F12
        EXPECT_EQ(a.resumo[Arranjo::NumItens].height(), c.alturaResumo);
        EXPECT_EQ(a.larguraMaximaTextoFiltro, c.maxFiltro);
        EXPECT_EQ(a.resumo[Arranjo::QtdMinMax].width(), m.tagQtdMinMax + c.extraMinMax);
        EXPECT_EQ(a.resumo[Arranjo::ValorMinMax].width(), m.tagValorMinMax + c.extraMinMax);
        EXPECT_EQ(a.resumo[Arranjo::Prazo].right() + 1, c.W - 10);     // the term box takes the rest
    }
}

TEST(ArranjaControles, ConditionsFiltersAndSearch)
{
    const Medidas m;
    // The widths reach each branch of limite below: 100 at 800, 115 at 1024, 155 at 1280 and 1600.
    for (const int W : {800, 1024, 1280, 1600}) {
        SCOPED_TRACE(W);
        const Arranjo a = arranjaControles(700, W);
        // Width left for the combos after the label column, the logo and 20 pixels of margins. The
        // filters and the search row are measured from it too.
        const int largura = W - m.direitaRotulos - m.larguraLogo - 20;
        for (int i = 0; i < Arranjo::NCondicoes; ++i) {
            EXPECT_EQ(a.combos[i].left(), m.direitaRotulos + 2);
            EXPECT_EQ(a.combos[i].width(), largura);
            EXPECT_EQ(a.rotulos[i].center().y(), a.combos[i].center().y());
            if (i > 0) {
                EXPECT_EQ(a.combos[i].top(), a.combos[i - 1].bottom() + 2); // one pixel between
            }
        }
        // The typed box has exactly the payment combo's rectangle, so it can take that combo's
        // place without moving anything else.
        EXPECT_EQ(a.condicaoDigitada, a.combos[Arranjo::CondicaoPagamento]);
        // Integer division: a largura of 500 gives a terco of 166, so the first filter is 166 wide
        // and the third 165.
        const int terco = largura / 3;
        EXPECT_EQ(a.filtros[0].left(), a.combos[0].left());
        EXPECT_EQ(a.filtros[1].left(), a.filtros[0].right() + 1 + 2);
        EXPECT_EQ(a.filtros[2].left(), a.filtros[1].right() + 1 + 2);
        EXPECT_EQ(a.filtros[0].width(), terco);
        EXPECT_EQ(a.filtros[2].width(), terco - 1);
        EXPECT_GT(a.filtros[0].top(), a.combos[Arranjo::CondicaoPagamento].bottom());

        const int limite = W <= 800 ? 100 : (W <= 1024 ? 115 : 155);
        const int ean = largura * 38 / 100;
        // The EAN box takes 38% of the row but at least limite, and the search box gives up what
        // is lacking. With largura 250 and limite 100, 38% is 95, so the EAN box gets 100 and the
        // search 150 - 5 = 145; with the gap of 5 they fill the 250 exactly.
        EXPECT_EQ(a.pesquisa.width(), largura * 60 / 100 - std::max(0, limite - ean));
        EXPECT_EQ(a.ean13.left(), a.pesquisa.right() + 1 + 5);
        EXPECT_EQ(a.ean13.width(), std::max(limite, ean));
        EXPECT_GT(a.pesquisa.top(), a.filtros[0].bottom());
        EXPECT_EQ(a.exibirTodos.left(), a.logo.left());
        EXPECT_EQ(a.filtroEstoque.left(), a.logo.left());
    }
}

// Follows the vertical chain from the search box down: products frame, summary strip, filter text,
// basket frame. Each top is derived from the bottom of the one before, so a changed height moves
// everything beneath it.
TEST(ArranjaControles, FramesGridsAndStatusPanel)
{
    const Medidas m;
    for (const auto &[H, W] : {std::pair{600, 800}, std::pair{1024, 1280}}) {
        SCOPED_TRACE(W);
        const Arranjo a = arranjaControles(H, W);
        const bool estreito = W <= 800;
        const int resumo = estreito ? m.alturaResumoMin : m.alturaResumoMax;
        const int status = estreito ? m.alturaStatusMin : m.alturaStatusMax;
        const int topo = a.pesquisa.bottom() + 1 + 5;
        EXPECT_EQ(a.quadroProdutos.top(), topo);
        // The products frame gets half of what the strips and 50 reserved pixels leave. With H
        // 600, topo 200 and 50 for summary and status together, that is (600 - 200 - 50 - 50) / 2
        // = 150.
        EXPECT_EQ(a.quadroProdutos.height(), (H - topo - resumo - status - 50) / 2);
        EXPECT_EQ(a.gradeProdutos.height(), a.quadroProdutos.height() - 5);
        EXPECT_EQ(a.resumo[0].top(), a.quadroProdutos.bottom() + 1);
        EXPECT_EQ(a.textoFiltro.top(), a.resumo[0].bottom() + 1);
        EXPECT_EQ(a.quadroCesta.top(), a.textoFiltro.bottom() + 1 + 8);
        // The basket's height is counted from the real bottom of the products frame, with 40
        // pixels reserved. In the same example that is 600 - 350 - 50 - 40 = 160.
        EXPECT_EQ(a.quadroCesta.height(), H - (a.quadroProdutos.bottom() + 1) - resumo - status - 40);
        EXPECT_EQ(a.gradeCesta.height(), a.quadroCesta.height() - 13);
        EXPECT_LE(a.quadroCesta.bottom(), H);

        // The status panel lies exactly over the products grid; its footer takes the lowest 30%
        // and its icon stays 20 pixels inside the right edge.
        EXPECT_EQ(a.status, a.gradeProdutos);
        EXPECT_EQ(a.statusRodape.height(), a.status.height() * 30 / 100);
        EXPECT_EQ(a.statusRodape.bottom(), a.status.bottom());
        EXPECT_EQ(a.statusIcone.size(), QSize(48, 48));
        EXPECT_EQ(a.statusIcone.right() + 1, a.status.right() + 1 - 20);
    }
}

TEST(ArranjaControles, ColumnWidths)
{
    const Medidas m;
    for (const auto &[H, W] : {std::pair{600, 800}, std::pair{768, 1024}, std::pair{1024, 1280}}) {
        SCOPED_TRACE(W);
        const Arranjo a = arranjaControles(H, W);
        // In a window of 800 or less, each code and number column gives up 20 pixels, except the
        // 16 pixel one. The text columns receive them.
        const int d = W > 800 ? 0 : 20;
        const int cwp = a.gradeProdutos.width() - 2 * m.bordaGrade - m.barraRolagem;
        // The fixed columns add up to 16 + 70 + 110 + 75 + 75 = 346, plus 8 for the grid lines
        // makes 354. Four of them shrink by d, hence 4 * d. With cwp 754 and d 20, each text
        // column gets (754 + 80 - 354) / 2 = 240.
        const int texto = (cwp + 4 * d - 354) / 2;
        EXPECT_EQ(a.colunasProdutos, (QList<int>{16, 70 - d, texto, texto, 110 - d, 75 - d, 75 - d}));
        const int cwc = a.gradeCesta.width() - 2 * m.bordaGrade - m.barraRolagem;
        // Same sum for the basket: 70 + 110 + 75 + 90 + 75 = 420, plus 8 is 428, and here all five
        // fixed columns shrink.
        const int textoCesta = (cwc + 5 * d - 428) / 2;
        EXPECT_EQ(a.colunasCesta, (QList<int>{70 - d, textoCesta, textoCesta, 110 - d, 75 - d, 90 - d, 75 - d}));
        // The columns fill the client width (less the grid lines).
        int soma = 0;
        for (int w : a.colunasProdutos)
            soma += w;
        // The tolerance of 1 covers the pixel lost when an odd remainder is halved for the two
        // text columns.
        EXPECT_NEAR(soma, cwp - 8, 1);
    }
}

// Checks which keys the form handles itself (a button click), swallows (Ignorar) or lets through
// (Seguir), depending on the buttons' state and where the focus is.
TEST(TeclasPedido, FormKeys)
{
    using A = AcaoTecla;
    using L = EstadoTeclas::Lugar;
    EstadoTeclas tudo;
    tudo.f9Habilitado = tudo.f11Habilitado = tudo.f11Visivel = tudo.f12Habilitado = tudo.f12Visivel = true;
    EstadoTeclas nada; // every button disabled or hidden
    // F11 is enabled but hidden here and must still be ignored: being enabled is not enough for
    // the key to click.
    EstadoTeclas f11Oculto = tudo;
    f11Oculto.f11Visivel = false;
    EstadoTeclas naGrade = tudo;
    naGrade.lugar = L::GradeProdutos;
    struct Caso { int tecla; Qt::KeyboardModifiers mods; EstadoTeclas estado; A esperado; };
    // F10 clicks even in the state where every flag is off, since EstadoTeclas is given no flag
    // for it here. Insert and Ctrl+Delete are swallowed inside the products grid, and adding Shift
    // to Ctrl+Delete makes no difference, while a plain Delete goes through.
    const Caso casos[] = {
        {Qt::Key_F4, Qt::AltModifier, tudo, A::Ignorar},
        {Qt::Key_F9, {}, tudo, A::ClicarF9},
        {Qt::Key_F9, {}, nada, A::Ignorar},
        {Qt::Key_F10, {}, nada, A::ClicarF10},
        {Qt::Key_F11, {}, tudo, A::ClicarF11},
        {Qt::Key_F11, {}, f11Oculto, A::Ignorar},
        {Qt::Key_F12, {}, tudo, A::ClicarF12},
        {Qt::Key_F12, {}, nada, A::Ignorar},
        {Qt::Key_Insert, {}, naGrade, A::Ignorar},
        {Qt::Key_Insert, {}, tudo, A::Seguir},
        {Qt::Key_Delete, Qt::ControlModifier, naGrade, A::Ignorar},
        {Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier, naGrade, A::Ignorar},
        {Qt::Key_Delete, {}, naGrade, A::Seguir},
        {Qt::Key_A, {}, naGrade, A::Seguir},
    };
    for (const Caso &c : casos) {
        // The trace prints only the key's number, so rows with the same key, such as the three for
        // Delete, need the expected value to tell them apart.
        SCOPED_TRACE(c.tecla);
        EXPECT_EQ(teclaDoFormulario(c.tecla, c.mods, c.estado), c.esperado);
    }
}

// Each state is a copy of the products grid with one thing changed, so a differing result points
// to that field. The order of the copies matters: pesquisaHabilitada must be set before the others
// are taken.
TEST(TeclasPedido, GridKeys)
{
    using A = AcaoTecla;
    using L = EstadoTeclas::Lugar;
    EstadoTeclas produtos;
    produtos.lugar = L::GradeProdutos;
    produtos.pesquisaHabilitada = true;
    EstadoTeclas cesta = produtos;
    cesta.lugar = L::GradeCesta;
    EstadoTeclas vazia = produtos;
    vazia.gradeVazia = true;
    // Delete zeroes the quantity in this state, with the quantity column current and its editor
    // open; without both flags it passes through.
    EstadoTeclas editando = produtos;
    editando.colunaQuantidade = editando.editando = true;
    EstadoTeclas semPesquisa = produtos;
    semPesquisa.pesquisaHabilitada = false;
    EstadoTeclas fora = produtos;
    fora.lugar = L::Outro;
    struct Caso { int tecla; Qt::KeyboardModifiers mods; EstadoTeclas estado; A esperado; };
    // Letters jump to the search box, with Shift too but not with Ctrl. When the search is
    // disabled, a letter cancels the edit instead, and a digit goes on to the grid. Outside the
    // grids, letters are left alone.
    const Caso casos[] = {
        {Qt::Key_A, {}, produtos, A::IrParaPesquisa},
        {Qt::Key_Z, Qt::ShiftModifier, cesta, A::IrParaPesquisa},
        {Qt::Key_A, Qt::ControlModifier, produtos, A::Seguir},
        {Qt::Key_A, {}, semPesquisa, A::CancelarEdicao},
        {Qt::Key_1, {}, produtos, A::Seguir},
        {Qt::Key_Down, {}, vazia, A::Enter},      // no result: every key is Enter
        {Qt::Key_A, {}, vazia, A::Enter},
        {Qt::Key_Shift, {}, vazia, A::Seguir},
        {Qt::Key_Delete, {}, editando, A::ZerarQuantidade},
        {Qt::Key_Delete, {}, produtos, A::Seguir},
        {Qt::Key_Return, {}, produtos, A::Enter},
        {Qt::Key_Enter, {}, cesta, A::Enter},
        {Qt::Key_A, {}, fora, A::Seguir},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tecla);
        EXPECT_EQ(teclaDaGrade(c.tecla, c.mods, c.estado), c.esperado);
    }
}

// The text is hexadecimal with blue first and red last: 003737FF has FF in its last byte, so red
// is 0xFF while green and blue are 0x37. A leading $ and spaces, even inside the text, are
// tolerated, and empty or non-hexadecimal text gives an invalid QColor.
TEST(CoresGrade, ColourTextsAreBgr)
{
    struct Caso { QString texto; QColor esperado; };
    const Caso casos[] = {
        {QStringLiteral("003737FF"), QColor(0xFF, 0x37, 0x37)},
        {QStringLiteral("00FF0000"), QColor(0x00, 0x00, 0xFF)},
        {QStringLiteral("$0000FF00"), QColor(0x00, 0xFF, 0x00)},
        {QStringLiteral(" 00 E1FFFF "), QColor(0xFF, 0xFF, 0xE1)},
        {QString(), QColor()},
        {QStringLiteral("verde"), QColor()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(corDoTexto(c.texto), c.esperado);
    }
}

// Column 0 is the kit and column 1 the code; column 2 stands for an ordinary cell. The third
// argument decides the kit picture, and the last two flags must both be set for the blue text.
TEST(CoresGrade, ProductAndBasketCells)
{
    const QColor vermelho(0xFF, 0x37, 0x37);
    // Code column in the row's colour, black without one.
    EXPECT_EQ(celulaProduto(1, QStringLiteral("003737FF"), 0, false, false).texto, vermelho);
    EXPECT_EQ(celulaProduto(1, QString(), 0, false, false).texto, QColor(Qt::black));
    // Kit column: the picture, or the cream fill.
    EXPECT_TRUE(celulaProduto(0, QString(), 1, false, false).figuraKit);
    const CelulaProduto semKit = celulaProduto(0, QString(), 0, false, false);
    EXPECT_FALSE(semKit.figuraKit);
    EXPECT_EQ(semKit.fundo, QColor(0xFF, 0xFF, 0xE1));
    // A product in another condition: blue, except the kit and a coloured code.
    EXPECT_EQ(celulaProduto(2, QString(), 0, true, true).texto, QColor(Qt::blue));
    // The row's own colour wins over blue in the code column.
    EXPECT_EQ(celulaProduto(1, QStringLiteral("003737FF"), 0, true, true).texto, vermelho);
    // With one of the flags missing, the cell returns an invalid colour, meaning it sets none of
    // its own, unlike the code column, which falls back to black.
    EXPECT_FALSE(celulaProduto(2, QString(), 0, true, false).texto.isValid());
    EXPECT_FALSE(celulaProduto(2, QString(), 0, false, true).texto.isValid());

    struct Caso { QString classe, cor; QColor esperado; };
    // Only the FIXA and NEGOCIADA rows take the colour text, and an empty text gives black. The
    // NORMAL row stays black although it has a colour. 00FF0000 equals Qt::blue because the blue
    // byte comes first.
    const Caso cesta[] = {
        {QStringLiteral("FIXA"), QStringLiteral("00FF0000"), QColor(Qt::blue)},
        {QStringLiteral("fixa"), QString(), QColor(Qt::black)},
        {QStringLiteral("NEGOCIADA"), QStringLiteral("00FF0000"), QColor(Qt::blue)},
        {QStringLiteral("NEGOCIADA"), QString(), QColor(Qt::black)},
        {QStringLiteral("NORMAL"), QStringLiteral("00FF0000"), QColor(Qt::black)},
    };
    for (const Caso &c : cesta) {
        SCOPED_TRACE(c.classe.toStdString());
        EXPECT_EQ(textoCesta(c.classe, c.cor), c.esperado);
    }
}
