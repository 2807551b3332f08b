#pragma once

#include "tools/maintenance/ConfiguracaoIni.h"
#include "tools/maintenance/Diretorios.h"

#include <QString>
#include <QStringList>

#include <memory>

// The program updater's run: broken packages, staged files, fonts, tool
// dates, the version file, then the schema updater and the main program.
namespace updater {

inline constexpr char VersaoAtualizador[] = "z8VERSAO=1.11.00.00";
QString versaoCompleta();   // "1.11.00.00"
QString versaoExibida();    // "1.11.00"
QString titulo();           // "Atualizador - Versão 1.11.00"

// What the run shows; the window implements it, tests record it.
class JanelaAtualizador
{
public:
    virtual ~JanelaAtualizador() = default;
    virtual void passo(const QString &text) { (void)text; }         // the splash's step
    virtual void cabecalho(const QString &text) { (void)text; }
    virtual void informacao(const QString &text) { (void)text; }
    virtual void adicionarLog(const QString &line) { (void)line; }
    virtual void progresso(int maximo, int posicao) { (void)maximo; (void)posicao; }
    virtual void mostrar() {}                                       // the window under the splash
    virtual void mostrarLog() {}                                    // the window with its log
};

enum class Fim {
    ProgramaIniciado,   // the main program was started
    Encerrado,          // the run ended early (nothing left to show)
    JanelaAberta,       // problems: the window stays open with its log until closed
};

struct Resultado
{
    Fim fim = Fim::Encerrado;
    int codigoSaida = 0;   // non-zero when the run failed
};

class Atualizacao
{
public:
    // programFolder: the installation root (where the updater lives).
    Atualizacao(const QString &programFolder, bool finalize, JanelaAtualizador &janela);
    ~Atualizacao();

    Resultado executarAtualizacao();

    // The steps, in the order the run takes them.
    int removerModulosInvalidos();
    bool fecharProgramaPrincipal();
    void gravarVersao();
    bool verificarDatasProgramas();
    QStringList listarArquivosNovos();
    int verificarProgramasAbertos(const QString &acao);
    int aplicarArquivosNovos();
    QString localizarBackup() const;
    int instalarFontes();
    void gerarArquivoVersoes();
    void atualizarBanco();
    bool iniciarProgramaPrincipal();

    const maintenance::Diretorios &diretorios() const { return m_dirs; }
    QString pastaBanco() const { return m_pastaBanco; }
    QStringList log() const { return m_log; }

private:
    void log(const QString &line);
    void abrirConfiguracao();
    QString binarioSistema(int programa) const;

    maintenance::Diretorios m_dirs;
    bool m_finalize = false;
    JanelaAtualizador &m_janela;
    std::unique_ptr<maintenance::Configuracao> m_config;
    QString m_pastaBanco;
    QStringList m_arquivos;
    QStringList m_log;
    bool m_continuar = true;
    int m_erros = 0;
    bool m_cancelado = false;
};

// Writes [QUILLOTRA] ATUALIZADOR of the installation around programFolder; 0 or -1.
int gravarVersaoAtualizador(const QString &programFolder);

} // namespace updater
