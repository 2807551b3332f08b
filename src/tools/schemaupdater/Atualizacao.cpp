/*
 * Updates an installed database to the current schema version and arranges for the backup to come
 * back when that fails. executar checks the folder, the attempt count and the flag of an
 * interrupted run, then compares versions and lets executarComandos apply the rows and rebuild the
 * file. A failure is only recorded, as m_backup and m_restauracaoPendente; fechar, called after
 * executar, starts the restore. The configuration file carries the flag and the attempt count from
 * one run to the next, while the screen object receives progress, log lines and dialogs.
 */
#include "tools/schemaupdater/Atualizacao.h"

#include "foundation/db/Db.h"
#include "platform/Paths.h"
#include "tools/maintenance/ConfiguracaoIni.h"
#include "tools/maintenance/DmBanco.h"
#include "tools/maintenance/Programas.h"
#include "tools/maintenance/Utilitarios.h"
#include "tools/schema/Schema.h"
#include "tools/schemaupdater/Reconstrucao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace schemaupdater {

namespace {

using maintenance::Programa;

const QString Atencao = QStringLiteral("Atenção");
const QString NaoAtualizado = QStringLiteral("Atualização não foi realizada ou alguns problemas foram encontrados!");
const QString TituloReindexacao = QStringLiteral("Rotina de reindexação e coleta de lixo");

void esperar(int ms)
{
    // Zero or a negative time means no wait; without the test a negative value would become a huge
    // unsigned one in the cast.
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

QString caminhoBanco(const maintenance::Configuracao &c, const QString &sistema)
{
    return platform::toNative(c.DATABASE, sistema);
}

} // namespace

QString versaoCompleta()
{
    return maintenance::versaoDoMarcador(MarcadorVersao);
}

QString versaoExibida()
{
    return maintenance::versaoExibida(versaoCompleta());
}

QString tituloJanela()
{
    return QStringLiteral("Atualizador de Banco de Dados - Versão ") + versaoExibida();
}

QString arquivoConfiguracao(const QString &sistema)
{
    // The file may exist under another letter case, which matters on case-sensitive file systems.
    // When none is found, the upper-case path is returned, so callers get a usable name for a file
    // yet to be created.
    const QString achado = platform::findFileCaseInsensitive(sistema, QStringLiteral("FERROLO.INI"));
    return achado.isEmpty() ? QDir(sistema).filePath(QStringLiteral("FERROLO.INI")) : achado;
}

int gravarVersao(const maintenance::Diretorios &pastas)
{
    maintenance::Configuracao c(arquivoConfiguracao(pastas.sistema));
    c.SCHEMAUPDATER = versaoCompleta();
    return c.gravarChave(QStringLiteral("SCHEMAUPDATER"));
}

// Gives the zip that belongs to the oldest *.BKP marker in the folder, or an empty string when
// there is no marker.
QString localizarBackup(const QString &pastaBackup)
{
    QStringList marcadores;
    maintenance::ListaArquivosDiretorio(pastaBackup, marcadores, QStringLiteral("*.BKP"), true);
    if (marcadores.isEmpty())
        return {};
    QString escolhido = marcadores.first();
    QDateTime data = QFileInfo(escolhido).lastModified();
    for (const QString &m : marcadores) {
        const QDateTime d = QFileInfo(m).lastModified();
        // The strict comparison keeps the first one listed when two markers have the same time.
        if (d < data) {
            escolhido = m;
            data = d;
        }
    }
    // The marker and its zip share a name, so the four characters of the extension are swapped:
    // "loja.BKP" gives "loja.ZIP".
    return escolhido.left(escolhido.size() - 4) + QStringLiteral(".ZIP");
}

Atualizacao::Atualizacao(const maintenance::Diretorios &pastas, Tela &tela, Tempos tempos)
    : m_pastas(pastas), m_tela(tela), m_tempos(tempos), m_banco(std::make_unique<maintenance::TdmBanco>())
{
}

// Defined here, where the types held by the unique_ptr members are complete, as deleting them
// requires.
Atualizacao::~Atualizacao() = default;

// The return value and m_sucesso are separate answers. The early exits that just show a notice
// return true with m_sucesso still false, while a failed update or a pending restore returns
// false.
bool Atualizacao::executar(const QString &argumento)
{
    // The state of an earlier call is cleared first, so a restore left pending by it cannot be
    // picked up by fechar after this one.
    m_backup.clear();
    m_restauracaoPendente = false;
    m_fimAoTerminar = true;
    m_sucesso = false;
    m_tela.setInformacao(QStringLiteral("Quillotra de Pedidos"));
    // Written through its own configuration object before m_config is loaded below, so m_config
    // reads a file that already holds this version.
    gravarVersao(m_pastas);
    m_edicao = maintenance::edicaoInstalacao(m_pastas.sistema, m_pastas.sistema);

    if (!QFileInfo(m_pastas.sistema).isDir()) {
        m_tela.mostrar({Caixa::Icone::Aviso, Atencao,
                        QStringLiteral("Não foi possível localizar o diretório do Quillotra de Pedidos em:\r\n")
                            + m_pastas.sistema + QStringLiteral("\r\nVerifique a instalação do sistema!")});
        return true;
    }
    m_config = std::make_unique<maintenance::Configuracao>(arquivoConfiguracao(m_pastas.sistema));
    // The count rises with an update that fails and returns to 0 with one that succeeds, so this
    // stops a run after LimiteTentativas failures in a row.
    if (m_config->TENTATIVASDEATUALIZACAO >= LimiteTentativas) {
        m_tela.mostrar({Caixa::Icone::Aviso, Atencao,
                        QStringLiteral("Não foi possível atualizar o banco de dados, o limite de tentativas foi "
                                       "atingido!\r\nFavor verificar a instalação do sistema!")});
        return true;
    }

    // What a killed rebuild left beside the database.
    Reconstrucao{caminhoBanco(*m_config, m_pastas.sistema), {}, {}}.limparSobras();

    // A run killed among its rows left the flag set and the database half
    // updated: the backup taken before that run comes back instead.
    if (m_config->FLAGATAULIZACAOBANCO.compare(QLatin1String("SIM"), Qt::CaseInsensitive) == 0) {
        m_tela.registrar(QStringLiteral("A atualização anterior do banco de dados foi interrompida antes do fim!"));
        // Has to run before apagarMarcadores, because the backup is found through the markers. The
        // zip path is kept in m_backup, so the restore no longer needs them afterwards.
        prepararRestauracao();
        m_tela.setInformacao(NaoAtualizado);
        apagarMarcadores();
        return false;
    }

    // False covers both an up-to-date database and one whose version could not be read;
    // m_versaoLida tells the two apart.
    if (!verificarVersaoBanco()) {
        m_config->FLAGATAULIZACAOBANCO = QStringLiteral("NAO");
        m_config->Gravar();
        // Nothing to do is a success only when the version could be read.
        m_sucesso = m_versaoLida;
    } else {
        if (argumento == QLatin1String("finalize")) {
            // A result of 0 is taken as a failure to close the program, and the update is given up
            // before anything is changed in the database.
            if (maintenance::encerrarPrograma(Programa::Quillotra, m_pastas.sistema) == 0) {
                m_tela.mostrar({Caixa::Icone::Aviso, Atencao,
                                QStringLiteral("Não foi possível fechar o Quillotra de Pedidos antes de atualizar!")});
                m_banco->desconectarBanco();
                return true;
            }
            // Gives the program time to end; otherwise the check that follows could still find it
            // running and refuse the update.
            esperar(m_tempos.esperaEncerramentoMs);
        }
        // Comes before the attempt is counted, so a run refused because of an open program does
        // not use one up.
        if (verificarProgramasAbertos(QStringLiteral("atualizar banco de dados"), true) != 0) {
            m_banco->desconectarBanco();
            return true;
        }
        // Raised in memory here and saved by the Gravar call after executarComandos, which also
        // saves the reset to 0 on success.
        m_config->TENTATIVASDEATUALIZACAO += 1;
        const int r = executarComandos();
        m_banco->desconectarBanco();
        if (r == 0) {
            m_config->TENTATIVASDEATUALIZACAO = 0;
            m_config->FLAGATAULIZACAOBANCO = QStringLiteral("NAO");
        } else {
            m_fimAoTerminar = false;
        }
        m_config->Gravar();
        m_sucesso = r == 0;
    }

    // Closing steps.
    m_banco->desconectarBanco();
    // Runs even when the database needed no update, but not when a backup is about to replace it.
    // A failure here cancels the success noted above.
    if (!m_restauracaoPendente && executarTransicao() != 0) {
        m_fimAoTerminar = false;
        m_sucesso = false;
    }
    apagarMarcadores();
    return m_fimAoTerminar;
}

bool Atualizacao::verificarVersaoBanco()
{
    // Starting from the current version makes a failed read look like nothing to update, so no row
    // is applied to a database of unknown version.
    m_versaoArmazenada = VersaoAtual;
    m_versaoLida = false;
    const QString naoAtualizado = QStringLiteral("O banco de dados não será atualizado!");
    if (!m_banco->conectarBanco(*m_config)) {
        // The dialog appears only if VerificaIni accepts the configuration; either way the result
        // is false.
        if (m_config->VerificaIni())
            m_tela.mostrar({Caixa::Icone::Aviso, Atencao,
                            QStringLiteral("Não foi possível abrir o banco de dados\r\n") + naoAtualizado});
        return false;
    }
    const QString semVersao = QStringLiteral("Não foi possível buscar a versão do banco de dados.\r\n") + naoAtualizado;
    try {
        const std::optional<int> v = schema::storedVersion(m_banco->database());
        if (!v) {
            m_tela.mostrar({Caixa::Icone::Aviso, Atencao, semVersao});
            return false;
        }
        m_versaoArmazenada = *v;
    } catch (const db::Error &e) {
        m_versaoArmazenada = VersaoAtual;
        m_tela.mostrar({Caixa::Icone::Aviso, Atencao, semVersao + QStringLiteral("\r\nMotivo:") + e.message()});
        return false;
    }
    m_versaoLida = true;
    // On true the connection stays open for executarComandos; on false executar closes it in its
    // closing steps.
    return m_versaoArmazenada < VersaoAtual;
}

// Returns 0 when the way is free and -1 after showing a dialog with the programs found. Quillotra
// is checked only with `principal` set, Restaurador in both cases.
int Atualizacao::verificarProgramasAbertos(const QString &operacao, bool principal)
{
    QStringList linhas{QStringLiteral("Não é possível ") + operacao
                       + QStringLiteral(" com o(s) seguintes programa(s) aberto(s):")};
    if (principal && maintenance::programaEmExecucao(Programa::Quillotra, m_pastas.sistema))
        linhas << QStringLiteral("Zentaro Vantorim");
    if (maintenance::programaEmExecucao(Programa::Restaurador, m_pastas.raiz))
        linhas << QStringLiteral("Restaurador");
    // The list begins with the heading, so a size of 1 means that no program was added.
    if (linhas.size() == 1)
        return 0;
    m_tela.mostrar({Caixa::Icone::Aviso, Atencao, linhas.join(QStringLiteral("\r\n"))});
    return -1;
}

// Returns 0 when the rows and the configuration adjustment succeeded, otherwise -1 with a restore
// prepared. It expects the connection opened by verificarVersaoBanco.
int Atualizacao::executarComandos()
{
    const int linhas = int(schema::commandRows().size());
    m_tela.setProgresso(0, linhas);
    int resultado = 0;
    QString mensagem;
    try {
        // The flag must be on disk before the first row runs, since a killed process leaves
        // nothing else for the next executar to recognise. A separate object is used, so m_config
        // with its raised attempt count is not written yet.
        maintenance::Configuracao propria(arquivoConfiguracao(m_pastas.sistema));
        propria.FLAGATAULIZACAOBANCO = QStringLiteral("SIM");
        propria.Gravar();
        const schema::ApplyResult r = schema::applyCommands(
            m_banco->database(), m_edicao, VersaoAtual, [this, linhas](int linha) { m_tela.setProgresso(linha + 1, linhas); });
        // Turned into an exception so that a failed row shares the handling below. The text is the
        // short form, such as "COMANDO[12]", in UTF-8, which the handler decodes again.
        if (!r.ok)
            throw std::runtime_error(r.error.toStdString());
        m_tela.registrar(QStringLiteral("Versão do banco atualizada com sucesso..."));
        propria.FLAGATAULIZACAOBANCO = QStringLiteral("NAO");
        propria.Gravar();
        // Loaded afresh, so the adjustment works on the file as just written. Its failure also
        // ends in -1 and a restore, although the rows are already committed by then.
        maintenance::Configuracao ajuste(arquivoConfiguracao(m_pastas.sistema));
        if (ajuste.ajustarConfiguracaoEdicao() == -1)
            throw std::runtime_error("Não foi possível ajustar o arquivo de configuração do Quillotra!");
    } catch (const std::exception &e) {
        resultado = -1;
        mensagem = QString::fromUtf8(e.what());
    }
    if (resultado == -1) {
        m_tela.registrar(QStringLiteral("O seguinte problema foi detectado: ") + mensagem);
        m_tela.registrar(QStringLiteral("Entre em contato com o suporte técnico!"));
        m_tela.mostrar({Caixa::Icone::Erro, Atencao,
                        QStringLiteral("Alguns problemas foram encontrados durante a atualização do banco de "
                                       "dados!\r\nFavor verificar o log e entrar em contato com o suporte técnico.")});
        prepararRestauracao();
        m_tela.setInformacao(NaoAtualizado);
    } else {
        m_tela.setInformacao(QStringLiteral("Executando rotina de reindexação e coleta de lixo do banco de dados..."));
        // Our own connection is dropped before the rebuild, which works on the database file by
        // its path, and is opened again afterwards.
        m_banco->desconectarBanco();
        // A failed rebuild shows a dialog but leaves `resultado` at 0: the rows are in, so the
        // update still counts as done and no backup is restored.
        if (reindexarBanco() != 0)
            m_tela.mostrar({Caixa::Icone::Erro, TituloReindexacao,
                            QStringLiteral("Não foi possível fazer rotina de reindexação e coleta de lixo do banco de "
                                           "dados!\r\nFavor entrar em contato com o suporte técnico.")});
        else
            m_tela.setInformacao(QStringLiteral("Atualização concluída!"));
        m_banco->conectarBanco(*m_config);
    }
    m_tela.setProgresso(0, 100);
    return resultado;
}

// Only chooses the backup and marks it as pending; the restore itself waits for fechar. Without a
// backup folder or a marker nothing becomes pending, and fechar will do nothing. Both callers
// replace the last information text set here with their own.
void Atualizacao::prepararRestauracao()
{
    if (!QFileInfo(m_pastas.backup).isDir()) {
        m_tela.registrar(QStringLiteral("O diretório de Backup não existe!"));
        return;
    }
    m_tela.setInformacao(QStringLiteral("Aguarde a restauração do Backup da versão que estava instalada..."));
    m_backup = localizarBackup(m_pastas.backup);
    if (m_backup.isEmpty()) {
        m_tela.registrar(QStringLiteral("Não foi encontrado a informação de onde está o Backup para restaurar!"));
    } else {
        m_tela.registrar(QStringLiteral("O backup \"") + m_backup
                         + QStringLiteral("\" será restaurado assim que esta aplicação for fechada!"));
        m_restauracaoPendente = true;
    }
    m_tela.setInformacao(QStringLiteral("Aguarde o final do processo de atualização!"));
}

// Rebuilds the database file through Reconstrucao and returns its result, 0 for success. The
// screen moves to 50 at the callback and back to 0 at the end, whether it worked or not.
int Atualizacao::reindexarBanco()
{
    m_tela.setProgresso(0, 100);
    m_tela.registrar(QStringLiteral("Executando rotina de reindexação e coleta de lixo da base de dados..."));
    Reconstrucao r{caminhoBanco(*m_config, m_pastas.sistema), m_config->DBANAME, m_config->DATABASEPASSWORD};
    r.esperaMs = m_tempos.esperaReconstrucaoMs;
    QString erro;
    QStringList avisos;
    const int resultado = r.executar(&erro, &avisos, [this] { m_tela.setProgresso(50, 100); });
    // Warnings are shown even when the rebuild succeeded, whereas `erro` is logged only for a
    // failure.
    for (const QString &a : avisos)
        m_tela.mostrar({Caixa::Icone::Erro, TituloReindexacao, a});
    if (resultado != 0)
        m_tela.registrar(QStringLiteral("O seguinte problema foi detectado: ") + erro);
    m_tela.setProgresso(100, 100);
    m_tela.setProgresso(0, 100);
    return resultado;
}

// Removes the *.BKP markers and leaves the zips, one of which may be waiting to be restored. A
// marker that cannot be deleted gives a notice and the loop goes on.
void Atualizacao::apagarMarcadores()
{
    QStringList marcadores;
    maintenance::ListaArquivosDiretorio(m_pastas.backup, marcadores, QStringLiteral("*.BKP"), true);
    for (const QString &m : marcadores)
        if (!QFile::remove(m))
            m_tela.mostrar({Caixa::Icone::Aviso, Atencao,
                            QStringLiteral("Não foi possível remover o arquivo temporário:") + m});
}

// Carries out the restore that executar left pending and returns 0 if there was none or it
// succeeded.
int Atualizacao::fechar()
{
    if (!m_restauracaoPendente || m_backup.isEmpty())
        return 0;
    if (maintenance::encerrarPrograma(Programa::Atualizador, m_pastas.raiz) > 0)
        esperar(m_tempos.esperaEncerramentoMs);
    int codigo = 0;
    // The parts are joined without a separator, so one of them has to supply it.
    const QString restaurador = m_pastas.raiz + maintenance::binario(Programa::Restaurador);
    // A restorer that could not be run becomes -1, so it is not mistaken for an exit code of 0.
    if (!maintenance::ExecAndWait(restaurador, {QStringLiteral("restore"), m_backup, QStringLiteral("s")}, codigo))
        codigo = -1;
    if (codigo != 0)
        m_tela.mostrar({Caixa::Icone::Erro, QStringLiteral("Restaurar backup"),
                        QStringLiteral("Não foi possível restaurar o backup do banco de dados!\r\nBackup utilizado: \"")
                            + m_backup + QStringLiteral("\"\r\nFavor entrar em contato com o suporte técnico.")});
    // Cleared after a failure as well: a second call returns 0 without starting the restorer
    // again.
    m_restauracaoPendente = false;
    return codigo;
}

} // namespace schemaupdater
