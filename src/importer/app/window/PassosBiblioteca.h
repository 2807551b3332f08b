/*
 * Declares the concrete Passos that main() gives the worker thread, with one override for each
 * kind of job. Each call takes the ambiente and a port for reporting progress, and hands back its
 * result as an int code.
 */
#pragma once

#include "importer/app/Passos.h"

namespace importerapp {

// The modes' work through the importer library.
class PassosBiblioteca : public Passos
{
public:
    int cargaExterna(const importador::Ambiente &ambiente, const QString &arquivoRegras,
                     importador::ProgressPort &port) override;
    int exportarDump(const importador::Ambiente &ambiente, const QString &arquivoDump,
                     importador::ProgressPort &port) override;
    int importarDump(const importador::Ambiente &ambiente, const QString &arquivoDump, const QString &arquivoRegras,
                     importador::ProgressPort &port) override;
    int apagarBanco(const importador::Ambiente &ambiente, importador::ProgressPort &port) override;
};

} // namespace importerapp
