#pragma once

#include "commclient/ClientContext.h"

#include <QDateTime>
#include <QStringList>

namespace commclient {

// The command-line switches: "-NAME=value", names compared in upper case.
struct Switches
{
    QString company;
    QString ini;
    QString servico = QStringLiteral("NAO");
    QString userId, password;
    bool userIdGiven = false;
    QString rasUserId, rasPassword;
    bool rasUserGiven = false, rasPasswordGiven = false;
    int dialRetry = 10;
    QString gravarLog;
    bool gravarLogGiven = false;
    bool debug = false;
    bool execDelphi = false;
    QStringList messages;   // "Modo DEBUG habilitado", "Parâmetro inválido: ..."
};

Switches parseSwitches(const QStringList &arguments);

// Argument positions (in argv) holding secrets: -PASSWORD and -RASPASSWORD.
QList<int> secretArgumentIndexes(const QStringList &arguments);

// The five-minute rule on the start-time file: true when the start is
// accepted (the file then holds this run's start time). errorText receives
// the text of a start time that could not be read.
bool fiveMinuteRuleAccepts(const QString &startTimeFile, const QDateTime &start, qint64 minIntervalMs,
                           QString *errorText = nullptr);

// Numeric address rule: exactly three dots, a digit before every dot and at
// the end, every group at most 255; other characters play no part.
bool isNumericAddress(const QString &entry);

// Server addresses of SERVERIP, SERVERIP1 and SERVERIP2 in order (blanks
// removed and written back when there were any).
QStringList serverAddresses(ClientContext &ctx);

// The support text of the result page, chosen by the company.
QString supportText(const ClientContext &ctx);

} // namespace commclient
