/*
 * Builds the real main window on top of the fixture's settings and checks that its widgets follow
 * the state of the logic object returned by principal(). The tests change that object, call
 * atualizar() or a logic method that reaches the window by itself, and then read the QAction,
 * QLabel, QTabBar or QTimer. Signals and events are sent by hand in place of a user. The set-up
 * gives each test a new window and a small html folder, with one page left outside it for the
 * browser checks.
 */
#include "JanelaFixture.h"

#include "app/janela/TFrmPrincipal.h"
#include "support/TextFit.h"

#include <QAction>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTimer>

namespace janelatest {
namespace {

// The real window, offscreen and never shown, over the same settings.
class JanelaQtTest : public JanelaTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the paths below are built from programa, which this
        // class does not set itself.
        JanelaTest::SetUp();
        html = programa + QStringLiteral("html/");
        testsupport::writeFile(html + QStringLiteral("index.htm"), "<p>Comunicado do dia</p>");
        testsupport::writeFile(html + QStringLiteral("outra.html"), "<p>Outra pagina</p>");
        // This page lies one level above html/, so it exists on disk but outside the folder the
        // browser may read.
        segredo = testsupport::writeFile(programa + QStringLiteral("segredo.html"), "<p>SEGREDO</p>");
        // The link has a path inside html/ but its target is outside, so a check on the path text
        // alone would accept it.
        QFile::link(segredo, html + QStringLiteral("atalho.html"));
        janela = std::make_unique<app::TFrmPrincipal>(QStringList{});
        // The timer test writes to cfg and expects this object to react, so Create() has to give
        // access to the settings the fixture uses.
        janela->principal().configuracao = Configuracao::Create();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the window is destroyed while everything the base fixture set up
        // still exists.
        janela.reset();
        JanelaTest::TearDown();
    }

    QString html, segredo;
    std::unique_ptr<app::TFrmPrincipal> janela;
};

TEST_F(JanelaQtTest, MenuComTodosOsItens)
{
    for (const Principal::ItemMenu &item : Principal::menuPadrao()) {
        SCOPED_TRACE(item.componente.toStdString());
        QAction *acao = janela->acaoMenu(item.componente);
        ASSERT_NE(acao, nullptr);
        EXPECT_EQ(acao->text(), item.caption);
        // QAction::isVisible() reports the action's own flag, so it can be compared although the
        // window is not shown yet.
        EXPECT_EQ(acao->isVisible(), item.visivel);
    }
    // Fixed expectations beside the loop: a wrong flag in menuPadrao() would reach the window too,
    // and the loop would still pass.
    EXPECT_FALSE(janela->acaoMenu(QStringLiteral("mnuCargaCompleta"))->isVisible());
    EXPECT_FALSE(janela->acaoMenu(QStringLiteral("mmuAjuda"))->isVisible());
    EXPECT_TRUE(janela->acaoMenu(QStringLiteral("Importarcargatxt1"))->isVisible());

    // The hidden "Importar" is shown when the logic asks for it.
    janela->principal().itemMenu(QStringLiteral("mnuImportarCargaBanco"))->visivel = true;
    // Setting the flag in the logic does not touch the QAction; atualizar() carries it over.
    janela->atualizar();
    EXPECT_TRUE(janela->acaoMenu(QStringLiteral("mnuImportarCargaBanco"))->isVisible());

    // Separators where the form has them.
    auto antes = [&](const char *componente) {
        QAction *acao = janela->acaoMenu(QString::fromLatin1(componente));
        // The first associated object has to be the QMenu holding the action; its actions() list
        // the neighbours in display order.
        const QList<QAction *> irmas = acao->associatedObjects().isEmpty()
            ? QList<QAction *>()
            : qobject_cast<QMenu *>(acao->associatedObjects().constFirst())->actions();
        // The index is -1 when the action is not found and 0 when nothing precedes it; i > 0
        // excludes both.
        const int i = irmas.indexOf(acao);
        return i > 0 && irmas.at(i - 1)->isSeparator();
    };
    EXPECT_TRUE(antes("mnuSair"));
    EXPECT_TRUE(antes("LayoutQuillotra1"));
    EXPECT_TRUE(antes("mnuExportar"));
    EXPECT_TRUE(antes("mnuConsultaPreco"));
    EXPECT_TRUE(antes("ltimoEspelho1"));
    // Counter-example that keeps the helper honest: no separator stands directly before this item.
    EXPECT_FALSE(antes("mnuNovo"));

    // A menu action runs through the logic: "Sair" closes the window.
    janela->show();
    // The window is shown first, since isVisible() would otherwise be false without "Sair" doing
    // anything.
    janela->acaoMenu(QStringLiteral("mnuSair"))->trigger();
    EXPECT_FALSE(janela->isVisible());
}

TEST_F(JanelaQtTest, RotulosDeAcaoEReal)
{
    for (const Principal::RotuloAcao &r : Principal::rotulosAcao()) {
        QLabel *l = janela->rotulo(r.componente);
        ASSERT_NE(l, nullptr) << r.componente.toStdString();
        EXPECT_EQ(l->text(), r.caption);
        EXPECT_FALSE(l->isEnabled());   // until start-up ends
    }
    janela->principal().acoesHabilitadas = true;
    janela->atualizar();
    QLabel *novo = janela->rotulo(QStringLiteral("lblNovoPedido"));
    EXPECT_TRUE(novo->isEnabled());
    // The enter event is made by hand because no real mouse moves here. The highlight must arrive
    // in the logic as rotuloRealcado and come back as a colour on this label alone.
    QEnterEvent entrar(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(novo, &entrar);
    EXPECT_EQ(janela->principal().rotuloRealcado, QStringLiteral("lblNovoPedido"));
    EXPECT_EQ(novo->palette().color(QPalette::WindowText), QColor(0xA3, 0xCD, 0x45));
    EXPECT_EQ(janela->rotulo(QStringLiteral("lblSair"))->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
    QEvent sair(QEvent::Leave);
    QCoreApplication::sendEvent(novo, &sair);
    EXPECT_EQ(novo->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
}

TEST_F(JanelaQtTest, NavegadorSoLeArquivosDaPastaHtml)
{
    app::NavegadorLocal *web = janela->navegador(0);
    ASSERT_NE(web, nullptr);
    EXPECT_TRUE(web->toPlainText().contains(QStringLiteral("Comunicado do dia")));
    // Remembered so that each refused address can be shown to leave the current page in place.
    const QUrl comunicado = web->source();

    const QList<QUrl> recusados = {
        QUrl::fromLocalFile(segredo),
        QUrl(QStringLiteral("../segredo.html")),
        QUrl::fromLocalFile(html + QStringLiteral("atalho.html")),   // a link to a file outside
        QUrl(QStringLiteral("http://example.com/index.htm")),
        QUrl(QStringLiteral("qrc:/index.htm")),
        QUrl::fromLocalFile(html + QStringLiteral("nao_existe.html")),
    };
    for (const QUrl &url : recusados) {
        SCOPED_TRACE(url.toString().toStdString());
        EXPECT_FALSE(web->permitido(url));
        // Checked apart from setSource() because QTextBrowser also calls loadResource() for what a
        // page embeds, such as images.
        EXPECT_FALSE(web->loadResource(QTextDocument::HtmlResource, url).isValid());
        web->setSource(url);
        EXPECT_EQ(web->source(), comunicado);
        EXPECT_FALSE(web->toPlainText().contains(QStringLiteral("SEGREDO")));
    }
    // After all the refusals a plain relative name inside html/ still loads.
    web->setSource(QUrl(QStringLiteral("outra.html")));
    EXPECT_TRUE(web->toPlainText().contains(QStringLiteral("Outra pagina")));
}

TEST_F(JanelaQtTest, AbasELarguraDaBarra)
{
    QTabBar *abas = janela->tabBar();
    // All four tabs exist from the start and are only shown or hidden, so a tab's index equals its
    // page number.
    EXPECT_EQ(abas->count(), 4);
    EXPECT_EQ(abas->tabText(3), QStringLiteral("Nota     "));
    EXPECT_TRUE(abas->isTabVisible(0));
    EXPECT_FALSE(abas->isTabVisible(1));
    EXPECT_EQ(abas->width(), 120);

    testsupport::writeFile(html + QStringLiteral("retornos.html"), "<p>Resumo recebido</p>");
    janela->principal().exibirPagina(1, true);
    EXPECT_TRUE(abas->isTabVisible(1));
    EXPECT_EQ(abas->currentIndex(), 1);
    // The width follows the visible tabs: 120 for the first alone, 85 more once tab 1 is shown.
    EXPECT_EQ(abas->width(), 205);
    EXPECT_TRUE(janela->navegador(1)->toPlainText().contains(QStringLiteral("Resumo recebido")));

    // Emitting the signal stands for a click on the tab's close button. Tab 1 gets hidden, while
    // the same request for tab 0 has no effect.
    emit abas->tabCloseRequested(1);
    EXPECT_FALSE(abas->isTabVisible(1));
    EXPECT_EQ(abas->width(), 120);
    emit abas->tabCloseRequested(0);
    EXPECT_TRUE(abas->isTabVisible(0));
}

TEST_F(JanelaQtTest, TimersSeguemALogica)
{
    EXPECT_FALSE(janela->relogio()->isActive());
    EXPECT_EQ(janela->relogio()->interval(), 1000);
    // The clock starts when start-up enables the action labels.
    janela->principal().acoesHabilitadas = true;
    janela->atualizar();
    EXPECT_TRUE(janela->relogio()->isActive());
    EXPECT_TRUE(janela->findChild<QLabel *>(QStringLiteral("lblHora"))->text().startsWith(QStringLiteral("Hoje: ")));

    cfg->ACCESSMODE = 4;
    cfg->RETORNOAUTOMATICO = QStringLiteral("SIM");
    // The setting is in minutes and the QTimer in milliseconds: 2 * 60000 = 120000.
    cfg->INTERVALORETORNOAUTOMATICO = 2;
    janela->principal().configurarTimerRetorno();
    EXPECT_TRUE(janela->timerRetorno()->isActive());
    EXPECT_EQ(janela->timerRetorno()->interval(), 120000);
    cfg->ACCESSMODE = 1;
    // The same call must also stop a timer that is already running, here because the access mode
    // changed.
    janela->principal().configurarTimerRetorno();
    EXPECT_FALSE(janela->timerRetorno()->isActive());
}

TEST(FiltroQt, FiltrosDelphi)
{
    // A Delphi filter alternates label and patterns, separated by "|". Qt wants the patterns in
    // brackets after the label.
    EXPECT_EQ(app::TFrmPrincipal::filtroQt(QStringLiteral("Documento XML|*.xml")), QStringLiteral("Documento XML (*.xml)"));
    // The label already ends with its pattern, so it must not be added twice.
    EXPECT_EQ(app::TFrmPrincipal::filtroQt(QStringLiteral("Banco de dados Firebird (*.fdb)|*.fdb")),
              QStringLiteral("Banco de dados Firebird (*.fdb)"));
    // Within a pair ";" becomes a blank, and between pairs "|" becomes ";;".
    EXPECT_EQ(app::TFrmPrincipal::filtroQt(QStringLiteral("Textos|*.txt;*.atu|Todos|*.*")),
              QStringLiteral("Textos (*.txt *.atu);;Todos (*.*)"));
}

// The main window at the two work areas the screens are made for: no text
// wider than its box, no control outside the window.
TEST_F(JanelaQtTest, EveryTextFitsAtBothWorkAreas)
{
    for (QSize s : {QSize(1024, 768), QSize(1280, 800)}) {
        janela->resize(s);
        janela->show();
        // Pending resize and layout events have to be handled before the texts are measured
        // against their boxes.
        QCoreApplication::processEvents();
        const QStringList p = testsupport::naoCabem(janela.get());
        EXPECT_TRUE(p.isEmpty()) << p.join(u'\n').toStdString();
    }
}

} // namespace
} // namespace janelatest
