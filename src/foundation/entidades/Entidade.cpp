/*
 * Forwards record removal to the files functions, adding the database of the shared DmQuillotra
 * instance and, for the file-driven removal, the stored native path. Their int results are
 * returned unchanged.
 */
#include "foundation/entidades/Entidade.h"

#include "foundation/connection/DmQuillotra.h"
#include "foundation/files/RemocaoRegistros.h"
#include "foundation/load/ImportaCarga.h"
#include "platform/Paths.h"

Entidade::Entidade(const QString &arquivoRemocao)
    : m_arquivo(platform::toNative(arquivoRemocao))
{
}

int Entidade::removerRegistros(Utils::ProgressSink *painel, Utils::ProgressSink *barraGradiente,
                                Utils::ProgressSink *barra)
{
    // The gradient bar wins when both bars are given; barra is used only when barraGradiente is
    // null.
    Utils::PainelEBarra progresso(painel, barraGradiente ? barraGradiente : barra);
    return files::removerRegistros(m_arquivo, DmQuillotra::instance().database(), progresso);
}

int Entidade::remocaoParametrizada()
{
    return files::remocaoParametrizada(DmQuillotra::instance().database());
}

int Entidade::remocaoParametrizadaSAP()
{
    return files::remocaoParametrizadaSAP(DmQuillotra::instance().database());
}
