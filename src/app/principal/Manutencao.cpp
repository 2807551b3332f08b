#include "app/principal/Principal.h"

namespace app {

void Principal::ManutBasededados()
{
    // placeholder: replaced by its owner
    
}

void Principal::verificaVersaoModulos()
{
    // placeholder: replaced by its owner
    
}

void Principal::escreverVersoesArq()
{
    // placeholder: replaced by its owner
    
}

bool Principal::adicionarRegistrosDefault()
{
    // placeholder: replaced by its owner
    return false;
}

std::optional<QDate> Principal::converteData(const QString &)
{
    // placeholder: replaced by its owner
    return std::nullopt;
}

} // namespace app
