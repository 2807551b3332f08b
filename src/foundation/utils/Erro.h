#pragma once

#include <QString>

#include <stdexcept>

namespace Utils {

// The error the unit raises to its callers (wrapped package errors,
// conversion errors, "Erro fazendo merge das listas.").
class Erro : public std::runtime_error
{
public:
    explicit Erro(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace Utils
