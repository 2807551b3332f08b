#pragma once

#include <QFont>
#include <QLineF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <span>
#include <vector>

// A small banded report engine. A report is laid out first (every band
// placed on its page, so the page footers know the total page count), then
// painted. Every measure is in millimetres on an A4 page.
namespace report {

// The reports' face: Liberation Sans, metric-compatible with Arial, drawn
// without hinting so a text is as wide on every device.
QFont face(double points, bool bold);
// Width of a text in millimetres in the reports' face.
double widthMm(const QString &text, double points, bool bold);

struct Text
{
    QRectF mm;   // within the band
    QString text;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    double points = 8;
    bool bold = false;
};

struct Band
{
    enum class Kind { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };
    Kind kind = Kind::Detail;
    double heightMm = 5;
    std::vector<Text> texts;
    std::vector<QLineF> rules;   // within the band

    Band &text(double xMm, double widthMm, const QString &s, Qt::Alignment align = Qt::AlignLeft, double points = 8,
               bool bold = false);
    // The texts left to right, one blank apart.
    QString line() const;
};

// A column of a table: where it stands, its title and how its texts align.
struct Coluna
{
    double x, largura;
    const char *titulo;
    Qt::Alignment alinhamento;
};

// One text a column (the i-th text in the i-th column, a missing one blank),
// 5 mm high at y within the band, 8 points.
Band &textosNasColunas(Band &b, std::span<const Coluna> colunas, const QStringList &textos, double y = 0,
                       bool negrito = false);
// The columns' titles in bold, as textosNasColunas places them.
Band &titulosDasColunas(Band &b, std::span<const Coluna> colunas, double y = 0);
// A bold label and its value, 5 mm high at (x, y), 8 points, together
// `largura` mm wide: the label as wide as its text, the value the rest.
Band &rotulo(Band &b, double x, double y, double largura, const QString &nome, const QString &valor);

struct PlacedBand
{
    double topMm = 0;   // from the top of the printable area
    Band band;
};

struct Page
{
    std::vector<PlacedBand> bands;
};

struct Document
{
    QString title;
    QPageLayout layout;
    std::vector<Page> pages;

    int pageCount() const { return int(pages.size()); }
    // The lines of a page (pages from 1), top to bottom; only bands of one
    // kind when given.
    QStringList lines(int page, std::optional<Band::Kind> kind = std::nullopt) const;
};

// A4 with equal margins.
QPageLayout a4(QPageLayout::Orientation orientation, double marginMm);

// Places bands top to bottom, opening a page (title on the first, then the
// page header and the column header) when a band does not fit above the page
// footer. A band taller than an empty page is placed anyway.
class Paginator
{
public:
    Paginator(QString title, QPageLayout layout, std::function<Band()> titleBand, std::function<Band()> pageHeader,
              std::function<Band()> columnHeader, std::function<Band(int page, int total)> pageFooter);

    void add(Band band, Band::Kind kind);
    // Closes the layout: every page gets its footer "page of total".
    Document finish();

private:
    void openPage();
    double bodyHeightMm() const;

    Document m_doc;
    std::function<Band()> m_title, m_pageHeader, m_columnHeader;
    std::function<Band(int, int)> m_pageFooter;
    double m_footerHeightMm = 0;
    double m_y = 0;
    bool m_fresh = false;   // only the page's own headers so far
};

// A report over plain rows.
template <typename Row>
struct Definition
{
    QString title;
    QPageLayout layout = a4(QPageLayout::Portrait, 10);
    std::function<Band()> titleBand;    // first page only
    std::function<Band()> pageHeader;
    std::function<Band()> columnHeader;
    struct Group
    {
        std::function<QString(const Row &)> key;
        std::function<bool(const Row &)> filter;   // rows the group prints; none: every row
        std::function<Band(const Row &)> header;   // with the group's first row
        // With the group's rows only: each group's footer starts from zero.
        std::function<Band(std::span<const Row *const>)> footer;
    };
    std::optional<Group> group;
    std::function<Band(const Row &)> detail;
    std::function<Band()> summary;   // after the last row, also without rows
    std::function<Band(int page, int total)> pageFooter;
};

template <typename Row>
Document layout(const Definition<Row> &d, const std::vector<Row> &rows)
{
    Paginator p(d.title, d.layout, d.titleBand, d.pageHeader, d.columnHeader, d.pageFooter);
    std::vector<const Row *> grupo;
    QString chave;
    const auto fechaGrupo = [&] {
        if (d.group && !grupo.empty() && d.group->footer)
            p.add(d.group->footer(std::span<const Row *const>(grupo.data(), grupo.size())), Band::Kind::GroupFooter);
        grupo.clear();
    };
    for (const Row &row : rows) {
        if (d.group) {
            if (d.group->filter && !d.group->filter(row))
                continue;
            const QString k = d.group->key ? d.group->key(row) : QString();
            if (grupo.empty() || k != chave) {
                fechaGrupo();
                chave = k;
                if (d.group->header)
                    p.add(d.group->header(row), Band::Kind::GroupHeader);
            }
            grupo.push_back(&row);
        }
        if (d.detail)
            p.add(d.detail(row), Band::Kind::Detail);
    }
    fechaGrupo();
    if (d.summary)
        p.add(d.summary(), Band::Kind::Summary);
    return p.finish();
}

} // namespace report
