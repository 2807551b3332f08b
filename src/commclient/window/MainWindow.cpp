/*
 * Builds the client window, the option list dialog and the message boxes, and keeps the window in
 * step with the session. The constructor lays out fixed positions, copies the messages the model
 * already holds and connects the model's signals, whose handlers mostly read current values back
 * from the model. In the other direction, the cancel and close buttons and an early close request
 * end in Session::cancel. Colours and pictures come later, when the session's configured signal
 * runs applyStyle. WidgetUi shows blocking dialogs and reuses one presenter, from which the list
 * dialog takes its content and its result.
 */
#include "commclient/window/MainWindow.h"

#include "commclient/ClientModel.h"
#include "commclient/Session.h"
#include "commclient/WindowStyle.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace commclient {

namespace {

// The "Barra" cell: a black frame filled in proportion to the percentage.
class BarDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Blue until applyStyle replaces it with the configured meter colour.
    QColor fill = QColor(0, 0, 255);

    // Reads the percentage from the cell's display text, so the model must supply a bare integer
    // there; text such as "50%" does not parse and draws an empty frame.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        bool ok = false;
        int pct = index.data(Qt::DisplayRole).toString().toInt(&ok);
        if (!ok)
            pct = 0;
        const QRect r = option.rect;
        const QRect frame(r.left() + 4, r.top() + 3, std::max(0, r.width() - 10), std::max(0, r.height() - 6));
        p->save();
        p->setPen(Qt::black);
        p->drawRect(frame);
        // drawRect with a one-pixel pen paints its right and bottom edges just outside the
        // rectangle, so moving the left and top by one covers exactly the inside. A cell 64 wide
        // gives a frame of 54 and a bar of 53, which at 50% is filled for 26 pixels.
        QRect bar = frame.adjusted(1, 1, 0, 0);
        bar.setWidth(bar.width() * std::clamp(pct, 0, 100) / 100);
        p->fillRect(bar, fill);
        p->restore();
    }
};

// The bar and percent columns take a share of the width up to a cap, and the first column gets the
// rest. A view 251 wide has 231 available: the shares of 74 and 49 are capped to 64 and 45,
// leaving 122. At 120 wide the columns are 47, 32 and 21.
void resizeColumns(QTableView *view)
{
    const int available = view->width() - 20;
    const int bar = std::min(64, static_cast<int>(std::lround(available * 0.318435)));
    const int percent = std::min(45, static_cast<int>(std::lround(available * 0.21229)));
    view->setColumnWidth(0, std::max(0, available - bar - percent));
    view->setColumnWidth(1, bar);
    view->setColumnWidth(2, percent);
}

} // namespace

// The session is kept by reference and used by later handlers, so it must outlive the window.
TfrmMain::TfrmMain(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    ClientModel &model = session.model();
    setObjectName(QStringLiteral("TfrmMain"));
    // Without a system frame there is no title bar, which is why the window brings its own title,
    // buttons and mouse dragging.
    setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
    setWindowTitle(windowCaption());
    setFixedSize(595, 365);
    // Must follow setFixedSize, because rect() has to hold the final size for the centring to
    // work.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());

    m_background = new QLabel(this);
    m_background->setGeometry(0, 0, 595, 365);
    m_background->setScaledContents(true);
    m_background->setStyleSheet(QStringLiteral("background-color: #1c3f94;"));

    m_title = new QLabel(windowCaption(), this);
    m_title->setGeometry(8, 2, 500, 18);
    m_title->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));

    auto *minimise = new QPushButton(QStringLiteral("_"), this);
    minimise->setGeometry(553, 2, 17, 17);
    minimise->setToolTip(QStringLiteral("Minimizar janela"));
    connect(minimise, &QPushButton::clicked, this, &QWidget::showMinimized);
    auto *close = new QPushButton(QStringLiteral("x"), this);
    close->setGeometry(573, 2, 17, 17);
    close->setToolTip(QStringLiteral("Fechar janela"));
    // Goes through the session instead of closing the widget, the same route as the cancel button.
    connect(close, &QPushButton::clicked, &session, &Session::cancel);

    m_logo = new QLabel(this);
    m_logo->setGeometry(0, 22, 595, 215);
    m_logo->setScaledContents(true);
    m_smallLogo = new QLabel(this);
    m_smallLogo->setGeometry(8, 320, 80, 40);
    m_smallLogo->setScaledContents(true);
    m_smallLogo->hide();

    // Labels made here are collected in m_texts, which applyStyle recolours; the title label is
    // not among them and stays white. Coordinates are in window pixels.
    auto text = [this](const QString &t, int x, int y, int w) {
        auto *l = new QLabel(t, this);
        l->setTextFormat(Qt::PlainText);
        l->setGeometry(x, y, w, 16);
        m_texts << l;
        return l;
    };
    text(QStringLiteral("Tempo Decorrido:"), 8, 242, 110);
    m_clock = text(model.clockText(), 120, 242, 100);
    text(QStringLiteral("Bytes Enviados:"), 8, 260, 110);
    m_sent = text({}, 120, 260, 200);
    text(QStringLiteral("Bytes Recebidos:"), 8, 278, 110);
    m_received = text({}, 120, 278, 200);
    m_archiveLabel = text(QStringLiteral("Compactação:"), 8, 296, 110);
    m_archiveMeter = new QProgressBar(this);
    m_archiveMeter->setGeometry(120, 296, 200, 14);
    m_archiveMeter->setRange(0, 100);
    m_archiveMeter->setTextVisible(false);
    m_archiveLabel->hide();
    m_archiveMeter->hide();
    m_progressLabel = text({}, 8, 314, 300);
    m_progressLabel->hide();

    m_cancel = new QPushButton(model.cancelCaption(), this);
    m_cancel->setGeometry(100, 330, 120, 28);
    m_cancel->setToolTip(QStringLiteral("Cancelar conexão e fechar o Ferrolo"));
    connect(m_cancel, &QPushButton::clicked, &session, &Session::cancel);

    m_pages = new QTabWidget(this);
    m_pages->setGeometry(336, 236, 251, 125);
    // The tab order is part of the interface with the model: pageChanged casts ClientModel::Page
    // straight to a tab index, so moving a tab means changing that enum too.
    m_pages->addTab(makeTransferView(&model.uploads()), QStringLiteral("Upload"));
    m_pages->setTabToolTip(0, QStringLiteral("Enviando arquivos..."));
    m_pages->addTab(makeTransferView(&model.downloads()), QStringLiteral("Download"));
    m_pages->setTabToolTip(1, QStringLiteral("Recebendo arquivos..."));
    m_messages = new QPlainTextEdit;
    m_messages->setReadOnly(true);
    m_messages->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Mouse events of a scroll area arrive at its viewport, so a filter on the text widget itself
    // would miss the double click.
    m_messages->viewport()->installEventFilter(this);
    // Messages added before the window existed are copied here; later ones come through
    // messageAdded.
    for (const QString &m : model.messages())
        m_messages->appendPlainText(m);
    m_pages->addTab(m_messages, QStringLiteral("Status"));
    m_pages->setTabToolTip(2, QStringLiteral("Status da comunicação..."));
    m_pages->setCurrentIndex(2);

    m_banner = new QLabel(this);
    m_banner->setTextFormat(Qt::PlainText);
    // Starts at y = 365, right below the normal window height, so it has room only after
    // updateBanner has enlarged the window to 425.
    m_banner->setGeometry(0, 365, 595, 60);
    m_banner->setAlignment(Qt::AlignCenter);
    m_banner->hide();

    connect(&model, &ClientModel::messageAdded, m_messages, &QPlainTextEdit::appendPlainText);
    connect(&model, &ClientModel::countersChanged, this, &TfrmMain::updateCounters);
    connect(&model, &ClientModel::clockChanged, this, [this, &model] { m_clock->setText(model.clockText()); });
    connect(&model, &ClientModel::pageChanged, this,
            [this](ClientModel::Page p) { m_pages->setCurrentIndex(static_cast<int>(p)); });
    connect(&model, &ClientModel::progressLabelChanged, this,
            [this, &model] { m_progressLabel->setText(model.progressLabel()); });
    // One signal covers label, visibility and percentage, so the handler refreshes them together
    // from the model.
    connect(&model, &ClientModel::archiveChanged, this, [this, &model] {
        m_archiveLabel->setText(model.archiveLabel());
        m_archiveLabel->setVisible(model.archiveActive());
        m_archiveMeter->setVisible(model.archiveActive());
        m_archiveMeter->setValue(model.archivePercent());
    });
    connect(&model, &ClientModel::cancelCaptionChanged, this, [this, &model] { m_cancel->setText(model.cancelCaption()); });
    connect(&session.banner(), &Banner::changed, this, &TfrmMain::updateBanner);
    // The style depends on the configuration, so it is applied on this signal and not during
    // construction. Until then the colours set above remain.
    connect(&session, &Session::configured, this, &TfrmMain::applyStyle);
    updateCounters();
}

// Returns a view without a parent; addTab takes ownership of it.
QTableView *TfrmMain::makeTransferView(QAbstractItemModel *model)
{
    auto *view = new QTableView;
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->verticalHeader()->hide();
    // The view does not take ownership of a delegate set per column, so the delegate is given the
    // view as its parent in order to be deleted with it.
    view->setItemDelegateForColumn(1, new BarDelegate(view));
    // The filter lets eventFilter recompute the column widths on each resize.
    view->installEventFilter(this);
    return view;
}

void TfrmMain::applyStyle()
{
    const WindowStyle s = readWindowStyle(m_session.context());
    const QString colour = s.textColor.name();
    for (QLabel *l : m_texts)
        l->setStyleSheet(QStringLiteral("color: ") + colour + u';');
    m_banner->setStyleSheet(QStringLiteral("color: ") + colour + QStringLiteral("; background-color: #1c3f94;"));
    m_archiveMeter->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: ") + s.meterColor.name()
                                  + QStringLiteral("; }"));
    // Skipped without custom colours, because the gradient pairs of a default style are invalid
    // QColor values.
    if (s.custom && s.headerStart.isValid())
        m_pages->setStyleSheet(QStringLiteral("QTabBar::tab { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                              "stop:0 %1, stop:1 %2); } QTabBar::tab:selected { background: "
                                              "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %3, stop:1 %4); }")
                                   .arg(s.buttonStart.name(), s.buttonEnd.name(), s.selectedStart.name(),
                                        s.selectedEnd.name()));
    for (QTableView *v : m_pages->findChildren<QTableView *>())
        if (auto *d = dynamic_cast<BarDelegate *>(v->itemDelegateForColumn(1)))
            d->fill = s.meterColor;
    if (!s.backgroundPicture.isEmpty())
        m_background->setPixmap(QPixmap(s.backgroundPicture));
    if (!s.logoPicture.isEmpty()) {
        const QPixmap logo(s.logoPicture);
        // A file may exist and still not decode as an image; the pixmap is then null and both logo
        // labels stay as they were.
        if (!logo.isNull()) {
            m_logo->setPixmap(logo);
            m_smallLogo->setPixmap(logo);
            m_smallLogo->show();
        }
    }
}

void TfrmMain::updateCounters()
{
    const ClientModel &model = m_session.model();
    m_sent->setText(ClientModel::formatBytes(model.bytesSent()));
    m_received->setText(ClientModel::formatBytes(model.bytesReceived()));
}

void TfrmMain::updateBanner()
{
    const Banner &b = m_session.banner();
    // The window is resized only when visibility flips, so repeated text changes, as in a
    // countdown, do not touch the geometry.
    if (b.isVisible() != m_bannerShown) {
        m_bannerShown = b.isVisible();
        setFixedSize(595, m_bannerShown ? 425 : 365);
        m_banner->setVisible(m_bannerShown);
    }
    m_banner->setText(b.text());
}

// While the session is running, a close request is refused and turned into a cancel; the window
// accepts it once finished() is true.
void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (m_session.finished()) {
        event->accept();
        return;
    }
    event->ignore();
    m_session.cancel();
}

void TfrmMain::mousePressEvent(QMouseEvent *event)
{
    m_dragging = event->button() == Qt::LeftButton;
    // Remembers where the window was grabbed. With the window at (300, 200) and the press at (310,
    // 210) the offset is (10, 10), so moving the cursor to (350, 230) puts the window at (340,
    // 220).
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TfrmMain::mouseMoveEvent(QMouseEvent *event)
{
    // There is no release handler here, so m_dragging may still be set after the button is let go;
    // the live button state is what ends the drag.
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // The transfer views install this filter before m_messages is created, hence the null test. A
    // double click on the messages stops the countdown, and the event still goes on to the text
    // widget.
    if (m_messages && watched == m_messages->viewport() && event->type() == QEvent::MouseButtonDblClick)
        m_session.stopCountdown();
    if (event->type() == QEvent::Resize)
        if (auto *view = qobject_cast<QTableView *>(watched))
            resizeColumns(view);
    return QWidget::eventFilter(watched, event);
}

// CustomizeWindowHint switches off the default title bar buttons, so the dialog has a title but no
// close button. The presenter is held by reference and must outlive the dialog.
TFrmOpenListBox::TFrmOpenListBox(OpenListBoxPresenter &presenter, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint), m_presenter(presenter)
{
    setWindowTitle(QStringLiteral("Escolha uma opção"));
    setFixedSize(328, 266);
    auto *layout = new QVBoxLayout(this);
    m_help = new QLabel(QStringLiteral("Escolha uma opção:"));
    m_help->setTextFormat(Qt::PlainText);   // the help text comes from the server
    m_help->setWordWrap(true);
    m_list = new QListWidget;
    m_list->setFont(QFont(QStringLiteral("Lucida Console")));
    m_time = new QLabel;
    QFont bold = m_time->font();
    bold.setBold(true);
    m_time->setFont(bold);
    auto *ok = new QPushButton(QStringLiteral("&OK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancelar"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_time);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addWidget(m_help);
    layout->addWidget(m_list);
    layout->addLayout(buttons);

    // currentRow() is -1 when nothing is selected, so the presenter has to cope with that value.
    connect(ok, &QPushButton::clicked, this, [this] { m_presenter.ok(m_list->currentRow()); });
    connect(cancel, &QPushButton::clicked, this, [this] { m_presenter.cancel(); });
    connect(&m_presenter, &OpenListBoxPresenter::changed, this, [this] { m_time->setText(m_presenter.timeLabel()); });
    // Both buttons merely inform the presenter; the dialog closes when the presenter emits
    // finished, which ends the exec() call in run.
    connect(&m_presenter, &OpenListBoxPresenter::finished, this, [this](int r) { done(r); });
}

// Expects a presenter that has already been set up. It blocks until the dialog closes and returns
// the presenter's result, not the code from exec(). An empty help text keeps the default prompt.
int TFrmOpenListBox::run()
{
    setWindowTitle(m_presenter.caption());
    if (!m_presenter.help().isEmpty())
        m_help->setText(m_presenter.help());
    m_list->clear();
    m_list->addItems(m_presenter.items());
    m_time->setText(m_presenter.timeLabel());
    exec();
    return m_presenter.result();
}

// The presenter is told only once the dialog is being shown, not while run is still filling it.
void TFrmOpenListBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_presenter.shown();
    QApplication::beep();
}

WidgetUi::WidgetUi(QWidget *parent, int tickMs)
    : m_parent(parent), m_presenter(std::make_unique<OpenListBoxPresenter>(tickMs))
{
}

WidgetUi::~WidgetUi() = default;

void WidgetUi::showMessage(Kind kind, const QString &text, const QString &caption)
{
    QString shown = text;
    // Pairs must be replaced before single carriage returns; in the reverse order "a\r\nb" would
    // turn into "a\n\nb" with a blank line. Lone "\r" does occur, for instance in the text zip
    // shows when a file cannot be opened.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(u'\r', u'\n');
    const QString title = caption.isEmpty() ? QStringLiteral("Ferrolo Windows") : caption;
    // Texts may come from the server: shown as plain text, never as rich text.
    const QMessageBox::Icon icon = kind == Kind::Error     ? QMessageBox::Critical
                                   : kind == Kind::Warning ? QMessageBox::Warning
                                                           : QMessageBox::Information;
    QMessageBox box(icon, title, shown, QMessageBox::Ok, m_parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

int WidgetUi::openListBox(const QString &caption, const QString &help, int seconds, const QStringList &items)
{
    // setup must come before run, which copies caption, help and items out of the presenter. The
    // dialog lives for this call, while the presenter is reused by the next one.
    m_presenter->setup(caption, help, seconds, items);
    TFrmOpenListBox dialog(*m_presenter, m_parent);
    return dialog.run();
}

} // namespace commclient
