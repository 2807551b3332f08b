#include "model/common/Colunas.h"

#include "model/common/Catalogo.h"

namespace model {

QString listaSelect(std::span<const char *const> nomes)
{
    QStringList lista;
    for (const char *nome : nomes)
        lista << identificador(QLatin1String(nome));   // reserved words ("DOMAIN", "BLOCK") stay columns
    return lista.join(QStringLiteral(", "));
}

} // namespace model
