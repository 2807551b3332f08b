#pragma once

#include "importer/core/Importador.h"

#include <QString>

namespace importerapp {

// The work a mode runs on the worker thread; each returns its result code.
// The program runs the importer library's steps; tests put recorders here.
class Passos
{
public:
    virtual ~Passos() = default;
    // IMPCARGAEXTERNAL: what the folder of the rules script holds.
    virtual int cargaExterna(const importador::Ambiente &ambiente, const QString &arquivoRegras,
                             importador::ProgressPort &port) = 0;
    virtual int exportarDump(const importador::Ambiente &ambiente, const QString &arquivoDump,
                             importador::ProgressPort &port) = 0;
    virtual int importarDump(const importador::Ambiente &ambiente, const QString &arquivoDump,
                             const QString &arquivoRegras, importador::ProgressPort &port) = 0;
    virtual int apagarBanco(const importador::Ambiente &ambiente, importador::ProgressPort &port) = 0;
};

} // namespace importerapp
