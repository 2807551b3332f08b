/*
 * Hands errors raised in slots to ExibeMsg.
 */
#include "screens/common/SlotGuard.h"

#include "foundation/utils/Messages.h"

namespace screens {

void showSlotError(const QWidget *window, const QString &text)
{
    // The window can be null: guardSlot() holds it through a QPointer, which clears when the
    // window is destroyed.
    const QString title = window ? window->windowTitle() : QString();
    Utils::ExibeMsg(QStringLiteral("ERRO"), text, title.isEmpty() ? QStringLiteral("Erro") : title);
}

} // namespace screens
