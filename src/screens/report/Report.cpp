/*
 * Builds bands of positioned texts and stacks them on pages, all in millimetres and without
 * painting. Paginator keeps m_y as the next free position on the current page and opens a new one
 * when a band would reach the footer's strip. Footers are added in finish, once the page total is
 * known. Bands have to be added in print order and finish called once at the end, because it moves
 * the document out.
 */
#include "screens/report/Report.h"

#include <QFontMetricsF>
#include <QPageSize>

#include <algorithm>
#include <utility>

namespace report {

QFont face(double points, bool bold)
{
    QFont f(QStringLiteral("Liberation Sans"));
    // The hint steers font matching to another sans serif when Liberation Sans is not installed.
    f.setStyleHint(QFont::SansSerif);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// At 10 points the font is set to 1000 px; a text 5000 px wide then stands for 50 points, or 50 x
// 25.4 / 72 = 17.64 mm.
double widthMm(const QString &text, double points, bool bold)
{
    // Measured large, where the advances are the face's own.
    constexpr double Escala = 100;
    QFont f = face(points, bold);
    f.setPixelSize(qRound(points * Escala));
    // pixelSize px stand for `points` points: 1 px = 1/Escala pt.
    return QFontMetricsF(f).horizontalAdvance(text) / Escala * 25.4 / 72;
}

// The box takes the band's height at the time of the call, so heightMm has to be set first.
Band &Band::text(double xMm, double widthMm, const QString &s, Qt::Alignment align, double points, bool bold)
{
    texts.push_back({QRectF(xMm, 0, widthMm, heightMm), s, align | Qt::AlignVCenter, points, bold});
    return *this;
}

Band &textosNasColunas(Band &b, std::span<const Coluna> colunas, const QStringList &textos, double y, bool negrito)
{
    // The columns drive the loop: value() gives an empty text where one is missing, and surplus
    // texts are ignored.
    for (size_t i = 0; i < colunas.size(); ++i)
        b.texts.push_back({QRectF(colunas[i].x, y, colunas[i].largura, 5), textos.value(qsizetype(i)),
                           colunas[i].alinhamento | Qt::AlignVCenter, 8, negrito});
    return b;
}

Band &titulosDasColunas(Band &b, std::span<const Coluna> colunas, double y)
{
    QStringList titulos;
    for (const Coluna &c : colunas)
        titulos << QString::fromUtf8(c.titulo);
    return textosNasColunas(b, colunas, titulos, y, true);
}

Band &rotulo(Band &b, double x, double y, double largura, const QString &nome, const QString &valor)
{
    // The value a little more than a blank after its label.
    const double larguraNome = std::min(largura, widthMm(nome, 8, true) + 2);
    b.texts.push_back({QRectF(x, y, larguraNome, 5), nome, Qt::AlignLeft | Qt::AlignVCenter, 8, true});
    b.texts.push_back({QRectF(x + larguraNome, y, largura - larguraNome, 5), valor, Qt::AlignLeft | Qt::AlignVCenter, 8});
    return b;
}

QString Band::line() const
{
    std::vector<const Text *> ordem;
    for (const Text &t : texts)
        ordem.push_back(&t);
    // Sorted by top edge first, so a band of two text lines reads the upper one before the lower.
    // Empty texts are left out below to avoid double blanks.
    std::stable_sort(ordem.begin(), ordem.end(), [](const Text *a, const Text *b) {
        return a->mm.top() != b->mm.top() ? a->mm.top() < b->mm.top() : a->mm.left() < b->mm.left();
    });
    QStringList partes;
    for (const Text *t : ordem)
        if (!t->text.isEmpty())
            partes << t->text;
    return partes.join(u' ');
}

QStringList Document::lines(int page, std::optional<Band::Kind> kind) const
{
    QStringList r;
    if (page < 1 || page > pageCount())
        return r;
    for (const PlacedBand &b : pages[size_t(page - 1)].bands)
        if (!kind || b.band.kind == *kind)
            r << b.band.line();
    return r;
}

QPageLayout a4(QPageLayout::Orientation orientation, double marginMm)
{
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(marginMm, marginMm, marginMm, marginMm),
                       QPageLayout::Millimeter);
}

Paginator::Paginator(QString title, QPageLayout layout, std::function<Band()> titleBand, std::function<Band()> pageHeader,
                     std::function<Band()> columnHeader, std::function<Band(int, int)> pageFooter)
    : m_title(std::move(titleBand))
    , m_pageHeader(std::move(pageHeader))
    , m_columnHeader(std::move(columnHeader))
    , m_pageFooter(std::move(pageFooter))
{
    m_doc.title = std::move(title);
    m_doc.layout = std::move(layout);
    // The footer is built once here just to learn its height, which is then reserved on every
    // page; its height must not vary with the page numbers.
    if (m_pageFooter)
        m_footerHeightMm = m_pageFooter(1, 1).heightMm;
}

double Paginator::bodyHeightMm() const
{
    return m_doc.layout.paintRect(QPageLayout::Millimeter).height() - m_footerHeightMm;
}

void Paginator::openPage()
{
    m_doc.pages.emplace_back();
    m_y = 0;
    const auto coloca = [this](const std::function<Band()> &f, Band::Kind kind) {
        if (!f)
            return;
        Band b = f();
        b.kind = kind;
        // Read before the band is moved into the page.
        const double altura = b.heightMm;
        m_doc.pages.back().bands.push_back({m_y, std::move(b)});
        m_y += altura;
    };
    if (m_doc.pages.size() == 1)
        coloca(m_title, Band::Kind::Title);
    coloca(m_pageHeader, Band::Kind::PageHeader);
    coloca(m_columnHeader, Band::Kind::ColumnHeader);
    m_fresh = true;
}

void Paginator::add(Band band, Band::Kind kind)
{
    band.kind = kind;
    // The tolerance lets a band that exactly fills the page stay despite floating point error.
    // Example: with a 184 mm body and 26 mm of headers, 31 rows of 5 mm end at 181, and the next
    // would end at 186 and opens a page. Without m_fresh, a band too tall for any page would leave
    // a page of bare headers before it.
    if (m_doc.pages.empty() || (!m_fresh && m_y + band.heightMm > bodyHeightMm() + 1e-9))
        openPage();
    const double altura = band.heightMm;
    m_doc.pages.back().bands.push_back({m_y, std::move(band)});
    m_y += altura;
    m_fresh = false;
}

Document Paginator::finish()
{
    if (m_doc.pages.empty())
        openPage();   // an empty report still prints its first page
    const int total = m_doc.pageCount();
    if (m_pageFooter) {
        // The same limit add stops at, so footers start where the body's space ends.
        const double topo = m_doc.layout.paintRect(QPageLayout::Millimeter).height() - m_footerHeightMm;
        for (int n = 1; n <= total; ++n) {
            Band b = m_pageFooter(n, total);
            b.kind = Band::Kind::PageFooter;
            m_doc.pages[size_t(n - 1)].bands.push_back({topo, std::move(b)});
        }
    }
    return std::move(m_doc);
}

} // namespace report
