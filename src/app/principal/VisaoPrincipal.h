#pragma once

#include "foundation/utils/Progress.h"

#include <QString>

#include <optional>

namespace app {

// What the main window's logic asks of its window. Messages and yes/no
// questions go through Utils::messageSink(); everything else the window
// shows is read from the public state of Principal when atualizar() runs.
class VisaoPrincipal
{
public:
    virtual ~VisaoPrincipal() = default;

    // Lets pending events run (repaints, timers).
    virtual void processarEventos() = 0;
    virtual void cursorEspera(bool espera) = 0;
    virtual void mostrar(bool visivel) = 0;
    virtual void habilitar(bool habilitada) = 0;
    virtual void trazerParaFrente() = 0;
    virtual void repintar() = 0;
    // Makes the main window the application's main window again.
    virtual void tornarJanelaPrincipal() = 0;
    // Closes the main window (the program ends after it).
    virtual void fechar() = 0;

    // Input dialog; nullopt when cancelled.
    virtual std::optional<QString> pedirTexto(const QString &titulo, const QString &rotulo) = 0;
    // File dialog with a filter such as "Documento XML|*.xml"; empty when cancelled.
    virtual QString escolherArquivo(const QString &filtro, const QString &pastaInicial) = 0;

    // The progress panels: PnlImportar with lblPnlImportar, PnlManutencao
    // with lblPBarManutencao and the bar PBarManutencao.
    virtual Utils::ProgressSink &painelImportar() = 0;
    virtual Utils::ProgressSink &painelManutencao() = 0;
    virtual Utils::ProgressSink &barraManutencao() = 0;
    virtual void mostrarPainelImportar(bool visivel) = 0;
    virtual void mostrarPainelManutencao(bool visivel) = 0;

    // The window shows the state of Principal again.
    virtual void atualizar() = 0;
    // True while a top-level window other than the main one is open.
    virtual bool outraJanelaAberta() const = 0;

    // >>> window block
    // The main window's position and size ("Sobre" passes them on).
    struct Geometria
    {
        int esquerda = 0, topo = 0, altura = 0, largura = 0;
    };
    virtual Geometria geometria() const { return {}; }
    // <<< window block
};

} // namespace app
