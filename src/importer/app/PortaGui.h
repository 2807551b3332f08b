#pragma once

#include "importer/core/ProgressPort.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace importerapp {

// Carries every call out on the thread of `context` (the GUI thread) and
// waits until it is done, so the window shows them in the order the worker
// made them. A call made on that thread itself runs at once.
class PortaGui : public importador::ProgressPort
{
public:
    PortaGui(QObject *context, importador::ProgressPort &target);

    void setTituloModulo(const QString &text) override;
    void setTituloProcesso(const QString &text) override;
    void setSubTituloProcesso(const QString &text) override;
    void setSubTituloVisivel(bool visible) override;
    void zerarProgresso() override;
    void incrementarProgresso(int n) override;
    void setTotalEtapas(int n) override;
    void setRetorno(int code) override;
    void registrarFalhaLog(int code) override;
    void exibirMensagem(const QString &text, const QString &kind, const QString &title) override;
    void mostrarErro(const QString &text, const QString &title) override;

private:
    void executar(const std::function<void()> &call);

    QPointer<QObject> m_context;
    importador::ProgressPort &m_target;
};

} // namespace importerapp
