#pragma once

#include "tools/updater/Atualizacao.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TSplash;

// The updater's window: header, information label, progress bar, clock and
// the log band below. It only shows what the run tells it.
class TfrmPrincipal : public QWidget, public updater::JanelaAtualizador
{
    Q_OBJECT
public:
    explicit TfrmPrincipal(TSplash *splash, QWidget *parent = nullptr);

    void passo(const QString &text) override;
    void cabecalho(const QString &text) override;
    void informacao(const QString &text) override;
    void adicionarLog(const QString &line) override;
    void progresso(int maximo, int posicao) override;
    void mostrar() override;
    void mostrarLog() override;

private:
    void posicionarJanela();

    TSplash *m_splash = nullptr;
    QLabel *m_cabecalho = nullptr;
    QLabel *m_informacao = nullptr;
    QLabel *m_tempo = nullptr;
    QProgressBar *m_barra = nullptr;
    QPushButton *m_mostrarLog = nullptr;
    QPushButton *m_fechar = nullptr;
    QPlainTextEdit *m_log = nullptr;
};
