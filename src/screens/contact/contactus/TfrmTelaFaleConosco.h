/*
 * Declares the contact list dialog, which takes its rows at construction and refits fonts and
 * columns whenever it is shown or resized.
 */
#pragma once

#include "screens/common/ScreenDialog.h"
#include "screens/contact/presenter/ContactPresenter.h"

class QGroupBox;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace screens {

// The distributor's telephone list per state.
class TfrmTelaFaleConosco : public ScreenDialog
{
    Q_OBJECT
public:
    explicit TfrmTelaFaleConosco(const QList<Contato> &contatos, QWidget *parent = nullptr);

    QGroupBox *grpFaleConosco = nullptr;
    QTableView *dbgFaleConosco = nullptr;
    QPushButton *spbFechar = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void ajustar();

    // Child of the dialog, which deletes it; the list given to the constructor is not kept.
    QStandardItemModel *m_modelo = nullptr;
};

} // namespace screens
