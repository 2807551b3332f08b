#pragma once

#include "foundation/config/Configuracao.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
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
    QString paginaComunicado;             // the notice page shown in the first tab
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
    // One item of the main menu; the top menus are items without `menu`.
    struct ItemMenu
    {
        QString componente;
        QString caption;
        QString menu;                     // top menu caption; empty for a top menu
        QString pai;                      // component of the sub-menu holding it, or empty
        bool visivel = true;
        bool habilitado = true;
        bool separadorAntes = false;
    };
    // The menu as the form defines it, in order.
    static const QList<ItemMenu> &menuPadrao();
    QList<ItemMenu> menu = menuPadrao();
    ItemMenu *itemMenu(const QString &componente);

    // The seven action labels, in order (component, caption).
    struct RotuloAcao
    {
        QString componente, caption;
    };
    static const QList<RotuloAcao> &rotulosAcao();
    QString rotuloRealcado;               // the label under the mouse; empty: all gray
    void passarSobreRotulo(const QString &componente);
    void sairDosRotulos();

    // Gates by number (1..5), in the order given; false at the first refusal.
    bool passarPortoes(std::initializer_list<int> portoes);
    // The gates of an action by its menu component (empty: none).
    static QList<int> portoesDaAcao(const QString &componente);
    bool passarPortoesDaAcao(const QString &componente);

    // Screen packages: the loader calls every action makes. Tests replace it.
    class Pacotes
    {
    public:
        virtual ~Pacotes() = default;
        // Utils::LoadBpl without / with an argument, and Utils::unLoadBpl.
        virtual void carregar(const QString &nome);
        virtual void carregar(const QString &nome, const QVariant &argumento);
        virtual void descarregar(const QString &nome);
        // A package loaded only as the base of another screen: same path,
        // registered in Utils::stlObj under its name (descarregar unloads it).
        virtual void carregarBase(const QString &nome);
        // Utils::AbreBpl in the package folder (nullptr after the loader's
        // message) and Utils::fechardBpl.
        virtual void *abrir(const QString &nome);
        virtual void fechar(void *pacote);
        // Utils::ExecutaBpl / ExecutaBplVariant / ExecutaBplInteiro.
        virtual void executar(void *pacote, const QString &argumento, const QString &exportacao, QString &resultado);
        virtual void executarVariant(void *pacote, const QVariant &argumento, const QString &exportacao,
                                     QString &resultado);
        virtual std::optional<int> executarInteiro(void *pacote, const QVariant &argumento,
                                                   const QString &exportacao);
    };
    static Pacotes &pacotesPadrao();
    Pacotes *pacotes = &pacotesPadrao();

    // Envio rápido: deletes the files of `pasta` itself whose names match
    // "*_*.*" (links are removed, never followed; folders are left). The
    // first file that could not be deleted, or empty.
    static QString removerArquivosEnvioRapido(const QString &pasta);
    void envioRapido();
    void importarLayoutXml();
    void editarPedido();
    // 3 copy, 2 delete.
    void copiarExcluirPedido(int modo);
    void exportarPedidos();
    void exibirSobre();
    void fecharJanela();
    // Outros Layouts, A partir de consultas, A partir de faltas.
    void pedidoDeOutraTela(const QString &pacote, bool ocultar, bool aceitaMenosDois);
    void exibirConfiguracoes();
    // Every menu item's Enabled set to the feature table's answer.
    void habilitarMenuPelaTabela();

    // Load status.
    enum class IdadeCarga { OK, Velha, MuitoVelha };
    IdadeCarga idadeCarga = IdadeCarga::MuitoVelha;
    QString rotuloCarga;

    // Timers: the clock and the automatic response fetch.
    bool relogioAtivo = false;
    bool timerRetornoAtivo = false;
    int intervaloTimerRetorno = 0;        // ms

    // Page tabs: 0 Comunicado, 1 Resumo, 2 Espelho, 3 Nota.
    struct Aba
    {
        QString titulo;
        QString arquivo;                  // under <program folder>html/
        bool visivel = false;
        int carregamentos = 0;            // counts the times the page was (re)shown
    };
    QList<Aba> abas = abasPadrao();
    static QList<Aba> abasPadrao();
    int abaSelecionada = 0;
    int larguraTabBar() const;
    // <program folder>html/ (the only folder the browsers read).
    static QString pastaHtml();

    // Window layout from the window's measures.
    struct Medidas
    {
        int largura = 0, altura = 0;                 // the window
        int larguraCliente = 0, alturaCliente = 0;
        int topoUsuario = 0;                         // igmUsuario.Top
        int larguraImgCarga = 0, larguraImgHorario = 0;
        int larguraLblCarga = 0, larguraLblHora = 0;
        int esquerdaConectar = 0, larguraConectar = 0;
        int alturaTabBar = 0;
    };
    struct Posicoes
    {
        int topoImagensCarga = 0;
        int esquerdaUsuario = 0, esquerdaImgCarga = 0, esquerdaImgHorario = 0;
        int esquerdaLblUsuario = 0, esquerdaLblCarga = 0, esquerdaLblHora = 0;
        int cabecalhoTopo = 0, cabecalhoEsquerda = 0, cabecalhoLargura = 0, cabecalhoAltura = 0;
        int paineisEsquerda = 0, paineisTopo = 0;
        QList<int> topoRotulos;          // the seven action labels, in order
        int tabBarEsquerda = 0, tabBarTopo = 0;
        int pageListEsquerda = 0, pageListTopo = 0, pageListLargura = 0, pageListAltura = 0;
    };
    static Posicoes calcularLayout(const Medidas &m);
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
    // The bridge of a connection for the program folder; empty: ComServer
    // itself. Tests put a stub client in its place.
    std::function<std::unique_ptr<ComServer>(const QString &pasta)> fabricaComServer;
    int codigoRetorno = 0;                // result code of the last connection
    // 0, 1, 4, 6, 12, 16
    static bool codigoSucesso(int codigo);
    // Codes whose text is shown after a text-load connection.
    static bool codigoExibido(int codigo);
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
    // K of the password of the day: [QUILLOTRA] CONSTANTESENHADIA of
    // FERROLO.INI when it holds a four-digit number, else the default.
    static constexpr int ConstanteSenhaPadrao = 7351;
    static int constanteSenhaDoDia();
    // The database path with its extension changed to ".GBK".
    static QString arquivoBackupBanco(const QString &banco);
    bool menuImportarVisivel = false;     // menu "&Importar"
    int esperaAtualizadorMs = 5000;       // after ending a running schema updater
    // <<< full load block

private:
    VisaoPrincipal &m_visao;
    // >>> private block
    // >>> private window
    Configuracao &cfg() const;
    // Runs a screen package in place of the main window (hidden, Tag 1);
    // the window comes back whatever happens.
    void noLugarDaJanela(const std::function<void()> &corpo);
    // Opens _OrderScreen with the order code text; 1 opens the send list.
    void abrirTelaPedido(const QString &codigo);
    // _OrderListScreen, then the connection result (also after a failure
    // when processarSempre).
    void abrirListaEnvio(const QVariant &argumento, bool processarSempre);
    // <<< private window
    // >>> private conn
    void fecharBancoCompartilhado();
    void abrirBancoCompartilhado();
    // <<< private conn
    // >>> private start
    bool m_criado = false;                // FormCreate ran
    bool m_fechado = false;               // FormClose ran
    // <<< private start
    // <<< private block
};

} // namespace app
