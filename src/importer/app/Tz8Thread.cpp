/*
 * Runs one mode's work on its own thread and reports the result code through the port. In the
 * external load mode it first polls until the main program has gone, and gives up with a separate
 * code if it stays. Exceptions end here, because one leaving a thread's run function would
 * terminate the process.
 */
#include "importer/app/Tz8Thread.h"

#include "importer/core/ExitCodes.h"

#include <cstdio>
#include <exception>

namespace importerapp {

Tz8Thread::Tz8Thread(Trabalho trabalho, std::unique_ptr<Passos> passos, importador::ProgressPort &port,
                     std::function<bool()> principalAtivo, const Timings &timings, QObject *parent)
    : QThread(parent)
    , m_trabalho(std::move(trabalho))
    , m_passos(std::move(passos))
    , m_port(port)
    , m_principalAtivo(std::move(principalAtivo))
    , m_timings(timings)
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

Tz8Thread::~Tz8Thread() = default;

// false when the main program was still there at the last look-up.
bool Tz8Thread::esperarPrincipal()
{
    for (int checks = 1; m_principalAtivo(); ++checks) {
        // Checked before sleeping, so the last look-up is not followed by a pause: 30 checks 2000
        // ms apart wait 29 times, about 58 seconds.
        if (checks >= m_timings.mainProgramChecks)
            return false;
        QThread::msleep(static_cast<unsigned long>(m_timings.mainProgramCheckMs));
    }
    return true;
}

int Tz8Thread::executar()
{
    const importador::Ambiente &amb = m_trabalho.ambiente;
    switch (m_trabalho.modo) {
    case Modo::CargaExterna:
        return m_passos->cargaExterna(amb, m_trabalho.argumento5, m_port);
    case Modo::ExportarDump:
        return m_passos->exportarDump(amb, m_trabalho.argumento4, m_port);
    case Modo::ImportarDump:
        return m_passos->importarDump(amb, m_trabalho.argumento4, m_trabalho.argumento5, m_port);
    case Modo::ApagarBanco:
        return m_passos->apagarBanco(amb, m_port);
    // These modes have no step to run and end with the start failure code.
    case Modo::Carga:
    case Modo::Outro:
        break;
    }
    return importador::codigo::FalhaIniciarWorker;
}

void Tz8Thread::run()
{
    try {
        if (esperaPrincipal(m_trabalho.modo) && !esperarPrincipal())
            m_port.setRetorno(importador::codigo::ProgramaPrincipalAtivo);
        else
            m_port.setRetorno(executar());
    } catch (const std::exception &e) {
        // The run ends; the code recorded last stands.
        std::fprintf(stderr, "Importador: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Importador: erro desconhecido no processo de importação\n");
    }
    // Destroys the steps on the worker thread, before the finished signal is sent.
    m_passos.reset();
}

} // namespace importerapp
