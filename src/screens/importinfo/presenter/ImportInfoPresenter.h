#pragma once

#include <QString>

class Configuracao;

namespace screens {

// The notice's clock. Its tick may be shortened (never lengthened) through
// the environment variable Q_SCREEN_TIMING_SCALE, a factor in (0, 1]; tests
// use it. The countdown itself always counts whole ticks of 1000 ms.
struct ImportInfoTimings
{
    int tickMs = 1000;

    ImportInfoTimings scaled(double factor) const;
    static ImportInfoTimings fromEnvironment();
};

// The countdown of the database update notice, started from
// TEMPOEXIBICAOTELAIMPORTACAO (milliseconds).
class ImportInfoPresenter
{
public:
    static constexpr int kIntervaloMs = 1000;

    explicit ImportInfoPresenter(int tempoMs);

    // The close button's caption: with its accelerator before the first
    // tick, without it afterwards.
    QString legenda() const { return m_legenda; }
    int restanteMs() const { return m_restanteMs; }

    // One tick of the clock; true when the notice closes now.
    bool passo();

private:
    static QString texto(const QString &fechar, int restanteMs);

    int m_restanteMs;
    QString m_legenda;
};

// EXIBIRTELAIMPORTACAO := "NAO" when the notice is not to be shown again,
// else "SIM", then the settings are written; a failure shows its message.
// Returns what Configuracao::Gravar returned.
int gravaExibicao(Configuracao &cfg, bool naoExibir);

} // namespace screens
