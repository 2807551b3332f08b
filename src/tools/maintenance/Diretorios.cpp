/*
 * Builds an installation's folder set from one starting folder, which is either Sistema or the
 * root. Parents are made canonical first, because filho searches them and appends names directly
 * to their trailing slash.
 */
#include "tools/maintenance/Diretorios.h"

#include "platform/Paths.h"

#include <QDir>

namespace maintenance {

QString pastaCanonica(const QString &folder)
{
    QString path = QDir::cleanPath(folder);
    // An empty result keeps the cleaned path, so a folder that does not exist yet still gets a
    // usable name.
    const QString canonical = platform::shortPath(path);
    if (!canonical.isEmpty())
        path = canonical;
    return path.endsWith(u'/') ? path : path + u'/';
}

namespace {

QString filho(const QString &pasta, const QString &nome)
{
    // An existing folder of that name in any case ("sistema", "SISTEMA") is the one.
    const QString found = platform::findFileCaseInsensitive(pasta, nome);
    return pastaCanonica(found.isEmpty() ? pasta + nome : found);
}

} // namespace

Diretorios Diretorios::programaEmSistema(const QString &programFolder)
{
    Diretorios d;
    d.sistema = pastaCanonica(programFolder);
    // cleanPath resolves the "..": "/x/Sistema/.." becomes "/x" before the slash is added.
    d.raiz = pastaCanonica(d.sistema + QStringLiteral(".."));
    d.novos = filho(d.raiz, QStringLiteral("NOVOS"));
    d.backup = filho(d.raiz, QStringLiteral("BACKUP"));
    d.db = filho(d.sistema, QStringLiteral("DB"));
    return d;
}

Diretorios Diretorios::programaNaRaiz(const QString &programFolder)
{
    Diretorios d;
    d.raiz = pastaCanonica(programFolder);
    d.sistema = filho(d.raiz, QStringLiteral("Sistema"));
    d.novos = filho(d.raiz, QStringLiteral("NOVOS"));
    d.backup = filho(d.raiz, QStringLiteral("BACKUP"));
    return d;
}

} // namespace maintenance
