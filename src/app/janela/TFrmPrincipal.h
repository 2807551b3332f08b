/*
 * Declares the Qt main window, which owns the Principal object and implements VisaoPrincipal, the
 * interface through which Principal asks for dialogs, the wait cursor, panels and refreshes.
 * Control runs both ways: the window holds the program logic as a member, and that logic reaches
 * the screen through the overridden methods. Progress is handed out as references to sinks, so
 * long steps can write to a panel or bar without knowing the widgets. Actions and labels are kept
 * in hashes keyed by component name, which is also how outside code looks them up.
 */
#pragma once

#include "app/principal/Principal.h"
#include "app/principal/VisaoPrincipal.h"

#include <QMainWindow>

// >>> window block
#include "app/janela/NavegadorLocal.h"

#include <QHash>

#include <memory>

class QFrame;
class QLabel;
class QProgressBar;
class QStackedWidget;
class QTabBar;
class QTimer;
// <<< window block

namespace app {

// The main window: a thin form over Principal.
class TFrmPrincipal : public QMainWindow, public VisaoPrincipal
{
    Q_OBJECT
public:
    explicit TFrmPrincipal(const QStringList &argumentos, QWidget *parent = nullptr);
    ~TFrmPrincipal() override;

    Principal &principal() { return m_principal; }

    // VisaoPrincipal
    void processarEventos() override;
    void cursorEspera(bool espera) override;
    void mostrar(bool visivel) override;
    void habilitar(bool habilitada) override;
    void trazerParaFrente() override;
    void repintar() override;
    void tornarJanelaPrincipal() override;
    void fechar() override;
    // An empty optional means that no answer was given, and cargaCompleta() then leaves silently.
    // An empty string is an answer and goes on to the password comparison.
    std::optional<QString> pedirTexto(const QString &titulo, const QString &rotulo) override;
    // The filter comes in the "text|pattern" form. Callers take an empty result as a cancelled
    // choice.
    QString escolherArquivo(const QString &filtro, const QString &pastaInicial) override;
    Utils::ProgressSink &painelImportar() override;
    Utils::ProgressSink &painelManutencao() override;
    Utils::ProgressSink &barraManutencao() override;
    void mostrarPainelImportar(bool visivel) override;
    void mostrarPainelManutencao(bool visivel) override;
    void atualizar() override;
    bool outraJanelaAberta() const override;

    // >>> window block
    Geometria geometria() const override;

    // The widgets, by component name (tests and the program look them up).
    QAction *acaoMenu(const QString &componente) const;
    QLabel *rotulo(const QString &componente) const;
    QTabBar *tabBar() const { return m_tabBar; }
    NavegadorLocal *navegador(int aba) const;
    QTimer *relogio() const { return m_relogio; }
    QTimer *timerRetorno() const { return m_timerRetorno; }
    // "Documento XML|*.xml" -> "Documento XML (*.xml)"; pairs joined by ";;".
    static QString filtroQt(const QString &filtroDelphi);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *event) override;
    // <<< window block

private:
    // Being the first field, it is built before the other fields and destroyed after them, the
    // progress sinks included.
    Principal m_principal;
    Utils::ProgressSink m_nada;
    // >>> window private block
    void criarMenu();
    void criarConteudo();
    void aplicarLayout();
    void atualizarMenu();
    void atualizarRotulos();
    void atualizarAbas();
    void atualizarTimers();

    QHash<QString, QAction *> m_acoes;
    QHash<QString, QLabel *> m_rotulos;
    QLabel *m_igmUsuario = nullptr, *m_lblUsuario = nullptr, *m_lblCarga = nullptr;
    QLabel *m_imgCarga[3] = {nullptr, nullptr, nullptr};   // OK, Velha, MuitoVelha
    QLabel *m_imgHorario = nullptr, *m_lblHora = nullptr, *m_imgCabecalho = nullptr;
    QTabBar *m_tabBar = nullptr;
    QStackedWidget *m_pageList = nullptr;
    QList<NavegadorLocal *> m_navegadores;
    QList<int> m_carregados;                 // Aba::carregamentos last shown
    QFrame *m_pnlImportar = nullptr, *m_pnlManutencao = nullptr;
    QLabel *m_lblPnlImportar = nullptr, *m_lblPBarManutencao = nullptr;
    QProgressBar *m_pBarManutencao = nullptr;
    // Owned here while the interface hands out plain references, so a reference must not be kept
    // beyond the window's life.
    std::unique_ptr<Utils::ProgressSink> m_sinkImportar, m_sinkManutencao, m_sinkBarra;
    QTimer *m_relogio = nullptr, *m_timerRetorno = nullptr;
    bool m_espera = false;
    bool m_atualizando = false;
    // <<< window private block
};

} // namespace app
