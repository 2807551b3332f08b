/*
 * Chooses the kind of load from the files beside the rules script and drives the external-table
 * load. That load runs in a fixed order: recover interrupted files, remove records, then import
 * the tables, all sharing one log and one Execucao.
 */
#include "importer/core/Passos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace importador {

importar::importar(const Ambiente &ambiente, ProgressPort &port) : d(new Impl{ambiente, port}) {}

importar::~importar()
{
    delete d;
}

int importar::executarCargaExterna(const QString &rulesScriptPath)
{
    const QString pasta = QFileInfo(rulesScriptPath).absolutePath();
    // Table files take precedence: with both kinds present, the database file is ignored.
    if (!listarArquivos(pasta, QStringLiteral(".TBL")).isEmpty())
        return importarTabelas(pasta);
    if (!listarArquivos(pasta, QStringLiteral(".FDB")).isEmpty())
        return substituirBanco(rulesScriptPath);
    return codigo::Sucesso;
}

int importar::importarTabelas(const QString &pastaCarga)
{
    Execucao run(d->ambiente, d->port);
    LogImportador log(d->ambiente.pastaPrograma, QString(), d->port);
    // Must precede the existence check below, since a recovered file may be the removal list
    // itself.
    recuperarArquivosInterrompidos(pastaCarga, log);

    const QString removidos = QDir(pastaCarga).filePath(QStringLiteral("REGISTROSREMOVIDOS.TBL"));
    if (QFileInfo::exists(removidos)) {
        d->port.setTituloModulo(QStringLiteral("Remoção de Registros do Sistema"));
        d->port.setSubTituloVisivel(false);
        log.gravar(QStringLiteral("[STARTUP DA REMOCAO DE REGISTROS]\n"));
        if (RemocaoRegistro().StartRemocao(pastaCarga, log, run) == -1) {
            log.fechar();
            return run.retorno;
        }
        log.gravar(QStringLiteral("[FINALIZACAO DA REMOCAO DE REGISTROS]\n"));
        // Deleted once used; left behind, it would look like an interrupted move and be recovered
        // by the next run.
        QFile::remove(QDir(pastaCarga).filePath(QStringLiteral("_REGISTROSREMOVIDOS.TBL")));
    }
    importadorCarga().ImportaCarga(pastaCarga, log, run);
    log.fechar();
    return run.retorno;
}

} // namespace importador
