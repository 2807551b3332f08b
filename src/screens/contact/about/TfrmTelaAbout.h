#pragma once

#include "foundation/config/Configuracao.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace screens {

// The borderless about panel: version, the maker's web page and mail.
class TfrmTelaAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTelaAbout(QWidget *parent = nullptr);

    QLabel *imgSobre = nullptr;
    QPushButton *JvImage1 = nullptr;
    QPushButton *jvImgAcessar = nullptr;
    QPushButton *jvImgEmail = nullptr;
    QLabel *lbVersao = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void abrir(const QString &endereco, bool email);

    Configuracao::Ref m_configuracao;
};

} // namespace screens
