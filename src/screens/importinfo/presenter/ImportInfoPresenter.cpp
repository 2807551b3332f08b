/*
 * Runs the countdown behind the notice, builds its button caption and saves the user's display
 * choice. The remaining time is kept in milliseconds and shown in seconds, and the caption is
 * rebuilt after each subtraction.
 */
#include "screens/importinfo/presenter/ImportInfoPresenter.h"

#include "foundation/config/Configuracao.h"
#include "foundation/utils/Messages.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>

namespace screens {

ImportInfoTimings ImportInfoTimings::scaled(double factor) const
{
    // Written as a negated test so that NaN is refused along with values outside the range.
    if (!(factor > 0.0 && factor <= 1.0))
        return *this;
    ImportInfoTimings t = *this;
    // A factor of 0.25 gives 250 ms; a tiny one that rounds to 0 is raised to 1.
    t.tickMs = std::max(1, int(std::lround(tickMs * factor)));
    return t;
}

ImportInfoTimings ImportInfoTimings::fromEnvironment()
{
    const QByteArray v = qgetenv("Q_SCREEN_TIMING_SCALE");
    bool ok = false;
    const double f = v.toDouble(&ok);
    // An unset or non-numeric variable leaves the default tick.
    return ok ? ImportInfoTimings{}.scaled(f) : ImportInfoTimings{};
}

ImportInfoPresenter::ImportInfoPresenter(int tempoMs)
    : m_restanteMs(tempoMs), m_legenda(texto(QStringLiteral("&F10 Fechar"), tempoMs))
{
}

QString ImportInfoPresenter::texto(const QString &fechar, int restanteMs)
{
    // Whole seconds, truncated towards zero.
    return fechar + QStringLiteral("\r\n(") + QString::number(restanteMs / 1000) + QStringLiteral(" segundos)");
}

bool ImportInfoPresenter::passo()
{
    // The check comes before the subtraction, so zero stays visible for one tick: from 3000, three
    // ticks lead to 0 and the fourth returns true.
    if (m_restanteMs <= 0)
        return true;
    m_restanteMs -= kIntervaloMs;
    m_legenda = texto(QStringLiteral("F10 Fechar"), m_restanteMs);
    return false;
}

int gravaExibicao(Configuracao &cfg, bool naoExibir)
{
    cfg.EXIBIRTELAIMPORTACAO = naoExibir ? QStringLiteral("NAO") : QStringLiteral("SIM");
    const int r = cfg.Gravar();
    if (r == -1)
        Utils::ExibeMsg(QStringLiteral("AVIS"), QStringLiteral("Nao foi possível gravar as configurações"),
                        QStringLiteral("Erro gravando no FERROLO.INI"));
    return r;
}

} // namespace screens
