#pragma once

#include "foundation/utils/Edition.h"
#include "foundation/utils/Erro.h"
#include "foundation/utils/Files.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "foundation/utils/PackageLoader.h"
#include "foundation/utils/Processes.h"
#include "foundation/utils/Regional.h"
#include "foundation/utils/Senha.h"
#include "foundation/utils/System.h"
#include "foundation/utils/Text.h"
