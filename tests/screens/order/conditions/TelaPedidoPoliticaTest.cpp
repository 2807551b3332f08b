// The order screen's policy of the cascade picks the rows the order screen
// picks, on the same database.
#include "CascataFalsa.h"
#include "screens/order/conditions/FonteCondicoesBanco.h"
#include "screens/order/presenter/TelaFixture.h"

#include <functional>

namespace {

using condicoes::Caixa;
using pedidotela::Controle;

const std::pair<Caixa, Controle> caixas[] = {
    {Caixa::Cliente, Controle::Cliente},
    {Caixa::FilialDestino, Controle::FilialDestino},
    {Caixa::Filial, Controle::Filial},
    {Caixa::ClasseCondicao, Controle::ClasseCondicao},
    {Caixa::CondicaoPagamento, Controle::CondicaoPagamento},
    {Caixa::CondicaoDigitada, Controle::CondicaoDigitada},
};

// Gives -1 for a closed or empty list, the same number as a current row whose key is -1, so the
// summary does not tell these cases apart.
int chave(const ds::DataSet &lista, const char *campo)
{
    return lista.isActive() && !lista.isEmpty() ? lista.current().asInteger(QString::fromLatin1(campo)) : -1;
}

// Keys, focus, last list opened, disabled boxes, typed box shown.
QString resumo(const QList<int> &chaves, const QString &foco, const QString &aberta, const QStringList &desabilitadas,
               bool digitada)
{
    QStringList k;
    for (int c : chaves)
        k << QString::number(c);
    return k.join(u'/') + QStringLiteral(" foco=") + foco + QStringLiteral(" aberta=") + aberta
           + QStringLiteral(" desab=") + desabilitadas.join(u',') + QStringLiteral(" digitada=") + QString::number(digitada);
}

// Runs the same database through the real screen (daTela) and through the cascade with the order
// screen's policy (daCascata). Both reduce their end state to one line made by resumo, so a single
// string comparison covers keys, focus, opened list, disabled boxes and the typed box.
class PoliticaDaTela : public telatest::TelaTest
{
protected:
    QString daTela()
    {
        // The recorder is cleared before the screen opens, otherwise focus and openings from the
        // previous case would enter this summary.
        visao = {};
        telatest::TelaGravando &t = abre();
        QString foco, aberta;
        QStringList desabilitadas;
        for (const auto &[caixa, controle] : caixas) {
            if (visao.foco == controle)
                foco = cascatateste::nomeCaixa(caixa);
            // Only the last opening counts, which matches ultimaAberta on the cascade's side.
            if (!visao.aberturas.isEmpty() && visao.aberturas.last() == controle)
                aberta = cascatateste::nomeCaixa(caixa);
            if (!visao.habilitado(controle))
                desabilitadas << cascatateste::nomeCaixa(caixa);
        }
        return resumo({chave(t.cdsCliente, "CODCLIENTE"), chave(t.cdsPromocao, "CODPROMOCAO"), chave(t.cdsFilial, "CODFILIAL"),
                       chave(t.cdsTipoFaturamento, "CODTIPOFATURAMENTO"), chave(t.cdsTV, "CODFORMADECOMPRA")},
                      foco, aberta, desabilitadas, visao.visivel(Controle::CondicaoDigitada));
    }

    QString daCascata()
    {
        cascatateste::VisaoFalsa v;
        // VisaoFalsa starts with every box visible. The typed box is hidden here first, so that
        // digitada=1 can only come from the cascade showing it.
        v.ocultas.insert(Caixa::CondicaoDigitada);
        condicoes::FonteCondicoesBanco fonte;
        condicoes::CascataCondicoes cascata(condicoes::politicaTelaPedido(), v, fonte);
        cascata.carregaClientes();
        QStringList desabilitadas;
        // Walks the boxes in the table's order, as daTela does. Iterating the QSet itself would
        // give no fixed order and the joined names could differ.
        for (const auto &[caixa, controle] : caixas)
            if (v.desabilitadas.contains(caixa))
                desabilitadas << cascatateste::nomeCaixa(caixa);
        QList<int> chaves;
        // Same five boxes and same order as the keys in daTela; the typed box has no key in the
        // summary.
        for (Caixa c : {Caixa::Cliente, Caixa::FilialDestino, Caixa::Filial, Caixa::ClasseCondicao, Caixa::CondicaoPagamento})
            chaves << cascata.chave(c);
        return resumo(chaves, v.foco ? cascatateste::nomeCaixa(*v.foco) : QString(),
                      v.ultimaAberta ? cascatateste::nomeCaixa(*v.ultimaAberta) : QString(), desabilitadas,
                      !v.ocultas.contains(Caixa::CondicaoDigitada));
    }
};

// The cases build on each other: nothing in the loop removes the rows a case has added, so the
// third one runs with the two modes of the second still present. Changing their order changes the
// expected strings.
TEST_F(PoliticaDaTela, TheOrderScreensPolicyPicksTheRowsTheScreenPicks)
{
    exec("UPDATE FILIAL SET UF = 'AC' WHERE CODFILIAL = 1");
    const struct
    {
        const char *caso;
        std::function<void()> prepara;
        // Keys read customer, destination, branch, class, payment condition. In 1/1/1/1/-1 the
        // first four boxes have settled on key 1 and the last still waits for a choice, so its
        // list is open and has the focus.
        const char *esperado;
    } casos[] = {
        {"one customer, no modes: down to the typed code", [] {},
         "1/1/1/1/-2 foco=CondicaoDigitada aberta= desab=Cliente,FilialDestino,Filial digitada=1"},
        {"two modes of the customer",
         [this] {
             condicaoDoCliente(7, "Z007", "A PRAZO");
             condicaoDoCliente(9, "Z009", "LISTA");
         },
         "1/1/1/1/-1 foco=CondicaoPagamento aberta=CondicaoPagamento desab=Cliente,FilialDestino,Filial digitada=0"},
        {"two customers", [this] { cliente(2); }, "-1/-1/-1/-1/-1 foco=Cliente aberta=Cliente desab= digitada=0"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        c.prepara();
        const QString daTelaPedido = daTela();
        // The screen is released before the cascade runs; its result is already kept as a string.
        tela.reset();
        EXPECT_EQ(daCascata().toStdString(), daTelaPedido.toStdString());
        // The literal is checked as well, because two sides that went wrong in the same way would
        // still equal each other.
        EXPECT_EQ(daTelaPedido.toStdString(), c.esperado);
    }
}

} // namespace
