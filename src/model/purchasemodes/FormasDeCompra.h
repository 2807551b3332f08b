#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/purchasemodes/uDmFormasDeCompra.h"

#include <QStringList>

// Kinds of purchase mode (CODTIPOFORMADECOMPRA). -1 placeholder rows,
// which never expire; 1 global promotion; 2 mode with its own product list;
// 4 mode with no discount list and no term list; the others carry nothing.
enum tipoFormaDeCompra : qint8 {
    tfcSentinela = -1,
    tfcPromocaoGlobal = 1,
    tfcListaProdutos = 2,
    tfcTipo3 = 3,
    tfcSemDescontoPrazo = 4,
    tfcTipo5 = 5,
    tfcTipo6 = 6,
    tfcTipo7 = 7,
};

// The columns of FORMADECOMPRA that the list carries; the kind
// CODTIPOFORMADECOMPRA is held as a tipoFormaDeCompra, FLAGDESCONTO keeps
// its default.
#define Q_FORMADECOMPRA_COLUMNS(X)                                \
    X(CODFORMADECOMPRA, CodFormadeCompra, Inteiro)                \
    X(TIPODESCONTO, TipoDesconto, Inteiro)                        \
    X(PRAZOMAXIMOCOMERCIAL, PrazoMaximoComercial, Inteiro)        \
    X(PRAZOMAXIMOFINANCEIRO, PrazoMaximoFinanceiro, Inteiro)      \
    X(FILTROPRODUTOS, FiltroProdutos, Inteiro)                    \
    X(CODFORMADECOMPRAFORNEC, CodFormadeCompraFornec, Texto)      \
    X(DESCRICAO, Descricao, Texto)                                \
    X(COREXIBICAO, CorExibicao, Texto)                            \
    X(SENHACONTRATO, SenhaContrato, Texto)                        \
    X(DESCONTOMAXCOMERCIAL, DescontoMaxComercial, Dinheiro)       \
    X(DESCONTOMAXFINANCEIRO, DescontoMaxFinanceiro, Dinheiro)     \
    X(DESCONTOPADRAOCOMERCIAL, DescontoPadraoComercial, Dinheiro) \
    X(DESCONTOPADRAOFINANCEIRO, DescontoPadraoFinanceiro, Dinheiro) \
    X(DATAINICIAL, DataInicial, Data)                             \
    X(DATAFINAL, DataFinal, Data)                                 \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// A purchase mode (payment condition, promotion or contract). Unexpired:
// kind -1, or DATAFINAL on or after today or on or before 01/01/1900.
// Current: DATAINICIAL on or before today or 01/01/1900, and DATAFINAL on
// or after today or 01/01/1900. "Today" is the database's date.
class FormadeCompra : public model::Entidade<FormadeCompra, CriaDmFormasDeCompra>
{
    Q_MODEL_COLUMNS(FormadeCompra, "FORMADECOMPRA", Q_FORMADECOMPRA_COLUMNS)

public:
    FormadeCompra();                                 // key -1, DATAATUALIZACAO today
    explicit FormadeCompra(int cod);                 // dadosFormadeCompra(cod)
    explicit FormadeCompra(tipoFormaDeCompra tipo);  // that kind

    tipoFormaDeCompra getTipoFormaDeCompra() const { return m_TipoFormaDeCompra; }
    void setTipoFormaDeCompra(tipoFormaDeCompra t) { m_TipoFormaDeCompra = t; }

    // Current row <-> object, the kind included (a code outside -1, 1..7
    // leaves the kind as it was).
    using Entidade::setAtributo;
    void getAtributo() override;
    void setAtributo() override;

    // The unexpired mode of that code into the object: 1, -1 when none.
    int dadosFormadeCompra(int cod);
    // The current row of the main list into the object.
    void dadosFormadeCompra();
    QVariant getData();
    // Code of the first unexpired mode, by code, described "quorvelmix" or
    // "quorvel mix" in any case; -1 when none.
    int codigoQuorvelMix();
    // FLAGDESCONTO of the mode, expired or not; 0 when there is none.
    int getFlagDesconto(int cod);
    // FORMADECOMPRATIPOFATURAMENTO rows linking the mode (DATAFINAL not
    // past) to the active billing type.
    int existeFormadeCompraGlobalporTipoFaturamento(int cod, int tipoFaturamento);

    // The modes customer may use at branch under the billing type (one row
    // per combination of link rows), by description; the count, -1 when
    // none. These close the module's lists first; errors reach the caller.
    int listaPromocoesPorFilialDestino(int filial, int cliente, int tipoFaturamento, const QString &filialDestino);
    QVariant getDataListaPorFilialDestino();
    int listaPromocoesVantorim(int filial, int cliente, int tipoFaturamento);
    int listaPromocoes(int filial, int cliente, int tipoFaturamento);
    QVariant getDataListaPromocoesVantorim();
    // Current modes linked to the customer and to the branch.
    int listaPromocoesPorClienteFilial(int filial, int cliente);
    QVariant getDataListaPorClienteFilial();
    // The payment conditions of the customer under the billing type (no
    // branch; distributor codes without "_"), with DESCRICAO_ORDER; quantidade
    // := the count, -1 when none or on an error (which reaches the caller).
    QVariant listaPromocoesVantorimSAP(int cliente, int tipoFaturamento, int &quantidade);
    // One column DESCRICAO of the mode, expired or not; no row when none.
    QVariant retornaDescricaoFormadeCompra(int cod);
    // Ensures TIPOFORMADECOMPRA row -1 "Nenhum": 0, -1 when it cannot be
    // added. The argument is not used.
    int existeTipoFormadeCompra(int);
    // The object as a new row (FLAGDESCONTO takes its default): 0, -1 on an
    // error; 0 with nothing done while the main list is edited or inserted.
    int adicionarFormadeCompra();
    // Two modes compare equal: it orders nothing.
    static int compare(const FormadeCompra *, const FormadeCompra *) { return 0; }

    // The main list: first copied; the count, -1 when none.
    int recuperarListaFormadeCompra();           // distributor code not "-1"
    int recuperarListaFormadeCompraGlobal();     // kind 1
    int recuperarFormadeCompraDiferente(int cod);
    // Kind not 1 and current (01/01/1900 leaves a side open); nothing copied.
    int ListarFormadeCompraNaoGlobais();
    // The distinct list by its billing-type branch; the count, -1 when none.
    int ListarFormadeCompraNaoGlobaisPorCondicaoComercial(int tipoFaturamento);
    // Modes of kind not 1 linked to the active billing type, DATAFINAL not
    // past; the count, -1 when none.
    int ListarFormadeFaturamentoPorTipoContrato(int tipoFaturamento);
    // 0 when a code is -1; with CLIENTEFILIALFCOMPRATFAT rows, the distinct
    // list by its customer-branch branch (its count); else placeholder -1
    // into the object (1, -1 when it is missing).
    int exibirTipoFormadeCompraClienteFilialOperador(int cliente, int filial);
    int verificaClienteFilialFCompraTFat();
    // Distinct active billing types of CLIENTEFILIALFCOMPRATFAT for the
    // customer, branch, this mode and the billing type.
    int verificaFormadeCompraTipoFaturamento(int tipoFaturamento, int cliente, int filial);
    // Deletes the modes whose DATAFINAL lies between 01/01/1900 and today
    // (both excluded), placeholders aside: the rows deleted; -1 on an error.
    int removerFormasdeCompraVencidas();
    // Move the main list and copy: the row number, -1 when it is not
    // browsing or empty.
    int primeira();
    int proxima();
    // Positions the main list on the first row whose fields (separated by
    // ";") start with the values (a list for several fields).
    bool localizaFormadeCompra(const QString &campos, const QVariant &valores);
    int quantidade();
    int quantidadeFormadeCompras();
    ds::DataSet *getClientDataSet();
    QVariant getDataTipoFormaDeCompra();
    QVariant getDataDistinctFormaDeCompra();
    int removerFormadeCompra() { return 0; }
    int atualizarFormadeCompra() { return 0; }

private:
    int lista(const model::Triplo &t, const model::Parametros &p, bool copia);
    int listaCliente(const model::Triplo &t, const model::Parametros &p);
    int mover(bool primeiraLinha);

    tipoFormaDeCompra m_TipoFormaDeCompra = tfcSentinela;
};
