#pragma once

#include "tools/clientsetup/Assistente.h"

#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// The setup wizard's window: a picture at the left, five pages without tabs
// and the buttons below. It shows the presenter's state and hands it every
// action; closing asks the presenter.
class TFrmPrincipal : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmPrincipal(clientsetup::Assistente &assistente, QWidget *parent = nullptr);

    // The folder chooser: the nearest existing folder of `pasta` to start in;
    // the chosen folder ends in '/'.
    static std::optional<QString> escolherPasta(const QString &titulo, const QString &pasta);

    void reject() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montar();
    void mostrarEstado();
    void copiarTextos();
    void focar(const QString &nome);
    template <typename Acao> void executar(Acao acao);

    clientsetup::Assistente &m_a;
    QStackedWidget *m_paginas = nullptr;
    QRadioButton *m_opcaoDialup = nullptr;
    QRadioButton *m_opcaoInternet = nullptr;
    QListWidget *m_modems = nullptr;
    QLabel *m_modem = nullptr;
    std::array<QGroupBox *, 4> m_grupoPasta{};
    std::array<QLabel *, 4> m_pasta{};
    QLabel *m_rotuloMascara = nullptr;
    QLineEdit *m_mascara = nullptr;
    QGroupBox *m_grupoSorvane = nullptr;
    QGroupBox *m_grupoDialup = nullptr;
    QLineEdit *m_usuario = nullptr;
    QLabel *m_rotuloSenha = nullptr;
    QLineEdit *m_senha = nullptr;
    QLabel *m_rotuloConfirmacao = nullptr;
    QLineEdit *m_confirmacao = nullptr;
    QLineEdit *m_usuarioDialup = nullptr;
    QLineEdit *m_senhaDialup = nullptr;
    QCheckBox *m_pabx = nullptr;
    QLineEdit *m_linhaExterna = nullptr;
    QCheckBox *m_retorno = nullptr;
    QLineEdit *m_intervalo = nullptr;
    QPushButton *m_voltar = nullptr;
    QPushButton *m_avancar = nullptr;
    QPushButton *m_cancelar = nullptr;
    bool m_verificandoConfirmacao = false;
};
