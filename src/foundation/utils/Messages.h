#pragma once

#include <QString>

namespace Utils {

// Where message boxes and questions go. The default sink shows nothing and
// answers "no"; programs install the Qt one, tests a recording one.
class MessageSink
{
public:
    virtual ~MessageSink() = default;
    virtual void show(const QString &kind, const QString &text, const QString &caption) = 0;
    virtual bool askYesNo(const QString &text, const QString &caption) = 0;
};

// Installs a sink (not owned); nullptr restores the silent default.
void setMessageSink(MessageSink *sink);
MessageSink &messageSink();

// "ERRO", "AVIS" and "INFO" reach the sink; any other kind shows nothing.
void ExibeMsg(const QString &kind, const QString &text, const QString &caption);

// Import log LOGIMPORTACAO.TXT in the program folder (when GRAVARLOGIMPORTACAO is "SIM").
void gravarLog(const QString &text);
// Inconsistency log QUILLOTRA.LOG in DIR1: one line while flagGravaLogQuillotra is 1.
void gravarLogQuillotra(const QString &text);

} // namespace Utils
