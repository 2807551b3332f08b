// The database replacement and its rules script.

#include "importer/core/Passos.h"

#include "core/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstdio>

namespace importador {

namespace {

const QString PrefixoExternal =
    QStringLiteral("Ocorreu um erro fechando a conexão com o banco de dados no external files: ");

} // namespace

// Reads VERSAOFDB of a database file: it attaches and answers.
bool bancoUtilizavel(const QString &arquivo, const Ambiente &amb, QString *erro)
{
    // The query and its transaction live in an inner block, so they are gone before detach runs. A
    // std::exception at any step, detach included, lands in the same catch and gives false.
    try {
        db::Database banco = db::Database::attach(arquivo, amb.usuario, amb.senha);
        {
            db::Transaction tr(banco, db::TransactionOptions::readOnlyCommitted());
            db::Statement q(tr, QStringLiteral("SELECT FIRST 1 VERSAO FROM VERSAOFDB"));
            q.execute();
            if (!q.next())
                throw db::Error(QStringLiteral("VERSAOFDB has no row"));
            q.close();
            tr.commit();
        }
        banco.detach();
        return true;
    } catch (const std::exception &e) {
        if (erro)
            *erro = QString::fromLocal8Bit(e.what());
        return false;
    }
}

// Puts `novo` in the place of `alvo` in one rename: readers see the old file
// or the new one. Across file systems the new file is first copied next to
// the target.
bool substituirArquivo(const QString &novo, const QString &alvo)
{
    const QByteArray de = QFile::encodeName(novo), para = QFile::encodeName(alvo);
    if (std::rename(de.constData(), para.constData()) == 0)
        return true;
    // Only EXDEV, a rename across file systems, goes on to the copy; after another error both
    // files are still as they were. errno has to be read before another call can overwrite it.
    if (errno != EXDEV)
        return false;
    // The copy sits in the target's own folder so that the second rename stays inside one file
    // system and can again swap in one step.
    const QString temporario = alvo + QStringLiteral(".novo");
    // QFile::copy refuses to overwrite, so a leftover from an interrupted run would block the
    // copy.
    QFile::remove(temporario);
    if (!QFile::copy(novo, temporario))
        return false;
    QFile(temporario).setPermissions(QFile(novo).permissions());
    if (std::rename(QFile::encodeName(temporario).constData(), para.constData()) != 0) {
        QFile::remove(temporario);
        return false;
    }
    QFile::remove(novo);
    return true;
}

// Returns 0 when the whole script ran and the connection closed, otherwise -1 with a code
// registered in run. It stops at the first statement or batch that fails.
int GerarDump::ImportarRegrasDb(const QString &scriptPath, Execucao &run)
{
    std::optional<db::Database> banco = run.conectar();
    if (!banco) {
        run.registrar(codigo::FalhaConexao);
        return -1;
    }
    run.port.setTituloModulo(QStringLiteral("Aplicando regras persistindo dados"));
    run.port.setSubTituloProcesso(QStringLiteral("Validando banco de dados recebido do servidor"));
    LogImportador log(run.ambiente.pastaPrograma, QStringLiteral("IMPCARGABD"), run.port);
    log.gravar(QStringLiteral("[STARTUP DA VALIDACAO DO BANCO DE DADOS RECEBIDO DO SERVIDOR]\n"));

    // The steps run in a lambda so that the session ends before the connection is closed, and so
    // that each early return still reaches log.fechar below.
    const int r = [&] {
        Sessao s(*banco);
        try {
            s.iniciar();
        } catch (const std::exception &) {
            log.gravar(QStringLiteral("GerarDump::ImportarRegrasDb ao inicializar a transacao"));
            run.registrar(codigo::RegrasTransacao);
            return -1;
        }
        QFile arquivo(scriptPath);
        if (!arquivo.open(QIODevice::ReadOnly)) {
            run.registrar(codigo::RegrasAbrir);
            return -1;
        }
        const QString texto = core::fromWin1252(arquivo.readAll());
        arquivo.close();
        run.port.setTituloProcesso(QStringLiteral("Validando banco de dados recebido do servidor"));
        run.port.setSubTituloProcesso(QString());
        run.port.zerarProgresso();

        // Every line is one whole statement, whatever its length; a blank
        // line ends a batch, and so does the end of a script whose last line
        // has its line break.
        QStringList pecas = texto.split(QLatin1Char('\n'));
        // A, break, B gives 1 + 1 = 2; with a closing break it is 2 + 0 = 2; an empty script gives
        // 0. The value only drives the progress steps.
        const qsizetype linhas = texto.count(QLatin1Char('\n')) + (texto.endsWith(QLatin1Char('\n')) || texto.isEmpty() ? 0 : 1);
        int executados = 0, lotes = 0;
        for (QString &peca : pecas) {
            // In a script with CR LF breaks a blank line arrives as a lone CR; without this cut it
            // would be executed as a statement instead of ending the batch.
            if (peca.endsWith(QLatin1Char('\r')))
                peca.chop(1);
            if (!peca.isEmpty()) {
                try {
                    s.banco.executeImmediate(peca, s.t());
                } catch (const std::exception &e) {
                    s.terminar();
                    log.gravarErroBanco(QStringLiteral("[GRAVANDO REGRAS DO BANCO]"), e);
                    run.registrar(codigo::RegrasComando);
                    return -1;
                }
                ++executados;
                // With 40 lines the step is 40 / 10 = 4, so progress moves at the 4th, 8th and
                // 12th statement and so on. Below 10 lines the division gives 0, and the first
                // test keeps it out of the modulo.
                if (linhas >= 10 && executados % (linhas / 10) == 0)
                    run.port.incrementarProgresso(10);
            } else {
                try {
                    s.confirmar();
                } catch (const std::exception &e) {
                    s.terminar();
                    log.gravarErroBanco(QStringLiteral("[ERRO AO GRAVAR REGRAS DO BANCO]"), e);
                    run.registrar(codigo::RegrasComando);
                    return -1;
                }
                ++lotes;
                log.gravar(QStringLiteral("[APLICANDO O ") + QString::number(lotes)
                           + QStringLiteral("º LOTE DE VALIDACOES NO BANCO DE DADOS]\n"));
            }
        }
        try {
            // Covers statements after the last blank line: in a script ending in B without a line
            // break, no empty piece follows B, so only this commit stores it.
            s.tr->commit();
        } catch (const std::exception &e) {
            s.terminar();
            log.gravarErroBanco(QStringLiteral("[ERRO AO GRAVAR REGRAS DO BANCO]"), e);
            run.registrar(codigo::RegrasComando);
            return -1;
        }
        s.terminar();
        log.gravar(QStringLiteral("[BANCO DE DADOS RECEBIDO] - [ OK ]\n"));
        log.gravar(QStringLiteral("[FIM DO PROCESSAMENTO]"));
        return 0;
    }();
    if (r == 0 && !run.desconectar(*banco, PrefixoExternal)) {
        run.registrar(codigo::FalhaConexao);
        log.fechar();
        return -1;
    }
    log.fechar();
    return r;
}

// Each check returns before the live database is touched; from the rename on, the received one is
// live. Exactly one .FDB must lie beside the script; with none or several the run ends here
// without registering a code.
int importar::substituirBanco(const QString &rulesScriptPath)
{
    Execucao run(d->ambiente, d->port);
    const QString pasta = QFileInfo(rulesScriptPath).absolutePath();
    if (listarArquivos(pasta, QStringLiteral(".FDB")).size() != 1)
        return run.retorno;
    if (!QFileInfo::exists(run.ambiente.banco)) {
        run.registrar(codigo::BancoInexistente);
        return run.retorno;
    }
    QThread::msleep(run.ambiente.esperaSubstituicaoMs);

    // The received database replaces the live one only once it is usable;
    // the live file is never removed before.
    const QString recebido = QDir(pasta).filePath(QStringLiteral("QUILLOTRA.FDB"));
    if (!bancoUtilizavel(recebido, run.ambiente, nullptr)) {
        run.registrar(codigo::FalhaConexao);
        return run.retorno;
    }
    if (!substituirArquivo(recebido, run.ambiente.banco)) {
        run.registrar(codigo::FalhaApagarBanco);
        return run.retorno;
    }
    // The return value is not needed: failures are registered in run, whose retorno goes back to
    // the caller. The replacement above stays in place even then.
    GerarDump().ImportarRegrasDb(rulesScriptPath, run);
    QFile::remove(rulesScriptPath);
    return run.retorno;
}

} // namespace importador
