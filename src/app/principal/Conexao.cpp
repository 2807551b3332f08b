// Connections through the communication client and what the main window does
// with what arrived: the hand-over of a load to the importer (kind 1 and
// text loads of a database from version 8), the in-process text import of
// older databases, the response pages and the restart after the importer.
#include "app/principal/Principal.h"

#include "app/principal/VisaoPrincipal.h"
#include "control/productprices/PrecoProdutos.h"
#include "core/ErrorText.h"
#include "core/RegionalFormat.h"
#include "exchange/comunicacao/comunicacao.h"
#include "exchange/importexport/ImportarExportar.h"
#include "exchange/resultcodes/USorvaneErr.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/files/RemocaoRegistros.h"
#include "foundation/files/TArquivo.h"
#include "foundation/utils/Files.h"
#include "foundation/utils/Messages.h"
#include "foundation/utils/PackageLoader.h"
#include "model/pedidos/Pedidos.h"
#include "model/usuarios/Usuarios.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTime>

namespace app {

namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QString kTag = QStringLiteral("[IMPORTAR CARGA COMUNICACAO]");
const QString kComunicacao = QStringLiteral("Comunicação");
const QString kImportarCarga = QStringLiteral("Importar carga comunicação");

// "HH:MM:SS:ZZZ"
QString decorrido(const QElapsedTimer &t)
{
    return QTime(0, 0).addMSecs(t.elapsed()).toString(QStringLiteral("HH:mm:ss:zzz"));
}

// A folder of the settings as a native path ending in '/'.
QString pasta(const QString &configurada)
{
    // A slash is added only where none is present, so callers can append a file name directly. A
    // path that is still empty here becomes "/", the root, which is why a blank folder has to be
    // caught before the call.
    QString p = platform::toNative(configurada);
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}

// Yesterday as text in the current regional format, the form in which the maintenance and
// verification dates are stored.
QString ontem()
{
    return core::RegionalFormat::current().formatDate(QDate::currentDate().addDays(-1));
}

// Takes a copy because it strips the blanks. An empty text, blanks only and a lone "-", also with
// blanks around it, all count as no password.
bool semSenha(QString senha)
{
    senha.remove(u' ');
    return senha.isEmpty() || senha == u"-";
}

// The progress panel's text is put back when the step ends.
class RotuloTemporario
{
public:
    // The old text is copied in the initialiser list, before the body overwrites it; the
    // destructor puts it back on every way out of the scope, early returns and exceptions
    // included.
    RotuloTemporario(Utils::ProgressSink &painel, const QString &texto) : m_painel(painel), m_antes(painel.text())
    {
        m_painel.setText(texto);
    }
    ~RotuloTemporario() { m_painel.setText(m_antes); }
    RotuloTemporario(const RotuloTemporario &) = delete;
    RotuloTemporario &operator=(const RotuloTemporario &) = delete;

private:
    Utils::ProgressSink &m_painel;
    QString m_antes;
};

} // namespace

// Codes after which the received files are processed and the features applied. Code 1 is also in
// codigoExibido(), so the order of the tests matters: importarCargaComunicacaoTexto() asks here
// first, and code 1 imports when files arrived but shows its message when the folder is empty.
bool Principal::codigoSucesso(int codigo)
{
    return codigo == 0 || codigo == 1 || codigo == 4 || codigo == 6 || codigo == 12 || codigo == 16;
}

// Codes whose message is shown to the user. A code in neither list, such as 2, and a success code
// outside this one, such as 4, with an empty folder, pass without import or message.
bool Principal::codigoExibido(int codigo)
{
    return codigo == 1 || codigo == 5 || codigo == 9 || codigo == 13 || codigo == 17 || (codigo >= 20 && codigo <= 24)
           || (codigo >= 30 && codigo <= 45);
}

// Closes the data sets before the connection they work on. It is called whenever another process
// is about to work on the database file.
void Principal::fecharBancoCompartilhado()
{
    DmQuillotra::instance().closeAllDataSets();
    DmQuillotra::instance().disconnect();
}

// A failure is only logged and nothing is returned, so a caller that depends on the connection has
// to ask isConnected() itself.
void Principal::abrirBancoCompartilhado()
{
    if (!DmQuillotra::instance().connect())
        Utils::gravarLog(QStringLiteral("[ERRO][ABRIR BANCO DE DADOS] ") + DmQuillotra::instance().errorText());
}

// Settles what is to be sent before connecting. A connection at startup skips all questions;
// otherwise an unresolved order error stops here, pending orders may divert to enviarPedidos(),
// and order files waiting in the upload folder may set the mode to "pedido".
void Principal::conectar()
{
    if (conectarAoIniciar) {
        efetuarConexao();
        return;
    }
    if (!verificaErroConexaoPedido())
        return;
    // The two values are copied out so that the settings reference is released before the
    // questions wait for the user.
    QString apagarDb, dir1;
    {
        Configuracao::Ref cfg;
        apagarDb = cfg->APAGARDB;
        dir1 = cfg->DIR1;
    }
    if (apagarDb != u"0" || !perguntarPedidosAoConectar) {
        efetuarConexao();
        return;
    }
    if (existemPedidosParaEnvio()
        && Utils::messageSink().askYesNo(QStringLiteral("Existem pedidos disponíveis para envio, deseja enviá-los?"),
                                         QStringLiteral("Atenção"))) {
        enviarPedidos();
        return;
    }
    // A count above zero also means that DIR1 is not blank, so pasta(dir1) below names a real
    // setting. Declining the question leaves modoConexao as it was, and efetuarConexao() then
    // chooses the mode.
    if (contaArquivosOpcao() > 0) {
        if (Utils::messageSink().askYesNo(
                QStringLiteral("Existem alguns arquivos de pedidos disponíveis no diretório de upload, deseja "
                               "enviá-los?"),
                QStringLiteral("Atenção")))
            modoConexao = QStringLiteral("pedido");
        // The lookup ignores case, so "PEDIDO.PED" is found as well. An empty result means there
        // is no such file, and the removal is then not attempted.
        const QString antigo = platform::findFileCaseInsensitive(pasta(dir1), QStringLiteral("Pedido.ped"));
        QFile arquivo(antigo);
        if (!antigo.isEmpty() && !arquivo.remove())
            Utils::ExibeMsg(QStringLiteral("AVIS"),
                            QStringLiteral("Não foi possível remover o arquivo de pedidos antigo do quillotra de "
                                           "pedidos em: ")
                                + antigo + kCRLF + QStringLiteral("Motivo: ") + arquivo.errorString(),
                            caption);
    }
    efetuarConexao();
}

// Fetches responses only. Without a recorded load date it offers a normal connection instead and
// ends there, whatever the answer, so the responses have to be asked for again.
void Principal::buscarRetorno()
{
    QString dataCarga;
    {
        Configuracao::Ref cfg;
        dataCarga = cfg->DATAATUCARGA;
    }
    if (dataCarga.trimmed().isEmpty()) {
        if (Utils::messageSink().askYesNo(
                QStringLiteral("É necessário efetuar uma conexão para atualizar a base de dados antes de buscar os "
                               "retornos!")
                    + kCRLF + kCRLF
                    + QStringLiteral("            Deseja efetuar conexão para atualizar a base de dados neste "
                                     "momento?"),
                caption))
            conectar();
        return;
    }
    if (!verificaApagarBanco())
        return;
    modoConexao = QStringLiteral("retorno");
    // Makes gravarDatasAtualizacao() leave the load date alone, because this connection brings no
    // load. The flag is set back after efetuarConexao(), which handles standard exceptions itself
    // and so returns here after them.
    atualizarDataCarga = false;
    efetuarConexao();
    atualizarDataCarga = true;
}

// Carries out one connection from start to end: saves the marks for the next start, chooses the
// mode, lets the client talk to the server, imports what arrived and applies the features. An
// error at any point clears the mode, is logged and shown, and the load status is still refreshed
// at the end.
void Principal::efetuarConexao()
{
    m_visao.cursorEspera(true);
    try {
        // Held until the end of the try block, while importarCargaComunicacao() and others take
        // references of their own; Configuracao::Ref therefore has to allow nesting.
        Configuracao::Ref cfg;
        if (versaoInternaDB < 8 && modoConexao != u"retorno") {
            cfg->DATAATUCARGA.clear();
            cfg->Gravar();
        }
        // The next start runs the daily maintenance and the removal of old records.
        cfg->ATUALIZARPRECOS = QStringLiteral("SIM");
        cfg->EXIBIRALAVARA = QStringLiteral("SIM");
        cfg->DATAULTIMAMANUTENCAO = ontem();
        cfg->DATAULTIMAVERIFICACAO = cfg->DATAULTIMAMANUTENCAO;
        {
            PrecoProduto parametros;
            parametros.readSysParams();
            parametros.defaultSysParams();
            parametros.writeSysParams();
        }
        // Saved before the server is contacted, so the marks stand even if the connection fails
        // with an exception.
        cfg->Gravar();

        // An installation without a password enrols first.
        if (semSenha(cfg->PASSWORD) && (modoConexao.isEmpty() || modoConexao == u"carga"))
            modoConexao = QStringLiteral("registro");
        else if (modoConexao.isEmpty())
            modoConexao = QStringLiteral("carga");

        // A factory that has been set supplies the communication client; otherwise the default one
        // is created for the program folder.
        const QString programa = Utils::pegaPath();
        std::unique_ptr<ComServer> com =
            fabricaComServer ? fabricaComServer(programa) : std::make_unique<ComServer>(programa);
        verificaInstalacao();

        m_visao.habilitar(false);
        {
            // The destructor enables the window again even when ConectarServidor() throws.
            // Unwinding runs it before the catch block, so the error message appears over a window
            // that is already enabled.
            struct Reabilitar
            {
                VisaoPrincipal &visao;
                ~Reabilitar() { visao.habilitar(true); }
            } reabilitar{m_visao};
            com->ConectarServidor(*com, modoConexao);
            // Both values are read after the call, so they reflect what the connection left in the
            // settings.
            codigoRetorno = cfg->getExitCode();
            copiaSenha = cfg->PASSWORD;
        }

        QElapsedTimer tempo;
        tempo.start();
        importarCargaComunicacao();
        // Cleared only now because the text import still compares the mode with "carga". Left
        // standing, it would also carry over into the next connection.
        modoConexao.clear();
        Utils::gravarLog(QStringLiteral("[TEMPO DE IMPORTACAO TOTAL][IMPORTARCARGACOMUNICACAO][TOTAL]: ")
                         + decorrido(tempo));
        if (!semSenha(copiaSenha) && codigoSucesso(codigoRetorno))
            aplicarFuncionalidades();
    } catch (const std::exception &e) {
        modoConexao.clear();
        Utils::gravarLog(QStringLiteral("[ERRO][EFETUAR CONEXAO] ") + core::errorText(e));
        Utils::ExibeMsg(QStringLiteral("AVIS"), QStringLiteral("Erro na comunicação com o servidor de pedidos."),
                        kComunicacao);
    }
    m_visao.cursorEspera(false);
    statusCarga();
}

// Chooses the import by the kind of load: 1 goes to the importer, 0 to the text import, and other
// values do nothing. The kind is copied out first, so that no settings reference of this method is
// held during the import.
void Principal::importarCargaComunicacao()
{
    int tipoCarga = 0;
    {
        Configuracao::Ref cfg;
        tipoCarga = cfg->tipoCarga;
    }
    if (tipoCarga == 1) {
        Importar importar;
        const int resultado = importar.call_importar_carga();
        // Results 1 and 2 open page 1; the other results go straight on to the check of the order
        // error.
        if (resultado == 1 || resultado == 2)
            exibirPagina(1, false);
        verificaErroConexaoPedido();
    } else if (tipoCarga == 0) {
        importarCargaComunicacaoTexto();
    }
}

// Processes what a connection left in DIR2. From database version 8 the files go to the separate
// import module; older versions are reset by the updater and loaded in this process, with the
// orders being edited exported before and imported again after. Error file, order error and panel
// are dealt with at the end, except when the import module reports a failure.
void Principal::importarCargaComunicacaoTexto()
{
    Configuracao::Ref ref;
    // Stays bound to the settings for the whole method, so changes made by the methods called here
    // are seen in the tests further down.
    Configuracao &cfg = *ref;
    QElapsedTimer tempo;
    // Runs before the folder is listed: on success it removes registrosremovidos.atu from DIR2,
    // which would otherwise match "*.atu" and count as a load file.
    if (versaoInternaDB < 8) {
        tempo.start();
        removerRegistrosAntigos();
        Utils::gravarLog(QStringLiteral("[TEMPO GASTO NA REMOCAO DE REGISTOS ANTIGOS] -[TEMPO TOTAL]: ")
                         + decorrido(tempo));
    }
    tempo.start();
    verificarPedidos();
    Utils::gravarLog(QStringLiteral("[TEMPO GASTO NA VERIFICACAO DE PEDIDOS] -[TEMPO TOTAL]: ") + decorrido(tempo));

    const int codigo = cfg.getExitCode();
    const QString dir2 = pasta(cfg.DIR2);
    // Two lists with different roles: any file at all opens the import branch, while only "*.atu"
    // files count as a load. A folder holding just a response page has one entry in the first and
    // none in the second.
    QStringList todos, cargas;
    Utils::ListaArquivosDiretorio(dir2, todos, QStringLiteral("*.*"));
    Utils::ListaArquivosDiretorio(dir2, cargas, QStringLiteral("*.atu"));
    if (files::TArquivo().copiaRetornos(dir2) == 1 && versaoInternaDB < 8)
        exibirPagina(1, false);
    Utils::gravarLog(kTag + QStringLiteral("[EXITCODE=") + QString::number(codigo) + QStringLiteral("][STRINGOPTION=")
                     + modoConexao + QStringLiteral("][OPTIONS=") + cfg.OPTIONS
                     + QStringLiteral("][QTDARQUIVOSCARGA(*.atu)=") + QString::number(cargas.size()) + u']');

    if (codigoSucesso(codigo) && !todos.isEmpty()) {
        if (versaoInternaDB >= 8) {
            Utils::gravarLog(kTag
                             + QStringLiteral("[IMPORTADOR DO QUILLOTRA INUTILIZADO][BANCO DE DADOS SUPERIOR A VERSÃO 7]"));
            // The import module works on the database outside the shared connection. When load
            // files were handed over successfully, the connection is left closed here.
            fecharBancoCompartilhado();
            if (cfg.EXIBIRTELAIMPORTACAO == u"SIM") {
                const QString tela = QStringLiteral("_ImportInfoScreen");
                Utils::LoadBpl(tela);
                Utils::unLoadBpl(tela);
            }
            Importar importar;
            if (importar.importar_carga_ModuloImportacao(int(cargas.size()), cfg) != 0) {
                // The reopening has to come before this return, because the one below is reached
                // only with result 0.
                exibirPagina(1, false);
                abrirBancoCompartilhado();
                return;
            }
            // Nothing was handed over (no load file): the program goes on.
            if (cargas.isEmpty())
                abrirBancoCompartilhado();
        } else {
            // True only for a full load that brought files. It governs both the export and reset
            // before the import and the return of the orders after it, so the two halves stay
            // paired.
            const bool cargaComArquivos = modoConexao == u"carga" && !cargas.isEmpty();
            if (cargaComArquivos) {
                // After a failed import the database is reset without bringing the edited orders
                // back, so an export file from that time is still their copy. It is kept then,
                // because a new export would take its content from the reset database.
                if (cfg.ERROIMPORTANDOCARGA != 1 || !QFileInfo::exists(importexport::arquivoPedidosEdicao())) {
                    Utils::gravarLog(kTag + QStringLiteral("[EXPORTAR PEDIDO EM EDICAO][INICIO]"));
                    exportarPedidosEdicao();
                    Utils::gravarLog(kTag + QStringLiteral("[EXPORTAR PEDIDO EM EDICAO][FIM]"));
                }
                // The updater is a separate process that rebuilds the database, so the shared
                // connection is closed around it and must be open again for the default records.
                fecharBancoCompartilhado();
                restaurarBancoAtualizador();
                abrirBancoCompartilhado();
                Utils::gravarLog(kTag + QStringLiteral("[ADICIONAR REGISTROS DEFAULT][INICIO]"));
                if (!adicionarRegistrosDefault()) {
                    Utils::ExibeMsg(QStringLiteral("ERRO"),
                                    QStringLiteral("Não foi possível adicionar os registros default no banco de dados!"),
                                    kImportarCarga);
                    Utils::gravarLog(QStringLiteral("[ERRO]") + kTag
                                     + QStringLiteral("[ADICIONAR REGISTROS DEFAULT] - adicionarRegistrosDefault"));
                }
                Utils::gravarLog(kTag + QStringLiteral("[ADICIONAR REGISTROS DEFAULT][FIM]"));
            }

            // A failed import must not read as a success: it is logged and
            // marked, the dates stay as they were, and what the driver did
            // not report itself is shown.
            cfg.ERROIMPORTANDOCARGA = 0;
            cfg.Gravar();
            QString falha;
            try {
                Importar importar;
                // The return value counts the files that failed: 2 gives a text starting with "2
                // arquivo(s)". That text goes to the log only, whereas an exception is also shown
                // to the user.
                const int falhas = importar.importarArquivosCarga(dir2, pasta(cfg.DIR3), &m_visao.painelManutencao(),
                                                                  &m_visao.barraManutencao(), nullptr);
                if (falhas != 0)
                    falha = QStringLiteral("%1 arquivo(s) de carga não foram importados.").arg(falhas);
            } catch (const std::exception &e) {
                falha = core::errorText(e);
                Utils::ExibeMsg(QStringLiteral("ERRO"),
                                QStringLiteral("Não foi possível importar a carga recebida!") + kCRLF
                                    + QStringLiteral("Motivo: ") + falha + kCRLF
                                    + QStringLiteral("Efetue uma nova conexão para receber a carga novamente."),
                                kImportarCarga);
            }
            // An empty text stands for success, so both kinds of failure have to fill it. The new
            // dates are stored only in this case, and the load is not recorded as received after
            // an error.
            if (falha.isEmpty()) {
                gravarDatasAtualizacao();
            } else {
                cfg.ERROIMPORTANDOCARGA = 1;
                cfg.Gravar();
                Utils::gravarLog(QStringLiteral("[ERRO]") + kTag + QStringLiteral("[IMPORTAR ARQUIVOS CARGA] ") + falha);
            }

            // The orders return only if the load succeeded and they were exported for it. After a
            // failure they stay in their file, which the next load picks up through the test
            // before the export.
            if (cfg.ERROIMPORTANDOCARGA == 0 && cargaComArquivos) {
                Utils::gravarLog(kTag + QStringLiteral("[IMPORTAR PEDIDO EM EDICAO][INICIO]"));
                importarPedidosEdicao();
                Utils::gravarLog(kTag + QStringLiteral("[IMPORTAR PEDIDO EM EDICAO][FIM]"));
            } else if (cfg.ERROIMPORTANDOCARGA == 1) {
                // A failed load may have left part of its data behind, so the database is reset
                // once more. The connection is then tested explicitly, because
                // abrirBancoCompartilhado() does not report a failure to its caller.
                fecharBancoCompartilhado();
                const bool restaurado = restaurarBancoAtualizador();
                abrirBancoCompartilhado();
                if (!restaurado || !DmQuillotra::instance().isConnected())
                    Utils::ExibeMsg(QStringLiteral("ERRO"),
                                    QStringLiteral("Erro ao restaurar o banco de dados após restauração.") + kCRLF
                                        + DmQuillotra::instance().errorText() + kCRLF
                                        + QStringLiteral("Entre em contato com o responável pelo suporte técnico!"),
                                    QStringLiteral("Importar carga Comunicação"));
            }
        }
        // Applies to both kinds of import: a load that arrived and left no import error also
        // clears the order error, before verificaErroConexaoPedido() looks at it below.
        if (!cargas.isEmpty() && cfg.ERROIMPORTANDOCARGA == 0) {
            cfg.ERROCONEXAOPEDIDO = 0;
            cfg.Gravar();
        }
    } else if (codigoExibido(codigo)) {
        Utils::ExibeMsg(QStringLiteral("AVIS"), USorvaneErr::GetSorvaneErrorCodeStr(codigo), kComunicacao);
        gravarDatasAtualizacao();
        // Among the displayed codes only 20 clears the order error, and only when the options name
        // an order operation; the comparison ignores case.
        if (codigo == 20 && cfg.OPTIONS.contains(QLatin1String("OPERACAO=pedido"), Qt::CaseInsensitive)) {
            cfg.ERROCONEXAOPEDIDO = 0;
            cfg.Gravar();
        }
    }
    removerArquivoErro();
    verificaErroConexaoPedido();
    m_visao.mostrarPainelManutencao(false);
}

// Finishes at startup what the import module began before the restart: adds the default records,
// takes over the module's result and opens the response pages that are new.
void Principal::exibirRetornosRecebidos()
{
    // If the records cannot be added, both dates are moved back to yesterday, so that the next
    // start runs the daily maintenance again.
    const auto registrosDefault = [this] {
        if (adicionarRegistrosDefault())
            return;
        Configuracao::Ref cfg;
        cfg->DATAULTIMAMANUTENCAO = ontem();
        cfg->DATAULTIMAVERIFICACAO = cfg->DATAULTIMAMANUTENCAO;
        cfg->Gravar();
    };
    if (!argumentos.isEmpty())
        registrosDefault();

    // Filled by reference, so a value set before an exception is still tested after the catch
    // block.
    int reiniciado = 0;
    try {
        Importar importar;
        importar.painelPrincipal = &m_visao.painelManutencao();
        importar.barraPrincipal = &m_visao.barraManutencao();
        importar.rotuloPrincipal = &m_visao.painelManutencao();
        importar.retorno_ModuloImportacao(reiniciado);
    } catch (const std::exception &e) {
        // The load was undone; what arrived with the connection is still shown.
        Utils::ExibeMsg(QStringLiteral("ERRO"), core::errorText(e), QStringLiteral("Importar carga Comunicação"));
    }

    if (reiniciado == 1) {
        registrosDefault();
        Configuracao::Ref cfg;
        const QString html = platform::findFileCaseInsensitive(Utils::pegaPath(), QStringLiteral("html"));
        bool mudou = false;
        // Opens a page only if its file exists and its modification time differs from the stored
        // one. The date is passed by reference to the settings field, so assigning it updates the
        // settings, and a page already shown is not opened again at the next start.
        const auto pagina = [&](const char *nome, QString &dataGravada, int aba) {
            const QString arquivo =
                html.isEmpty() ? QString() : platform::findFileCaseInsensitive(html, QString::fromLatin1(nome));
            if (arquivo.isEmpty())
                return;
            const QString data =
                core::RegionalFormat::current().formatDateTime(QFileInfo(arquivo).lastModified());
            if (data == dataGravada)
                return;
            exibirPagina(aba, false);
            dataGravada = data;
            mudou = true;
        };
        pagina("notas.html", cfg->DATAARQUIVONOTAS, 3);
        pagina("espelhos.html", cfg->DATAARQUIVOESPELHO, 2);
        // Opened last and without a date check, unlike the two pages before it.
        exibirPagina(1, false);
        // The settings are written once for both pages, and not at all when neither date changed.
        if (mudou)
            cfg->Gravar();
    }
    m_visao.processarEventos();
}

// exibirUsuario() runs first because the user code used in the query is taken from the same
// object.
bool Principal::existemPedidosParaEnvio()
{
    Usuario usuario;
    usuario.exibirUsuario();
    Pedido pedido;
    return pedido.recuperaPedidosStatus(1, usuario.getCodUsuario()) > 0;
}

int Principal::contaArquivosOpcao()
{
    QString dir1;
    {
        Configuracao::Ref cfg;
        dir1 = cfg->DIR1;
    }
    // Guards pasta(), which would turn a blank setting into the root folder and have the files
    // counted there.
    if (dir1.trimmed().isEmpty())
        return 0;
    QStringList arquivos;
    Utils::ListaArquivosDiretorio(pasta(dir1), arquivos, QStringLiteral("*_opcao.txt"));
    return int(arquivos.size());
}

// Turns the temporary dates of the last connection into the valid ones. The load date is left out
// while buscarRetorno() has switched atualizarDataCarga off. A nonzero result from Gravar() and an
// exception both end in the same warning.
void Principal::gravarDatasAtualizacao()
{
    bool gravou = false;
    try {
        Configuracao::Ref cfg;
        cfg->DATAATUPEDIDO = cfg->DATAATUPEDIDOTMP;
        if (atualizarDataCarga)
            cfg->DATAATUCARGA = cfg->DATAATUCARGATMP;
        gravou = cfg->Gravar() == 0;
    } catch (const std::exception &e) {
        Utils::gravarLog(QStringLiteral("[ERRO][GRAVAR DATAS DE ATUALIZACAO] ") + core::errorText(e));
    }
    if (!gravou)
        Utils::ExibeMsg(QStringLiteral("AVIS"),
                        QStringLiteral("Não foi possível gravar as datas de atualização de carga e/ou pedidos!"),
                        QStringLiteral("Aviso"));
}

void Principal::removerArquivoErro()
{
    QString nome;
    {
        Configuracao::Ref cfg;
        nome = cfg->ERRORFILENAME;
    }
    // Blanks are dropped before the test, so a setting made of blanks alone counts as no file.
    nome.removeIf([](QChar c) { return c.isSpace(); });
    if (nome.isEmpty())
        return;
    const QString arquivo = platform::toNative(nome);
    if (QFileInfo::exists(arquivo) && !QFile::remove(arquivo))
        Utils::ExibeMsg(QStringLiteral("ERRO"), QStringLiteral("Não foi possível remover o arquivo: ") + kCRLF + arquivo,
                        kImportarCarga);
}

// Applies the list of removed records, copies the list to DIR3 and deletes it from DIR2, in that
// order. A failure in the first two steps leaves the list in DIR2, where a later run finds it
// again.
void Principal::removerRegistrosAntigos()
{
    QString dir2, dir3;
    {
        Configuracao::Ref cfg;
        dir2 = pasta(cfg->DIR2);
        dir3 = pasta(cfg->DIR3);
    }
    Utils::ProgressSink &painel = m_visao.painelManutencao();
    RotuloTemporario rotulo(painel, QStringLiteral("Removendo registros antigos..."));
    const QString caminho = dir2 + QStringLiteral("registrosremovidos.atu");
    if (!QFileInfo::exists(caminho))
        return;
    const QString titulo = QStringLiteral("Registros removidos");
    try {
        files::removerRegistros(caminho, DmQuillotra::instance().database(), painel);
    } catch (const std::exception &e) {
        Utils::gravarLog(QStringLiteral("[ERRO][REMOVER REGISTROS ANTIGOS] ") + core::errorText(e));
        Utils::ExibeMsg(QStringLiteral("ERRO"), core::errorText(e), titulo);
        return;
    }
    if (Utils::copiarArquivo(caminho, dir3 + QStringLiteral("registrosremovidos.atu")) != 0) {
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Não foi possível copiar o arquivo \"") + caminho
                            + QStringLiteral("\" para a pasta \"") + dir3 + u'"',
                        titulo);
        return;
    }
    if (!QFile::remove(caminho))
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Não foi possível remover o arquivo \"") + caminho
                            + QStringLiteral("\" após sua utilização!"),
                        titulo);
}

// Stores the number of orders found with status 0 in the system parameters. They are read before
// they are written, so the object holds their stored values when only the count is to change.
void Principal::verificarPedidos()
{
    Pedido pedido;
    const int quantidade = pedido.recuperaPedidosStatus(0, -1);
    pedido.readSysParams();
    // A negative result from the query is stored as zero orders.
    pedido.QUANTIDADEPEDIDOS = std::max(quantidade, 0);
    pedido.writeSysParams();
}

void Principal::exportarPedidosEdicao()
{
    RotuloTemporario rotulo(m_visao.painelManutencao(), QStringLiteral("Exportando os pedidos em edição..."));
    Exportar exportar;
    exportar.exportarPedidoEdicao();
}

// Counterpart of exportarPedidosEdicao(); it has to run after the load, when the reset database
// has been filled again.
void Principal::importarPedidosEdicao()
{
    RotuloTemporario rotulo(m_visao.painelManutencao(), QStringLiteral("Importando os pedidos em edição..."));
    Importar importar;
    importar.importarPedidoEdicao();
}

} // namespace app
