#pragma once

#include "screens/common/ScreenDialog.h"
#include "screens/xmlimport/presenter/XmlImportPresenter.h"

class QLabel;
class QPushButton;
class QTableView;

namespace screens {

// The result rows of an order XML import, with "F9 &Enviar" to go on to
// sending the imported orders.
class TFrmImportarXML : public ScreenDialog
{
    Q_OBJECT
public:
    explicit TFrmImportarXML(XmlImportPresenter &presenter, QWidget *parent = nullptr);

    QTableView *GridProdutosVendidos = nullptr;
    QPushButton *spbFinalizar = nullptr;
    QPushButton *BtnEnviar = nullptr;
    QLabel *lblObs = nullptr;

    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    XmlImportPresenter &m_presenter;
};

} // namespace screens
