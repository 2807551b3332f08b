/*
 * Stands in for the windows and user data of the commercial terms dialogs, so their logic can be
 * tested without a screen. A test sets the answers first (sim, acao, the user's values), runs the
 * code against the fakes and then reads what they recorded. Counters and lists only grow, so
 * several runs on one fake add up. TermosTest supplies the real folders that order files leave and
 * arrive in.
 */
#pragma once

#include "control/ordercontroller/PedidoFixture.h"
#include "screens/commercialterms/presenter/DialogoEnvioRapido.h"
#include "screens/commercialterms/presenter/EnvioRapido.h"
#include "screens/order/conditions/CascataFalsa.h"

#include <QDir>

#include <functional>

namespace termostest {

// The dialog's form as a recording fake.
struct DialogoFalso : cascatateste::VisaoFalsa, commercialterms::VisaoDialogoEnvio
{
    // VisaoCondicoes through the cascade's recording fake.
    void setHabilitado(condicoes::Caixa c, bool h) override { VisaoFalsa::setHabilitado(c, h); }
    // The qualified call goes to the base's version without virtual dispatch; a plain call would
    // come back here and recurse without end.
    void setVisivel(condicoes::Caixa c, bool v) override { VisaoFalsa::setVisivel(c, v); }
    void focar(condicoes::Caixa c) override { VisaoFalsa::focar(c); }
    void abrirLista(condicoes::Caixa c) override { VisaoFalsa::abrirLista(c); }
    void fecharLista(condicoes::Caixa c) override { VisaoFalsa::fecharLista(c); }
    void listaAlterada(condicoes::Caixa c) override { VisaoFalsa::listaAlterada(c); }
    void setLinhasLista(condicoes::Caixa c, int l) override { VisaoFalsa::setLinhasLista(c, l); }
    QString textoDigitado() const override { return VisaoFalsa::textoDigitado(); }
    void setTextoDigitado(const QString &t) override { VisaoFalsa::setTextoDigitado(t); }
    void aviso(const QString &t) override { VisaoFalsa::aviso(t); }

    // Answered from the cascade fake's records: a box counts as visible unless it is in ocultas,
    // and as enabled unless it is in desabilitadas.
    bool visivel(condicoes::Caixa c) const override { return !ocultas.contains(c); }
    bool habilitado(condicoes::Caixa c) const override { return !desabilitadas.contains(c); }
    void mostrarPainelAlerta() override { ++paineis; }
    void mostrarBalao(condicoes::Caixa c, const QString &texto, const QString &, int) override
    {
        // Kept as box name, colon and text; the other two arguments are not recorded.
        baloes << cascatateste::nomeCaixa(c) + u':' + texto;
    }
    void ocultarBaloes() override {}
    bool perguntar(const QString &texto, const QString &) override
    {
        // Every question gets the same answer, taken from sim at the moment of the call.
        perguntas << texto;
        return sim;
    }
    void fechar() override { ++fechado; }

    int paineis = 0, fechado = 0;
    QStringList baloes, perguntas;
    bool sim = true;
};

// The status form as a recording fake; the dialog runs `acao` when shown.
struct StatusFalso : commercialterms::StatusEnvio
{
    void setDiretorio(const QString &t) override { diretorio = t; }
    void setMascara(const QString &t) override { mascara = t; }
    void setNomeArquivo(const QString &t) override
    {
        // Clearing the name leaves no entry, so nomes holds just the real names in the order they
        // were displayed.
        if (!t.isEmpty())
            nomes << t;
    }
    void setStatus(const QString &t) override { status = t; }
    // Only the latest step is kept: p = 1 and m = 2 give "1/2".
    void setProgresso(int p, int m) override { progresso = QStringLiteral("%1/%2").arg(p).arg(m); }
    void mostrar() override { ++mostrado; }
    void mostrarAlerta(const QString &t, bool ampliada) override
    {
        alerta = t;
        alertaAmpliada = ampliada;
    }
    void processarEventos() override {}
    void exibirDialogo(commercialterms::CondicaoComercialImpRapida &d) override
    {
        ++dialogos;
        // Activated before the action runs, so acao works on a dialog that is already live. No
        // event loop follows; the call returns as soon as acao does.
        d.ativar();
        acao(d);
    }

    // Must be set before a dialog is displayed, since calling an empty std::function throws.
    std::function<void(commercialterms::CondicaoComercialImpRapida &)> acao;
    QString diretorio, mascara, status, progresso, alerta;
    QStringList nomes;
    bool alertaAmpliada = false;
    int mostrado = 0, dialogos = 0;
};

struct UsuarioFalso : commercialterms::FonteUsuario
{
    int usuariosValidos() override { return usuarios; }
    void layoutMascara(int &codLayout, QString &m) override
    {
        // Both results go out through the reference parameters; by default the caller gets 3 and
        // "*.ped".
        codLayout = layout;
        m = mascara;
    }
    QString diretorioPedido() override { return pasta; }

    int usuarios = 1, layout = 3;
    QString mascara = QStringLiteral("*.ped"), pasta;
};

// The order fixture's database and settings, an upload folder (DIR1) and
// a folder of order files.
class TermosTest : public pedidotest::PedidoTest
{
protected:
    void SetUp() override
    {
        // Comes first, because the lines below use the base fixture's dir and settings.
        PedidoTest::SetUp();
        upload = dir.file(QStringLiteral("upload"));
        origem = dir.file(QStringLiteral("pedidos"));
        QDir().mkpath(upload);
        QDir().mkpath(origem);
        cfg().DIR1 = upload;
        usuario.pasta = origem;
    }

    // Gives a reference, so a test's assignment changes the settings object itself and not a copy.
    Configuracao &cfg() { return **configuracao; }

    QString arquivo(const QString &nome, const QByteArray &conteudo = "PEDIDO\r\n")
    {
        return testsupport::writeFile(origem + u'/' + nome, conteudo);
    }
    // Reads the folder anew on each call, leaves out subfolders and sorts by name, which keeps
    // list comparisons stable.
    QStringList enviados() const { return QDir(upload).entryList(QDir::Files, QDir::Name); }
    QStringList restantes() const { return QDir(origem).entryList(QDir::Files, QDir::Name); }

    UsuarioFalso usuario;
    QString upload, origem;
};

} // namespace termostest
