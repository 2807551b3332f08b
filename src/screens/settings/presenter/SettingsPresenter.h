#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace screens {

// The settings screen without its window: the values of its controls, which
// of them are enabled or visible, and the reading, checking and writing of
// the shared settings. The form copies its controls in before an action and
// shows the state after it.
class SettingsPresenter
{
public:
    enum Conexao { Internet = 0, Discada = 1 };
    enum Pagina { PgConexoes, PgDiretorios, PgConexaoAutomatica, PgBancoDeDados, PgEnvioRapido, PgLeituraBanco,
                  PgSepararPedidos };

    struct ProgramaItem
    {
        int codigo = 0;
        QString descricao, dirPedido, dirResposta, arqPedido, arqResposta;
    };
    struct LayoutItem
    {
        int codigo = 0;
        QString nome;
    };

    // Asks for a folder: the argument text in, the chosen folder out (empty
    // when cancelled).
    using EscolhaPasta = std::function<QString(const QString &argumento)>;

    static const QString Nenhum;           // the chosen modem when there is none
    static const QString NenhumLayout;     // row 0 of the layouts
    static const QString TituloEnvioRapido;

    explicit SettingsPresenter(EscolhaPasta escolhaPasta = {});

    // Creation: the log-in is locked while a valid user exists.
    void criar();
    // Showing: modems, then the settings (a failure reported), then the
    // computer's information.
    void mostrar();

    int CarregarDispositivos();
    void lerConfiguracao();
    // 0 saved, -1 refused (nothing written then).
    int gravaConfiguracao();
    // F9: true when the form closes.
    bool gravar();
    // F10: drop what was changed.
    void fechar();
    // The form closes: unsaved changes of the shared settings are dropped.
    void fechando();
    void AlterarDialUp();

    void SetConexao(int tipo);
    void definirPadrao();                 // "Definir como padrão"
    void selecionarLinha(int linha);      // the connection list's selection
    void escolherModem(int indice);
    void setRegra(bool marcada);
    void setRetornoAutomatico(bool marcado);
    void escolherLayout(int indice);
    void verificaEnvioRapido();
    void escolherPastaPedido();
    void escolherPastaDicionario();
    void exibeInformacaoMaquina();

    // The dial string of the phone-book entry.
    QString textoDiscagem() const;
    // A key typed into a digits-only box holding `atual`, at most `maximo` long.
    static bool aceitaTecla(QChar tecla, const QString &atual, int maximo);

    // Connections page.
    int conexao = Internet;                // the default kind (the dial-up flag)
    int linhaSelecionada = Internet;
    bool definirPadraoHabilitado = true;
    bool grupoModemVisivel = false;
    bool modemHabilitado = false;          // modem list, phone, rule and their labels
    QString servidor, login, senha;
    bool loginHabilitado = true;
    QString telefone;                      // digits only
    bool regra = false;
    QString digito;
    bool digitoHabilitado = false;
    QStringList modems;
    int modemIndice = -1;
    QString modemEscolhido = Nenhum;

    // Folders page.
    QList<ProgramaItem> programas;
    int programaIndice = -1;
    QString dirUsuarioPedido, dirUsuarioRetornos;
    QString dirDicionario;

    // Automatic connection page.
    bool paginaAutomaticaVisivel = true;
    bool retornoAutomatico = false;
    QString intervalo;
    bool intervaloHabilitado = false;

    // Database page.
    bool cargaCompleta = false;
    bool cargaCompletaHabilitada = true;

    // Fast sending page.
    QList<LayoutItem> layouts;
    int layoutIndice = 0;
    QString mascara, pastaPedido;
    bool ignorar = false;
    bool envioRapidoHabilitado = false;

    // Reading level and order split pages.
    int nivelLeitura = 0;
    bool separarPedidos = false;
    QString processador, memoria, disco;

    // Where a refusal puts the user: the page in front and the control to focus.
    int pagina = PgConexoes;
    QString foco;
    bool naoGravado = false;

private:
    EscolhaPasta m_escolhaPasta;
};

} // namespace screens
