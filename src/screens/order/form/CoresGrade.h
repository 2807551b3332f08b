#pragma once

#include <QColor>
#include <QString>

namespace pedidotela {

// A colour of the platform's "$00BBGGRR" form ("003737FF" is red, "00FF0000"
// blue); blanks are ignored. Empty or not a colour: invalid QColor.
QColor corDoTexto(const QString &texto);

// How a cell of the product grid is drawn.
struct CelulaProduto
{
    QColor texto;        // pen of the text; invalid: the grid's own
    QColor fundo;        // brush of the cell; invalid: the grid's own
    bool figuraKit = false;
};

// Columns of the product grid: 0 kit mark, 1 code, then the others.
CelulaProduto celulaProduto(int coluna, const QString &corExibicao, int flagKit, bool classeOutraCondicao,
                            bool produtoOutraCondicao);

// Pen of every cell of a basket row under the given condition class.
QColor textoCesta(const QString &classe, const QString &corExibicao);

} // namespace pedidotela
