#pragma once

#include <array>

namespace Defines {

inline constexpr char VersaoDefines[] = "z8VERSAO=1.29.2.11";

// The work folders the main program creates below its folder when missing.
inline constexpr std::array<const char *, 2> LST_DIRETORIOS = {"NOVOS", "BACKUP"};

} // namespace Defines
