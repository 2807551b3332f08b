#pragma once

#include "foundation/utils/Erro.h"

namespace entity {

// The entity base and the configuration raise the unit's one error type.
using Erro = Utils::Erro;

} // namespace entity
