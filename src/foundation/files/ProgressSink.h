#pragma once

#include <QString>

namespace files {

// Where a long operation shows its progress: a bar (maximum and position)
// and a status panel (text). update() repaints both and lets pending window
// messages run. Every call of the default sink does nothing.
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

} // namespace files
