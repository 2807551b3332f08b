/*
 * Checks that Utils::PainelEBarra makes one progress sink out of two. The caption is written to
 * and read from the panel, the maximum and position go to the bar, and update() reaches both.
 * Painel and Barra keep the last values they were given and count their repaints for the test to
 * compare.
 */
#include "foundation/utils/Progress.h"

#include <gtest/gtest.h>

namespace {

struct Painel : Utils::ProgressSink
{
    QString text() const override { return atual; }
    void setText(const QString &t) override { atual = t; }
    void update() override { ++repinturas; }
    QString atual;
    int repinturas = 0;
};

struct Barra : Utils::ProgressSink
{
    void setMaximum(int m) override { maximo = m; }
    void setPosition(int p) override { posicao = p; }
    void update() override { ++repinturas; }
    int maximo = 0;
    int posicao = 0;
    int repinturas = 0;
};

TEST(Progress, PanelAndBarAsOneSink)
{
    Painel painel;
    painel.atual = QStringLiteral("Legenda...");
    Barra barra;
    Utils::PainelEBarra p(&painel, &barra);
    EXPECT_EQ(p.text(), QStringLiteral("Legenda..."));   // the panel's own caption
    p.setMaximum(10);
    p.setPosition(4);
    p.setText(QStringLiteral("Gravando X 40%"));
    p.update();
    EXPECT_EQ(barra.maximo, 10);
    EXPECT_EQ(barra.posicao, 4);
    EXPECT_EQ(painel.atual, QStringLiteral("Gravando X 40%"));
    EXPECT_EQ(p.text(), QStringLiteral("Gravando X 40%"));
    // Setting the caption does not repaint the panel; its single repaint comes from update().
    EXPECT_EQ(painel.repinturas, 1);
    EXPECT_EQ(barra.repinturas, 2);   // after the maximum and at the update

    // Either pointer may be null, so each call has to check before forwarding.
    Utils::PainelEBarra semNada(nullptr, nullptr);   // neither panel nor bar
    semNada.setMaximum(3);
    semNada.setPosition(1);
    semNada.setText(QStringLiteral("t"));
    semNada.update();
    EXPECT_EQ(semNada.text(), QString());
}

} // namespace
