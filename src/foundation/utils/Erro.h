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

// The integer of a text (blanks around it allowed); Erro when it is none.
inline int StrToInt(const QString &texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        throw Erro(QStringLiteral("'%1' is not a valid integer value").arg(texto));
    return v;
}

} // namespace Utils
