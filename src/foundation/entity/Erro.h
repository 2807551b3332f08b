#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

namespace entity {

// An error raised by the entity base and the configuration to their callers.
class Erro : public std::runtime_error
{
public:
    explicit Erro(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The message of any exception the layers below raise.
QString mensagemDe(const std::exception &e);

} // namespace entity
