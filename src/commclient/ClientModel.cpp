/*
 * Holds the state that the client window displays, together with two timer-driven parts: a banner
 * that closes itself and a choice that runs out. Changes are stored first and signalled
 * afterwards, so a slot that reads the getters finds the new value. Both timed parts count one
 * second per tick, whatever the timer's real interval is, and stop their timer before announcing
 * the end.
 */
#include "commclient/ClientModel.h"


#include <cmath>

namespace commclient {

QString windowCaption()
{
    return QStringLiteral("Main - Ferrolo Windows - Versão: ") + QLatin1String(ClientVersion);
}

ClientModel::ClientModel(QObject *parent)
    : QObject(parent), m_cancelCaption(QStringLiteral("     Cancelar"))
{
}

// The text is in the list before messageAdded goes out; the page switch follows, even when another
// page was in front.
void ClientModel::addMessage(const QString &text)
{
    m_messages << text;
    emit messageAdded(text);
    showPage(Page::Status);
}

void ClientModel::addSent(qint64 n)
{
    m_sent += n;
    emit countersChanged();
}

void ClientModel::addReceived(qint64 n)
{
    m_received += n;
    emit countersChanged();
}

void ClientModel::resetCounters()
{
    m_sent = m_received = 0;
    emit countersChanged();
}

QString ClientModel::formatBytes(qint64 n)
{
    QString digits = QString::number(n < 0 ? -n : n);
    // Works from the right, so a dot already inserted does not shift the places still to come:
    // 1234567 becomes "1234.567", then "1.234.567". The sign is added afterwards; counted as a
    // digit it would turn -123 into "-.123".
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u'.');
    return (n < 0 ? QStringLiteral("-") : QString()) + digits + QStringLiteral(" bytes");
}

QString ClientModel::clockText() const
{
    return QStringLiteral("%1:%2:%3")
        .arg(m_clock / 3600, 2, 10, QLatin1Char('0'))
        .arg((m_clock / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(m_clock % 60, 2, 10, QLatin1Char('0'));
}

void ClientModel::setClockSeconds(int s)
{
    m_clock = s;
    emit clockChanged();
}

void ClientModel::showPage(Page p)
{
    m_page = p;
    emit pageChanged(p);
}

void ClientModel::setProgressLabel(const QString &t)
{
    m_progressLabel = t;
    emit progressLabelChanged();
}

void ClientModel::showArchiveMeter(const QString &label)
{
    m_archiveActive = true;
    m_archiveLabel = label;
    // Starts again at zero so that the percentage of the previous archive does not show.
    m_archivePercent = 0;
    emit archiveChanged();
}

void ClientModel::setArchivePercent(int p)
{
    m_archivePercent = p;
    emit archiveChanged();
}

void ClientModel::hideArchiveMeter()
{
    // Only the flag changes; label and percentage keep their last values.
    m_archiveActive = false;
    emit archiveChanged();
}

void ClientModel::setCancelCaption(const QString &c)
{
    m_cancelCaption = c;
    emit cancelCaptionChanged();
}

Banner::Banner(int tickMs, QObject *parent) : QObject(parent)
{
    m_timer.setInterval(tickMs);
    connect(&m_timer, &QTimer::timeout, this, &Banner::tick);
}

// A call while the banner is visible replaces the text and restarts both the countdown and the
// timer.
void Banner::show(const QString &text, int ms)
{
    m_text = text;
    m_remaining = ms;
    m_visible = true;
    m_timer.start();
    emit changed();
}

QString Banner::text() const
{
    if (!m_visible)
        return {};
    // Rounds to the nearest second, halves upwards: 2500 ms shows 3 and 1400 ms shows 1.
    const int secs = static_cast<int>(std::lround(m_remaining / 1000.0));
    return m_text + QStringLiteral("\r\n(") + QString::number(secs) + QStringLiteral(" segundos)");
}

void Banner::tick()
{
    if (!m_visible)
        return;
    if (m_remaining > 0) {
        // With 3000 ms the ticks leave 2000, 1000 and 0, and the fourth tick closes the banner, so
        // "(0 segundos)" stays for one tick. The lower limit turns 500 into 0 instead of a
        // negative rest.
        m_remaining = std::max(0, m_remaining - 1000);
        emit changed();
        return;
    }
    m_visible = false;
    m_text.clear();
    m_timer.stop();
    emit changed();
    emit closed();
}

OpenListBoxPresenter::OpenListBoxPresenter(int tickMs, QObject *parent) : QObject(parent)
{
    m_timer.setInterval(tickMs);
    connect(&m_timer, &QTimer::timeout, this, &OpenListBoxPresenter::tick);
}

// Prepares the choice without starting the countdown; shown() does that, so time before the list
// appears is not counted.
void OpenListBoxPresenter::setup(const QString &caption, const QString &help, int seconds, const QStringList &items)
{
    m_caption = caption;
    m_help = help;
    m_items = items;
    m_seconds = seconds;
    m_result = -2;
    emit changed();
}

QString OpenListBoxPresenter::timeLabel() const
{
    return QStringLiteral("Tempo restante: ") + QString::number(m_seconds) + QStringLiteral(" s");
}

void OpenListBoxPresenter::shown()
{
    m_result = -2;
    m_timer.start();
}

void OpenListBoxPresenter::tick()
{
    // With 2 seconds the ticks show 1 and 0, and the third one ends the choice with -1.
    if (m_seconds > 0) {
        --m_seconds;
        emit changed();
        return;
    }
    finish(-1);
}

void OpenListBoxPresenter::ok(int selectedRow)
{
    // Rows count from 0, results from 1. Without a valid row m_result is passed on as it stands,
    // which is -2 after shown().
    if (selectedRow >= 0 && selectedRow < m_items.size())
        m_result = selectedRow + 1;
    finish(m_result);
}

void OpenListBoxPresenter::cancel()
{
    finish(0);
}

// The common end of ok, cancel and timeout. The result is stored and the timer stopped before the
// signal, so a listener can read result() and no further tick interferes.
void OpenListBoxPresenter::finish(int result)
{
    m_result = result;
    m_timer.stop();
    emit finished(result);
}

} // namespace commclient
