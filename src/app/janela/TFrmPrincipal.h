#pragma once

#include "app/principal/Principal.h"
#include "app/principal/VisaoPrincipal.h"

#include <QMainWindow>

namespace app {

// The main window: a thin form over Principal.
class TFrmPrincipal : public QMainWindow, public VisaoPrincipal
{
    Q_OBJECT
public:
    explicit TFrmPrincipal(const QStringList &argumentos, QWidget *parent = nullptr);
    ~TFrmPrincipal() override;

    Principal &principal() { return m_principal; }

    // VisaoPrincipal
    void processarEventos() override;
    void cursorEspera(bool espera) override;
    void mostrar(bool visivel) override;
    void habilitar(bool habilitada) override;
    void trazerParaFrente() override;
    void repintar() override;
    void tornarJanelaPrincipal() override;
    void fechar() override;
    std::optional<QString> pedirTexto(const QString &titulo, const QString &rotulo) override;
    QString escolherArquivo(const QString &filtro, const QString &pastaInicial) override;
    Utils::ProgressSink &painelImportar() override;
    Utils::ProgressSink &painelManutencao() override;
    Utils::ProgressSink &barraManutencao() override;
    void mostrarPainelImportar(bool visivel) override;
    void mostrarPainelManutencao(bool visivel) override;
    void atualizar() override;
    bool outraJanelaAberta() const override;

    // >>> window block
    // <<< window block

private:
    Principal m_principal;
    Utils::ProgressSink m_nada;
    // >>> window private block
    // <<< window private block
};

} // namespace app
