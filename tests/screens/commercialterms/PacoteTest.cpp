// The real _CommercialTermsScreen package on a fixture database, driven
// with keys.
#include "TermosFixture.h"

#include "foundation/utils/PackageLoader.h"
#include "foundation/utils/Package.h"
#include "support/TextFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

using namespace termostest;

// Acts once on the modal window of that name when it is active.
class Condutor
{
public:
    // Polls every 10 ms instead of acting directly, because the form runs modally and blocks the
    // test; its own event loop delivers the ticks. Create the object before the call that opens
    // the form and keep it alive until that call returns. The callback holds this, so m_timer ends
    // with the object and no tick can arrive later.
    Condutor(const QString &nome, std::function<void(QWidget *)> acao)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, nome, acao] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || w->objectName() != nome)
                return;
            // An open list would take the keys first.
            if (QWidget *lista = QApplication::activePopupWidget()) {
                // Closes the list and waits for the next tick, so that the window is looked at
                // afresh before any key is sent.
                lista->close();
                return;
            }
            if (!w->isActiveWindow()) {
                // Activation may take effect only later, and the focus widget that tecla relies on
                // needs an active window, hence another tick.
                w->activateWindow();
                return;
            }
            // Stopped before the action: if acao runs the event loop, another tick would otherwise
            // enter it a second time.
            m_timer.stop();
            ++vezes;
            acao(w);
        });
        m_timer.start(10);
    }
    // Stays 0 when the named window never came up, which lets a test tell "not shown" from "shown
    // and answered".
    int vezes = 0;

private:
    QTimer m_timer;
};

void tecla(QWidget *w, Qt::Key key)
{
    // The focused widget gets the key, as with a real keystroke; w is the fallback when nothing
    // has the focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, key);
}

// Texts read in an action are compared after chama has closed the package, so they need storage of
// their own.
QString copia(const QString &s) { return Utils::detail::ownedCopy(s); }

class Pacote : public TermosTest
{
protected:
    void SetUp() override
    {
        TermosTest::SetUp();
        insere("CLIENTE", {{"CODCLIENTE", -1}, {"NOME", "SELECIONE UM CLIENTE"}});
        insere("FILIAL", {{"CODFILIAL", -1}, {"NOME", "SELECIONE UMA FILIAL"}});
        insere("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", -1}, {"DESCRICAO", "SELECIONE"}});
        ASSERT_TRUE(QDir().mkpath(programa + QStringLiteral("bpl")));
        arquivoPacote = programa + QStringLiteral("bpl/_CommercialTermsScreen.Bpl");
        // QFile::copy does not overwrite, so the target folder must not hold the package yet. A
        // failed assertion here also keeps the test body from running.
        ASSERT_TRUE(QFile::copy(QStringLiteral(Q_TEST_DIST_DIR "/bpl/_CommercialTermsScreen.Bpl"), arquivoPacote));
        // Puts lib beside bpl, the same layout as in the distribution folder the package was
        // copied from.
        ASSERT_TRUE(QFile::link(QStringLiteral(Q_TEST_DIST_DIR "/lib"), programa + QStringLiteral("lib")));
        Utils::diretorioBpl = QStringLiteral("bpl\\");
    }

    void TearDown() override
    {
        // Checks that each opened handle was closed again, before the base class tears down its
        // part.
        EXPECT_EQ(Utils::Package::openCount(arquivoPacote), 0);
        Utils::diretorioBpl.clear();
        TermosTest::TearDown();
    }

    // Opens the package, runs one entry point and closes it again. It blocks while a form is up,
    // so a Condutor must already be waiting to answer it. The "?" survives if the entry point
    // stores no result, and then matches no expected answer.
    QString chama(const char *entrada, const QVariant &argumento = {})
    {
        Utils::ModuleHandle h = Utils::AbreBpl(QStringLiteral("_CommercialTermsScreen"), QStringLiteral("bpl\\"));
        // Not an ASSERT, which would need a function returning void.
        EXPECT_NE(h, nullptr) << mensagens.textos.join(u'\n').toStdString();
        QString r = QStringLiteral("?");
        Utils::ExecutaBplVariant(h, argumento, QString::fromLatin1(entrada), r);
        Utils::fechardBpl(h);
        return r;
    }

    QString arquivoPacote;
};

TEST_F(Pacote, TheConditionsFormStoresWithF8AndLeavesTheSettingsWithF10)
{
    cfg().FILIAL = 1;
    cfg().LERTVARQUIVO = 1;
    cfg().CLIENTE = 0;
    bool lerTvMarcado = false, pagamentoHabilitado = true;
    QString legenda;
    QStringList naoCabem;
    {
        // The widgets are read before F10, while the form is still up. The enclosing block ends
        // this driver before the next one starts; had it never fired, it could otherwise act on
        // the second form.
        Condutor c(QStringLiteral("FrmCondicaoComercial"), [&](QWidget *w) {
            legenda = copia(w->windowTitle());
            for (const QString &l : testsupport::naoCabem(w))
                naoCabem << copia(l);
            lerTvMarcado = w->findChild<QCheckBox *>(QStringLiteral("chkLerTV"))->isChecked();
            pagamentoHabilitado = w->findChild<QComboBox *>(QStringLiteral("dblCmbTV"))->isEnabled();
            tecla(w, Qt::Key_F10);
        });
        EXPECT_EQ(chama("IniciarProcesso", 2), QStringLiteral("0"));
        EXPECT_EQ(c.vezes, 1);
    }
    EXPECT_EQ(legenda, QStringLiteral("Condições Comerciais"));
    EXPECT_TRUE(naoCabem.isEmpty()) << naoCabem.join(u'\n').toStdString();
    EXPECT_TRUE(lerTvMarcado);
    EXPECT_FALSE(pagamentoHabilitado);
    // Still 0 after F10, so the client 1 found below can only come from the F8 run.
    EXPECT_EQ(cfg().CLIENTE, 0);

    {
        Condutor c(QStringLiteral("FrmCondicaoComercial"), [](QWidget *w) { tecla(w, Qt::Key_F8); });
        EXPECT_EQ(chama("IniciarProcesso", 2), QStringLiteral("1"));
    }
    // Joined into one text, so that a mismatch shows all four settings at once.
    EXPECT_EQ(QStringLiteral("%1/%2/%3/%4").arg(cfg().CLIENTE).arg(cfg().FILIAL).arg(cfg().TIPOFATURAMENTOQUILLOTRA)
                  .arg(cfg().LERTVARQUIVO),
              QStringLiteral("1/1/1/1"));
    EXPECT_TRUE(mensagens.textos.isEmpty()) << mensagens.textos.join(u'\n').toStdString();
}

TEST_F(Pacote, FastSendingMovesTheFilesAfterF8OrShowsItsAlert)
{
    // Nothing configured: the status form stays up with its alert until F10.
    QString alerta;
    {
        Condutor c(QStringLiteral("FrmCondicaoComercialImpRapidaStatus"), [&](QWidget *w) {
            // Only a direct child of the form counts, not a frame of the same name nested deeper.
            const auto *area = w->findChild<QFrame *>(QStringLiteral("shapeAlerta"), Qt::FindDirectChildrenOnly);
            alerta = copia(area->findChild<QLabel *>(QStringLiteral("lblAlerta"))->text());
            tecla(w, Qt::Key_F10);
        });
        EXPECT_EQ(chama("IniciarProcesso2", 2), QStringLiteral("0"));
        EXPECT_EQ(c.vezes, 1);
    }
    EXPECT_TRUE(alerta.startsWith(QStringLiteral("Não foi configurado corretamente"))) << alerta.toStdString();

    // Two files of the settings' folder, the typed condition "12" and F8.
    cfg().CODLAYOUT = 1;
    cfg().ULTIMODIRETORIOSELECIONADO = origem;
    // The mask is in lower case and the files in upper case: both must still be picked up.
    cfg().ULTIMOFILTROARQUIVOIMPORTACAO = QStringLiteral("*.ped");
    arquivo(QStringLiteral("A.PED"));
    arquivo(QStringLiteral("B.PED"));
    QString nome;
    {
        // Names are compared whole, so the status form, whose name merely starts with this one,
        // does not trigger the action.
        Condutor c(QStringLiteral("FrmCondicaoComercialImpRapida"), [&](QWidget *w) {
            nome = copia(w->findChild<QLabel *>(QStringLiteral("lblNomeArquivo"))->text());
            // The digits go straight to the field, whatever has the focus; F8 then goes to the
            // focused widget.
            QTest::keyClicks(w->findChild<QLineEdit *>(QStringLiteral("edtTV")), QStringLiteral("12"));
            tecla(w, Qt::Key_F8);
        });
        EXPECT_EQ(chama("IniciarProcesso2", QVariant()), QStringLiteral("1"));
        EXPECT_EQ(c.vezes, 1);
    }
    EXPECT_EQ(nome, QStringLiteral("A.PED"));
    EXPECT_TRUE(restantes().isEmpty());
    // Each file arrives with a running number and a text file of the same number: A.PED becomes
    // 1_A.PED beside 1_opcao.txt, B.PED becomes 2_B.PED beside 2_opcao.txt.
    EXPECT_EQ(enviados(), QStringList({"1_A.PED", "1_opcao.txt", "2_B.PED", "2_opcao.txt"}));
    // The typed "12" is stored padded to three digits behind a Z.
    EXPECT_EQ(cfg().FORMADECOMPRATEXTUAL, QStringLiteral("Z012"));
    EXPECT_TRUE(mensagens.textos.isEmpty()) << mensagens.textos.join(u'\n').toStdString();
}

TEST_F(Pacote, VersionMarker)
{
    EXPECT_EQ(Utils::extraiVersao(QStringLiteral("_CommercialTermsScreen.Bpl")), QStringLiteral("1.4.1.9"));
}

} // namespace
