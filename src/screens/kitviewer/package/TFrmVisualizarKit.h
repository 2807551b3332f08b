/*
 * Declares the kit dialog, whose grid and button are created in its constructor and belong to
 * their Qt parents.
 */
#pragma once

#include "screens/common/ScreenDialog.h"
#include "screens/kitviewer/presenter/KitViewerPresenter.h"

class QPushButton;
class QTableView;

namespace screens {

class TFrmVisualizarKit : public ScreenDialog
{
    Q_OBJECT
public:
    explicit TFrmVisualizarKit(KitViewerPresenter &presenter, QWidget *parent = nullptr);

    QTableView *DBGridProdKit = nullptr;
    QPushButton *btnFechar = nullptr;

    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ajustarColunas();

    KitViewerPresenter &m_presenter;
    // Set at the first show, before loading, so later shows do not load again.
    bool m_mostrado = false;
};

} // namespace screens
