/*
 * Checks the client's models and helper functions by calling them directly, without running a
 * session. The dialog and banner tests move time forward with tick() instead of waiting, and count
 * the closing signals with QSignalSpy. Rules with many input shapes run through tables whose
 * failure text names the input. The time-log test needs a real file, because the rule reads its
 * modification time as well as its text, and the colour test reads the style again after changing
 * the configuration.
 */
#include "ClientFixture.h"

#include "commclient/ClientModel.h"
#include "commclient/Startup.h"
#include "commclient/TransferList.h"
#include "commclient/WindowStyle.h"
#include "core/Win1252.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace commclient;

namespace {

TEST(TransferList, RowsTotalsAndPercentages)
{
    TTransferList l;
    l.AddFile(QStringLiteral("a.zip"), 1000);
    l.AddFile(QStringLiteral("a.zip"), 200);   // same file: only the total changes
    ASSERT_EQ(l.rowCount(), 1);
    EXPECT_EQ(l.rows().at(0).total, 200);
    EXPECT_EQ(l.barCell(0), QStringLiteral("0"));
    EXPECT_EQ(l.percentCell(0), QStringLiteral("0%"));

    l.AddFile(QStringLiteral("b"), 100);
    // Progress beyond the total raises the total: 150 done against 100 makes the total 150, so the
    // cell shows 100% and not 150%.
    l.SetProgress(QStringLiteral("b"), 150);
    EXPECT_EQ(l.rows().at(1).total, 150);
    EXPECT_EQ(l.percentCell(1), QStringLiteral("100%"));
    l.SetProgress(QStringLiteral("b"), -1);       // ignored
    l.SetProgress(QStringLiteral("missing"), 5);  // ignored
    EXPECT_EQ(l.rows().at(1).done, 150);
    // This call replaces the total too, from 200 to 400, so the cell is computed from 50 / 400.
    l.SetProgressTotal(QStringLiteral("a.zip"), 50, 400);
    EXPECT_EQ(l.data(l.index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("12%"));   // 12.5, half to even
    l.ClearFiles();
    EXPECT_EQ(l.rowCount(), 0);

    // Five more names than MaxRows are offered, and the row count must stop at the limit.
    for (int i = 0; i < TTransferList::MaxRows + 5; ++i)
        l.AddFile(QString::number(i), 10);
    EXPECT_EQ(l.rowCount(), TTransferList::MaxRows);
    EXPECT_EQ(l.IndexOfFile(QStringLiteral("130")), -1);
}

TEST(TransferList, PercentRoundsHalfToEven)
{
    struct Case
    {
        qint64 done, total;
        // The exact halves show the rounding: 1/8 is 12.5 and goes down to 12, while 3/8 is 37.5
        // and goes up to 38. A total of 0 gives 0 instead of a division by zero, and the last case
        // needs 64-bit arithmetic.
        int pct;
    } cases[] = {{1, 8, 12}, {3, 8, 38}, {1, 3, 33}, {2, 3, 67}, {5, 0, 0}, {0, 10, 0}, {10, 10, 100},
                 {Q_INT64_C(3000000000), Q_INT64_C(6000000000), 50}};
    for (const Case &c : cases)
        EXPECT_EQ(TTransferList::percentOf(c.done, c.total), c.pct) << c.done << '/' << c.total;
}

TEST(ChoiceDialog, ResultsAndTimeOut)
{
    OpenListBoxPresenter p(1000);
    // With a time of 0 the first tick already ends the dialog, and a time-out is reported as -1.
    p.setup(QStringLiteral("c"), QStringLiteral("h"), 0, {QStringLiteral("a"), QStringLiteral("b")});
    QSignalSpy done(&p, &OpenListBoxPresenter::finished);
    p.shown();
    p.tick();
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(p.result(), -1);

    p.setup({}, {}, 2, {QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(p.timeLabel(), QStringLiteral("Tempo restante: 2 s"));
    p.shown();
    p.tick();
    EXPECT_EQ(p.timeLabel(), QStringLiteral("Tempo restante: 1 s"));
    // Results count from one, so row index 1 gives 2. Confirming without a selected row gives -2
    // and cancelling gives 0, which keeps both apart from the time-out's -1.
    p.ok(1);
    EXPECT_EQ(p.result(), 2);
    p.shown();
    p.ok(-1);
    EXPECT_EQ(p.result(), -2);
    p.shown();
    p.cancel();
    EXPECT_EQ(p.result(), 0);
}

TEST(Banner, CountsDownAndClosesOnTheNextTick)
{
    Banner b(1000);
    QSignalSpy closed(&b, &Banner::closed);
    b.show(QStringLiteral("Atualização"), 10000);
    EXPECT_EQ(b.text(), QStringLiteral("Atualização\r\n(10 segundos)"));
    QStringList seen;
    // Ten ticks take the text from 10 down to 0 seconds, and the banner is still visible at 0.
    // Closing, with its single signal, takes an eleventh tick.
    for (int i = 0; i < 10; ++i) {
        b.tick();
        seen << b.text().section(u'(', 1);
    }
    EXPECT_EQ(seen.last(), QStringLiteral("0 segundos)"));
    EXPECT_TRUE(b.isVisible());
    b.tick();
    EXPECT_FALSE(b.isVisible());
    EXPECT_EQ(closed.count(), 1);
}

TEST(Model, CountersAndClock)
{
    EXPECT_EQ(ClientModel::formatBytes(0), QStringLiteral("0 bytes"));
    EXPECT_EQ(ClientModel::formatBytes(1234567), QStringLiteral("1.234.567 bytes"));
    ClientModel m;
    // 3723 seconds are 1 x 3600 + 2 x 60 + 3.
    m.setClockSeconds(3723);
    EXPECT_EQ(m.clockText(), QStringLiteral("01:02:03"));
    m.showPage(ClientModel::Page::Upload);
    // A new message brings the Status page back, whichever page was chosen before.
    m.addMessage(QStringLiteral("x"));
    EXPECT_EQ(m.page(), ClientModel::Page::Status);
}

TEST(Switches, NamesAreCaseInsensitiveValuesKeepCase)
{
    // Values of servico and gravarlog are upper-cased, while company, ini, user id and password
    // keep their case. An unknown switch leaves a message with its upper-cased name and without
    // its value; a word without a dash leaves none.
    const Switches s = parseSwitches({"-company=Teste", "-Ini=/x/F.ini", "-servico=sim", "-USERID=Abc",
                                      "-password=Pw", "-dialretry=3", "-gravarlog=sim", "-debug", "-foo=1", "plain",
                                      "-EXECDELPHI"});
    EXPECT_EQ(s.company, QStringLiteral("Teste"));
    EXPECT_EQ(s.ini, QStringLiteral("/x/F.ini"));
    EXPECT_EQ(s.servico, QStringLiteral("SIM"));
    EXPECT_EQ(s.userId, QStringLiteral("Abc"));
    EXPECT_TRUE(s.userIdGiven);
    EXPECT_EQ(s.password, QStringLiteral("Pw"));
    EXPECT_EQ(s.dialRetry, 3);
    EXPECT_EQ(s.gravarLog, QStringLiteral("SIM"));
    EXPECT_TRUE(s.debug);
    EXPECT_TRUE(s.execDelphi);
    EXPECT_EQ(s.messages, (QStringList{"Modo DEBUG habilitado", "Parâmetro inválido: \"-FOO\""}));
    // A value that is not a number falls back to 10 retries.
    EXPECT_EQ(parseSwitches({"-dialretry=x"}).dialRetry, 10);
    EXPECT_EQ(secretArgumentIndexes({"-company=a", "-PASSWORD=x", "-raspassword=y"}), (QList<int>{1, 2}));
}

TEST(Addresses, NumericRule)
{
    struct Case
    {
        const char *entry;
        // Four non-empty parts are needed, and 256 is out of range. Letters alone do not refuse an
        // entry: a10.b0.c0.d1 counts as numeric.
        bool numeric;
    } cases[] = {{"10.0.0.1", true},   {"192.168.255.255", true}, {"10.0.0.256", false}, {"10.0.1", false},
                 {"10.0..1", false},   {"10.0.0.", false},        {"a10.b0.c0.d1", true}, {"host.example.com", false},
                 {"1.2.3.4.5", false}, {"", false}};
    for (const Case &c : cases)
        EXPECT_EQ(isNumericAddress(QString::fromLatin1(c.entry)), c.numeric) << c.entry;
}

TEST(FiveMinuteRule, MeasuresSinceThePreviousStart)
{
    testsupport::TempDir dir;
    const QString f = dir.file("FerroloTimeLog.log");
    const QDateTime now = QDateTime::currentDateTime();
    // Leaves a log as an earlier start would. The time is set after the text, since writing would
    // move it to the present; null text means the clock time of t.
    auto previous = [&](const QDateTime &t, const QByteArray &text) {
        testsupport::writeFile(f, text.isNull() ? t.time().toString(QStringLiteral("HH:mm:ss")).toLatin1() : text);
        QFile file(f);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(t, QFileDevice::FileModificationTime);
    };
    previous(now.addSecs(-180), {});
    EXPECT_FALSE(fiveMinuteRuleAccepts(f, now, 300000));
    // The clock times differ by three minutes only, but the file's date is a day older, so the
    // start is accepted.
    previous(now.addDays(-1).addSecs(-180), {});
    EXPECT_TRUE(fiveMinuteRuleAccepts(f, now, 300000));
    EXPECT_EQ(testsupport::readFile(f), now.time().toString(QStringLiteral("HH:mm:ss")).toLatin1());
    previous(now.addSecs(-360), {});
    EXPECT_TRUE(fiveMinuteRuleAccepts(f, now, 300000));
    QString error;
    // Unreadable text does not block the start; it is accepted and the reason goes to the error
    // string.
    previous(now, "garbage");
    EXPECT_TRUE(fiveMinuteRuleAccepts(f, now, 300000, &error));
    EXPECT_FALSE(error.isEmpty());
    QFile::remove(f);
    EXPECT_TRUE(fiveMinuteRuleAccepts(f, now, 300000));
}

// Gives the colour test ctx and root from ClientFixture under a suite name of its own.
class StyleTest : public ClientFixture
{
};

TEST_F(StyleTest, ColoursFromTheConfiguration)
{
    EXPECT_EQ(*delphiColor(QStringLiteral("clNavy")), QColor(0, 0, 128));
    // Numbers hold red in the lowest byte and blue in the third, so 255 is red and $00FF0000 is
    // blue.
    EXPECT_EQ(*delphiColor(QStringLiteral("255")), QColor(255, 0, 0));
    EXPECT_EQ(*delphiColor(QStringLiteral("$00FF0000")), QColor(0, 0, 255));
    EXPECT_FALSE(delphiColor(QStringLiteral("clNoSuch")).has_value());

    WindowStyle s = readWindowStyle(*ctx);
    EXPECT_FALSE(s.custom);
    EXPECT_EQ(s.textColor, QColor(255, 255, 255));

    ctx->write(QStringLiteral("TESTE"), QStringLiteral("STYLEFONTCOLOR"), QStringLiteral("clYellow"));
    ctx->write(QStringLiteral("TESTE"), QStringLiteral("STYLECOLORLIGHT"), QStringLiteral("clRed"));
    // One byte that is no JPEG is enough here, because the test asks just for a non-empty
    // backgroundPicture.
    testsupport::writeFile(root + QStringLiteral("pmain.jpg"), "x");
    s = readWindowStyle(*ctx);
    EXPECT_EQ(s.textColor, QColor(255, 255, 0));
    EXPECT_TRUE(s.custom);
    EXPECT_EQ(s.buttonStart, QColor(255, 0, 0));
    EXPECT_EQ(s.headerStart, QColor(255, 0, 0));
    // 15966336 is 0xF3A080; read from the lowest byte up, that is red 80, green A0, blue F3.
    EXPECT_EQ(s.buttonEnd, QColor(0x80, 0xA0, 0xF3));   // the custom theme's base colour 15966336
    EXPECT_FALSE(s.backgroundPicture.isEmpty());

    // One unreadable colour resets everything.
    ctx->write(QStringLiteral("TESTE"), QStringLiteral("STYLECOLORDARK"), QStringLiteral("notacolour"));
    // STYLEFONTCOLOR still holds clYellow, yet the text colour returns to white with the rest.
    s = readWindowStyle(*ctx);
    EXPECT_FALSE(s.custom);
    EXPECT_EQ(s.textColor, QColor(255, 255, 255));
}

} // namespace
