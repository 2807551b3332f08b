/*
 * Turns the colour settings of the company section into a filled WindowStyle and looks up two
 * pictures in the program folder. readWindowStyle reads the keys through the context and hands
 * colour values to delphiColor, which tries the name table first, then hexadecimal, then decimal,
 * and unpacks the number with bgr. A value that fails to parse is remembered until the end, where
 * the collected style gives way to the defaults. The picture lookup comes after that step because
 * the background depends on whether custom colours survived it.
 */
#include "commclient/WindowStyle.h"

#include "platform/Paths.h"

#include <QMap>

namespace commclient {

namespace {

// Takes red from the low byte, green from the middle one and blue from the high one, so 0x000080
// becomes QColor(128, 0, 0), a dark red.
QColor bgr(quint32 v)
{
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

// Keys are in upper case because delphiColor upper-cases its input before the lookup; a key in
// mixed case would never match.
const QMap<QString, quint32> &colourNames()
{
    static const QMap<QString, quint32> names = {
        {QStringLiteral("CLBLACK"), 0x000000},     {QStringLiteral("CLMAROON"), 0x000080},
        {QStringLiteral("CLGREEN"), 0x008000},     {QStringLiteral("CLOLIVE"), 0x008080},
        {QStringLiteral("CLNAVY"), 0x800000},      {QStringLiteral("CLPURPLE"), 0x800080},
        {QStringLiteral("CLTEAL"), 0x808000},      {QStringLiteral("CLGRAY"), 0x808080},
        {QStringLiteral("CLSILVER"), 0xC0C0C0},    {QStringLiteral("CLRED"), 0x0000FF},
        {QStringLiteral("CLLIME"), 0x00FF00},      {QStringLiteral("CLYELLOW"), 0x00FFFF},
        {QStringLiteral("CLBLUE"), 0xFF0000},      {QStringLiteral("CLFUCHSIA"), 0xFF00FF},
        {QStringLiteral("CLAQUA"), 0xFFFF00},      {QStringLiteral("CLWHITE"), 0xFFFFFF},
        {QStringLiteral("CLMONEYGREEN"), 0xC0DCC0}, {QStringLiteral("CLSKYBLUE"), 0xF0CAA6},
        {QStringLiteral("CLCREAM"), 0xF0FBFF},     {QStringLiteral("CLMEDGRAY"), 0xA4A0A0},
        {QStringLiteral("CLLTGRAY"), 0xC0C0C0},    {QStringLiteral("CLDKGRAY"), 0x808080},
        {QStringLiteral("CLWINDOW"), 0xFFFFFF},    {QStringLiteral("CLWINDOWTEXT"), 0x000000},
        {QStringLiteral("CLBTNFACE"), 0xC8D0D4},   {QStringLiteral("CLBTNTEXT"), 0x000000},
        {QStringLiteral("CLHIGHLIGHT"), 0x6A240A}, {QStringLiteral("CLHIGHLIGHTTEXT"), 0xFFFFFF},
    };
    return names;
}

} // namespace

std::optional<QColor> delphiColor(const QString &value)
{
    const QString v = value.trimmed();
    if (v.isEmpty())
        return std::nullopt;
    const auto it = colourNames().constFind(v.toUpper());
    if (it != colourNames().constEnd())
        return bgr(it.value());
    bool ok = false;
    qlonglong n = 0;
    if (v.startsWith(u'$'))
        n = v.mid(1).toLongLong(&ok, 16);
    else if (v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        n = v.mid(2).toLongLong(&ok, 16);
    else
        n = v.toLongLong(&ok, 10);
    // Negative numbers and anything wider than three bytes are refused: "$FF0000" gives 16711680
    // and passes as pure blue, while "$01000000" gives 16777216 and returns nullopt.
    if (!ok || n < 0 || n > 0xFFFFFF)
        return std::nullopt;
    return bgr(static_cast<quint32>(n));
}

WindowStyle readWindowStyle(const ClientContext &ctx)
{
    WindowStyle s;
    auto key = [&](const char *k) { return ctx.read(ctx.company, QLatin1String(k)).trimmed(); };
    bool bad = false;
    // A failed parse leaves the target colour as it was and sets the flag, so the copies made
    // further down may hold stale values until the reset at the end.
    auto colour = [&](const QString &v, QColor &into) {
        if (const auto c = delphiColor(v))
            into = *c;
        else
            bad = true;
    };

    const QString font = key("STYLEFONTCOLOR");
    if (!font.isEmpty() && font.compare(QLatin1String("clWhite"), Qt::CaseInsensitive) != 0)
        colour(font, s.textColor);
    const QString meter = key("CORPROGRESSSOIMPORTARPEDIDO");
    if (!meter.isEmpty() && meter.compare(QLatin1String("clNavy"), Qt::CaseInsensitive) != 0)
        colour(meter, s.meterColor);
    const QString theme = key("STYLECOLORTHEME");
    // The comparison is case-sensitive, and a theme outside this list leaves the default name in
    // place.
    for (const char *t : {"nptStandard", "nptXPSilver", "nptXPOlive"})
        if (theme == QLatin1String(t))
            s.theme = theme;

    const QString light = key("STYLECOLORLIGHT"), dark = key("STYLECOLORDARK");
    const QString selDark = key("STYLECOLORSELECTEDDARK"), selLight = key("STYLECOLORSELECTEDLIGHT");
    if (!light.isEmpty() || !dark.isEmpty() || !selDark.isEmpty() || !selLight.isEmpty()) {
        s.custom = true;
        // The preset palette is the base for the four keys when no theme is named. A non-empty
        // theme, even an unlisted one, skips it.
        if (theme.isEmpty()) {
            s.theme = QStringLiteral("custom");
            // These are decimal forms of the same byte layout: 16245453 is 0xF7E2CD, which bgr
            // turns into QColor(205, 226, 247).
            s.buttonStart = bgr(16245453);
            s.buttonEnd = bgr(15966336);
            s.selectedStart = bgr(12313322);
            s.selectedEnd = bgr(3710941);
            s.frame = bgr(7286540);
            s.hotStart = bgr(14416895);
            s.hotEnd = bgr(6277371);
            s.dividerStart = bgr(16767932);
            s.dividerEnd = bgr(15909028);
            s.headerStart = bgr(13665116);
            s.headerEnd = bgr(9452297);
            s.splitterStart = bgr(12027510);
            s.splitterEnd = bgr(10501385);
        }
        if (!light.isEmpty()) {
            colour(light, s.buttonStart);
            // Runs after the preset so that one configured key overrides four gradient starts
            // together.
            s.splitterStart = s.headerStart = s.dividerStart = s.buttonStart;
        }
        if (!dark.isEmpty()) {
            colour(dark, s.buttonEnd);
            s.splitterEnd = s.headerEnd = s.dividerEnd = s.buttonSeparator = s.buttonEnd;
        }
        if (!selDark.isEmpty()) {
            colour(selDark, s.selectedEnd);
            s.hotEnd = s.selectedEnd;
        }
        if (!selLight.isEmpty()) {
            colour(selLight, s.selectedStart);
            s.hotStart = s.selectedStart;
        }
    }
    // One unreadable colour discards the whole style, theme and custom flag included, so the
    // background picture is skipped as well, while the logo is still looked up.
    if (bad)
        s = WindowStyle{};
    if (s.custom)
        s.backgroundPicture = platform::findFileCaseInsensitive(ctx.programFolder, QStringLiteral("pmain.jpg"));
    s.logoPicture = platform::findFileCaseInsensitive(ctx.programFolder, QStringLiteral("plgfn.jpg"));
    return s;
}

} // namespace commclient
