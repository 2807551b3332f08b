#pragma once

#include "tools/schemaupdater/Mensagens.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace schemaupdater {

// Where boxes go instead of a dialog when the program runs unattended
// (Q_MAINTENANCE_BOXES names a file): one line per box, "<caption>|<text>"
// with line breaks written as "\n".
class RegistroCaixas
{
public:
    static QString arquivo();   // empty when boxes are shown
    static void gravar(const QString &arquivo, const Caixa &caixa);
};

// The progress window: a thin form over the run, its label, its progress
// bar and its log; closing it calls `aoFechar` once.
class JanelaAtualizacao : public QWidget, public Tela
{
    Q_OBJECT
public:
    explicit JanelaAtualizacao(const QString &titulo, QWidget *parent = nullptr);

    void mostrar(const Caixa &caixa) override;
    void registrar(const QString &linhaLog) override;
    void setInformacao(const QString &texto) override;
    void setProgresso(int posicao, int maximo) override;

    // Shows the log band and the close link ("Nenhum log foi criado!" when empty).
    void mostrarLog();
    void setAoFechar(std::function<void()> f) { m_aoFechar = std::move(f); }
    // While the run works the window refuses to close.
    void setPodeFechar(bool pode) { m_podeFechar = pode; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_informacao;
    QProgressBar *m_progresso;
    QPlainTextEdit *m_log;
    QPushButton *m_fechar;
    std::function<void()> m_aoFechar;
    bool m_fechando = false;
    bool m_podeFechar = true;
};

} // namespace schemaupdater
