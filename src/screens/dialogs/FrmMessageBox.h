#pragma once

#include "screens/dialogs/MessageBoxPresenter.h"

#include <QDialog>
#include <QIcon>
#include <QList>

class QLabel;
class QPushButton;
class QWidget;

namespace screens {

// A message form with three alternative button panels. The caller sets the
// caption, LblMsg, Image1 (one of ImageList) and which panel is visible,
// runs exec() and reads resposta().
class TFrmMessageBox : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmMessageBox(QWidget *parent = nullptr);

    int resposta() const { return m_presenter.resposta; }

    QLabel *LblMsg = nullptr;
    QLabel *Image1 = nullptr;
    QList<QIcon> ImageList;     // information, warning, error, question
    QWidget *Panel1 = nullptr;  // "Ok", "Cancelar"
    QWidget *Panel2 = nullptr;  // "Ok"
    QWidget *Panel3 = nullptr;  // "Sim", "Não "
    QPushButton *BtnOk1 = nullptr;
    QPushButton *BtnCancelar = nullptr;
    QPushButton *BtnOk2 = nullptr;
    QPushButton *BtnSim = nullptr;
    QPushButton *BtnNao = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *button(const QString &text, const QString &name, MessageBoxPresenter::Botao b, QWidget *panel);

    MessageBoxPresenter m_presenter;
};

} // namespace screens
