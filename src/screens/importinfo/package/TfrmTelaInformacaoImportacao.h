#pragma once

#include "screens/common/ScreenDialog.h"
#include "screens/importinfo/presenter/ImportInfoPresenter.h"

#include <QTimer>

class Configuracao;
class QCheckBox;
class QLabel;
class QPushButton;

namespace screens {

// The notice shown while the database is closed for a load: it closes itself
// when its countdown ends, or at once with F10.
class TfrmTelaInformacaoImportacao : public ScreenDialog
{
    Q_OBJECT
public:
    TfrmTelaInformacaoImportacao(Configuracao &cfg, const ImportInfoTimings &timings, QWidget *parent = nullptr);

    QLabel *LblInformacao = nullptr;
    QLabel *Image1 = nullptr;
    QCheckBox *chkMensagem = nullptr;
    QPushButton *spbSair = nullptr;

    // The state of the box when the notice closed.
    bool naoExibirNovamente() const { return m_naoExibir; }

    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void tick();

    Configuracao &m_cfg;
    ImportInfoPresenter m_presenter;
    QTimer Timer;
    bool m_fechado = false;
    bool m_naoExibir = false;
};

} // namespace screens
