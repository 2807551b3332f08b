/*
 * Holds the yes/no decision on sending orders, together with the text that asks for it. Until
 * confirm() is called the answer is "N", and the last call of confirm() or cancel() wins.
 */
#pragma once

#include <QString>

namespace screens {

// "Confirma o envio de <n> pedido(s) selecionado(s)?"; answers "S" or "N".
class OrderSendConfirmPresenter
{
public:
    explicit OrderSendConfirmPresenter(const QString &numPedidos) : m_numPedidos(numPedidos) {}

    QString question() const
    {
        // The count is inserted as the text it came in, without being parsed.
        return QStringLiteral("Confirma o envio de ") + m_numPedidos + QStringLiteral(" pedido(s) selecionado(s)?");
    }
    void confirm() { m_enviarPedido = 1; }
    void cancel() { m_enviarPedido = 0; }
    int enviarPedido() const { return m_enviarPedido; }
    QString answer() const { return m_enviarPedido == 1 ? QStringLiteral("S") : QStringLiteral("N"); }

private:
    QString m_numPedidos;
    int m_enviarPedido = 0;
};

} // namespace screens
