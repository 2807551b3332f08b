#include "app/janela/TFrmPrincipal.h"

#include <QApplication>

namespace app {

// placeholder window: replaced by its owner

TFrmPrincipal::TFrmPrincipal(const QStringList &argumentos, QWidget *parent)
    : QMainWindow(parent), m_principal(*this, argumentos)
{
    setWindowTitle(Principal::Titulo);
}

TFrmPrincipal::~TFrmPrincipal() = default;

void TFrmPrincipal::processarEventos() { QApplication::processEvents(); }
void TFrmPrincipal::cursorEspera(bool) {}
void TFrmPrincipal::mostrar(bool visivel) { setVisible(visivel); }
void TFrmPrincipal::habilitar(bool habilitada) { setEnabled(habilitada); }
void TFrmPrincipal::trazerParaFrente() { raise(); }
void TFrmPrincipal::repintar() { repaint(); }
void TFrmPrincipal::tornarJanelaPrincipal() {}
void TFrmPrincipal::fechar() { close(); }
std::optional<QString> TFrmPrincipal::pedirTexto(const QString &, const QString &) { return std::nullopt; }
QString TFrmPrincipal::escolherArquivo(const QString &, const QString &) { return {}; }
Utils::ProgressSink &TFrmPrincipal::painelImportar() { return m_nada; }
Utils::ProgressSink &TFrmPrincipal::painelManutencao() { return m_nada; }
Utils::ProgressSink &TFrmPrincipal::barraManutencao() { return m_nada; }
void TFrmPrincipal::mostrarPainelImportar(bool) {}
void TFrmPrincipal::mostrarPainelManutencao(bool) {}
void TFrmPrincipal::atualizar() {}
bool TFrmPrincipal::outraJanelaAberta() const { return false; }

} // namespace app
