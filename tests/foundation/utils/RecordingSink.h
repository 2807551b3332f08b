#pragma once

#include "foundation/utils/Messages.h"

#include <QList>
#include <QString>

namespace testsupport {

// Records every message and question; answers questions with `yes`.
struct RecordingSink : Utils::MessageSink
{
    struct Message { QString kind, text, caption; };

    void show(const QString &kind, const QString &text, const QString &caption) override
    {
        shown.append({kind, text, caption});
    }
    bool askYesNo(const QString &text, const QString &caption) override
    {
        asked.append({QStringLiteral("PERGUNTA"), text, caption});
        return yes;
    }

    QList<Message> shown;
    QList<Message> asked;
    bool yes = true;
};

// Installs a recording sink for the lifetime of the object.
class ScopedRecordingSink : public RecordingSink
{
public:
    ScopedRecordingSink() { Utils::setMessageSink(this); }
    ~ScopedRecordingSink() override { Utils::setMessageSink(nullptr); }
};

} // namespace testsupport
