// The conditions form for imported order files: its boxes by mode and the
// settings it stores.
#include "TermosFixture.h"

#include "screens/commercialterms/presenter/CondicaoComercial.h"

#include <QFile>

namespace {

using namespace termostest;
using commercialterms::Marca;
using condicoes::Caixa;

// Joins the recording combo box fake to the interface the form's logic expects. The calls name
// VisaoFalsa explicitly because an unqualified call would reach the override itself and never
// return.
struct FormFalso : cascatateste::VisaoFalsa, commercialterms::VisaoCondicaoComercial
{
    void setHabilitado(Caixa c, bool h) override { VisaoFalsa::setHabilitado(c, h); }
    void setVisivel(Caixa c, bool v) override { VisaoFalsa::setVisivel(c, v); }
    void focar(Caixa c) override { VisaoFalsa::focar(c); }
    void abrirLista(Caixa c) override { VisaoFalsa::abrirLista(c); }
    void fecharLista(Caixa c) override { VisaoFalsa::fecharLista(c); }
    void listaAlterada(Caixa c) override { VisaoFalsa::listaAlterada(c); }
    void setLinhasLista(Caixa c, int l) override { VisaoFalsa::setLinhasLista(c, l); }
    QString textoDigitado() const override { return VisaoFalsa::textoDigitado(); }
    void setTextoDigitado(const QString &t) override { VisaoFalsa::setTextoDigitado(t); }
    void aviso(const QString &t) override { VisaoFalsa::aviso(t); }

    // The enum value is the index, so the three-element arrays hold as long as the Marca values
    // stay within 0 to 2.
    void setMarcaVisivel(Marca m, bool v) override { visiveis[int(m)] = v; }
    void setMarcado(Marca m, bool v) override { marcas[int(m)] = v; }
    bool marcado(Marca m) const override { return marcas[int(m)]; }
    // Counted and not just flagged, so that a second close would show.
    void fechar() override { ++fechado; }

    bool visiveis[3] = {true, true, true};
    bool marcas[3] = {false, false, false};
    int fechado = 0;
};

class CondicaoComercial : public TermosTest
{
protected:
    // The eight stored settings, read back after the settings object was
    // released and created again.
    QString armazenado()
    {
        // The old reference has to go first: assigning a new one directly would create it while
        // the old one still keeps the settings object alive, and nothing would be read back.
        // References taken from cfg() earlier belong to the released object, so the tests fetch
        // cfg() again after this call.
        configuracao.reset();
        configuracao = std::make_unique<Configuracao::Ref>();
        const Configuracao &c = cfg();
        return QStringLiteral("%1/%2/%3/%4/%5 todos=%6 cliente=%7 tv=%8")
            .arg(c.CLIENTE)
            .arg(c.FILIAL)
            .arg(c.TIPOFATURAMENTOQUILLOTRA)
            .arg(c.FORMADECOMPRA)
            .arg(c.FORMADECOMPRATEXTUAL)
            .arg(c.INFORMACAOCOMERCIALPARATODOSARQUIVOS)
            .arg(c.LERCLIENTEDOARQUIVO)
            .arg(c.LERTVARQUIVO);
    }

    // Created anew for each test, so counters and marks start from their defaults.
    FormFalso form;
    cascatateste::FonteFalsa fonte;
};

TEST_F(CondicaoComercial, TheModeDecidesTheBoxesAndF8StoresTheChoices)
{
    struct Caso
    {
        const char *caso;
        int modo;
        int lerTv;                  // stored before
        bool visiveis[3];           // read customer, read payment, apply to all
        bool pagamentoHabilitado;
        const char *armazenado;
    };
    const Caso casos[] = {
        {"mode 0", 0, 1, {true, false, true}, true, "7/4/2/16/ todos=1 cliente=1 tv=0"},
        {"mode 2 reading the payment", 2, 1, {false, true, true}, false, "7/4/2/-1/ todos=1 cliente=1 tv=1"},
        {"mode 5", 5, 0, {false, false, false}, true, "7/4/2/16/ todos=1 cliente=1 tv=0"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        // The local name hides the method, hence this->. It is bound again in each turn because
        // armazenado() replaces the settings object at the end of the turn before.
        Configuracao &cfg = this->cfg();
        cfg.CLIENTE = 7;
        cfg.FILIAL = 4;
        cfg.TIPOFATURAMENTOQUILLOTRA = 2;
        cfg.FORMADECOMPRA = 16;
        cfg.FORMADECOMPRATEXTUAL.clear();
        cfg.INFORMACAOCOMERCIALPARATODOSARQUIVOS = 1;
        cfg.LERCLIENTEDOARQUIVO = 1;
        cfg.LERTVARQUIVO = c.lerTv;
        // Drops the marks, disabled boxes and close count of the case before; the check for
        // exactly one close depends on it.
        form = FormFalso();
        commercialterms::TelaCondicaoComercial tela(form, fonte, cfg, c.modo);
        tela.ativar();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(form.visiveis[i], c.visiveis[i]) << i;
        // A stored 1 is not enough: the first row has it in mode 0 and the mark must stay off.
        EXPECT_EQ(form.marcas[int(Marca::LerCondicao)], c.modo == 2 && c.lerTv == 1);
        EXPECT_EQ(!form.desabilitadas.contains(Caixa::CondicaoPagamento), c.pagamentoHabilitado);
        tela.processar();
        EXPECT_EQ(tela.resultado, 1);
        EXPECT_EQ(form.fechado, 1);
        EXPECT_EQ(armazenado(), QString::fromUtf8(c.armazenado));
    }
    EXPECT_TRUE(mensagens.textos.isEmpty());
}

TEST_F(CondicaoComercial, F10AndARefusedCheckLeaveTheSettingsUntouched)
{
    cfg().CLIENTE = 9;
    cfg().LERCLIENTEDOARQUIVO = 0;
    // armazenado() drops the object in memory, so the values have to be written before it can read
    // them back.
    cfg().Gravar();
    const QString antes = armazenado();
    // Makes sure the 9 really was stored; otherwise comparing before and after could succeed on
    // defaults alone.
    ASSERT_TRUE(antes.startsWith(u"9/")) << antes.toStdString();
    commercialterms::TelaCondicaoComercial tela(form, fonte, cfg(), 1);
    tela.ativar();
    // The stored customer is not in the list: three rows wait for a choice.
    fonte.listaClientes.linhas.push_back({8, "8 - DROGARIA"});
    // Runs again so that the form meets the longer list. Customer 9 matches none of its rows, so
    // the box has no choice and its key is -1.
    tela.ativar();
    EXPECT_EQ(tela.cascata.chave(Caixa::Cliente), -1);
    // Changes something on the form that F8 would store. The refused check must keep it out, so
    // cliente still reads 0 at the end.
    form.marcas[int(Marca::LerCliente)] = true;
    tela.processar();
    EXPECT_EQ(form.avisos, QStringList{"Selecione um cliente!"});
    EXPECT_EQ(tela.resultado, 0);
    tela.finalizar();
    EXPECT_EQ(tela.resultado, 0);
    // One close in total, and it comes from finalizar(): the refused processar() left the form
    // open.
    EXPECT_EQ(form.fechado, 1);
    EXPECT_EQ(armazenado(), antes);
}

TEST_F(CondicaoComercial, ASettingsWriteThatFailsKeepsTheFormOpen)
{
    cfg().CLIENTE = 7;
    cfg().FILIAL = 4;
    cfg().TIPOFATURAMENTOQUILLOTRA = 2;
    cfg().FORMADECOMPRA = 16;
    commercialterms::TelaCondicaoComercial tela(form, fonte, cfg(), 0);
    tela.ativar();
    // The settings file cannot be written any more.
    ASSERT_TRUE(QFile::remove(programa + QStringLiteral("FERROLO.INI")));
    // A folder under the file's name makes the write fail for any user, whereas removing write
    // permission would not stop root.
    ASSERT_TRUE(QDir().mkpath(programa + QStringLiteral("FERROLO.INI")));
    tela.processar();
    EXPECT_EQ(tela.resultado, 0);
    EXPECT_EQ(form.fechado, 0);
    EXPECT_TRUE(form.avisos.isEmpty());   // the choices passed their checks
    // The failed write is reported through the message box, a different channel from the form's
    // own avisos, which stay empty.
    ASSERT_EQ(mensagens.textos.size(), 1);
    EXPECT_TRUE(mensagens.textos[0].startsWith(u"AVIS|")) << mensagens.textos[0].toStdString();
}

} // namespace
