#pragma once

#include "screens/order/conditions/CascataCondicoes.h"

class Configuracao;

namespace commercialterms {

enum class Marca { LerCliente, LerCondicao, ParaTodos };   // chkCodCliente, chkLerTV, chkInformacoes

// The conditions form for imported order files as its logic sees it.
class VisaoCondicaoComercial : public condicoes::VisaoCondicoes
{
public:
    virtual void setMarcaVisivel(Marca m, bool visivel) = 0;
    virtual void setMarcado(Marca m, bool marcado) = 0;
    virtual bool marcado(Marca m) const = 0;
    virtual void fechar() = 0;
};

// Fixes ahead of an import the conditions of the imported orders and what
// is read from the files, and stores them in the settings.
class TelaCondicaoComercial
{
public:
    TelaCondicaoComercial(VisaoCondicaoComercial &visao, condicoes::FonteCondicoes &fonte, Configuracao &cfg, int modo);

    void ativar();         // the form is activated
    void lerTVClicado();   // the read-payment box was clicked
    void processar();      // "F8 Processar"
    void finalizar();      // "F10 Finalizar"

    condicoes::CascataCondicoes cascata;
    const int modo;
    int resultado = 0;     // 1 once F8 stored the choices

private:
    VisaoCondicaoComercial &m_visao;
    Configuracao &m_cfg;
};

} // namespace commercialterms
