/*
 * Sends the order files of one folder in a single run: it checks the user, picks folder and mask,
 * lists the files and moves each one through the copier. The conditions are asked at the first
 * file, and the answer, held in the dialog object, serves the files after it. A failing step ends
 * the run with one message, whereas a file that mover cannot copy or remove is reported and the
 * loop goes on. usuariosValidos has to run before diretorioPedido, which returns the folder stored
 * by that call.
 */
#include "screens/commercialterms/presenter/EnvioRapido.h"

#include "exchange/orderimport/Controladorimportarpedidos.h"
#include "foundation/config/Configuracao.h"
#include "foundation/utils/Files.h"
#include "foundation/utils/Messages.h"
#include "model/usuarios/Usuarios.h"
#include "platform/Paths.h"
#include "screens/commercialterms/presenter/DialogoEnvioRapido.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#include <unistd.h>

namespace commercialterms {

namespace {

// A failure with a text meant for the user. mover catches only this type, so other exceptions from
// the copier reach the handler of the run and end it.
class Falha : public std::runtime_error
{
public:
    // Both directions use UTF-8, so accented letters survive the trip through what().
    explicit Falha(const QString &m) : std::runtime_error(m.toStdString()) {}
    QString texto() const { return QString::fromStdString(what()); }
};

QString motivo(const std::exception &e)
{
    return QString::fromStdString(e.what());
}

// Runs one step of the run; a failure is raised again with the step's prefix.
template <typename F>
auto etapa(const char *prefixo, F &&f)
{
    // A Falha thrown inside the step is wrapped too: a refused folder is reported as the problem
    // met while validating the settings. The value of the step is passed through unchanged.
    try {
        return f();
    } catch (const std::exception &e) {
        throw Falha(QStringLiteral("Ocorreu o problema abaixo ao ") + QString::fromUtf8(prefixo)
                    + QStringLiteral("\r\nProblema: ") + motivo(e));
    }
}

bool vazio(const QString &s) { return s.trimmed().isEmpty(); }

// The folder as a canonical native path; empty when it does not exist.
QString canonica(const QString &pasta)
{
    // Links and ".." are resolved, so two spellings of one folder compare equal as text.
    return pasta.isEmpty() ? QString() : QFileInfo(pasta).canonicalFilePath();
}

// Stored folders have the Windows form and must be converted before the disk is asked.
bool existe(const QString &pasta) { return !vazio(pasta) && QFileInfo(platform::toNative(pasta)).isDir(); }

// The copy reaches the disk before its original goes.
bool sincroniza(const QString &arquivo)
{
    QFile f(arquivo);
    // fsync flushes the data of the file whoever wrote it, so a read-only handle is enough.
    return f.open(QIODevice::ReadOnly) && ::fsync(f.handle()) == 0;
}

const QString Suporte = QStringLiteral("\r\nEntre em contato com o responsável pelo suporte técnico!");

} // namespace

// ---- The user -----------------------------------------------------------------

int FonteUsuarioBanco::usuariosValidos()
{
    Usuario u;
    const int n = u.exibirUsuario();
    // Without a valid user the folder is emptied, so the one from an earlier call cannot linger.
    m_diretorio = n > 0 ? u.getDiretorioPedido() : QString();
    return n;
}

void FonteUsuarioBanco::layoutMascara(int &codLayout, QString &mascara)
{
    Usuario().getLayoutMascara(codLayout, mascara);
}

QString FonteUsuarioBanco::diretorioPedido()
{
    return m_diretorio;
}

// ---- Folders ------------------------------------------------------------------

QString recusaPastaDeOrigem(const QString &pasta, const Configuracao &cfg)
{
    // A folder that does not resolve yields no refusal; the run tests that the folder exists
    // before it asks.
    const QString alvo = canonica(pasta);
    if (alvo.isEmpty())
        return {};
    const QString recusa = QStringLiteral("A pasta \"%1\" não pode ser usada no envio rápido de pedidos.").arg(pasta);
    QStringList proprias{platform::programFolder()};
    for (const QString &d : {cfg.DIR1, cfg.DIR2, cfg.DIR3, cfg.DIR4})
        if (!vazio(d))
            proprias << platform::toNative(d);
    // Only the folder itself is matched here, not its subfolders. Entries that do not exist are
    // skipped.
    for (const QString &p : proprias)
        if (!canonica(p).isEmpty() && canonica(p) == alvo)
            return recusa;
    // System folders, and everything under the ones that hold no user files.
    static const char *const sistema[] = {"/", "/home", "/root", "/tmp", "/var", "/opt", "/mnt", "/media", "/srv", "/run"};
    static const char *const arvores[] = {"/bin", "/boot", "/dev", "/etc", "/lib", "/lib32", "/lib64", "/proc",
                                          "/sbin", "/sys", "/usr"};
    // Compared as written and resolved, since a system folder may itself be a link. Only exact
    // matches count: "/home" is refused, "/home/x/pedidos" is not.
    for (const char *s : sistema)
        if (alvo == QLatin1String(s) || alvo == canonica(QString::fromLatin1(s)))
            return recusa;
    for (const char *s : arvores) {
        const QString raiz = QString::fromLatin1(s);
        // The added slash keeps the match on whole names: "/usr/share" is refused, "/usrdata" is
        // not.
        if (alvo == raiz || alvo.startsWith(raiz + u'/'))
            return recusa;
    }
    // The home folder itself is refused, while a folder inside it may be used.
    if (alvo == canonica(QDir::homePath()))
        return recusa;
    return {};
}

// ---- The run ------------------------------------------------------------------

ControladoraEnvioRapido::ControladoraEnvioRapido(StatusEnvio &status, CondicaoComercialImpRapida &dialogo,
                                                 FonteUsuario &usuario, Configuracao &cfg,
                                                 ControladorImportarPedido &copiador)
    : removerOriginal([](const QString &f) { return QFile::remove(f); }), m_status(status), m_dialogo(dialogo),
      m_usuario(usuario), m_cfg(cfg), m_copiador(copiador)
{
}

bool ControladoraEnvioRapido::LocalizarArquivoseImportar()
{
    // Only the cancel flag is reset here. jaCarregou, confirmacao and ativado stay as the dialog
    // has them, so an answer given earlier in the same dialog object still holds.
    m_dialogo.cancelou = false;
    resultado = QStringLiteral("0");
    arquivos.clear();
    m_status.setNomeArquivo(QString());
    m_status.setStatus(QStringLiteral("Arquivo 0 de 0 identificado(s)"));
    // Lets the cleared labels paint before the user is looked up.
    m_status.processarEventos();

    const QString legenda = CondicaoComercialImpRapida::Legenda;
    if (m_usuario.usuariosValidos() <= 0) {
        Utils::ExibeMsg(QStringLiteral("AVIS"),
                        QStringLiteral("Usuário não encontrado no banco de dados!\r\nEfetue uma nova conexão com o "
                                       "servidor de faturamento para atualizar a base de dados."),
                        legenda);
        return true;
    }

    // These two decide the return value and keep the "no file" alert from replacing the
    // configuration alert.
    bool listou = false;
    bool alertaPropria = false;
    try {
        m_status.setProgresso(0, 0);
        QString pasta, mascara;
        // False means that neither source is complete; a refused folder leaves by exception
        // instead.
        const bool configurado = etapa("validar as configurações do programa.", [&] {
            int codLayout = 0;
            QString mascaraUsuario;
            m_usuario.layoutMascara(codLayout, mascaraUsuario);
            const QString pastaUsuario = m_usuario.diretorioPedido();
            // Layout, mask and folder are taken as a set. A user with layout 3 and a mask but a
            // missing folder falls back to the program's settings for the mask as well, so a mask
            // is never paired with the folder of the other source.
            if (m_cfg.IGNORARINFORMACOESCADASTRADAS == 0 && codLayout > 0 && !vazio(mascaraUsuario)
                && existe(pastaUsuario)) {
                pasta = pastaUsuario;
                mascara = mascaraUsuario;
            } else if (m_cfg.CODLAYOUT > 0 && !vazio(m_cfg.ULTIMOFILTROARQUIVOIMPORTACAO)
                       && existe(m_cfg.ULTIMODIRETORIOSELECIONADO)) {
                pasta = m_cfg.ULTIMODIRETORIOSELECIONADO;
                mascara = m_cfg.ULTIMOFILTROARQUIVOIMPORTACAO;
            } else {
                return false;
            }
            const QString recusa = recusaPastaDeOrigem(platform::toNative(pasta), m_cfg);
            if (!recusa.isEmpty())
                throw Falha(recusa);
            return true;
        });
        if (!configurado) {
            alertaPropria = true;
            m_status.mostrarAlerta(
                QStringLiteral("Não foi configurado corretamente no cadastro do seu usuário e no\r\nprograma uma ou mais "
                               "informações abaixo:\r\n\r\n* Layout\r\n* Diretório dos arquivos\r\n* Máscara\r\n\r\n"
                               "Favor, entrar em contato com o responsável pelo suporte técnico\r\npara corrigir o "
                               "problema no seu cadastro ou configurar\r\ncorretamente as informações na opção: \r\n"
                               "Sistema - Configurações - Aba Envio rápido de pedidos"),
                true);
        } else {
            etapa("configurar as interface de condição comercial.", [&] {
                m_status.setDiretorio(pasta);
                m_status.setMascara(mascara);
                m_dialogo.diretorio = pasta;
                m_dialogo.mascara = mascara;
            });
            etapa("listar os arquivos do diretório.", [&] {
                // A listing that fails counts as an empty folder and ends in the "no file" alert.
                if (Utils::ListaArquivosDiretorio(platform::toNative(pasta), arquivos, mascara) == -1)
                    arquivos.clear();
            });
            const int n = int(arquivos.size());
            listou = n > 0;
            m_status.setProgresso(0, n);
            // The status form appears only when there is something to send.
            if (listou)
                m_status.mostrar();
            for (int i = 1; i <= n; ++i) {
                const QString arquivo = arquivos[i - 1];
                etapa("configurar as interface de condição comercial.", [&] {
                    const QString nome = QFileInfo(arquivo).fileName();
                    m_status.setNomeArquivo(nome);
                    m_dialogo.nomeArquivo = nome;
                    m_status.setStatus(QStringLiteral("Arquivo %1 de %2 identificados  ").arg(i).arg(n));
                    m_dialogo.alertaPainel = true;
                    // The typed condition survives from one file to the next only while the
                    // choices apply to all and the dialog has been active. At the first file of a
                    // new dialog ativado is still false, so the text is cleared.
                    if (!(m_dialogo.aplicarTodos && m_dialogo.ativado))
                        m_dialogo.limparCondicaoDigitada();
                    m_status.setProgresso(i, n);
                    m_status.processarEventos();
                });
                // Set again at each file, after the test above has read it. Switching it off in
                // the dialog thus clears the typed text at the next file and no later.
                etapa("resgatar  as condições comerciais do arquivo.", [&] { m_dialogo.aplicarTodos = true; });
                etapa("solicitar as condições comerciais.", [&] {
                    // Only the first file gets here; the later ones go straight to the test of
                    // confirmacao.
                    if (!m_dialogo.jaCarregou) {
                        m_dialogo.iniciaCarregamentoCombos();
                        // Three or more records ask for the branch first; two, for example, go
                        // directly to the payment condition. An inactive data set is not counted.
                        if (m_dialogo.cascata.cdsFilial.isActive() && m_dialogo.cascata.cdsFilial.recordCount() >= 3)
                            m_dialogo.alertaFilial = true;
                        else
                            m_dialogo.alertaCondicao = true;
                        // Leaving the dialog without continuing then moves nothing.
                        m_dialogo.confirmacao = 0;
                        // Blocks until the dialog closes, so the flags read below hold the user's
                        // answer.
                        m_status.exibirDialogo(m_dialogo);
                    }
                    if (m_dialogo.confirmacao == 1)
                        mover(arquivo);
                });
                // A cancelled dialog has confirmacao 0, so the current file was not moved either
                // and all that remain stay in the folder.
                if (m_dialogo.cancelou)
                    break;
            }
        }
    } catch (const std::exception &e) {
        // Files moved before the failure stay moved, and resultado keeps its "1".
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Ocorreu o problema abaixo ao localizar os arquivos de pedidos.\r\nMotivo: ")
                            + motivo(e) + Suporte,
                        legenda);
        return true;
    }
    // Also true after a cancel, since files were found and no alert is due.
    if (listou)
        return true;
    if (!alertaPropria)
        m_status.mostrarAlerta(QStringLiteral("Nenhum arquivo de pedido encontrado para enviar."), false);
    return false;
}

void ControladoraEnvioRapido::mover(const QString &arquivo)
{
    // A file that vanished after the listing is passed over without a message.
    if (!QFileInfo::exists(arquivo))
        return;
    try {
        QStringList copias;
        // The copier fills the list with the files it made, which is what the undo below works
        // from.
        if (m_copiador.copiarArquivoNaoImportado(arquivo, &copias) != 0)
            throw Falha(QStringLiteral("Não foi possível copiar o arquivo de pedidos!"));
        // Removes every copy, those already flushed included, so that a failed move does not leave
        // part of a set behind.
        const auto desfaz = [&copias] {
            for (const QString &c : copias)
                QFile::remove(c);
        };
        // All copies are flushed before the original is touched; one failure undoes them all and
        // the original remains the only one.
        for (const QString &c : copias) {
            if (!sincroniza(c)) {
                desfaz();
                throw Falha(QStringLiteral("Não foi possível copiar o arquivo de pedidos!"));
            }
        }
        // An original left behind would be sent again by the next run.
        if (!removerOriginal(arquivo)) {
            desfaz();
            throw Falha(QStringLiteral("Não foi possível remover o arquivo do disco!"));
        }
        resultado = QStringLiteral("1");
    } catch (const Falha &e) {
        Utils::ExibeMsg(QStringLiteral("AVIS"),
                        QStringLiteral("Não foi possível copiar/remover o arquivo importado:\r\n\" ") + arquivo
                            + QStringLiteral(" \"\r\nMotivo: ") + e.texto(),
                        CondicaoComercialImpRapida::Legenda);
    }
}

} // namespace commercialterms
