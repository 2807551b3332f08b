// The package of the layout tables as a whole: its version only.
#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_layout", "z8VERSAO=1.25.2.11")
