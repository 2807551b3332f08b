#include "app/principal/Principal.h"

namespace app {

QString Principal::senhaDoDia() const
{
    // placeholder: replaced by its owner
    return {};
}

QString Principal::senhaDoDia(const QDate &, int)
{
    // placeholder: replaced by its owner
    return {};
}

int Principal::backupBanco()
{
    // placeholder: replaced by its owner
    return 0;
}

int Principal::restaurarBanco()
{
    // placeholder: replaced by its owner
    return 0;
}

void Principal::cargaCompleta()
{
    // placeholder: replaced by its owner
    
}

void Principal::efetuarCargaCompleta()
{
    // placeholder: replaced by its owner
    
}

bool Principal::restaurarBancoAtualizador()
{
    // placeholder: replaced by its owner
    return false;
}

bool Principal::verificaUsuarioCadastrado()
{
    // placeholder: replaced by its owner
    return false;
}

void Principal::importarBancoDeDados()
{
    // placeholder: replaced by its owner
    
}

void Principal::importarArquivosCargaZip()
{
    // placeholder: replaced by its owner
    
}

} // namespace app
