#pragma once

#include "tools/clientsetup/Inicio.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace clientsetup {

// The wizard TFrmPrincipal without its window: the pages, which of them and
// of their groups are shown, the navigation, the control rules and the keys
// written on finish. The form copies the typed texts in before an action and
// shows the state after it.
class Assistente
{
public:
    enum Pagina { DialUp, Diretorios, Usuarios, Pabx, ConexaoAutomatica, NumPaginas };
    enum Grupo { Envio, Recepcao, Cadastros, Relatorios };
    enum Opcao { LinhaTelefonica = 0, Internet = 1 };

    static const QString Avancar;     // "&Avançar >"
    static const QString Finalizar;   // "&Finalizar"
    static const QString Titulo;      // "Configuração"

    // Asks for a folder: title and current folder in, the chosen folder out.
    using EscolhaPasta = std::function<std::optional<QString>(const QString &titulo, const QString &pasta)>;

    Assistente(const Inicio &inicio, ArquivoConfiguracao &ini, EscolhaPasta escolhaPasta);

    // Opens the wizard: Concluido, or ErroDispositivos (shown) when the
    // modems cannot be listed. From here on every key written is undone by a
    // cancel.
    int abrir();

    void escolherOpcao(int opcao);
    void escolherModem(int indice);
    void avancar();                  // the forward button: next page, or the finish
    void voltar();
    // Closing the window or "&Cancelar": true when the window closes. A
    // cancel puts back every key the wizard wrote.
    bool fechar();

    void marcarPabx(bool marcado);
    void marcarRetorno(bool marcado);
    void alterarPasta(Grupo grupo);
    // Leaving the confirmation box: false (message shown) when it differs.
    bool sairConfirmacao();
    // Enter in a box: the control that takes the focus.
    QString focoAposEnter(const QString &caixa) const;
    // Numeric-keypad minus on the Diretórios page: the control to focus, or empty.
    QString focoTeclaMenos() const;
    // A key typed into the interval box.
    bool aceitaTeclaIntervalo(QChar tecla) const;

    bool concluido() const { return m_concluido; }
    bool cancelado() const { return m_cancelado; }
    bool visivel(int p) const { return !oculta[p]; }

    // Dial-Up page.
    QStringList modems;
    QString modem;                   // the chosen modem, empty when none
    bool listaModemsHabilitada = true;
    int opcao = LinhaTelefonica;

    // Diretórios page.
    std::array<QString, 4> pastas;
    std::array<bool, 4> grupoVisivel{true, true, true, true};
    bool mascaraVisivel = false;
    QString mascara;

    // Usuários page.
    bool grupoSorvaneVisivel = true;
    bool senhaSorvaneVisivel = true;
    bool confirmacaoVisivel = false;
    bool grupoDialupVisivel = true;
    QString usuario, senha, confirmacao, usuarioDialup, senhaDialup;

    // PABX page.
    bool pabx = false;
    QString linhaExterna;
    bool linhaExternaHabilitada = false;

    // Conexão automatica page.
    bool retornoOferecido = false;
    bool retorno = false;
    QString intervalo;
    bool intervaloHabilitado = false;
    int minimo = 0, maximo = 0;

    // Navigation.
    std::array<bool, NumPaginas> oculta{};
    int pagina = DialUp;
    int primeiraPagina = DialUp;
    QString textoAvancar = Avancar;
    bool voltarVisivel = false;
    QString foco;                    // the control an action moved the focus to

private:
    QString chave(const QString &nome, const QString &padrao = {}) const;
    bool presente(const QString &nome) const { return !chave(nome).isEmpty(); }
    bool sim(const QString &nome, const QString &padrao) const;
    bool edicao(const char *nome) const;
    void gravar(const QString &nome, const QString &valor);
    QString semBrancos(const QString &valor, const QString &campo);

    void aplicarOpcao(int novaOpcao);
    void ocultarDiretorios();
    void lerPastas();
    void ocultarGrupoDialup();
    void ocultarGrupoSorvane();
    void marcarPabxDoArquivo();
    void irPara(int p);
    void atualizarBotao();
    int anteriorVisivel(int p) const;
    int proximaVisivel(int p) const;
    bool finalizar();
    bool gravarRetorno();
    bool gravarPastas();
    void gravarCredenciais();
    void criarEntradaDialup(const QString &usuarioEntrada, const QString &telefone);

    const Inicio &m_inicio;
    ArquivoConfiguracao &m_ini;
    EscolhaPasta m_escolhaPasta;
    QString m_senhaEntrada;          // the dial-up password given to the phone-book entry
    QString m_usuarioEscrito;        // the dial-up user this finish wrote to RASLOGIN
    bool m_perguntar = true;
    bool m_concluido = false;
    bool m_cancelado = false;
};

} // namespace clientsetup
