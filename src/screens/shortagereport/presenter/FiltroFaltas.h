#pragma once

#include "screens/reportfilter/FiltroRelatorio.h"

namespace screens {

// The filter of the response (0), shortage (1) and billed (2) reports: its
// caption, its lists and its argument "<kind>|<selection>|<key>|<sort>|<date>"
// for _ShortageReportScreen.
class FiltroFaltas : public filtro::FiltroRelatorio
{
public:
    explicit FiltroFaltas(int tipo, filtro::AbreRelatorio abre = {});

    int tipo() const { return m_tipo; }
    // "Relatório de Faltas" (1), "Relatório de Retorno" (0), "Relatório de Faturados" (any other).
    QString titulo() const;
    // The customers, the orders of the kind and the responses of type 2
    // (kind 1: only those with a refused unit), newest first; then the
    // preselection. False when there is nothing to choose.
    bool carregar();

private:
    int m_tipo;
};

} // namespace screens
