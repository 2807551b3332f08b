/*
 * Forwards an entity's import, whole or step by step, to the load functions, using the shared
 * connection. Each step method wraps the entity in a short-lived adapter, passes it on as a
 * load::ImportTarget and returns the function's result.
 */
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

namespace {

// The adapter is built for one step and destroyed on return, so nothing kept only inside it lasts
// until the next step.
template<typename F>
auto comAlvo(EntidadeGenerica &e, F passo)
{
    load::AlvoEntidade<EntidadeGenerica> alvo(e, DmQuillotra::instance().database());
    return passo(alvo);
}

} // namespace

void EntidadeGenerica::setNomeTabela(const QString &arquivo)
{
    // The step yields no result of its own; the 0 is discarded.
    comAlvo(*this, [&](load::ImportTarget &a) { load::setNomeTabela(a, arquivo); return 0; });
}

bool EntidadeGenerica::existeTabela(const QString &tabela)
{
    return comAlvo(*this, [&](load::ImportTarget &a) { return load::existeTabela(a, tabela); });
}

int EntidadeGenerica::criaTabelaTemporaria()
{
    // The function is passed by name because it takes only the target; steps with a further
    // argument need a lambda. F is deduced from the name, so it must not be overloaded.
    return comAlvo(*this, load::criaTabelaTemporaria);
}

int EntidadeGenerica::apagaTabelaTemporaria()
{
    return comAlvo(*this, load::apagaTabelaTemporaria);
}

int EntidadeGenerica::importaPARSER(const QString &linha)
{
    return comAlvo(*this, [&](load::ImportTarget &a) { return load::importaPARSER(a, linha); });
}

int EntidadeGenerica::importaSQL(const QString &linha)
{
    return comAlvo(*this, [&](load::ImportTarget &a) { return load::importaSQL(a, linha); });
}

int EntidadeGenerica::persisteRegistros()
{
    return comAlvo(*this, load::persisteRegistros);
}

int EntidadeGenerica::criaIndicePrimario()
{
    return comAlvo(*this, load::criaIndicePrimario);
}

int EntidadeGenerica::atualizaRegistros()
{
    return comAlvo(*this, load::atualizaRegistros);
}

int EntidadeGenerica::atualizaFlag()
{
    return comAlvo(*this, load::atualizaFlag);
}

int EntidadeGenerica::copiaRegistros()
{
    return comAlvo(*this, load::copiaRegistros);
}

int EntidadeGenerica::atualizaProxNumPedido()
{
    return comAlvo(*this, load::atualizaProxNumPedido);
}
