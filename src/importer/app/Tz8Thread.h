#pragma once

#include "importer/app/Entrada.h"
#include "importer/app/Passos.h"
#include "importer/app/Timings.h"

#include <QThread>

#include <functional>
#include <memory>

namespace importerapp {

// What the worker is given.
struct Trabalho
{
    Modo modo = Modo::Outro;
    importador::Ambiente ambiente;
    QString argumento4;
    QString argumento5;
};

// The worker: waits for the main program to end (load mode only), runs the
// mode's work and records its code through the port. Every port call is
// carried out on the GUI thread by the port itself. It frees itself once
// its run has ended (finished -> deleteLater).
class Tz8Thread : public QThread
{
    Q_OBJECT
public:
    Tz8Thread(Trabalho trabalho, std::unique_ptr<Passos> passos, importador::ProgressPort &port,
              std::function<bool()> principalAtivo, const Timings &timings, QObject *parent = nullptr);
    ~Tz8Thread() override;

protected:
    void run() override;

private:
    bool esperarPrincipal();
    int executar();

    Trabalho m_trabalho;
    std::unique_ptr<Passos> m_passos;
    importador::ProgressPort &m_port;
    std::function<bool()> m_principalAtivo;
    Timings m_timings;
};

} // namespace importerapp
