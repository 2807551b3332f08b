#pragma once

#include "core/ErrorText.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <utility>

namespace screens {

// Shows an error that a slot of `window` raised: an "ERRO" message through
// the message sink, captioned with the window's title ("Erro" without one).
void showSlotError(const QWidget *window, const QString &text);

// Runs a slot's body; an exception it raises is shown, never let into Qt's
// event loop.
template <typename Body>
void runGuarded(const QWidget *window, Body &&body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (const std::exception &e) {
        showSlotError(window, core::errorText(e));
    } catch (...) {
        showSlotError(window, QStringLiteral("Erro desconhecido"));
    }
}

// A slot that runs `body` guarded; the signal's arguments are not passed on:
//   connect(button, &QPushButton::clicked, this, guardSlot(this, [this] { ... }));
template <typename Body>
auto guardSlot(QWidget *window, Body body)
{
    return [window = QPointer<QWidget>(window), body = std::move(body)]() mutable {
        runGuarded(window.data(), body);
    };
}

} // namespace screens
