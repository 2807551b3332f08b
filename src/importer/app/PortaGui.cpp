/*
 * Moves port calls made on the worker thread over to the thread of a context object. Each setter
 * wraps the matching call on the target in a lambda and gives it to one dispatcher, which returns
 * only after the lambda has run; that is why the lambdas can capture arguments by reference. The
 * context's thread must keep its event loop running and must not wait for the worker, or both
 * would block.
 */
#include "importer/app/PortaGui.h"

#include <QMetaObject>
#include <QThread>

namespace importerapp {

PortaGui::PortaGui(QObject *context, importador::ProgressPort &target)
    : m_context(context)
    , m_target(target)
{
}

void PortaGui::executar(const std::function<void()> &call)
{
    if (!m_context)
        return;
    // A blocking queued call to the current thread would deadlock, so it is made directly.
    if (QThread::currentThread() == m_context->thread())
        call();
    else
        QMetaObject::invokeMethod(m_context, call, Qt::BlockingQueuedConnection);
}

void PortaGui::setTituloModulo(const QString &text)
{
    executar([&] { m_target.setTituloModulo(text); });
}
void PortaGui::setTituloProcesso(const QString &text)
{
    executar([&] { m_target.setTituloProcesso(text); });
}
void PortaGui::setSubTituloProcesso(const QString &text)
{
    executar([&] { m_target.setSubTituloProcesso(text); });
}
void PortaGui::setSubTituloVisivel(bool visible)
{
    executar([&] { m_target.setSubTituloVisivel(visible); });
}
void PortaGui::zerarProgresso()
{
    executar([&] { m_target.zerarProgresso(); });
}
void PortaGui::incrementarProgresso(int n)
{
    executar([&] { m_target.incrementarProgresso(n); });
}
void PortaGui::setTotalEtapas(int n)
{
    executar([&] { m_target.setTotalEtapas(n); });
}
void PortaGui::setRetorno(int code)
{
    executar([&] { m_target.setRetorno(code); });
}
void PortaGui::registrarFalhaLog(int code)
{
    executar([&] { m_target.registrarFalhaLog(code); });
}
void PortaGui::exibirMensagem(const QString &text, const QString &kind, const QString &title)
{
    executar([&] { m_target.exibirMensagem(text, kind, title); });
}
void PortaGui::mostrarErro(const QString &text, const QString &title)
{
    executar([&] { m_target.mostrarErro(text, title); });
}

} // namespace importerapp
