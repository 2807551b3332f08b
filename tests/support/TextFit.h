/*
 * Walks the child widgets of a window and returns one line for each text or control that does not
 * fit. Every widget that counts as visible is first checked against the window's rectangle, then
 * measured by a rule for its kind: label, check box or radio button, push button, group box or
 * horizontal header. The rules compare the pixels a text needs with the pixels it has, using the
 * fonts and style in force, so the layout must be done before the call. An empty list means
 * nothing was found.
 */
#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTextDocument>
#include <QWidget>

// What does not fit in a shown window, for the tests of every screen.
namespace testsupport {

namespace detail {

inline QString nome(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

inline int larguraTexto(const QFont &fonte, const QString &texto)
{
    // With this flag the & of a shortcut is not measured, so "&Enviar" is as wide as "Enviar"; for
    // several lines the widest one counts.
    return QFontMetrics(fonte).size(Qt::TextShowMnemonic, texto).width();
}

inline bool dentroDeRolagem(const QWidget *w, const QWidget *janela)
{
    // Looks for an ancestor that is the viewport of a scroll area. Children of the area itself,
    // such as its scroll bars, do not count as scrolled content.
    for (const QWidget *p = w->parentWidget(); p && p != janela; p = p->parentWidget()) {
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget()); area && area->viewport() == p)
            return true;
    }
    return false;
}

} // namespace detail

// A text wider than the room its control gives it, a control that reaches
// outside the window; one line each.
inline QStringList naoCabem(QWidget *janela)
{
    using namespace detail;
    QStringList r;
    // Reports only a real shortage: 120 px needed in 100 gives a line, 100 in 100 does not.
    const auto texto = [&r](const QWidget *w, const QString &t, int precisa, int tem) {
        if (precisa > tem)
            r << QStringLiteral("%1 \"%2\": %3 px in %4").arg(nome(w), t).arg(precisa).arg(tem);
    };
    for (QWidget *w : janela->findChildren<QWidget *>()) {
        // Skips what stays hidden even when the window is shown, and children that are windows of
        // their own with their own place on the screen.
        if (!w->isVisibleTo(janela) || w->isWindow())
            continue;
        const QRect lugar(w->mapTo(janela, QPoint(0, 0)), w->size());
        // Content of a scroll area may lie outside the window, since the user can scroll to it.
        if (!dentroDeRolagem(w, janela) && !janela->rect().contains(lugar))
            r << QStringLiteral("%1 lies outside the window: (%2,%3 %4x%5) in %6x%7")
                     .arg(nome(w)).arg(lugar.x()).arg(lugar.y()).arg(lugar.width()).arg(lugar.height())
                     .arg(janela->width()).arg(janela->height());
        if (auto *l = qobject_cast<QLabel *>(w)) {
            const bool rico = l->textFormat() == Qt::RichText
                              || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
            // Wrapped text can use more lines, and plain font metrics would measure the tags of
            // rich text, so neither is judged by width.
            if (l->text().isEmpty() || l->wordWrap() || rico)
                continue;
            // A negative indent leaves the choice to Qt and is counted as 0 here.
            const int recuo = l->indent() > 0 ? l->indent() : 0;
            texto(l, l->text(), larguraTexto(l->font(), l->text()), l->contentsRect().width() - 2 * l->margin() - recuo);
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            const auto *b = static_cast<QAbstractButton *>(w);
            // The size hint includes the indicator and its gap to the text, so it is compared with
            // the whole width.
            texto(b, b->text(), b->sizeHint().width(), b->width());
        } else if (auto *b = qobject_cast<QPushButton *>(w)) {
            if (b->text().isEmpty())
                continue;
            // Allows 4 px between icon and text: a 16 px icon adds 20 px to the need.
            const int icone = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
            const int moldura = 2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
            texto(b, b->text(), larguraTexto(b->font(), b->text()) + icone + moldura, b->width());
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            if (g->title().isEmpty())
                continue;
            QStyleOptionGroupBox opt;
            opt.initFrom(g);
            opt.text = g->title();
            opt.lineWidth = 1;
            opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            opt.textAlignment = g->alignment();
            // The style decides where the title starts. QRect::right() is left + width - 1, so a
            // title at x = 8 that is 60 px wide has right() = 67 and needs 68 px.
            const QRect rotulo = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
            texto(g, g->title(), rotulo.right() + 1, g->width());
        } else if (auto *h = qobject_cast<QHeaderView *>(w); h && h->orientation() == Qt::Horizontal && h->model()) {
            const int margem = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            // Each section is judged alone, with the style's margin on both sides; hidden and
            // zero-width sections show no text.
            for (int i = 0; i < h->count(); ++i) {
                if (h->isSectionHidden(i) || h->sectionSize(i) == 0)
                    continue;
                const QString t = h->model()->headerData(i, Qt::Horizontal).toString();
                if (!t.isEmpty())
                    texto(h, t, QFontMetrics(h->font()).horizontalAdvance(t) + margem, h->sectionSize(i));
            }
        }
    }
    return r;
}

} // namespace testsupport
