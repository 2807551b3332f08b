#pragma once

#include <QString>

namespace ds { class DataSet; }

namespace pedidotela {

// Controls of the order form that its logic drives.
enum class Controle {
    // condition combos
    Cliente,          // DBLCmbCliente
    FilialDestino,    // DBLCmbPromocao
    Filial,           // DBLCBoxFilial
    ClasseCondicao,   // DBLCmbFaturamento
    CondicaoPagamento,// dblCmbTV
    CondicaoDigitada, // edtTV (typed condition code)
    // search
    Filtro,           // DBLCBoxCategoria
    Grupo,            // dblCmbCategoria1
    SubCategoria,     // dblCmbCategoria2
    Pesquisa,         // EdtPesquisa
    BuscaEAN13,       // chkBuscaEAN13
    FiltroEstoque,    // CheckBoxFiltroProdutosEmEstoque
    ExibirTodos,      // CheckBoxFiltroProdutos
    // buttons
    F9, F10, F11, F12,
    // grids
    GradeProdutos,
    GradeCesta,
    // labels
    NumeroPedido,     // lblNumeroPedidoText
    RotuloBusca,      // "&Busca de Produtos:"
    RotuloCondicao,   // "C&ondição de pagamento:" (its accelerator target)
    TextoFiltro,      // filter text of the status line
    Estoque,          // stock value of the status line
    Informacao,       // found-products label
    LimiteItens,      // "Qtd. Min/Max"
    LimiteValor,      // "Valor Mim/Max (R$)"
    Prazo,            // term text (and its hint)
    NumItens,
    Unidades,
    ValorPedido,
};

// Icons of the status panel.
enum class Icone { Aviso = 0, Carregando = 1, Verificando = 2, Informacao = 3 };

// What the order screen's logic asks of its form. The form implements it
// with widgets; tests with a recording fake. Calls made by the logic never
// come back as user events (a program change of a check box runs no click).
class VisaoPedido
{
public:
    virtual ~VisaoPedido() = default;

    virtual void setHabilitado(Controle c, bool habilitado) = 0;
    virtual bool habilitado(Controle c) const = 0;
    virtual void setVisivel(Controle c, bool visivel) = 0;
    virtual bool visivel(Controle c) const = 0;
    virtual void focar(Controle c) = 0;
    virtual bool temFoco(Controle c) const = 0;

    // Texts of edits and labels; check boxes.
    virtual void setTexto(Controle c, const QString &texto) = 0;
    virtual QString texto(Controle c) const = 0;
    virtual void setDica(Controle c, const QString &dica) = 0;
    virtual void setMarcado(Controle c, bool marcado) = 0;
    virtual bool marcado(Controle c) const = 0;
    // The filter text in red and the form's font, or in the default font.
    virtual void setTextoFiltroDestacado(bool destacado) = 0;
    // Where the payment-condition label's accelerator leads.
    virtual void setAtalhoRotulo(Controle rotulo, Controle alvo) = 0;

    // Look-up combos: the list is a data set of the logic, shown by its key
    // and display fields; the shown key follows the list's current record.
    virtual void vincularLista(Controle combo, ds::DataSet *lista, const QString &campoChave,
                               const QString &campoExibido) = 0;
    virtual void listaAlterada(Controle combo) = 0; // rows or filter changed
    virtual void abrirLista(Controle combo) = 0;     // drop down
    virtual bool listaAberta(Controle combo) const = 0;
    virtual void setLinhasLista(Controle combo, int linhas) = 0;

    // Balloon hint under a control for `ms` milliseconds; cancelled by
    // cancelarBalao or by the next one.
    virtual void mostrarBalao(Controle c, const QString &texto, const QString &titulo, int ms) = 0;
    virtual void cancelarBalao(Controle c) = 0;

    // Status panel over the product grid: an empty text hides it. Pumps events.
    virtual void exibeInformacao(const QString &texto, Icone icone, const QString &rodape) = 0;
    virtual void processarEventos() = 0;
    virtual void cursorEspera(bool espera) = 0;

    // Grids: highlighted row (-1 none), quantity column focus, columns.
    virtual void destacarLinha(Controle grade, int linha) = 0;
    virtual void focarColunaQuantidade(Controle grade) = 0;
    virtual void atualizarGrade(Controle grade) = 0;
    virtual void arranjarColunas() = 0;
    virtual void editarCaret(Controle edit, int posicao) = 0; // caret position in an edit

    // The packet timer: started with an interval, or stopped.
    virtual void iniciarTimerPesquisa(int intervaloMs) = 0;
    virtual void pararTimerPesquisa() = 0;
    virtual bool timerPesquisaAtivo() const = 0;

    // The information/question dialog of kinds "ERRO", "AVIS", "INFO" and
    // "PERG", centred on the form; the answer "S" or "N".
    virtual QString ExibeMensagem(const QString &tipo, const QString &texto, const QString &legenda) = 0;
    // The message list dialog.
    virtual void exibeListaMensagens(const QString &texto) = 0;
    // The reminder to validate before finishing: true when the user chose to
    // validate; `mostrarDeNovo` receives what its check box leaves for the
    // setting: "N" when ticked, else "S".
    virtual bool lembreteValidacao(QString &mostrarDeNovo) = 0;

    virtual QString legenda() const = 0; // the form's caption
    virtual int tamanhoFonte() const = 0;
    virtual void fechar() = 0;           // asks the form to close (close query runs)
};

} // namespace pedidotela
