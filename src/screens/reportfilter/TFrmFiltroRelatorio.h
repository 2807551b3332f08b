#pragma once

#include "screens/common/ScreenDialog.h"
#include "screens/reportfilter/FiltroRelatorio.h"

#include <QStringList>

class QComboBox;
class QDateEdit;
class QPushButton;

namespace screens::filtro {

// What tells the report filters apart on screen.
struct Aparencia
{
    QString objeto;        // the form's object name
    QString titulo;
    QString rotuloPedido, rotuloNota;
    QString nomeData;      // the date edit's object name
    QString nomeOk, nomeFechar;
    QStringList ordens;    // the sort entries, by index
};

// A report filter: order, invoice, customer, date and sort; F9 runs the
// report, F10 or Esc close, F8 opens the calendar of an enabled date.
class TFrmFiltroRelatorio : public ScreenDialog
{
    Q_OBJECT
public:
    TFrmFiltroRelatorio(FiltroRelatorio &presenter, const Aparencia &aparencia, QWidget *parent = nullptr);

    QComboBox *DBLCmbNumeroPedido = nullptr;
    QComboBox *DBLCmbNumeroNotaFiscal = nullptr;
    QComboBox *DBLCmbCliente = nullptr;
    QDateEdit *data = nullptr;
    QComboBox *CmbOrdem = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *fechar = nullptr;

    // The lists and choices of the presenter into the controls.
    void mostraListas();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void mostraEscolhas();
    void escolheData();

    FiltroRelatorio &m_presenter;
};

// The calendar titled "Selecione a data"; the date chosen, or none.
std::optional<QDate> selecionaData(QWidget *parent, const QDate &atual);

} // namespace screens::filtro
