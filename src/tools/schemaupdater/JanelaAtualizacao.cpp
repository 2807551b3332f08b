/*
 * Shows the update run's boxes, log, label and progress in a frameless window that lives on the
 * same thread as the run. Since the run keeps that thread busy, setInformacao has to let pending
 * events through for the window to repaint. Boxes pass through mostrar, which sends them either to
 * a file or to a modal dialog. closeEvent uses two flags to decide whether the window may go, and
 * runs the close callback before it does.
 */
#include "tools/schemaupdater/JanelaAtualizacao.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace schemaupdater {

QString RegistroCaixas::arquivo()
{
    return qEnvironmentVariable("Q_MAINTENANCE_BOXES");
}

void RegistroCaixas::gravar(const QString &arquivo, const Caixa &caixa)
{
    QFile f(arquivo);
    // Append creates the file when needed and keeps the earlier boxes; if it cannot be opened, the
    // box is dropped without an error.
    if (!f.open(QIODevice::Append))
        return;
    QString texto = caixa.texto;
    // Keeps a box on one line: a CR LF pair becomes a literal backslash and "n".
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    f.write((caixa.titulo + u'|' + texto + u'\n').toUtf8());
}

JanelaAtualizacao::JanelaAtualizacao(const QString &titulo, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint)
{
    setWindowTitle(titulo);
    setFixedWidth(589);
    setStyleSheet(QStringLiteral("background: white;"));
    auto *layout = new QVBoxLayout(this);
    auto *cabecalho = new QLabel(QStringLiteral("Quillotra de Pedidos"), this);
    m_informacao = new QLabel(this);
    m_progresso = new QProgressBar(this);
    auto *relogio = new QLabel(QStringLiteral("00:00:00"), this);
    m_log = new QPlainTextEdit(this);
    m_log->setReadOnly(true);
    m_log->setStyleSheet(QStringLiteral("background: red; color: white; font-weight: bold;"));
    m_log->setFixedHeight(107);
    m_log->hide();
    m_fechar = new QPushButton(QStringLiteral("Fechar"), this);
    m_fechar->setFlat(true);
    m_fechar->hide();
    connect(m_fechar, &QPushButton::clicked, this, &QWidget::close);
    for (QWidget *w : {static_cast<QWidget *>(cabecalho), static_cast<QWidget *>(m_informacao),
                       static_cast<QWidget *>(m_progresso), static_cast<QWidget *>(relogio),
                       static_cast<QWidget *>(m_log), static_cast<QWidget *>(m_fechar)})
        layout->addWidget(w);
    auto *tempo = new QTimer(this);
    connect(tempo, &QTimer::timeout, relogio,
            [relogio] { relogio->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))); });
    tempo->start(1000);
}

void JanelaAtualizacao::mostrar(const Caixa &caixa)
{
    const QString registro = RegistroCaixas::arquivo();
    if (!registro.isEmpty()) {
        RegistroCaixas::gravar(registro, caixa);
        return;
    }
    const QMessageBox::Icon icone = caixa.icone == Caixa::Icone::Erro    ? QMessageBox::Critical
                                    : caixa.icone == Caixa::Icone::Aviso ? QMessageBox::Warning
                                                                          : QMessageBox::Information;
    // A hidden window is not used as parent, as when main reports a second instance before showing
    // it.
    QMessageBox box(icone, caixa.titulo, caixa.texto, QMessageBox::Ok, isVisible() ? this : nullptr);
    box.exec();
}

void JanelaAtualizacao::registrar(const QString &linhaLog)
{
    m_log->appendPlainText(linhaLog);
}

void JanelaAtualizacao::setInformacao(const QString &texto)
{
    m_informacao->setText(texto.trimmed());
    // User input stays queued, so a click cannot re-enter the run from here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void JanelaAtualizacao::setProgresso(int posicao, int maximo)
{
    m_progresso->setMaximum(maximo);
    m_progresso->setValue(posicao);
}

void JanelaAtualizacao::mostrarLog()
{
    if (m_log->toPlainText().isEmpty()) {
        mostrar({Caixa::Icone::Informacao, windowTitle(), QStringLiteral("Nenhum log foi criado!")});
        return;
    }
    m_log->show();
    m_fechar->show();
}

void JanelaAtualizacao::closeEvent(QCloseEvent *event)
{
    if (m_fechando || !m_podeFechar) {
        event->ignore();
        return;
    }
    // Set before the callback, so a second close arriving while it runs is ignored.
    m_fechando = true;
    if (m_aoFechar)
        m_aoFechar();
    event->accept();
}

} // namespace schemaupdater
