#pragma once

#include "support/TempDir.h"

#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

namespace maintenance { class Configuracao; }

// A laid-out installation in a temporary folder: the root with BACKUP/,
// Sistema/ with FERROLO.INI (edition chosen by SUBMODEL) and DB/, the built
// programs copied where they live and stand-ins for the programs they run.
namespace maintenancetest {

inline const QString Senha = QStringLiteral("masterkey");
inline const QString Usuario = QStringLiteral("SYSDBA");

class Instalacao
{
public:
    explicit Instalacao(const QString &edicao = QStringLiteral("VANTORIM"));

    QString raiz() const { return m_dir.path() + u'/'; }
    QString sistema() const { return raiz() + QStringLiteral("Sistema/"); }
    QString db() const { return sistema() + QStringLiteral("DB/"); }
    QString backup() const { return raiz() + QStringLiteral("BACKUP/"); }
    QString ini() const { return sistema() + QStringLiteral("FERROLO.INI"); }
    QString banco() const { return db() + QStringLiteral("QUILLOTRA.FDB"); }
    // HOME of the programs run.
    QString home() const { return m_aux.file(QStringLiteral("home")) + u'/'; }

    // Copies a built program (dist/<name>) into folder.
    QString instalarPrograma(const QString &nome, const QString &pasta) const;
    // An executable shell script.
    QString instalarScript(const QString &caminho, const QByteArray &corpo) const;
    // The reference database as Sistema/DB/QUILLOTRA.FDB and its zipped copy.
    void instalarBanco() const;
    // Changes keys through the configuration class and saves them.
    void configurar(const std::function<void(maintenance::Configuracao &)> &f) const;

    struct Resultado
    {
        int codigo = -1000;   // 8-bit exit status; -1000 when it did not end normally
        QStringList caixas;   // "<caption>|<text>" of every box, in order
        QString caixasJuntas() const { return caixas.join(u'\n'); }
    };
    Resultado executar(const QString &programa, const QStringList &args, int timeoutMs = 120000) const;
    // Starts the program in `processo` with the same environment, without waiting.
    void iniciar(QProcess &processo, const QString &programa, const QStringList &args) const;

private:
    testsupport::TempDir m_dir;
    testsupport::TempDir m_aux; // the programs' home, runtime folder and box record
};

} // namespace maintenancetest
