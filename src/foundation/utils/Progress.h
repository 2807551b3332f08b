#pragma once

#include <QString>

namespace Utils {

// Where a long operation shows its progress: a bar (maximum and position)
// and a status text. update() repaints and lets pending events other than
// user input run.
// Every call of the base does nothing; screens and tests override what they
// show or record. A panel and a bar given apart are each one of these.
class ProgressSink
{
public:
    virtual ~ProgressSink() = default;
    virtual void setMaximum(int maximum) { (void)maximum; }
    virtual void setPosition(int position) { (void)position; }
    virtual QString text() const { return {}; }
    virtual void setText(const QString &text) { (void)text; }
    virtual void update() {}
};

// A sink that shows nothing.
ProgressSink &nullProgress();

// Lets pending events run (repaints, timers, sockets) while long work goes on,
// but holds user input back until the work is done: a click or a key press
// cannot start something else on the data the work is using.
void pumpEventsExceptInput();

// A status panel and a bar, each optional, as one sink: the text goes to the
// panel, the bar's calls to the bar; update() repaints both and lets pending
// events run.
class PainelEBarra final : public ProgressSink
{
public:
    PainelEBarra(ProgressSink *painel, ProgressSink *barra) : m_painel(painel), m_barra(barra) {}
    void setMaximum(int m) override;
    void setPosition(int p) override;
    QString text() const override;
    void setText(const QString &t) override;
    void update() override;

private:
    ProgressSink *m_painel;
    ProgressSink *m_barra;
};

} // namespace Utils
