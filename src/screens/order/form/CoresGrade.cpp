/*
 * Turns colour text into Qt colours and chooses the pens and brushes for product and basket rows.
 */
#include "screens/order/form/CoresGrade.h"

#include <QRegularExpression>

namespace pedidotela {

QColor corDoTexto(const QString &texto)
{
    QString t = texto;
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    if (t.startsWith(u'$'))
        t.remove(0, 1);
    bool ok = false;
    const quint32 v = t.toUInt(&ok, 16);
    // Text that is not hexadecimal or does not fit in 32 bits also ends here.
    if (t.isEmpty() || !ok)
        return {};
    // The lowest byte is red and the top byte is dropped: "00E1FFFF" gives red 255, green 255,
    // blue 225, a pale yellow.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

namespace {

QColor corOuPreto(const QString &corExibicao)
{
    const QColor c = corDoTexto(corExibicao);
    return c.isValid() ? c : QColor(Qt::black);
}

} // namespace

CelulaProduto celulaProduto(int coluna, const QString &corExibicao, int flagKit, bool classeOutraCondicao,
                            bool produtoOutraCondicao)
{
    CelulaProduto c;
    if (coluna == 0) {
        if (flagKit == 1)
            c.figuraKit = true;
        else
            c.fundo = corDoTexto(QStringLiteral("00E1FFFF"));
        return c;
    }
    // The code column is tested first, so the blue of the other-condition rule never replaces its
    // own colour; blue needs both flags.
    if (coluna == 1)
        c.texto = corOuPreto(corExibicao);
    else if (classeOutraCondicao && produtoOutraCondicao)
        c.texto = QColor(Qt::blue);
    return c;
}

QColor textoCesta(const QString &classe, const QString &corExibicao)
{
    const QString c = classe.trimmed().toUpper();
    // Under any other class the row's colour is ignored and the text is black.
    if (c == QLatin1String("FIXA") || (c == QLatin1String("NEGOCIADA") && !corExibicao.trimmed().isEmpty()))
        return corOuPreto(corExibicao);
    return QColor(Qt::black);
}

} // namespace pedidotela
