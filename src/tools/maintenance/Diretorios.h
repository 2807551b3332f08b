#pragma once

#include <QString>

// The installation's folders, derived from where a maintenance program lives:
//   <root>/            Restaurador, Atualizador, NOVOS/, BACKUP/
//   <root>/Sistema/    the other programs, FERROLO.INI, VersoesArq.txt
//   <root>/Sistema/DB/ the database and its archive
// Every folder ends with '/'; folders that exist are given in canonical form.
namespace maintenance {

struct Diretorios
{
    QString raiz;
    QString sistema;
    QString novos;
    QString backup;
    QString db;   // empty for a program in the root

    // A program in Sistema/ (the schema updater): programFolder is Sistema.
    static Diretorios programaEmSistema(const QString &programFolder);
    // A program in the root (restorer, program updater).
    static Diretorios programaNaRaiz(const QString &programFolder);
};

// The folder with a trailing '/', canonical when it exists.
QString pastaCanonica(const QString &folder);

} // namespace maintenance
