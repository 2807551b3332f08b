#pragma once

#include "foundation/config/Configuracao.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class ComServer;

namespace app {

class VisaoPrincipal;

// The main window's logic (the form TFrmPrincipal without its widgets):
// start-up, start-up maintenance, menu and gates, connections and the load
// hand-over, backup, restore and full load. Tests drive it with a fake
// window; the program drives it with janela/.
class Principal
{
public:
    // "z8VERSAO=5.04.03.00"
    static const QString VersaoMarcador;
    static const QString Titulo;          // "Zentaro VANTORIMEXA"

    Principal(VisaoPrincipal &visao, QStringList argumentos);
    ~Principal();
    Principal(const Principal &) = delete;
    Principal &operator=(const Principal &) = delete;

    // "5.04.03.00"
    static QString versaoPrograma();
    // "5.04.03"
    static QString versaoExibida();
    // "Zentaro VANTORIMEXA - Versão 5.04.03"
    static QString tituloCompleto();

    // ---- state of the form ------------------------------------------------
    QStringList argumentos;
    Configuracao *configuracao = nullptr; // created in FormCreate, released in FormDestroy
    int tipoPrograma = 0;
    int versaoInternaDB = 0;
    int versaoWindows = 0;
    QString modoConexao;                  // "", carga, registro, retorno, pedido, dicionario
    QString copiaSenha;                   // PASSWORD at the last check
    QString ultimaPastaImportacao;
    bool conectarAoIniciar = false;
    bool perguntarPedidosAoConectar = true;
    bool atualizarDataCarga = true;
    bool ativado = false;                 // the first activation ran
    int tag = 0;                          // 1 while a screen runs in place of the window
    QString caption;                      // the window's caption
    QString rotuloUsuario;                // "Usuário: " + LOGIN
    QString rotuloHora;                   // "Hoje: dd/MM/yyyy hh:mm:ss"
    bool acoesHabilitadas = false;        // the seven action labels

    // ---- start-up (Inicializacao.cpp) -----------------------------------
    void FormCreate();
    void FormActivate();
    void FormClose();
    void FormDestroy();
    int AbrirBanco();
    void FecharBanco();
    void verificaInstalacao();
    void inicializarSistema();
    void criarDiretorios();
    void verificaVersaoWindows();
    void ocultarFormPrincipal(bool mostrar);
    void verificaAtualizacaoPrograma();
    void gravarVersaoBanco();
    void gravarVersaoPrograma();
    void exibirComunicado();
    void gravarConfiguracoesRegionais();
    void restaurarConfiguracoesRegionais();
    // >>> start-up block
    // Set when the process must end at once (the database could not be
    // opened): the program block leaves with codigoSaida.
    bool encerrarProcesso = false;
    int codigoSaida = 0;
    bool relogioAtivo = false;            // the clock timer runs (from the end of start-up)
    int abaSelecionada = -1;              // page tab exibirComunicado selected, -1 none
    QString paginaComunicado;             // the notice page shown in the first tab
    // "host:/path" or "host/port:/path": a database served by a Firebird server.
    static bool bancoRemoto(const QString &database);
    // <<< start-up block

    // ---- start-up maintenance (Manutencao.cpp) --------------------------
    void ManutBasededados();
    void verificaVersaoModulos();
    void escreverVersoesArq();
    // false when a step failed (the failure was reported).
    bool adicionarRegistrosDefault();
    static std::optional<QDate> converteData(const QString &texto);
    // >>> maintenance block
    QString erroRegistrosDefault;         // the reason of the last failed adicionarRegistrosDefault
    // <<< maintenance block

    // ---- main window, menu and gates (Janela.cpp) -----------------------
    // Runs the action behind a menu item, by component name.
    void executarMenu(const QString &componente);
    // Click on an action label, by component name.
    void clicarRotulo(const QString &componente);
    // Gates 1 to 5; true lets the action go on.
    bool verificaErroConexaoPedido();     // gate 1
    bool verificaApagarBanco();           // gate 2
    bool verificaCargaExpirada();         // gate 3
    bool verificaCargaRecomendada();      // gate 4
    bool verificaUsuario();               // gate 5
    void aplicarFuncionalidades();        // the feature table on the menu
    void statusCarga();                   // load status
    void configurarTimerRetorno();        // automatic response timer set-up
    void disparouTimerRetorno();
    void disparouRelogio();
    // Pages: 1 summary, 2 mirror, 3 invoice; `avisar` shows the missing-page message.
    void exibirPagina(int pagina, bool avisar);
    void fecharAba(int aba);
    void novoPedido();
    void enviarPedidos();
    // >>> window block
    // <<< window block

    // ---- connections and the load hand-over (Conexao.cpp) ----------------
    void conectar();
    void efetuarConexao();
    void buscarRetorno();
    void importarCargaComunicacao();
    void importarCargaComunicacaoTexto();
    void exibirRetornosRecebidos();
    bool existemPedidosParaEnvio();
    int contaArquivosOpcao();
    void gravarDatasAtualizacao();
    void removerArquivoErro();
    void removerRegistrosAntigos();
    void verificarPedidos();
    void exportarPedidosEdicao();
    void importarPedidosEdicao();
    // >>> connection block
    // <<< connection block

    // ---- backup, restore and full load (CargaCompleta.cpp) --------------
    QString senhaDoDia() const;
    static QString senhaDoDia(const QDate &data, int k);
    int backupBanco();
    int restaurarBanco();
    void cargaCompleta();                 // the menu item, with its questions
    void efetuarCargaCompleta();
    bool restaurarBancoAtualizador();
    bool verificaUsuarioCadastrado();
    void importarBancoDeDados();
    void importarArquivosCargaZip();
    // >>> full load block
    // <<< full load block

private:
    VisaoPrincipal &m_visao;
    // >>> private block
    // >>> private start
    bool m_criado = false;                // FormCreate ran
    bool m_fechado = false;               // FormClose ran
    // <<< private start
    // <<< private block
};

} // namespace app
