#pragma once

#include "commclient/ClientContext.h"

#include <QColor>
#include <QString>

#include <optional>

namespace commclient {

// Pictures and colours of the client window, from the company section.
struct WindowStyle
{
    QColor textColor = QColor(255, 255, 255);
    QColor meterColor = QColor(0, 0, 128);
    QString theme = QStringLiteral("nptXPBlue");
    bool custom = false;
    QColor buttonStart, buttonEnd;
    QColor selectedStart, selectedEnd;
    QColor hotStart, hotEnd;
    QColor headerStart, headerEnd;
    QColor dividerStart, dividerEnd;
    QColor splitterStart, splitterEnd;
    QColor frame;
    QColor buttonSeparator = QColor(128, 128, 128);
    QString backgroundPicture;   // "pmain.jpg" when custom colours apply and it exists
    QString logoPicture;         // "plgfn.jpg" when it exists
};

// A colour as the configuration writes it: a colour name ("clNavy"), a
// decimal number or "$00BBGGRR" (blue in the high byte, red in the low byte).
std::optional<QColor> delphiColor(const QString &value);

WindowStyle readWindowStyle(const ClientContext &ctx);

} // namespace commclient
