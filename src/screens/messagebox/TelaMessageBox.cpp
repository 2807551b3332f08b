// Package _MessageBoxScreen: callers use TFrmMessageBox directly.
#include "foundation/utils/PackageAbi.h"
#include "screens/dialogs/FrmMessageBox.h"

Q_PACKAGE_VERSION("z8VERSAO=1.22.2.12")
