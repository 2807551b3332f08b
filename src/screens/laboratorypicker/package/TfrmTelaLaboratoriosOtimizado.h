/*
 * Declares the laboratory dialog, which keeps widgets and load state while list, filter and result
 * stay in the presenter.
 */
#pragma once

#include "screens/common/ScreenDialog.h"
#include "screens/laboratorypicker/presenter/LaboratoryPickerPresenter.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace ds {
class DataSetModel;
}

namespace screens {

class TfrmTelaLaboratoriosOtimizado : public ScreenDialog
{
    Q_OBJECT
public:
    explicit TfrmTelaLaboratoriosOtimizado(LaboratoryPickerPresenter &presenter, QWidget *parent = nullptr);

    // The widgets are null until the constructor creates them, and Qt parents own them.
    QLineEdit *EdtLaboratorio = nullptr;
    QCheckBox *chkQuantidade = nullptr;
    QCheckBox *chrExibirLaboratorios = nullptr;
    QTableView *GridLaboratorios = nullptr;
    QLabel *lblInformacao = nullptr;
    QPushButton *spbConfirmar = nullptr;
    QPushButton *spbFechar = nullptr;
    QWidget *pnlMensagem = nullptr;

    void reject() override;
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs a load with the message panel up, then shows its result.
    template <typename Load>
    void carregar(Load load);
    void atualizar();
    void ajustarColunas();
    void confirmar();

    // Held by reference and used until the dialog closes, so it must outlive the form.
    LaboratoryPickerPresenter &m_presenter;
    // Works on the presenter's list and carries the current row between it and the grid.
    ds::DataSetModel *m_model = nullptr;
    bool m_carregado = false;
};

} // namespace screens
