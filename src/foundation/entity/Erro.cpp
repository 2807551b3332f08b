/*
 * Hands an exception to core::errorText and returns its text.
 */
#include "foundation/entity/Erro.h"

#include "foundation/core/ErrorText.h"

namespace entity {

QString mensagemDe(const std::exception &e)
{
    return core::errorText(e);
}

} // namespace entity
