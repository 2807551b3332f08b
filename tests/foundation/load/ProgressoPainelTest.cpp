/*
 * Tests that ProgressoPainel forwards caption, range, position and repaint to the panel and bar it
 * is given, with small types that record what reaches them.
 */
#include "foundation/load/ImportaCarga.h"

#include <gtest/gtest.h>

namespace {

struct PainelComTexto
{
    QString texto() const { return atual; }
    void setTexto(const QString &t) { atual = t; }
    void repintar() { ++repinturas; }
    QString atual;
    int repinturas = 0;
};

// Has no texto(), so the caption cannot be read back from the panel and the adapter has to
// remember the last text itself.
struct PainelSemTexto
{
    void setTexto(const QString &t) { atual = t; }
    void repintar() {}
    QString atual;
};

struct Barra
{
    void setMaximo(int m) { maximo = m; }
    void setPosicao(int p) { posicao = p; }
    void repintar() { ++repinturas; }
    int maximo = 0;
    int posicao = 0;
    int repinturas = 0;
};

TEST(ProgressoPainel, CarriesTextAndBar)
{
    PainelComTexto painel;
    painel.atual = QStringLiteral("Legenda...");
    Barra barra;
    load::ProgressoPainel<PainelComTexto, Barra> p(&painel, &barra);
    EXPECT_EQ(p.text(), QStringLiteral("Legenda..."));   // the panel's own caption
    p.setMaximum(10);
    p.setPosition(4);
    p.setText(QStringLiteral("Gravando X 40%"));
    p.update();
    EXPECT_EQ(barra.maximo, 10);
    EXPECT_EQ(barra.posicao, 4);
    EXPECT_EQ(painel.atual, QStringLiteral("Gravando X 40%"));
    EXPECT_EQ(p.text(), QStringLiteral("Gravando X 40%"));
    // One repaint in all: the four calls together cost the panel no more than that.
    EXPECT_EQ(painel.repinturas, 1);

    PainelSemTexto sem;
    // A null bar is accepted, and setMaximum and setPosition then have no effect. text() stays
    // empty until the first setText.
    load::ProgressoPainel<PainelSemTexto, Barra> q(&sem, nullptr);   // no bar at all
    q.setMaximum(3);
    q.setPosition(1);
    EXPECT_EQ(q.text(), QString());
    q.setText(QStringLiteral("t"));
    EXPECT_EQ(q.text(), QStringLiteral("t"));
    EXPECT_EQ(sem.atual, QStringLiteral("t"));
}

} // namespace
