/*
 * Declares the Qt side of the client: a main window, a timed choice dialog and the Ui
 * implementation through which dialogs are shown. The window works on a Session and the dialog on
 * an OpenListBoxPresenter, both held by reference, so each of those objects must outlive the
 * widget that uses it. WidgetUi owns a presenter of its own and offers the dialogs to its callers
 * as plain blocking-style calls with simple arguments and results.
 */
#pragma once

#include "commclient/ClientContext.h"

#include <QDialog>
#include <QPoint>
#include <QWidget>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;

namespace commclient {

class Session;
class OpenListBoxPresenter;
struct WindowStyle;

// The client window: a borderless 595 x 365 form mirroring the session's model.
class TfrmMain : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmMain(Session &session, QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyStyle();
    void updateCounters();
    void updateBanner();
    QTableView *makeTransferView(QAbstractItemModel *model);

    Session &m_session;
    QLabel *m_background = nullptr;
    QLabel *m_logo = nullptr;
    QLabel *m_smallLogo = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_clock = nullptr;
    QLabel *m_sent = nullptr;
    QLabel *m_received = nullptr;
    QList<QLabel *> m_texts;
    QLabel *m_archiveLabel = nullptr;
    QProgressBar *m_archiveMeter = nullptr;
    QLabel *m_progressLabel = nullptr;
    QPushButton *m_cancel = nullptr;
    QTabWidget *m_pages = nullptr;
    QPlainTextEdit *m_messages = nullptr;
    QLabel *m_banner = nullptr;
    bool m_bannerShown = false;
    // A borderless window has no title bar to move it by, so the drag state is kept here between
    // mouse events.
    QPoint m_dragOffset;
    bool m_dragging = false;
};

// The timed choice dialog of OPENLISTBOX.
class TFrmOpenListBox : public QDialog
{
    Q_OBJECT
public:
    TFrmOpenListBox(OpenListBoxPresenter &presenter, QWidget *parent = nullptr);
    int run();

protected:
    void showEvent(QShowEvent *event) override;

private:
    OpenListBoxPresenter &m_presenter;
    QLabel *m_help = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_time = nullptr;
};

// Dialogs of interactive mode through message boxes and the choice dialog.
class WidgetUi : public Ui
{
public:
    explicit WidgetUi(QWidget *parent, int tickMs);
    // Defined out of line because OpenListBoxPresenter is only forward-declared here, and
    // destroying the unique_ptr needs the complete type.
    ~WidgetUi() override;
    void showMessage(Kind kind, const QString &text, const QString &caption) override;
    int openListBox(const QString &caption, const QString &help, int seconds, const QStringList &items) override;

private:
    // main() passes a window that it owns through a unique_ptr, so this pointer must not be
    // deleted here.
    QWidget *m_parent;
    std::unique_ptr<OpenListBoxPresenter> m_presenter;
};

} // namespace commclient
