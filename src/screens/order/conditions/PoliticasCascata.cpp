// The three forms' cascades, side by side.
#include "screens/order/conditions/CascataCondicoes.h"

namespace condicoes {

namespace {

using P = Passo;

constexpr RegraLista regra(Preferida preferida, P uma, P duas, P tres, P mais, Desabilita desabilita = Desabilita::Nunca,
                           bool desabilitaPreferida = false, bool reabre = false, bool preferidaPrimeiro = false)
{
    RegraLista r;
    r.preferida = preferida;
    r.porLinhas[0] = uma;
    r.porLinhas[1] = duas;
    r.porLinhas[2] = tres;
    r.porLinhas[3] = mais;
    r.desabilita = desabilita;
    r.desabilitaPreferida = desabilitaPreferida;
    r.reabreNoMarcador = reabre;
    r.preferidaPrimeiro = preferidaPrimeiro;
    return r;
}

} // namespace

// The order screen: one row is focused, two rows take the second, more rows
// open the list. A stored order that the user has not yet worked on takes
// its own customer, branch and class first, its destination and payment
// condition after the one-row rule.
const PoliticaCascata &politicaTelaPedido()
{
    static const PoliticaCascata p{
        "TelaPedido",
        regra(Preferida::Gravada, P::Focar, P::SeguirSegunda, P::FocarEAbrir, P::FocarEAbrir, Desabilita::DuasLinhas,
              false, false, /*preferidaPrimeiro*/ true),
        regra(Preferida::TipoDaFilialSempre, P::FocarOuSeguir, P::SeguirSegunda, P::FocarEAbrir, P::FocarEAbrir,
              Desabilita::DuasLinhas, /*desabilitaPreferida*/ true),
        regra(Preferida::Gravada, P::FocarOuSeguir, P::SeguirSegunda, P::FocarEAbrir, P::FocarEAbrir,
              Desabilita::DuasLinhas, /*desabilitaPreferida*/ true, false, /*preferidaPrimeiro*/ true),
        regra(Preferida::Gravada, P::Focar, P::SeguirSegunda, P::FocarEAbrir, P::FocarEAbrir, Desabilita::Nunca, false,
              false, /*preferidaPrimeiro*/ true),
        regra(Preferida::GravadaOuSegunda, P::Focar, P::SeguirDigitada, P::FocarEAbrir, P::FocarEAbrir),
        /*soQuandoMuda*/ true,
        /*pagamentoSoQuandoMuda*/ true,
        /*clienteLimpaAbaixo*/ false,
        /*nivelSemCliente*/ NivelDestino,
        /*filtraFiliaisPeloDestino*/ true,
        /*filialEsqueceDestino*/ false,
        /*destinoEsqueceClasse*/ false,
        /*marcadorPagamentoDigita*/ false,
        /*resetTrocaDestinoFilial*/ false,
        /*resetMostraLista*/ true,
        /*classesVaziasDesabilitam*/ false,
        /*clientesEsquecemCliente*/ true,
        /*clientesVaziosAbrem*/ false,
        /*linhasClientes*/ 8,
        /*condicaoLembrada*/ true,
        /*mesmaClasseRetomaPagamento*/ true,
        /*preferenciasSoEmEdicao*/ true,
    };
    return p;
}

// The fast-sending dialog preselects all it can so that F8 usually suffices.
const PoliticaCascata &politicaEnvioRapido()
{
    static const PoliticaCascata p{
        "EnvioRapido",
        regra(Preferida::Configurada, P::SeguirPrimeira, P::SeguirSegunda, P::SeguirSegunda, P::SeguirSegunda,
              Desabilita::DuasLinhas),
        regra(Preferida::TipoDaFilialOuNormal, P::Focar, P::SeguirSegunda, P::SeguirSegunda, P::SeguirSegunda,
              Desabilita::DuasLinhas),
        regra(Preferida::Configurada, P::FocarOuSeguir, P::SeguirSegunda, P::FocarEAbrir, P::FocarEAbrir,
              Desabilita::DuasLinhas, /*desabilitaPreferida*/ true, /*reabre*/ true),
        regra(Preferida::FixaOuConfigurada, P::FocarEAbrir, P::SeguirSegunda, P::SeguirSegunda, P::SeguirSegunda,
              Desabilita::Nunca, false, /*reabre*/ true),
        regra(Preferida::Nenhuma, P::FocarEAbrir, P::SeguirDigitada, P::FocarEAbrir, P::FocarEAbrir),
        /*soQuandoMuda*/ false,
        /*pagamentoSoQuandoMuda*/ false,
        /*clienteLimpaAbaixo*/ true,
        /*nivelSemCliente*/ NivelDestino,
        /*filtraFiliaisPeloDestino*/ true,
        /*filialEsqueceDestino*/ true,
        /*destinoEsqueceClasse*/ false,
        /*marcadorPagamentoDigita*/ true,
        /*resetTrocaDestinoFilial*/ true,
        /*resetMostraLista*/ false,
        /*classesVaziasDesabilitam*/ true,
        /*clientesEsquecemCliente*/ false,
        /*clientesVaziosAbrem*/ true,
        /*linhasClientes*/ 0,
        /*condicaoLembrada*/ false,
        /*mesmaClasseRetomaPagamento*/ false,
        /*preferenciasSoEmEdicao*/ false,
    };
    return p;
}

// The conditions form for imported files starts from the stored settings
// and otherwise lets the user choose.
const PoliticaCascata &politicaArquivosImportados()
{
    static const PoliticaCascata p{
        "ArquivosImportados",
        regra(Preferida::Configurada, P::FocarEAbrir, P::SeguirSegunda, P::FocarEAbrir, P::FocarEAbrir,
              Desabilita::DuasLinhas, false, /*reabre*/ true),
        regra(Preferida::TipoDaFilialOuSegunda, P::FocarEAbrir, P::SeguirSegunda, P::FocarEAbrir, P::FocarEAbrir,
              Desabilita::DuasLinhasComPreferencia, false, /*reabre*/ true),
        regra(Preferida::Configurada, P::FocarEAbrir, P::SeguirSegunda, P::FocarEAbrir, P::FocarEAbrir,
              Desabilita::DuasLinhas, false, /*reabre*/ true),
        regra(Preferida::Configurada, P::FocarEAbrir, P::SeguirSegunda, P::FocarEAbrir, P::FocarEAbrir,
              Desabilita::Nunca, false, /*reabre*/ true),
        regra(Preferida::ConfiguradaUmaVez, P::FocarEAbrir, P::SeguirSegunda, P::SeguirTerceira, P::FocarEAbrir),
        /*soQuandoMuda*/ false,
        /*pagamentoSoQuandoMuda*/ true,
        /*clienteLimpaAbaixo*/ false,
        /*nivelSemCliente*/ NivelCliente,
        /*filtraFiliaisPeloDestino*/ false,
        /*filialEsqueceDestino*/ false,
        /*destinoEsqueceClasse*/ true,
        /*marcadorPagamentoDigita*/ false,
        /*resetTrocaDestinoFilial*/ false,
        /*resetMostraLista*/ true,
        /*classesVaziasDesabilitam*/ false,
        /*clientesEsquecemCliente*/ false,
        /*clientesVaziosAbrem*/ true,
        /*linhasClientes*/ 0,
        /*condicaoLembrada*/ false,
        /*mesmaClasseRetomaPagamento*/ false,
        /*preferenciasSoEmEdicao*/ false,
    };
    return p;
}

} // namespace condicoes
