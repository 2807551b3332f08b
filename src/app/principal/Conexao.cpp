#include "app/principal/Principal.h"

namespace app {

void Principal::conectar()
{
    // placeholder: replaced by its owner
    
}

void Principal::efetuarConexao()
{
    // placeholder: replaced by its owner
    
}

void Principal::buscarRetorno()
{
    // placeholder: replaced by its owner
    
}

void Principal::importarCargaComunicacao()
{
    // placeholder: replaced by its owner
    
}

void Principal::importarCargaComunicacaoTexto()
{
    // placeholder: replaced by its owner
    
}

void Principal::exibirRetornosRecebidos()
{
    // placeholder: replaced by its owner
    
}

bool Principal::existemPedidosParaEnvio()
{
    // placeholder: replaced by its owner
    return false;
}

int Principal::contaArquivosOpcao()
{
    // placeholder: replaced by its owner
    return 0;
}

void Principal::gravarDatasAtualizacao()
{
    // placeholder: replaced by its owner
    
}

void Principal::removerArquivoErro()
{
    // placeholder: replaced by its owner
    
}

void Principal::removerRegistrosAntigos()
{
    // placeholder: replaced by its owner
    
}

void Principal::verificarPedidos()
{
    // placeholder: replaced by its owner
    
}

void Principal::exportarPedidosEdicao()
{
    // placeholder: replaced by its owner
    
}

void Principal::importarPedidosEdicao()
{
    // placeholder: replaced by its owner
    
}

} // namespace app
