#pragma once

#include <QList>
#include <QRect>

namespace pedidotela {

// Design sizes of the order form's controls, the ones the arrangement keeps;
// the form widens those no rule fixes to what its font needs.
struct Medidas
{
    int margem = 5;
    int alturaBotao = 34;
    int larguraF9 = 120;
    int larguraF10 = 110;
    int larguraNumeroPedido = 260;
    int direitaRotulos = 160;     // right edge of the condition labels
    int larguraLogo = 220;
    int alturaCombo = 21;
    int larguraCheck = 210;
    int alturaCheck = 17;
    int alturaResumoMin = 38, alturaResumoMax = 46;
    int alturaStatusMin = 17, alturaStatusMax = 22;
    int larguraNumItens = 70, larguraUnidades = 70, larguraValorPedido = 110;
    int tagQtdMinMax = 90, tagValorMinMax = 100;
    int larguraEstoque = 110;
    int larguraCarrinho = 24;
    int larguraRotuloCesta = 100;
    int alturaRotuloCesta = 13;   // the basket title, ending where the basket grid starts
    int bordaGrade = 2;           // frame of a grid, each side
    int barraRolagem = 17;        // vertical scroll bar of a grid
    int iconeStatus = 48;
};

// Where every control goes for a work area of H x W, and the fonts.
struct Arranjo
{
    enum { Cliente, FilialDestino, Filial, ClasseCondicao, CondicaoPagamento, NCondicoes };
    enum { NumItens, Unidades, ValorPedido, QtdMinMax, ValorMinMax, Prazo, NResumo };

    int fonte = 8;
    bool negrito = false;
    int fonteNumeroPedido = 10;

    QRect f9, f10, f11, f12, numeroPedido;
    QRect rotulos[NCondicoes], combos[NCondicoes];
    QRect condicaoDigitada, logo;
    QRect exibirTodos, filtroEstoque;   // the two check boxes beside the logo
    QRect rotuloFiltro, filtros[3];
    QRect rotuloBusca, pesquisa, ean13;
    QRect quadroProdutos, gradeProdutos;
    QRect status, statusTexto, statusRodape, statusIcone;
    QRect resumo[NResumo];
    QRect textoFiltro, rotuloEstoque, informacao;
    int larguraMaximaTextoFiltro = 520;
    QRect carrinho, rotuloCesta, quadroCesta, gradeCesta;
    QList<int> colunasProdutos; // kit, code, description, laboratory, price, discount, quantity
    QList<int> colunasCesta;    // code, description, laboratory, unit price, discount, total, quantity
};

// The grid's client width: its width less its frame and vertical scroll bar.
int larguraClienteGrade(const QRect &grade, const Medidas &m);

// Columns of the two grids for their client widths on a form of width W.
QList<int> colunasGradeProdutos(int larguraCliente, int W);
QList<int> colunasGradeCesta(int larguraCliente, int W);

// The arrangement of the order form for a height H and a width W.
Arranjo arranjaControles(int H, int W, const Medidas &m = {});

} // namespace pedidotela
