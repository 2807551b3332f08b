#include "app/principal/Principal.h"

namespace app {

void Principal::executarMenu(const QString &)
{
    // placeholder: replaced by its owner
    
}

void Principal::clicarRotulo(const QString &)
{
    // placeholder: replaced by its owner
    
}

bool Principal::verificaErroConexaoPedido()
{
    // placeholder: replaced by its owner
    return false;
}

bool Principal::verificaApagarBanco()
{
    // placeholder: replaced by its owner
    return false;
}

bool Principal::verificaCargaExpirada()
{
    // placeholder: replaced by its owner
    return false;
}

bool Principal::verificaCargaRecomendada()
{
    // placeholder: replaced by its owner
    return false;
}

bool Principal::verificaUsuario()
{
    // placeholder: replaced by its owner
    return false;
}

void Principal::aplicarFuncionalidades()
{
    // placeholder: replaced by its owner
    
}

void Principal::statusCarga()
{
    // placeholder: replaced by its owner
    
}

void Principal::configurarTimerRetorno()
{
    // placeholder: replaced by its owner
    
}

void Principal::disparouTimerRetorno()
{
    // placeholder: replaced by its owner
    
}

void Principal::disparouRelogio()
{
    // placeholder: replaced by its owner
    
}

void Principal::exibirPagina(int, bool)
{
    // placeholder: replaced by its owner
    
}

void Principal::fecharAba(int)
{
    // placeholder: replaced by its owner
    
}

void Principal::novoPedido()
{
    // placeholder: replaced by its owner
    
}

void Principal::enviarPedidos()
{
    // placeholder: replaced by its owner
    
}

} // namespace app
