#pragma once

#include "foundation/utils/Erro.h"

#include <QString>

#include <exception>

namespace entity {

// The entity base and the configuration raise the unit's one error type.
using Erro = Utils::Erro;

// The message of any exception the layers below raise.
QString mensagemDe(const std::exception &e);

} // namespace entity
