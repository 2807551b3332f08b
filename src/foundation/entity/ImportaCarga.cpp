#include "foundation/connection/DmQuillotra.h"
#include "foundation/entity/EntidadeGenerica.h"
#include "foundation/load/ImportaCarga.h"

// The data-load import itself lives in the load library.

int EntidadeGenerica::ImportaCarga(const QString &arquivo, Utils::ProgressSink *painel,
                                   Utils::ProgressSink *barraGradiente, Utils::ProgressSink *barra)
{
    return load::importaCargaEntidade(*this, DmQuillotra::instance().database(), arquivo, painel,
                                      barraGradiente, barra);
}

QStringList EntidadeGenerica::ajustFieldsAndValuesForInsertCommand(const QString &linha)
{
    return load::splitLoadLine(linha);
}
