#pragma once

#include "foundation/utils/Messages.h"

namespace screens {

// Task-modal message boxes: the kind's icon and one OK button; questions
// with Yes and No.
class QtMessageSink : public Utils::MessageSink
{
public:
    void show(const QString &kind, const QString &text, const QString &caption) override;
    bool askYesNo(const QString &text, const QString &caption) override;
};

// Makes the Qt sink the process's message sink (programs call it at start).
void installQtMessageSink();

// "\r\n" and lone "\r" as line breaks a widget shows.
QString displayText(const QString &text);

} // namespace screens
