#pragma once

#include "foundation/dataset/DataSet.h"

#include <QString>

namespace condicoes {

// The five condition boxes and the typed payment-condition code.
enum class Caixa { Cliente, FilialDestino, Filial, ClasseCondicao, CondicaoPagamento, CondicaoDigitada };

// Levels of the cascade, as the resets count them.
enum Nivel { NivelCliente = 1, NivelDestino = 2, NivelFilial = 3, NivelClasse = 4, NivelCondicao = 5 };

// What the cascade asks of a form.
class VisaoCondicoes
{
public:
    virtual ~VisaoCondicoes() = default;
    virtual void setHabilitado(Caixa c, bool habilitado) = 0;
    virtual void setVisivel(Caixa c, bool visivel) = 0;
    virtual void focar(Caixa c) = 0;
    virtual void abrirLista(Caixa c) = 0;
    virtual void fecharLista(Caixa c) = 0;
    virtual void listaAlterada(Caixa c) = 0;   // rows, filter or current row changed
    virtual void setLinhasLista(Caixa c, int linhas) = 0;
    virtual QString textoDigitado() const = 0;
    virtual void setTextoDigitado(const QString &texto) = 0;
    virtual void aviso(const QString &texto) = 0;   // warning box titled "Atenção"
};

// The look-ups that fill the lists; the database one is FonteCondicoesBanco.
class FonteCondicoes
{
public:
    virtual ~FonteCondicoes() = default;
    // Each fills (or closes) the list.
    virtual void clientes(ds::DataSet &lista) = 0;
    virtual void destinos(ds::DataSet &lista, int cliente) = 0;
    virtual void filiais(ds::DataSet &lista, int cliente) = 0;
    virtual void classes(ds::DataSet &lista, int cliente, int filial) = 0;
    virtual void condicoes(ds::DataSet &lista, int cliente, int filial, int classe, const QString &destino) = 0;
    // 1 the customer's default branch, 0 another of its branches, else not found.
    virtual int filialPadrao(int cliente, int filial) = 0;
    // A typed code the customer may use (shows its own message when not).
    virtual bool condicaoValida(int cliente, const QString &codigo) = 0;
};

// The stored choices a form starts from (CLIENTE, FILIAL,
// TIPOFATURAMENTOQUILLOTRA, FORMADECOMPRA, FORMADECOMPRATEXTUAL).
struct Preferencias
{
    int cliente = 0;
    int filial = 0;
    int classe = 0;
    int condicao = 0;
    QString condicaoTextual;
};

// How a loaded list picks its row.
enum class Passo {
    Focar,             // first row; focus the box
    FocarEAbrir,       // first row; focus the box and open its list
    FocarOuSeguir,     // first row; the placeholder is focused, a real row disables the box and continues
    SeguirPrimeira,    // first row; continue
    SeguirSegunda,     // second row; continue
    SeguirTerceira,    // third row; focus without opening; continue
    SeguirDigitada,    // the typed-code row (-2), else the second; continue
};

// Which row a stored choice prefers.
enum class Preferida {
    Nenhuma,
    Configurada,          // the level's stored key
    TipoDaFilial,         // destination of the stored branch's kind ("NORMAL", "ESPECIAL", "NAO ENCONTRADA")
    TipoDaFilialOuNormal, // that kind, else CODPROMOCAO 1, else the second row
    TipoDaFilialOuSegunda,// that kind, else (stored branch or typed code set) the second row
    FixaOuConfigurada,    // the class "FIXA", else the stored class
    ConfiguradaUmaVez,    // the stored payment condition, the first time only; negative: the typed-code row
    Gravada,              // the level's stored key as it is, placeholder included
    TipoDaFilialSempre,   // destination of the stored branch's kind, else the second row
    GravadaOuSegunda,     // the stored payment condition; below 1 the second row
};

// When a 2-row list disables its box.
enum class Desabilita { Nunca, DuasLinhas, DuasLinhasComPreferencia };

struct RegraLista
{
    Preferida preferida = Preferida::Nenhuma;
    Passo porLinhas[4] = {Passo::Focar, Passo::SeguirSegunda, Passo::FocarEAbrir, Passo::FocarEAbrir}; // 1, 2, 3, 4+ rows
    Desabilita desabilita = Desabilita::Nunca;
    bool desabilitaPreferida = false;   // a preferred row disables the box
    bool reabreNoMarcador = false;      // choosing the placeholder (-1) focuses and opens the box
    bool preferidaPrimeiro = false;     // the preferred row is taken before the row-count rules, a
                                        // single row included, and only desabilitaPreferida disables
};

// What sets one form's cascade apart from the others'.
struct PoliticaCascata
{
    const char *nome;
    RegraLista cliente, destino, filial, classe, condicao;
    bool soQuandoMuda;              // a chosen customer, branch or class acts only when it differs from the remembered one
    bool pagamentoSoQuandoMuda;     // the same for the payment condition
    bool clienteLimpaAbaixo;        // a customer empties the typed code and disables the boxes below
    int nivelSemCliente;            // reset level when no customer is chosen
    bool filtraFiliaisPeloDestino;  // branches of the destination's kind only
    bool filialEsqueceDestino;      // a chosen branch forgets the remembered destination
    bool destinoEsqueceClasse;      // a new destination forgets the remembered class
    bool marcadorPagamentoDigita;   // payment rows 0 and below (not -2) switch to the typed box
    bool resetTrocaDestinoFilial;   // levels 2 and 3 forget branch and destination the other way round
    bool resetMostraLista;          // a reset of level 5 hides the typed box and shows the list
    bool classesVaziasDesabilitam;  // no classes disables the class and payment boxes
    bool clientesEsquecemCliente;   // loading the customers forgets the remembered customer too
    bool clientesVaziosAbrem;       // an empty customer list focuses and opens its box
    int linhasClientes;             // rows the customer list drops down; 0: its rows, at most 8
    bool condicaoLembrada;          // a new class and a reset of level 5 keep the remembered payment condition
    bool mesmaClasseRetomaPagamento;// the same class again takes up the payment list (see retomarPagamento)
    bool preferenciasSoEmEdicao;    // stored choices count only while the form edits a stored order
};

// The three forms over the cascade.
const PoliticaCascata &politicaTelaPedido();
const PoliticaCascata &politicaEnvioRapido();
const PoliticaCascata &politicaArquivosImportados();

// The choices a form stores once they pass the checks.
struct Escolhas
{
    int cliente = -1, filial = -1, classe = -1, condicao = -1;
    QString condicaoDigitada;   // normalised ("1" -> "Z001")
};

// Customer > destination branch > branch > condition class > payment
// condition, each list loaded when the level above is chosen.
class CascataCondicoes
{
public:
    CascataCondicoes(const PoliticaCascata &politica, VisaoCondicoes &visao, FonteCondicoes &fonte);
    virtual ~CascataCondicoes() = default;
    CascataCondicoes(const CascataCondicoes &) = delete;
    CascataCondicoes &operator=(const CascataCondicoes &) = delete;

    Preferencias preferencias;
    // The payment condition is read from the file (imported files, mode 2).
    bool lerCondicaoDoArquivo = false;
    // The form is showing: focusing and opening a box happen only then.
    bool exibindo = true;

    void carregaClientes();
    void carregaFilialDestino();
    void carregaFilial();
    void carregaClasseDeCondicao();
    void carregarCondicaoPagamento();
    void verificaCliente();
    void verificaFilialDestino();
    void verificaFilial();
    void verificarClasseDeCondicao();
    // The payment condition chosen; a form may take it over.
    virtual void verificarCondicaoPagamento();
    void setUltimosSelecionados(int nivel);
    // The user chose the current row of the box's list.
    void escolhido(Caixa caixa);

    // The checks before storing; the first refusal is shown and false returned.
    bool verificarOpcoes();
    Escolhas escolhas() const;

    // Keys of the lists' current rows (-1: none).
    int chave(Caixa caixa) const;
    ds::DataSet &lista(Caixa caixa);

    ds::DataSet cdsCliente, cdsPromocao, cdsFilial, cdsTipoFaturamento, cdsTv;
    // Remembered choices (-1: none).
    int clienteSel = -1, destinoSel = -1, filialSel = -1, classeSel = -1, condicaoSel = -1;

    const PoliticaCascata &politica() const { return m_p; }

protected:
    // What a form adds to the cascade; nothing by default.
    // The form is editing a stored order (see preferenciasSoEmEdicao).
    virtual bool emEdicao() const { return false; }
    // A list is about to load; preferencias may be filled here.
    virtual void aoCarregar(Caixa) {}
    // The user is asked to choose in the box again without a load.
    virtual void aoPedirEscolha(Caixa) {}
    // A new row (or the placeholder) of the box is about to be taken.
    virtual void aoEscolher(Caixa, int) {}
    // After a reset of that level.
    virtual void aoReiniciar(int) {}

private:
    void retomarPagamento();
    void aplicar(Caixa caixa, const RegraLista &regra, bool achou, bool preferenciaUsada);
    void focarEAbrir(Caixa caixa);
    void mostrarDigitada();
    bool localizarPreferida(Caixa caixa, const RegraLista &regra, bool &preferenciaUsada);

    const PoliticaCascata &m_p;
    VisaoCondicoes &m_v;
    FonteCondicoes &m_fonte;
    bool m_condicaoPreferidaUsada = false;
};

} // namespace condicoes
