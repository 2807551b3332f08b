/*
 * Shows the installation's settings in a dialog whose values and rules live in a
 * SettingsPresenter. Control contents are collected into the presenter, an action runs there, and
 * the resulting state is shown again, so a rule that enables or hides something belongs in the
 * presenter and not here. The control names matter beyond this class: the presenter names the
 * control to focus by text, such as "edLogin" or "edtMascara".
 */
#pragma once

#include "screens/common/ScreenDialog.h"
#include "screens/settings/presenter/SettingsPresenter.h"

// Forward declarations are enough because the class holds only pointers; code that uses a control
// must include its Qt header itself.
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QTabWidget;
class QTreeWidget;

namespace screens {

// The settings form: its controls mirror the presenter's values.
class TFrmTelaConfiguracoes : public ScreenDialog
{
    Q_OBJECT
public:
    explicit TFrmTelaConfiguracoes(SettingsPresenter &presenter, QWidget *parent = nullptr);

    QTabWidget *PaginaConfig = nullptr;
    QTreeWidget *listConexao = nullptr;
    QPushButton *btDefinirPadrao = nullptr;
    QLineEdit *EdtEnderecoIP = nullptr;
    QLineEdit *edLogin = nullptr;
    QLineEdit *edSenha = nullptr;
    QGroupBox *grpModem = nullptr;
    QLineEdit *MedtTelefone = nullptr;
    QCheckBox *ChkPabx = nullptr;
    QLineEdit *EdtPabx = nullptr;
    QListWidget *LstModem = nullptr;
    QLabel *LblModemSelecionado = nullptr;
    QComboBox *DBLCBPrograma = nullptr;
    QLabel *lblProgramaPastas = nullptr;
    QLabel *lblProgramaArquivos = nullptr;
    QLabel *lblUsuarioPastas = nullptr;
    QLineEdit *EdtDirDicionario = nullptr;
    QPushButton *btnDiretorioDIC = nullptr;
    QCheckBox *ChkBuscaRetorno = nullptr;
    QLineEdit *EdtBuscaRetornoMin = nullptr;
    QCheckBox *ChkcargaCompleta = nullptr;
    QComboBox *DBLCBLayout = nullptr;
    QLineEdit *edtMascara = nullptr;
    QLineEdit *edtPedido = nullptr;
    QPushButton *btnDiretorio = nullptr;
    QCheckBox *chkIgnorarInformacoes = nullptr;
    QSlider *trckLeituraBanco = nullptr;
    QLabel *lblAlto = nullptr;
    QLabel *lblMedio = nullptr;
    QLabel *lblBaixo = nullptr;
    QLineEdit *edtProcessador = nullptr;
    QLineEdit *edtMemoria = nullptr;
    QLineEdit *edtDisco = nullptr;
    QCheckBox *cbxSepararPedido = nullptr;
    QPushButton *spbGravar = nullptr;
    QPushButton *spbFechar = nullptr;

    void reject() override;
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Controls into the presenter, and the presenter's state back.
    void coletar();
    void exibir();
    // Runs an action between the two.
    template <typename Acao>
    void agir(Acao acao);
    void gravar();
    void negritoNivel();

    // Held by reference and not owned: the presenter has to outlive the form, so the caller
    // declares it first.
    SettingsPresenter &m_presenter;
    bool m_exibindo = false;
    bool m_mostrado = false;
};

} // namespace screens
