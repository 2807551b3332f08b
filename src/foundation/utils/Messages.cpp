/*
 * Routes message boxes and questions to one replaceable sink and writes two text logs. The log
 * functions fill CompanyStr on first need, read their settings from that section of FERROLO.INI,
 * and report a failed write through ExibeMsg rather than to their caller. The sink pointer and the
 * log flag are plain shared state without locking.
 */
#include "foundation/utils/Messages.h"

#include "core/IniFile.h"
#include "core/RegionalFormat.h"
#include "core/Win1252.h"
#include "foundation/utils/Edition.h"
#include "foundation/utils/Files.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/PackageAbi.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace Utils {

namespace {

class SilentSink : public MessageSink
{
public:
    void show(const QString &, const QString &, const QString &) override {}
    bool askYesNo(const QString &, const QString &) override { return false; }
};

SilentSink g_silent;
// Never null: it starts at the silent sink and setMessageSink maps nullptr back to it, so
// messageSink can dereference it unchecked.
MessageSink *g_sink = &g_silent;

// Appends one line; on failure the reason, else an empty text.
QString appendLine(const QString &path, const QString &line)
{
    if (core::appendWin1252Line(path, line))
        return {};
    // The failed append gives no reason, so the file is opened again just to get the system's
    // error text. If that works, only the general text remains.
    QFile probe(path);
    if (!probe.open(QIODevice::Append))
        return probe.errorString();
    return QStringLiteral("falha na gravação do arquivo");
}

// An existing file of that name in the folder (any case), else folder + name.
QString fileIn(const QString &folder, const QString &name)
{
    const QString found = platform::findFileCaseInsensitive(folder, name);
    if (!found.isEmpty())
        return found;
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

} // namespace

// The sink must outlive its installation; reset it with nullptr before destroying it.
void setMessageSink(MessageSink *sink)
{
    g_sink = sink ? sink : &g_silent;
}

MessageSink &messageSink()
{
    return *g_sink;
}

void ExibeMsg(const QString &kind, const QString &text, const QString &caption)
{
    // Copies: the texts may come from a package, which is closed later.
    if (kind == u"ERRO" || kind == u"AVIS" || kind == u"INFO")
        g_sink->show(detail::ownedCopy(kind), detail::ownedCopy(text), detail::ownedCopy(caption));
}

void gravarLog(const QString &text)
{
    // When no edition code matches, CompanyStr stays empty and the lookup is repeated on the next
    // call.
    if (CompanyStr.isEmpty())
        prepareCompanyStr();
    const core::IniFile ini(arquivoFerroloIni());
    // Only the exact text "SIM" turns the log on; a missing key or "sim" leaves it off.
    if (ini.readString(CompanyStr, QStringLiteral("GRAVARLOGIMPORTACAO")) != u"SIM")
        return;

    const QString file = fileIn(pegaPath(), QStringLiteral("LOGIMPORTACAO.TXT"));
    const auto &rf = core::RegionalFormat::current();
    const QDateTime now = QDateTime::currentDateTime();
    const QString line = u'[' + rf.formatDate(now.date()) + u' ' + rf.formatTime(now.time()) + QStringLiteral("] ") + text;
    const QString reason = appendLine(file, line);
    if (!reason.isEmpty()) {
        ExibeMsg(QStringLiteral("ERRO"),
                 QStringLiteral("ERRO: Não foi possível gravar o log da importação\r\r\nARQUIVO: ") + file
                     + QStringLiteral("\r\nLOG: ") + text + QStringLiteral("\r\r\nMotivo: ") + reason,
                 QStringLiteral("ERRO"));
    }
}

void gravarLogQuillotra(const QString &text)
{
    if (CompanyStr.isEmpty())
        prepareCompanyStr();
    const QString dir1 = core::IniFile(arquivoFerroloIni()).readString(CompanyStr, QStringLiteral("DIR1"));
    // Without the armed flag nothing is written, though CompanyStr has been prepared by then.
    if (flagGravaLogQuillotra != 1)
        return;

    const QString folder = dir1.isEmpty() ? QString() : platform::toNative(dir1);
    // With DIR1 empty or not a folder, the line is dropped without a message.
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        const QString file = fileIn(folder, QStringLiteral("QUILLOTRA.LOG"));
        // Deliberately stamped 24 hours after the write (the log's format), not
        // the moment of the write.
        const QString stamp =
            QDateTime::currentDateTime().addDays(1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!appendLine(file, stamp + QStringLiteral(" 1 [quillotra] ") + text).isEmpty())
            ExibeMsg(QStringLiteral("ERRO"), QStringLiteral("ERRO: Não foi possível gravar o log do quillotra"),
                     QStringLiteral("ERRO"));
    }
    // Disarmed after any armed call, even when the folder was missing or the write failed, so each
    // line needs the flag set to 1 again.
    flagGravaLogQuillotra = 0;
}

} // namespace Utils
