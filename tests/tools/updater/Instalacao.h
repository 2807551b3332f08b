#pragma once

#include "support/TempDir.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A laid-out installation in a temporary folder:
//   <root>/Atualizador (the built program, when asked), Restaurador (stub),
//   NOVOS/, BACKUP/, Sistema/{SchemaUpdater, Quillotra (stubs), FERROLO.INI,
//   bpl/, DB/}.
// The stubs append "<program> <arguments>" to <root>/chamadas.txt; the
// restorer ends with the code held in <root>/codigo_restaurador (0 when absent).
namespace updatertest {

class Instalacao
{
public:
    explicit Instalacao(bool comPrograma = false);

    QString raiz() const { return m_raiz; }
    QString sistema() const { return m_raiz + QStringLiteral("Sistema/"); }
    QString novos() const { return m_raiz + QStringLiteral("NOVOS/"); }
    QString backup() const { return m_raiz + QStringLiteral("BACKUP/"); }
    QString ini() const { return sistema() + QStringLiteral("FERROLO.INI"); }

    QString novo(const QString &name, const QByteArray &bytes);
    // The tool dates as the updater stores them, so that none reads as changed.
    void fixarDatas();
    void versoesPresentes();
    void codigoRestaurador(int code);
    // Two backups with their markers; the older marker names "antigo".
    void doisBackups();

    // The lines the stubs wrote; waits up to waitMs for at least `minimo` lines.
    QStringList chamadas(int minimo = 0, int waitMs = 0) const;
    QString lerIni(const QString &section, const QString &key) const;

    // Runs the built program with the argument (when not empty); its exit code,
    // -1000 when it did not end in time.
    int executar(const QString &argumento = {}, int timeoutMs = 60000);

    // A private font folder and runtime folder for this installation.
    QString pastaDados() const { return m_tmp.file(QStringLiteral("dados/")); }
    QString pastaRuntime() const { return m_tmp.file(QStringLiteral("runtime/")); }

private:
    testsupport::TempDir m_tmp;
    QString m_raiz;
};

// A zip holding one entry.
QByteArray arquivoZip(const QString &entrada, const QByteArray &bytes);

} // namespace updatertest
