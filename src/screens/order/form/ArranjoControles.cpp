/*
 * Computes the whole geometry of the order form from its height, its width and the design sizes,
 * without touching a control. The rows are laid out from top to bottom and each takes its top from
 * the one above, so the order of the statements matters. Widths of 800 and 1024 are the limits at
 * which fonts and sizes change. QRect's bottom() and right() name the last pixel inside the
 * rectangle, hence the many "+ 1". The grid columns come last because they need the finished grid
 * rectangles.
 */
#include "screens/order/form/ArranjoControles.h"

#include <algorithm>

namespace pedidotela {

namespace {

// Narrow forms take 20 pixels off every fixed column.
int folga(int W)
{
    return W > 800 ? 0 : 20;
}

// Keeps the top and height of r. Starting from left + width instead of right() makes distancia the
// exact number of free pixels between the two.
QRect aDireita(const QRect &r, int distancia, int largura)
{
    return QRect(r.left() + r.width() + distancia, r.top(), largura, r.height());
}

} // namespace

int larguraClienteGrade(const QRect &grade, const Medidas &m)
{
    return grade.width() - 2 * m.bordaGrade - m.barraRolagem;
}

QList<int> colunasGradeProdutos(int cw, int W)
{
    const int d = folga(W);
    // The fixed columns add up to 346 and 8 pixels stay free, which gives 354; four of them shrink
    // by d, so 4 * d comes back. With cw 774 and W 1024 each text column gets (774 - 354) / 2 =
    // 210.
    const int texto = (cw + 4 * d - 354) / 2;
    return {16, 70 - d, texto, texto, 110 - d, 75 - d, 75 - d};
}

QList<int> colunasGradeCesta(int cw, int W)
{
    const int d = folga(W);
    // Same sum as for the product grid: 420 of fixed columns plus 8 free, and here five columns
    // shrink. Changing a fixed width means changing 428 as well.
    const int texto = (cw + 5 * d - 428) / 2;
    return {70 - d, texto, texto, 110 - d, 75 - d, 90 - d, 75 - d};
}

Arranjo arranjaControles(int H, int W, const Medidas &m)
{
    Arranjo a;
    const bool estreito = W <= 800;
    a.fonte = estreito ? 7 : (W <= 1024 ? 8 : 10);
    a.negrito = W > 1024;
    a.fonteNumeroPedido = a.fonte + 2;

    // Button bar: F12 follows F11, the order number follows F12.
    const int larguraF11 = estreito ? 115 : 160;
    a.f9 = QRect(m.margem, m.margem, m.larguraF9, m.alturaBotao);
    a.f10 = aDireita(a.f9, 2, m.larguraF10);
    a.f11 = aDireita(a.f10, 2, larguraF11);
    a.f12 = aDireita(a.f11, 2, larguraF11);
    a.numeroPedido = aDireita(a.f12, 10, m.larguraNumeroPedido);

    // Condition combos, stacked one pixel apart, labels centred on them.
    const int esquerda = m.direitaRotulos + 2;
    // With the default sizes and W 1024 the combos run from 162 for 624 pixels, up to 786; the
    // logo starts at 794 and leaves 10 pixels at the right edge.
    const int largura = W - m.direitaRotulos - m.larguraLogo - 20;
    int topo = a.f9.bottom() + 1 + m.margem;
    for (int i = 0; i < Arranjo::NCondicoes; ++i) {
        a.combos[i] = QRect(esquerda, topo, largura, m.alturaCombo);
        a.rotulos[i] = QRect(m.margem, topo, m.direitaRotulos - m.margem, m.alturaCombo);
        topo += m.alturaCombo + 1;
    }
    const QRect &pagamento = a.combos[Arranjo::CondicaoPagamento];
    a.condicaoDigitada = pagamento;
    a.logo = QRect(W - m.larguraLogo - 10, a.combos[0].top(), m.larguraLogo, pagamento.bottom() - a.combos[0].top() + 1);

    // Filter, group and sub-category side by side under the payment combo.
    const int terco = largura / 3;
    const int topoFiltros = pagamento.bottom() + 1 + 2;
    // For a combo width of 624 the thirds are 208, placed 210 apart, and the last one is a pixel
    // narrower.
    for (int i = 0; i < 3; ++i)
        a.filtros[i] = QRect(esquerda + i * (terco + 2), topoFiltros, i == 2 ? terco - 1 : terco, m.alturaCombo);
    a.rotuloFiltro = QRect(m.margem, topoFiltros, m.direitaRotulos - m.margem, m.alturaCombo);

    // Search box and the EAN-13 box beside it.
    const int limite = estreito ? 100 : (W <= 1024 ? 115 : 155);
    const int parteEan = pagamento.width() * 38 / 100;
    const int topoBusca = a.filtros[0].bottom() + 1 + 2;
    // The search box takes 60 percent and the EAN box 38. If 38 percent falls below limite, the
    // EAN box gets limite and the search box gives up the difference: at width 240 on a narrow
    // form, 91 becomes 100 and 144 becomes 135, which with the gap of 5 fills 240 again.
    a.pesquisa = QRect(esquerda, topoBusca, pagamento.width() * 60 / 100 - std::max(0, limite - parteEan), m.alturaCombo);
    a.ean13 = aDireita(a.pesquisa, 5, std::max(limite, parteEan));
    a.rotuloBusca = QRect(m.margem, topoBusca, m.direitaRotulos - m.margem, m.alturaCombo);
    // The check boxes start at the logo's left edge and are cut so that they end at least a margin
    // before the form's right edge.
    const int larguraCheck = std::min(m.larguraCheck, W - a.logo.left() - m.margem);
    a.exibirTodos = QRect(a.logo.left(), topoFiltros + (m.alturaCombo - m.alturaCheck) / 2, larguraCheck, m.alturaCheck);
    a.filtroEstoque = QRect(a.logo.left(), topoBusca + (m.alturaCombo - m.alturaCheck) / 2, larguraCheck, m.alturaCheck);

    // Product frame and grid; the status panel covers the grid.
    const int alturaResumo = estreito ? m.alturaResumoMin : m.alturaResumoMax;
    const int alturaStatus = estreito ? m.alturaStatusMin : m.alturaStatusMax;
    const int topoProdutos = a.pesquisa.bottom() + 1 + 5;
    // Half of the height left after the summary, the status line and 50 pixels of spacing. The
    // basket frame below then comes out 10 or 11 pixels taller than this one, which nearly makes
    // up for the 13 its title row takes from its grid.
    a.quadroProdutos = QRect(m.margem, topoProdutos, W - 2 * m.margem,
                             (H - topoProdutos - alturaResumo - alturaStatus - 50) / 2);
    a.gradeProdutos = QRect(a.quadroProdutos.topLeft(), QSize(a.quadroProdutos.width(), a.quadroProdutos.height() - 5));
    a.status = a.gradeProdutos;
    // The footer is the lowest 30 percent of the panel; icon and text share the part above it,
    // with the icon centred vertically there.
    const int rodape = a.status.height() * 30 / 100;
    a.statusRodape = QRect(a.status.left(), a.status.bottom() + 1 - rodape, a.status.width(), rodape);
    const int alturaTexto = a.status.height() - rodape;
    a.statusIcone = QRect(a.status.right() + 1 - 20 - m.iconeStatus, a.status.top() + (alturaTexto - m.iconeStatus) / 2,
                          m.iconeStatus, m.iconeStatus);
    a.statusTexto = QRect(a.status.left() + 10, a.status.top(), a.statusIcone.left() - 10 - (a.status.left() + 10),
                          alturaTexto);

    // Summary row: fixed boxes, the min/max boxes wider on larger forms, the
    // term box takes the rest.
    const int extra = estreito ? 0 : (W <= 1024 ? 30 : 50);
    // The widths must follow the enum's order up to Prazo; a box added before Prazo without a
    // width here would get 0.
    const int larguras[Arranjo::Prazo] = {m.larguraNumItens, m.larguraUnidades, m.larguraValorPedido,
                                          m.tagQtdMinMax + extra, m.tagValorMinMax + extra};
    const int topoResumo = a.quadroProdutos.bottom() + 1;
    int x = m.margem;
    for (int i = 0; i < Arranjo::Prazo; ++i) {
        a.resumo[i] = QRect(x, topoResumo, larguras[i], alturaResumo);
        x += larguras[i] + 2;
    }
    a.resumo[Arranjo::Prazo] = QRect(x, topoResumo, W - 10 - x, alturaResumo);

    // Status line.
    const int topoStatus = topoResumo + alturaResumo;
    a.larguraMaximaTextoFiltro = estreito ? 320 : 520;
    a.textoFiltro = QRect(m.margem, topoStatus, a.larguraMaximaTextoFiltro, alturaStatus);
    a.rotuloEstoque = aDireita(a.textoFiltro, 2, m.larguraEstoque);
    a.informacao = QRect(a.rotuloEstoque.right() + 3, topoStatus, W - m.margem - (a.rotuloEstoque.right() + 3), alturaStatus);

    // Basket frame 8 below the status line; the cart and its title above the grid.
    const int produtosFim = a.quadroProdutos.bottom() + 1;
    // The terms above the basket cancel out against its top, so the frame ends 32 pixels above H
    // whatever the heights of the rows.
    a.quadroCesta = QRect(m.margem, topoStatus + alturaStatus + 8, W - 2 * m.margem,
                          H - produtosFim - alturaResumo - alturaStatus - 40);
    a.gradeCesta = QRect(a.quadroCesta.left(), a.quadroCesta.top() + 13, a.quadroCesta.width(), a.quadroCesta.height() - 13);
    a.carrinho = QRect(a.quadroCesta.left(), a.quadroCesta.top(), m.larguraCarrinho, 13);
    const int alturaRotuloCesta = std::max(13, m.alturaRotuloCesta);
    // The title is aligned by its bottom to the grid's top, so a taller one grows upwards: at 20
    // pixels it starts 7 above the frame, inside the gap of 8.
    a.rotuloCesta = QRect(a.carrinho.right() + 1 + 2, a.gradeCesta.top() - alturaRotuloCesta, m.larguraRotuloCesta,
                          alturaRotuloCesta);

    a.colunasProdutos = colunasGradeProdutos(larguraClienteGrade(a.gradeProdutos, m), W);
    a.colunasCesta = colunasGradeCesta(larguraClienteGrade(a.gradeCesta, m), W);
    return a;
}

} // namespace pedidotela
