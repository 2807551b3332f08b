/*
 * Runs an external client program for one operation, with the settings file carrying data both
 * ways. An object takes the edition and the folders from the settings when it is built; a
 * connection then clears old load files, saves the operation string, reads it back from disk,
 * starts the client and blocks until it ends, and loads the settings again. The order matters,
 * since the client sees only what was saved before its start. A client that cannot start or an
 * operation that was not stored raises; trouble in the constructor or in finding the user is only
 * shown.
 */
#include "exchange/comunicacao/comunicacao.h"

#include "core/ErrorText.h"
#include "core/IniFile.h"
#include "foundation/config/Configuracao.h"
#include "foundation/utils/Erro.h"
#include "foundation/utils/Files.h"
#include "foundation/utils/Messages.h"
#include "model/common/Pacotes.h"
#include "model/usuarios/Usuarios.h"
#include "platform/Paths.h"
#include "platform/Process.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

Q_MODEL_PACKAGE("_Comunicacao", "z8VERSAO=1.9.2.11")

namespace comunicacao {

// The edition is compared in upper case, so "Quorvelda" matches too, and a code of blanks counts
// as none. The same test decides both the sending and the clearing after the run.
bool enviaVesperclube(const QString &empresa, const QString &vesperclube)
{
    return empresa.toUpper() == u"QUORVELDA" && !vesperclube.trimmed().isEmpty();
}

// numProxPedido brings its own semicolon and key, so an empty one drops the whole field: "pedido"
// with ";NUMPROXPEDIDO=7" starts "OPERACAO=pedido;NUMPROXPEDIDO=7;DESCONTOPRAZOUNICO=".
QString montaOpcoes(const DadosOpcoes &d)
{
    QString s = QStringLiteral("OPERACAO=") + d.operacao;
    if (enviaVesperclube(d.empresa, d.vesperclube))
        s += QStringLiteral(";VESPERCLUBE=") + d.vesperclube;
    s += d.numProxPedido;
    s += QStringLiteral(";DESCONTOPRAZOUNICO=") + QString::number(d.descontoPrazoUnico);
    s += QStringLiteral(";EXTRA_CARGAFDB=") + QString::number(d.tipoCarga);
    s += QStringLiteral(";EXTRA_APAGARDB=") + d.apagarDb;
    s += QStringLiteral(";DIRETORIODICIONARIO=") + d.dir3;
    // replace works in place and d is const, hence the copy. Each space becomes two backslashes
    // and an underscore.
    QString dir4 = d.dir4;
    s += QStringLiteral(";DIRETORIOCOMPLETODICIONARIO=") + dir4.replace(u' ', QStringLiteral("\\\\_"));
    return s;
}

} // namespace comunicacao

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// FERROLO.INI carries the log-in and the password: owner only.
void somenteDono(const QString &arquivo)
{
    if (arquivo.isEmpty())
        return;
    const QByteArray nome = QFile::encodeName(arquivo);
    struct stat st {};
    // Only the owner's read and write bits survive: 0644 becomes 0600, 0444 becomes 0400.
    if (::stat(nome.constData(), &st) == 0 && (st.st_mode & 077) != 0)
        ::chmod(nome.constData(), st.st_mode & 0600);
}

} // namespace

// A missing file or a failed read still gives an object, with the fields not yet read left empty.
ComServer::ComServer(const QString &p)
    : pasta(p)
{
    const QString nomeIni = pasta + QStringLiteral("FERROLO.INI");
    const QString achado = platform::findFileCaseInsensitive(pasta, QStringLiteral("FERROLO.INI"));
    arquivoIni = achado.isEmpty() ? QString() : platform::shortPath(achado);
    if (arquivoIni.isEmpty())
        Utils::ExibeMsg(QStringLiteral("ERRO"), QStringLiteral("Arquivo INI nao encontrado: ") + nomeIni,
                        QStringLiteral("Erro"));
    try {
        Configuracao::Ref cfg;
        empresa = cfg->secaoEdicao();
        vesperclube = cfg->VESPERCLUBE;
        dir1 = cfg->DIR1;
        dir2 = cfg->DIR2;
        dir3 = cfg->DIR3;
    } catch (const std::exception &e) {
        Utils::ExibeMsg(QStringLiteral("ERRO"), QStringLiteral("Erro lendo arquivo INI: ") + core::errorText(e),
                        QStringLiteral("Erro"));
    }
}

QStringList ComServer::argumentos() const
{
    return {QStringLiteral("-servico=nao"), QStringLiteral("-ini=") + arquivoIni,
            QStringLiteral("-company=") + empresa};
}

void ComServer::Run(const QString &exe)
{
    concluido = false;
    platform::SpawnOptions opcoes;
    // Drops the trailing separator, "/opt/app/" to "/opt/app"; pasta must end with one, or its
    // last letter would go.
    opcoes.workingDir = pasta.chopped(pasta.isEmpty() ? 0 : 1);
    const platform::ProcessResult r = platform::runAndWait(exe, argumentos(), opcoes);
    // On this way out concluido stays false and codigoSaida keeps the value of the run before.
    if (!r.started)
        throw Utils::Erro(QStringLiteral("Não foi possível executar ") + exe + QStringLiteral(": ") + r.error);
    codigoSaida = r.exitCode;
    concluido = true;
}

void ComServer::Start()
{
    Run(pasta + QLatin1String(comunicacao::ProgramaCliente));
}

void ComServer::apagaArquivosCarga(int modo)
{
    const auto apagar = [](const QString &pastaCarga, const char *mascara) {
        if (pastaCarga.trimmed().isEmpty())
            return;
        const QString nativa = platform::toNative(pastaCarga);
        if (!QFileInfo(nativa).isDir())
            return;
        Utils::ZapFiles((nativa.endsWith(u'/') ? nativa : nativa + u'/') + QLatin1String(mascara));
    };
    try {
        // One try covers the whole list, so a mask that raises also skips the masks after it, but
        // not the connection.
        if (modo == 0) {
            apagar(dir2, "*.atu");
            apagar(dir3, "*.atu");
        } else if (modo == 1) {
            apagar(dir2, "*.TBL");
            apagar(dir2, "*.SQL");
            apagar(dir2, "*.FDB");
            apagar(dir3, "*.TBL");
        }
    } catch (const std::exception &) {
        // ZapFiles has shown what it could not delete.
    }
}

// Cleared first, so a failure or no valid user leaves it empty and the run goes on without the
// field.
void ComServer::getNumProxPedido(QString &texto)
{
    texto.clear();
    try {
        Usuario usuario;
        if (usuario.exibirUsuario() > 0)
            texto = QStringLiteral(";NUMPROXPEDIDO=") + QString::number(usuario.getNumProxPedido());
    } catch (const std::exception &e) {
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Não foi possível identificar o usuário e resgatar a numeração dos pedidos!")
                            + kCRLF + QStringLiteral("Motivo: ") + core::errorText(e) + kCRLF
                            + QStringLiteral("Entre em contato com o responsável pelo suporte técnico!"),
                        QStringLiteral("Comunicação - número dos pedidos"));
    }
}

// The exit code lands in executor, but the 44 below is set on this object; one field holds both
// only when the two are the same object.
void ComServer::ConectarServidor(ComServer &executor, const QString &operacao)
{
    Configuracao::Ref cfg;
    apagaArquivosCarga(cfg->tipoCarga);

    somenteDono(cfg->arquivoIni());
    cfg->Gravar_Antes_Conectar();

    comunicacao::DadosOpcoes d;
    d.operacao = operacao;
    d.empresa = empresa;
    d.vesperclube = vesperclube;
    getNumProxPedido(d.numProxPedido);
    d.descontoPrazoUnico = cfg->DESCONTOPRAZOUNICO;
    d.tipoCarga = cfg->tipoCarga;
    d.apagarDb = cfg->APAGARDB;
    // DIR3 and DIR4 come from the settings as they are now, empresa and vesperclube from when the
    // object was built.
    d.dir3 = cfg->DIR3;
    d.dir4 = cfg->DIR4;
    cfg->OPTIONS = comunicacao::montaOpcoes(d);
    // Set before the save, so the file already holds it while the client runs.
    if (operacao == u"pedido")
        cfg->ERROCONEXAOPEDIDO = 1;
    cfg->Gravar();
    // The client acts on what the file says: a stale operation must not run.
    const QString gravada = core::IniFile(cfg->arquivoIni()).readString(QStringLiteral("RUNTIME"), QStringLiteral("OPTIONS"));
    if (gravada != cfg->OPTIONS)
        throw Utils::Erro(QStringLiteral("Não foi possível gravar a operação no arquivo ") + cfg->arquivoIni());

    executor.Start();

    // The client may have rewritten the file; the password test below needs its values, not those
    // saved before the run.
    cfg->Ler(true);
    // A registration that leaves the password empty, blank or "-" is reported as 44, whatever code
    // the client ended with.
    if (operacao.toLower() == u"registro") {
        QString senha = cfg->PASSWORD;
        senha.remove(u' ');
        if (senha.isEmpty() || senha == u"-")
            codigoSaida = 44;
    }
    // The code is dropped from the settings once the client has run; a start that raises never
    // gets here and leaves it for the next attempt.
    if (comunicacao::enviaVesperclube(empresa, vesperclube)) {
        cfg->VESPERCLUBE.clear();
        cfg->Gravar();
    }
}
