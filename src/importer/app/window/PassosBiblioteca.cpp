/*
 * Connects the worker's steps to the importer library, passing the arguments on and returning the
 * library's code unchanged. Nothing is caught here, so an exception ends up in the worker's run
 * function, which logs it.
 */
#include "importer/app/window/PassosBiblioteca.h"

namespace importerapp {

int PassosBiblioteca::cargaExterna(const importador::Ambiente &ambiente, const QString &arquivoRegras,
                                   importador::ProgressPort &port)
{
    // The dispatcher lives for this run only.
    importador::importar importar(ambiente, port);
    return importar.executarCargaExterna(arquivoRegras);
}

int PassosBiblioteca::exportarDump(const importador::Ambiente &ambiente, const QString &arquivoDump,
                                   importador::ProgressPort &port)
{
    return importador::exportarDump(ambiente, arquivoDump, port);
}

int PassosBiblioteca::importarDump(const importador::Ambiente &ambiente, const QString &arquivoDump,
                                   const QString &arquivoRegras, importador::ProgressPort &port)
{
    // The dump file comes before the rules script; both are strings, so the compiler would not
    // notice a swap.
    return importador::importarDump(ambiente, arquivoDump, arquivoRegras, port);
}

int PassosBiblioteca::apagarBanco(const importador::Ambiente &ambiente, importador::ProgressPort &port)
{
    return importador::apagarBanco(ambiente, port);
}

} // namespace importerapp
