#pragma once

#include "importer/app/Entrada.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace importerapp {

class InteracaoUsuario;

// The importer's window: a borderless 590-pixel form, the splash part
// (249 px) and, once the worker runs, the progress part. It only mirrors the
// presenter.
class TfrmInteracaoUsuario : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmInteracaoUsuario(InteracaoUsuario &presenter, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void atualizar();

    InteracaoUsuario &m_presenter;
    QLabel *m_logo = nullptr;
    QLabel *m_lbTituloModulo = nullptr;
    QLabel *m_lbTituloProcesso = nullptr;
    QLabel *m_lbSubTituloProcesso = nullptr;
    QProgressBar *m_z8Progress = nullptr;
    QLabel *m_lbPercentual = nullptr;
    QLabel *m_lbTempo = nullptr;
    QLabel *m_btMinimizar = nullptr;
    QString m_logoMostrado;
};

// Message boxes of the program.
class CaixasDeMensagem : public Mensagens
{
public:
    void mostrar(const Caixa &caixa) override;
};

} // namespace importerapp
