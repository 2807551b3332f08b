#pragma once

#include "app/principal/VisaoPrincipal.h"
#include "foundation/utils/Messages.h"

#include <QStringList>

#include <deque>

namespace testsupport {

// A progress sink that keeps what it was given.
struct SinkGravador : Utils::ProgressSink
{
    int maximo = 100, posicao = 0;
    QString texto;
    QStringList textos;                   // every text, in order
    void setMaximum(int m) override { maximo = m; }
    void setPosition(int p) override { posicao = p; }
    QString text() const override { return texto; }
    void setText(const QString &t) override
    {
        texto = t;
        textos << t;
    }
};

// Messages and questions of a test: kept in order; questions are answered
// from a queue (no answer left: "no"). Installed while it lives.
struct MensagensFalsas : Utils::MessageSink
{
    QList<QStringList> mostradas;         // {kind, text, caption}
    QList<QStringList> perguntas;         // {text, caption}
    std::deque<bool> respostas;
    MensagensFalsas() { Utils::setMessageSink(this); }
    ~MensagensFalsas() override { Utils::setMessageSink(nullptr); }
    void show(const QString &kind, const QString &text, const QString &caption) override
    {
        mostradas << QStringList{kind, text, caption};
    }
    bool askYesNo(const QString &text, const QString &caption) override
    {
        perguntas << QStringList{text, caption};
        if (respostas.empty())
            return false;
        const bool r = respostas.front();
        respostas.pop_front();
        return r;
    }
};

// The main window for tests: records what it was asked and answers the
// dialogs from queues.
struct VisaoFalsa : app::VisaoPrincipal
{
    bool visivel = true, habilitada = true, espera = false, fechada = false, outraJanela = false;
    int atualizacoes = 0;
    QStringList eventos;                  // "mostrar 0", "habilitar 1", "frente", ...
    std::deque<std::optional<QString>> textos;  // answers of pedirTexto (empty: cancelled)
    std::deque<QString> arquivos;               // answers of escolherArquivo (empty: cancelled)
    QStringList perguntasTexto, filtrosArquivo;
    SinkGravador importar, manutencao, barra;
    bool painelImportarVisivel = false, painelManutencaoVisivel = false;

    void processarEventos() override {}
    void cursorEspera(bool e) override { espera = e; }
    void mostrar(bool v) override
    {
        visivel = v;
        eventos << QStringLiteral("mostrar %1").arg(v);
    }
    void habilitar(bool h) override
    {
        habilitada = h;
        eventos << QStringLiteral("habilitar %1").arg(h);
    }
    void trazerParaFrente() override { eventos << QStringLiteral("frente"); }
    void repintar() override {}
    void tornarJanelaPrincipal() override { eventos << QStringLiteral("principal"); }
    void fechar() override { fechada = true; }
    std::optional<QString> pedirTexto(const QString &titulo, const QString &rotulo) override
    {
        perguntasTexto << titulo + QLatin1Char('|') + rotulo;
        if (textos.empty())
            return std::nullopt;
        auto t = textos.front();
        textos.pop_front();
        return t;
    }
    QString escolherArquivo(const QString &filtro, const QString &) override
    {
        filtrosArquivo << filtro;
        if (arquivos.empty())
            return {};
        auto a = arquivos.front();
        arquivos.pop_front();
        return a;
    }
    Utils::ProgressSink &painelImportar() override { return importar; }
    Utils::ProgressSink &painelManutencao() override { return manutencao; }
    Utils::ProgressSink &barraManutencao() override { return barra; }
    void mostrarPainelImportar(bool v) override { painelImportarVisivel = v; }
    void mostrarPainelManutencao(bool v) override { painelManutencaoVisivel = v; }
    void atualizar() override { ++atualizacoes; }
    bool outraJanelaAberta() const override { return outraJanela; }
    // >>> window block
    Geometria geo;
    Geometria geometria() const override { return geo; }
    // <<< window block
};

} // namespace testsupport
