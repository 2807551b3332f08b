/*
 * Lets the screen logic run without widgets or real packages, with everything held in memory.
 * Setters write to public containers keyed by control and the const getters read the same ones, so
 * the logic sees back what it set, and a test can preset or inspect the state directly. Calls
 * whose order or repetition matters go to lists that keep growing until the test clears them.
 * Replies to questions must be queued before the action that asks.
 */
#pragma once

#include "screens/order/presenter/TelaPedido.h"
#include "screens/order/presenter/VisaoPedido.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <deque>

namespace pedidotela {

// A form without widgets: keeps what the logic set, records the messages,
// balloons and status panel texts, and answers questions from a queue.
class VisaoFalsa : public VisaoPedido
{
public:
    struct Mensagem { QString tipo, texto, legenda; };
    struct Balao { Controle controle; QString texto, titulo; int ms; };
    struct Status { QString texto; Icone icone; QString rodape; };

    // The sets hold the exceptions, so a control nobody touched counts as enabled, and likewise as
    // visible.
    void setHabilitado(Controle c, bool h) override { if (h) desabilitados.remove(c); else desabilitados.insert(c); }
    bool habilitado(Controle c) const override { return !desabilitados.contains(c); }
    void setVisivel(Controle c, bool v) override { if (v) ocultos.remove(c); else ocultos.insert(c); }
    bool visivel(Controle c) const override { return !ocultos.contains(c); }
    // Focus is kept twice: foco is the current holder, focos the history. Focusing A, B, A leaves
    // foco at A and three entries in focos. Whether the control is enabled or visible plays no
    // part.
    void focar(Controle c) override { foco = c; focos << c; }
    bool temFoco(Controle c) const override { return foco == c; }

    void setTexto(Controle c, const QString &t) override { textos[c] = t; }
    QString texto(Controle c) const override { return textos.value(c); }
    void setDica(Controle c, const QString &d) override { dicas[c] = d; }
    // The opposite polarity of desabilitados: membership means ticked, so an untouched control
    // reads as not ticked.
    void setMarcado(Controle c, bool m) override { if (m) marcados.insert(c); else marcados.remove(c); }
    bool marcado(Controle c) const override { return marcados.contains(c); }
    void setTextoFiltroDestacado(bool d) override { filtroDestacado = d; }
    void setAtalhoRotulo(Controle rotulo, Controle alvo) override { atalhos[rotulo] = alvo; }

    void vincularLista(Controle combo, ds::DataSet *lista, const QString &chave, const QString &exibido) override
    {
        // Just the pointer is kept, without ownership, so the data set must outlive whatever reads
        // listas. Binding the same combo again replaces both entries.
        listas[combo] = lista;
        campos[combo] = {chave, exibido};
    }
    void listaAlterada(Controle combo) override { alteracoes << combo; }
    // A list stays open until the test removes it from abertas. Opening it twice leaves one member
    // there but two entries in aberturas.
    void abrirLista(Controle combo) override { abertas.insert(combo); aberturas << combo; }
    bool listaAberta(Controle combo) const override { return abertas.contains(combo); }
    void setLinhasLista(Controle combo, int linhas) override { linhasLista[combo] = linhas; }

    void mostrarBalao(Controle c, const QString &t, const QString &titulo, int ms) override { baloes << Balao{c, t, titulo, ms}; }
    void cancelarBalao(Controle c) override { baloesCancelados << c; }

    void exibeInformacao(const QString &t, Icone i, const QString &r) override { status << Status{t, i, r}; }
    void processarEventos() override {}
    void cursorEspera(bool e) override { espera = e; }

    void destacarLinha(Controle grade, int linha) override { destaque[grade] = linha; }
    void focarColunaQuantidade(Controle grade) override { focoQuantidade << grade; }
    void atualizarGrade(Controle) override {}
    void arranjarColunas() override { ++arranjos; }
    void editarCaret(Controle c, int p) override { caret[c] = p; }

    // No clock runs behind this, so a test has to trigger the tick itself. Stopping leaves
    // intervalo at the last period asked for.
    void iniciarTimerPesquisa(int ms) override { timerAtivo = true; intervalo = ms; }
    void pararTimerPesquisa() override { timerAtivo = false; }
    bool timerPesquisaAtivo() const override { return timerAtivo; }

    QString ExibeMensagem(const QString &tipo, const QString &texto, const QString &legenda) override
    {
        mensagens << Mensagem{tipo, texto, legenda};
        // Other message types leave the queue untouched. With "S" queued, an error gets "N", the
        // next question gets "S", and a further question finds the queue empty and gets "N".
        if (tipo != QLatin1String("PERG") || respostas.empty())
            return QStringLiteral("N");
        const QString r = respostas.front();
        respostas.pop_front();
        return r;
    }
    void exibeListaMensagens(const QString &texto) override { listasMensagens << texto; }
    bool lembreteValidacao(QString &mostrarDeNovo) override
    {
        ++lembretes;
        // The inverse of the check box: ticked gives "N", do not show again. The returned answer
        // is set independently of it.
        mostrarDeNovo = lembreteNaoMostrar ? QStringLiteral("N") : QStringLiteral("S");
        return lembreteValidar;
    }

    QString legenda() const override { return QStringLiteral("Pedido"); }
    int tamanhoFonte() const override { return fonte; }
    // Just counted; the form stays usable afterwards.
    void fechar() override { ++pedidosFechar; }

    // Last status panel text, "" when none was shown.
    QString ultimoStatus() const { return status.isEmpty() ? QString() : status.last().texto; }

    QSet<Controle> desabilitados, ocultos, marcados, abertas;
    QList<Controle> focos, aberturas, alteracoes, baloesCancelados, focoQuantidade;
    // temFoco(Pesquisa) is therefore true before the first focar, while focos is still empty.
    Controle foco = Controle::Pesquisa;
    QHash<Controle, QString> textos, dicas;
    QHash<Controle, Controle> atalhos;
    QHash<Controle, ds::DataSet *> listas;
    QHash<Controle, QPair<QString, QString>> campos;
    QHash<Controle, int> linhasLista, destaque, caret;
    QList<Balao> baloes;
    QList<Status> status;
    QList<Mensagem> mensagens;
    QStringList listasMensagens;
    std::deque<QString> respostas; // answers to "PERG", "N" when empty
    bool filtroDestacado = false;
    bool espera = false;
    bool timerAtivo = false;
    int intervalo = 0;
    int arranjos = 0;
    int fonte = 8;
    int pedidosFechar = 0;
    int lembretes = 0;              // validation reminders shown
    bool lembreteValidar = false;   // the reminder's answer: validate
    bool lembreteNaoMostrar = false; // its check box ticked
};

// Packages that record their calls and answer with a set text.
class PacotesFalsos : public PacotesTela
{
public:
    // The element type is itself a QVariantList, so a call adds one entry with its whole argument
    // list: two calls give size 2, however many values each had.
    QString escolherLaboratorio(const QVariantList &args) override { chamadasLaboratorio << args; return respostaLaboratorio; }
    void mostrarKit(const QString &arg) override { kits << arg; }

    QList<QVariantList> chamadasLaboratorio;
    QString respostaLaboratorio = QStringLiteral("0");
    QStringList kits;
};

} // namespace pedidotela

