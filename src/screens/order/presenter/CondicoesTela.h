#pragma once

#include "screens/order/conditions/CascataCondicoes.h"

namespace pedidotela {

class TelaPedido;

// The order form's condition boxes as the cascade sees them.
class VisaoCondicoesTela : public condicoes::VisaoCondicoes
{
public:
    explicit VisaoCondicoesTela(TelaPedido &tela) : m_tela(tela) {}
    void setHabilitado(condicoes::Caixa c, bool habilitado) override;
    void setVisivel(condicoes::Caixa c, bool visivel) override;
    void focar(condicoes::Caixa c) override;
    void abrirLista(condicoes::Caixa c) override;
    void fecharLista(condicoes::Caixa) override {}
    void listaAlterada(condicoes::Caixa c) override;
    void setLinhasLista(condicoes::Caixa c, int linhas) override;
    QString textoDigitado() const override;
    void setTextoDigitado(const QString &texto) override;
    void aviso(const QString &texto) override;

private:
    TelaPedido &m_tela;
};

// The lists through the order screen's own controller.
class FonteCondicoesTela : public condicoes::FonteCondicoes
{
public:
    explicit FonteCondicoesTela(TelaPedido &tela) : m_tela(tela) {}
    void clientes(ds::DataSet &lista) override;
    void destinos(ds::DataSet &lista, int cliente) override;
    void filiais(ds::DataSet &lista, int cliente) override;
    void classes(ds::DataSet &lista, int cliente, int filial) override;
    void condicoes(ds::DataSet &lista, int cliente, int filial, int classe, const QString &destino) override;
    int filialPadrao(int cliente, int filial) override;
    bool condicaoValida(int cliente, const QString &codigo) override;

private:
    TelaPedido &m_tela;
};

struct AdaptadoresCondicoes
{
    explicit AdaptadoresCondicoes(TelaPedido &tela) : visaoCondicoes(tela), fonteCondicoes(tela) {}
    VisaoCondicoesTela visaoCondicoes;
    FonteCondicoesTela fonteCondicoes;
};

// The conditions cascade under the order screen's policy, with what the
// order screen does on the way: its status texts, marks, resets of the
// search and its own handling of the payment condition.
class CondicoesTela : private AdaptadoresCondicoes, public condicoes::CascataCondicoes
{
public:
    explicit CondicoesTela(TelaPedido &tela);

    void verificarCondicaoPagamento() override;

protected:
    bool emEdicao() const override;
    void aoCarregar(condicoes::Caixa caixa) override;
    void aoPedirEscolha(condicoes::Caixa caixa) override;
    void aoEscolher(condicoes::Caixa caixa, int chave) override;
    void aoReiniciar(int nivel) override;

private:
    TelaPedido &m_tela;
};

} // namespace pedidotela
