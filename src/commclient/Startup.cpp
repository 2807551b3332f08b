/*
 * Turns the command line and the stored configuration into the values a run starts with, and
 * decides whether this start comes too soon after the last one. The functions keep no state
 * between calls; parsing and the search for secrets share one way of splitting an argument, so
 * they agree on names. Problems are handed back as text for the caller to show. Reading can also
 * write: an accepted start replaces the start-time file, and address keys are stored again when
 * blanks were removed.
 */
#include "commclient/Startup.h"

#include "commclient/Tokenizer.h"
#include "core/RegionalFormat.h"
#include "core/Win1252.h"

#include <QFile>
#include <QFileInfo>

namespace commclient {

namespace {

struct Parsed
{
    QString name;   // upper-case, with the leading '-'
    QString value;
};

// Only the first '=' splits, so a value may contain more of them: "-password=a=b" gives
// "-PASSWORD" and "a=b". The value keeps its case, and "-X" and "-X=" both give an empty one.
Parsed parseArg(const QString &arg)
{
    const qsizetype eq = arg.indexOf(u'=');
    if (eq < 0)
        return {arg.toUpper(), {}};
    return {arg.left(eq).toUpper(), arg.mid(eq + 1)};
}

} // namespace

// A repeated switch overwrites the earlier value, while messages accumulate. Arguments without a
// leading '-' are passed over silently.
Switches parseSwitches(const QStringList &arguments)
{
    Switches s;
    for (const QString &arg : arguments) {
        if (!arg.startsWith(u'-'))
            continue;
        const Parsed p = parseArg(arg);
        if (p.name == u"-COMPANY") {
            s.company = p.value;
        } else if (p.name == u"-INI") {
            s.ini = p.value;
        } else if (p.name == u"-SERVICO") {
            s.servico = p.value.toUpper();
        } else if (p.name == u"-USERID") {
            s.userId = p.value;
            // Tells "-USERID=" with an empty value apart from a switch that was not given.
            s.userIdGiven = true;
        } else if (p.name == u"-PASSWORD") {
            s.password = p.value;
        } else if (p.name == u"-RASUSERID") {
            s.rasUserId = p.value;
            s.rasUserGiven = true;
        } else if (p.name == u"-RASPASSWORD") {
            s.rasPassword = p.value;
            s.rasPasswordGiven = true;
        } else if (p.name == u"-DIALRETRY") {
            bool ok = false;
            // Text that is not an integer, or does not fit an int, leaves the default from
            // Switches in place.
            const int v = p.value.trimmed().toInt(&ok);
            if (ok)
                s.dialRetry = v;
        } else if (p.name == u"-GRAVARLOG") {
            s.gravarLog = p.value.toUpper();
            s.gravarLogGiven = true;
        } else if (p.name == u"-EXECDELPHI") {
            s.execDelphi = true;
        } else if (p.name == u"-DEBUG") {
            s.debug = true;
            s.messages << QStringLiteral("Modo DEBUG habilitado");
        } else {
            // Names the switch without its value, so a mistyped password switch does not put the
            // password into the message.
            s.messages << QStringLiteral("Parâmetro inválido: \"") + p.name + u'"';
        }
    }
    return s;
}

// Positions count from the start of the list passed in, so that list must still line up with argv.
// A repeated secret switch is listed each time.
QList<int> secretArgumentIndexes(const QStringList &arguments)
{
    QList<int> out;
    for (int i = 0; i < arguments.size(); ++i) {
        const Parsed p = parseArg(arguments.at(i));
        if (arguments.at(i).startsWith(u'-') && (p.name == u"-PASSWORD" || p.name == u"-RASPASSWORD"))
            out << i;
    }
    return out;
}

// The file holds a time of day only; the date comes from its modification time. With "10:00:00" in
// a file modified today, a start at 10:03:00 is 180000 ms later and is refused when minIntervalMs
// is 300000. A refusal leaves the file alone, so the interval keeps counting from the last
// accepted start.
bool fiveMinuteRuleAccepts(const QString &path, const QDateTime &start, qint64 minIntervalMs, QString *errorText)
{
    const auto &rf = core::RegionalFormat::current();
    const QFileInfo fi(path);
    if (!fi.exists()) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.close();
    } else {
        const auto lines = core::readWin1252Lines(path);
        const QString first = lines && !lines->isEmpty() ? lines->first().trimmed() : QString();
        if (!first.isEmpty()) {
            const QTime t = QTime::fromString(first, QStringLiteral("HH:mm:ss"));
            // An unreadable time is reported but does not block the start; the file is then
            // overwritten below.
            if (!t.isValid()) {
                if (errorText)
                    *errorText = QStringLiteral("'") + first + QStringLiteral("' não é uma hora válida");
            } else {
                const QDateTime previous(fi.lastModified().date(), t);
                const qint64 since = previous.msecsTo(start);
                // A negative difference, as after the clock was set back, does not refuse the
                // start.
                if (since >= 0 && since < minIntervalMs)
                    return false;
            }
        }
    }
    // The next run parses this text as HH:mm:ss, so the regional format has to produce that form
    // for the interval to be checked.
    core::writeFileAtomic(path, core::toWin1252(rf.formatTime(start.time())));
    return true;
}

bool isNumericAddress(const QString &entry)
{
    int dots = 0;
    int digitsInGroup = 0;
    int value = 0;
    for (const QChar c : entry) {
        if (c == u'.') {
            if (digitsInGroup == 0)
                return false;
            ++dots;
            digitsInGroup = 0;
            value = 0;
        } else if (c.isDigit()) {
            ++digitsInGroup;
            value = value * 10 + c.digitValue();
            // Checking after each digit also keeps value from overflowing: it never exceeds 2559
            // before the test.
            if (value > 255)
                return false;
        }
    }
    return dots == 3 && digitsInGroup > 0;
}

QStringList serverAddresses(ClientContext &ctx)
{
    QStringList out;
    for (const char *key : {"SERVERIP", "SERVERIP1", "SERVERIP2"}) {
        const QString k = QLatin1String(key);
        int removed = 0;
        const QString cleaned = removeBlanks(ctx.read(ctx.company, k), &removed);
        // Writes back only when something changed, so a clean configuration is not touched by
        // reading it.
        if (removed > 0)
            ctx.write(ctx.company, k, cleaned);
        out << splitList(cleaned, u',', true);
    }
    return out;
}

// Upper-casing serves the comparison only; the phone keys are read under the company name exactly
// as given.
QString supportText(const ClientContext &ctx)
{
    const QString company = ctx.company.toUpper();
    auto key = [&](const char *k) { return ctx.read(ctx.company, QLatin1String(k)); };
    if (company == u"VANTORIM") {
        static const char *const rows[][2] = {
            {"TELEFONEBA", "<li><b>VANTORIM BA : "},          {"TELEFONEDF", "<li><b>VANTORIM DF : "},
            {"TELEFONEES", "<li><b>VANTORIM ES : "},          {"TELEFONEMG", "<li><b>VANTORIM MG : "},
            {"TELEFONEPR", "<li><b>VANTORIM PR : "},          {"TELEFONERJ", "<li><b>VANTORIM RJ : "},
            {"TELEFONESP", "<li><b>VANTORIM SP : "},          {"TELEFONESPINT", "<li><b>VANTORIM SP INTERIOR  : "},
            {"TELEFONEPE", "<li><b>VANTORIM PE  : "},
        };
        QString t = QStringLiteral("<p>Em caso de dúvidas, entre em contato com o suporte do Zentaro da Vantorim "
                                   "durante o horario comercial.");
        for (const auto &r : rows)
            t += QLatin1String(r[1]) + key(r[0]) + QStringLiteral("<p></p>");
        t += QStringLiteral("<li><b>VANTORIM SANTA CATARINA  : ") + key("TELEFONESC") + QStringLiteral("</ul>");
        return t;
    }
    if (company == u"QUENTARIS")
        return QStringLiteral("<p>Em caso de dúvidas, ligue para o suporte da Quentaris durante o horario comercial "
                              "no telefone abaixo:<ul><li><b>")
            + key("TELEFONEUB") + QStringLiteral("</b></ul>");
    if (company == u"ORVALLE")
        return QStringLiteral("<p>Em caso de dúvidas, ligue para o suporte da Orvalle durante o horario comercial "
                              "no telefone abaixo:<ul><li><b>")
            + key("TELEFONESP") + QStringLiteral("</b></ul>");
    return QStringLiteral("<p>Em caso de dúvidas, entre em contato com o seu fornecedor.");
}

} // namespace commclient
