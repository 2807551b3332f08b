// The transition of a schema below version 8: the importer dumps the data,
// the reference copy brings a database of the current generation, and the
// importer loads the dump into it with the rules script.

#include "tools/schemaupdater/Atualizacao.h"

#include "foundation/db/Db.h"
#include "foundation/files/ZipArchive.h"
#include "platform/Paths.h"
#include "tools/maintenance/ConfiguracaoIni.h"
#include "tools/maintenance/DmBanco.h"
#include "tools/maintenance/Programas.h"
#include "tools/maintenance/Utilitarios.h"

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <cstdio>

namespace schemaupdater {

namespace {

// The importer's credentials travel in its environment; their positions on
// the command line stay empty.
int executarImportador(const QString &programa, const QString &usuario, const QString &senha,
                       const QStringList &argumentos)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("ISC_USER"), usuario);
    env.insert(QStringLiteral("ISC_PASSWORD"), senha);
    int codigo = 0;
    // A program that could not be run gives -1, which callers treat like any other non-zero exit
    // code.
    if (!maintenance::ExecAndWait(programa, QStringList{QString(), QString()} + argumentos, codigo, env))
        return -1;
    return codigo;
}

} // namespace

void Atualizacao::erroTransicao(const QString &texto)
{
    m_tela.registrar(QStringLiteral("O Seguinte problema ocorreu durante a execução das rotinas de transição para o "
                                    "módulo de importação de carga:"));
    m_tela.registrar(texto);
    m_tela.registrar(QStringLiteral("Favor, entrar em contato com responsável pelo suporte técnico!"));
    m_restauracaoPendente = true;
    // Must be looked up before the next message, which quotes the archive's name.
    m_backup = localizarBackup(m_pastas.backup);
    m_tela.registrar(QStringLiteral("O backup \"") + m_backup
                     + QStringLiteral("\" será restaurado assim que esta aplicação for fechada!"));
    m_tela.setInformacao(QStringLiteral("Atualização não foi realizada ou alguns problemas foram encontrados!"));
}

// Carries `resultado` from step to step: once it is non-zero, the later work is skipped while the
// progress still advances to 7. `erro` holds the text of a known cause; an importer failure leaves
// it empty and gets a general text near the end. Both outcomes meet at the last check, which
// returns -1 rather than the inner code.
int Atualizacao::executarTransicao()
{
    // A stored version of 8 returns here with nothing done; 7 goes through the transition.
    if (m_versaoArmazenada >= VersaoTransicao)
        return 0;
    m_tela.setProgresso(0, 7);
    m_tela.setInformacao(QStringLiteral("Executando rotinas de transição para o módulo de importação de carga..."));
    // An existing configuration is reused; one is loaded here when this step is called on its own.
    if (!m_config)
        m_config = std::make_unique<maintenance::Configuracao>(arquivoConfiguracao(m_pastas.sistema));
    // A reference, not a copy: the credentials changed below also reach the second importer call,
    // the connection and the saved file.
    maintenance::Configuracao &c = *m_config;
    const QString banco = platform::toNative(c.DATABASE, m_pastas.sistema);
    const QString importador = m_pastas.sistema + maintenance::binario(maintenance::Programa::Importador);
    const QString dump = m_pastas.sistema + QStringLiteral("Backup/QUILLOTRADUMP.SQL");
    const QString regras = m_pastas.db + QStringLiteral("REGRASQUILLOTRA.SQL");
    const QString vivo = m_pastas.db + QStringLiteral("QUILLOTRA.FDB");
    const QString antigo = m_pastas.db + QStringLiteral("_QUILLOTRA.FDB");
    const QString copia = m_pastas.db + QStringLiteral("QUILLOTRADB.ZIP");
    m_tela.setProgresso(1, 7);

    // The dump is taken with the old credentials, before they are switched. "NULL" fills the
    // position that holds the rules script in the load call.
    int resultado = executarImportador(importador, c.DBANAME, c.DATABASEPASSWORD,
                                       {banco, dump, QStringLiteral("NULL"), QStringLiteral("EXPDUMP")});
    m_tela.setProgresso(2, 7);
    QString erro;
    if (resultado == 0) {
        // The old database is moved aside before unpacking, so the archive's file cannot overwrite
        // it. It is kept until the load has succeeded.
        const QByteArray de = QFile::encodeName(vivo), para = QFile::encodeName(antigo);
        if (std::rename(de.constData(), para.constData()) != 0) {
            resultado = 999;
            erro = QStringLiteral("Não foi possível renomear o banco de dados em \"") + vivo
                   + QStringLiteral("\" Verifique se ele está sendo usado por algum programa!");
        } else if (maintenance::descompactar(copia, m_pastas.db, QStringLiteral("*.FDB;*.SQL"))
                   != QLatin1String(maintenance::Sucesso)) {
            resultado = 999;
            erro = QStringLiteral("Não foi possível descompactar o banco de dados do arquivo \"") + copia
                   + QStringLiteral("\"");
        }
    }
    m_tela.setProgresso(3, 7);
    if (resultado == 0) {
        // The unpacked database is opened with the new credentials, so they are put in place and
        // saved before the load.
        c.DBANAME = c.NEWDBANAME;
        c.DATABASEPASSWORD = c.NEWDATABASEPASSWORD;
        c.DATAATUCARGA = c.DATAATUCARGATMP;
        c.Gravar();
    }
    m_tela.setProgresso(4, 7);
    if (resultado == 0) {
        // The dump comes from the first importer call and the rules are expected in the database
        // folder, so both are checked only after unpacking.
        if (!QFileInfo::exists(dump) || !QFileInfo::exists(regras)) {
            resultado = 999;
            erro = QStringLiteral("Não foi possível encontrar os parâmetros:\"") + dump + regras;
        } else {
            resultado = executarImportador(importador, c.DBANAME, c.DATABASEPASSWORD,
                                           {banco, dump, regras, QStringLiteral("IMPDUMP")});
        }
    }
    m_tela.setProgresso(5, 7);
    if (resultado == 0) {
        // Runs only after a successful load, because these files are its sources. Missing files
        // are skipped; the first one that cannot be removed stops the loop and fails the
        // transition, so the version is not written.
        for (const QString &arquivo : {copia, antigo, dump, regras}) {
            if (QFileInfo::exists(arquivo) && !QFile::remove(arquivo)) {
                resultado = 999;
                erro = QStringLiteral("Não foi possível excluir o arquivo \"") + arquivo
                       + QStringLiteral("\" Verifique se ele está sendo usado por algum programa!");
                break;
            }
        }
    }
    m_tela.setProgresso(6, 7);
    if (erro.isEmpty()) {
        const QString motivo = QStringLiteral("Não foi possível alterar a versão interna do banco de dados.\r\nMotivo: ");
        // The order matters: after a failed step the connection is not even tried.
        if (resultado != 0 || !m_banco->conectarBanco(c)) {
            erro = motivo + QStringLiteral("Não foi possível conectar no banco de dados, ou ocorreu algum erro nas "
                                           "tarefas anteriores!");
        } else {
            try {
                db::Transaction tr(m_banco->database());
                // Without a WHERE clause the new version goes into every row of the table.
                db::Statement q(tr, QStringLiteral("UPDATE VERSAOFDB SET VERSAO = ?"));
                q.bind(0, VersaoAtual);
                q.execute();
                tr.commit();
            } catch (const db::Error &e) {
                erro = motivo + e.message();
            }
            // Reached after a commit and after a database error alike; the statement and
            // transaction have already ended with the try block.
            m_banco->desconectarBanco();
        }
    }
    m_tela.setProgresso(7, 7);
    if (!erro.isEmpty()) {
        erroTransicao(erro);
        return -1;
    }
    return 0;
}

} // namespace schemaupdater
