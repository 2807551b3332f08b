#pragma once

#include "app/VisaoFalsa.h"
#include "exchange/comunicacao/comunicacao.h"
#include "foundation/config/Configuracao.h"

#include <QStringList>

#include <functional>

namespace testsupport {

// A client that does not run: Start() records the operation and the
// window's state, then plays the run (return-code file, received files).
struct ComServerFalso : ComServer
{
    using ComServer::ComServer;
    std::function<void()> execucao;
    QStringList *operacoes = nullptr;
    const VisaoFalsa *visao = nullptr;
    bool *janelaHabilitadaNaExecucao = nullptr;

    void Start() override
    {
        Configuracao::Ref cfg;
        if (operacoes)
            *operacoes << cfg->OPTIONS.section(u';', 0, 0);
        if (visao && janelaHabilitadaNaExecucao)
            *janelaHabilitadaNaExecucao = visao->habilitada;
        if (execucao)
            execucao();
        concluido = true;
    }
};

} // namespace testsupport
