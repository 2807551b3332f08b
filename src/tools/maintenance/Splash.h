#pragma once

#include <QString>

// The splash of the maintenance programs: a presenter that counts the steps
// and a thin window (TSplash) that shows them.
namespace maintenance {

class SplashView
{
public:
    virtual ~SplashView() = default;
    virtual void setStepText(const QString &text) = 0;
    virtual void repaintNow() = 0;
};

class SplashPresenter
{
public:
    explicit SplashPresenter(SplashView *view = nullptr) : m_view(view) {}
    void setView(SplashView *view) { m_view = view; }

    void step(const QString &text);
    QString stepText() const { return m_text; }
    int steps() const { return m_steps; }

    static QString textoInicial() { return QStringLiteral("Inicializando"); }

private:
    SplashView *m_view = nullptr;
    QString m_text = textoInicial();
    int m_steps = 0;
};

// Where a program's window goes under the splash.
struct Posicao
{
    int splashTop = 0;
    int windowTop = 0;
    int windowLeft = 0;
};
Posicao posicionarJanela(int screenHeight, int splashTop, int splashLeft, int splashHeight,
                         int windowHeight, int logHeight);

// The logo: <current folder>/Sistema/splash.jpg, then <current folder>/splash.jpg
// (the later one wins); empty when neither exists.
QString arquivoLogo(const QString &currentFolder);

inline constexpr int SplashWidth = 590;
inline constexpr int SplashHeight = 250;

} // namespace maintenance
