// Package _ProductEntryReportScreen: only its version; callers link
// q_productentryreport and use TFrmTelaRelatoriodeLancamentosdeProdutos.
#include "foundation/utils/PackageAbi.h"

Q_PACKAGE_VERSION("z8VERSAO=1.22.2.12")
