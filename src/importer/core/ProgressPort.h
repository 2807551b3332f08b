#pragma once

#include <QString>

namespace importador {

// What the import shows and records while it runs. Calls come from the
// worker thread, in step order; the program carries each one out on the GUI
// thread (and waits for it). Every call of the base does nothing.
class ProgressPort
{
public:
    virtual ~ProgressPort() = default;

    virtual void setTituloModulo(const QString &text) { (void)text; }
    virtual void setTituloProcesso(const QString &text) { (void)text; }
    virtual void setSubTituloProcesso(const QString &text) { (void)text; }
    virtual void setSubTituloVisivel(bool visible) { (void)visible; }
    // Bar range 0..100, position 0, percentage "0".
    virtual void zerarProgresso() {}
    // Past 100: position 100 and nothing else; otherwise position and
    // percentage += n.
    virtual void incrementarProgresso(int n) { (void)n; }
    virtual void setTotalEtapas(int n) { (void)n; }
    // A result code (ImportadorExitCode) as it is recorded; the last one wins.
    virtual void setRetorno(int code) { (void)code; }
    // A failure of the log (801-812): shown through exibirMensagem already;
    // kept apart so it never replaces the work's result.
    virtual void registrarFalhaLog(int code) { (void)code; }
    // Kind "W", "E" or "I": a box with OK and Cancel and no icon; other kinds
    // show nothing.
    virtual void exibirMensagem(const QString &text, const QString &kind, const QString &title)
    {
        (void)text, (void)kind, (void)title;
    }
    // An error box (error icon, OK).
    virtual void mostrarErro(const QString &text, const QString &title) { (void)text, (void)title; }
};

} // namespace importador
