/*
 * Joins column names into the quoted list of a SELECT, keeping their order; an empty span gives an
 * empty text.
 */
#include "model/common/Colunas.h"

#include "model/common/Catalogo.h"

namespace model {

QString listaSelect(std::span<const char *const> nomes, QStringView alias)
{
    const QString prefixo = alias.isEmpty() ? QString() : alias.toString() + u'.';
    QStringList lista;
    for (const char *nome : nomes)
        lista << prefixo + identificador(QLatin1String(nome));   // reserved words ("DOMAIN", "BLOCK") stay columns
    return lista.join(QStringLiteral(", "));
}

} // namespace model
