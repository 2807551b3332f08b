#pragma once

#include "commclient/TransferList.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace commclient {

inline constexpr char ClientVersion[] = "2.00.13";
QString windowCaption();   // "Main - Ferrolo Windows - Versão: 2.00.13"

// What the client window shows, kept and updated also when no window exists
// (service mode). The window only mirrors it.
class ClientModel : public QObject
{
    Q_OBJECT
public:
    enum class Page { Upload, Download, Status };

    explicit ClientModel(QObject *parent = nullptr);

    const QStringList &messages() const { return m_messages; }
    void addMessage(const QString &text);   // adds and brings the Status page forward

    qint64 bytesSent() const { return m_sent; }
    qint64 bytesReceived() const { return m_received; }
    void addSent(qint64 n);
    void addReceived(qint64 n);
    void resetCounters();
    static QString formatBytes(qint64 n);   // "#,###,###,##0 bytes" with "." between thousands

    int clockSeconds() const { return m_clock; }
    QString clockText() const;              // "hh:mm:ss"
    void setClockSeconds(int s);

    TTransferList &uploads() { return m_uploads; }
    TTransferList &downloads() { return m_downloads; }
    Page page() const { return m_page; }
    void showPage(Page p);

    QString progressLabel() const { return m_progressLabel; }
    void setProgressLabel(const QString &t);

    // Archive meter: shown while an archive command runs.
    bool archiveActive() const { return m_archiveActive; }
    QString archiveLabel() const { return m_archiveLabel; }
    int archivePercent() const { return m_archivePercent; }
    void showArchiveMeter(const QString &label);
    void setArchivePercent(int p);
    void hideArchiveMeter();

    QString cancelCaption() const { return m_cancelCaption; }
    void setCancelCaption(const QString &c);

signals:
    void messageAdded(const QString &text);
    void countersChanged();
    void clockChanged();
    void pageChanged(commclient::ClientModel::Page page);
    void progressLabelChanged();
    void archiveChanged();
    void cancelCaptionChanged();

private:
    QStringList m_messages;
    qint64 m_sent = 0;
    qint64 m_received = 0;
    int m_clock = 0;
    TTransferList m_uploads;
    TTransferList m_downloads;
    Page m_page = Page::Status;
    QString m_progressLabel;
    bool m_archiveActive = false;
    QString m_archiveLabel;
    int m_archivePercent = 0;
    QString m_cancelCaption;
};

// The automatic-update banner: "<text>\r\n(<seconds> segundos)", counted
// down by one-second ticks; the tick that finds no time left closes it.
class Banner : public QObject
{
    Q_OBJECT
public:
    explicit Banner(int tickMs, QObject *parent = nullptr);
    void show(const QString &text, int ms);
    bool isVisible() const { return m_visible; }
    QString text() const;
    int remainingMs() const { return m_remaining; }
    void tick();

signals:
    void changed();
    void closed();

private:
    QTimer m_timer;
    QString m_text;
    int m_remaining = 0;
    bool m_visible = false;
};

// The timed choice of OPENLISTBOX, without its window.
class OpenListBoxPresenter : public QObject
{
    Q_OBJECT
public:
    explicit OpenListBoxPresenter(int tickMs, QObject *parent = nullptr);

    void setup(const QString &caption, const QString &help, int seconds, const QStringList &items);
    QString caption() const { return m_caption; }
    QString help() const { return m_help; }
    QStringList items() const { return m_items; }
    QString timeLabel() const;            // "Tempo restante: <n> s"
    int secondsLeft() const { return m_seconds; }
    int result() const { return m_result; }

    void shown();                         // result -2, timer on
    void tick();
    void ok(int selectedRow);             // -1: nothing selected
    void cancel();

signals:
    void changed();
    void finished(int result);

private:
    void finish(int result);

    QTimer m_timer;
    QString m_caption, m_help;
    QStringList m_items;
    int m_seconds = 0;
    int m_result = -2;
};

} // namespace commclient
