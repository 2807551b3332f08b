#pragma once

#include <QDate>
#include <QString>

namespace Utils {

// The password of the day: the ten-letter prefix followed by the decimal
// text of month * (day + year). Built when asked, never stored.
QString geraSenha();
QString geraSenha(const QDate &data);

// Ten lower-case letters: the one set with setPrefixoSenha, else
// QUILLOTRA_PREFIXO_SENHA when it holds exactly that, else the default.
QString prefixoSenha();
// An empty text goes back to the environment or the default; anything else
// that is not ten lower-case letters throws Utils::Erro.
void setPrefixoSenha(const QString &prefixo);

} // namespace Utils
