#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/desconto/uDmDesconto.h"

#include <QVariant>

// The columns of DESCONTO that the entity holds (QUANTIDADEMAXIMA and
// VALORMAXIMO are read only by the two VANTORIM look-ups).
#define Q_DESCONTO_COLUMNS(X)                          \
    X(CODDESCONTO, CodDesconto, Inteiro)               \
    X(CODDESCONTOFORNEC, CodDescontoFornec, Texto)     \
    X(PRIORIDADE, Prioridade, Inteiro)                 \
    X(QUANTIDADEMINIMA, QuantidadeMinima, Inteiro)     \
    X(VALORMINIMO, ValorMinimo, Dinheiro)              \
    X(DESCONTO, Desconto, Dinheiro)                    \
    X(DESCONTOFINANCEIRO, DescontoFinanceiro, Dinheiro) \
    X(GRANULARIDADE, Granularidade, Inteiro)           \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// A discount rule: how much, from which order size, with which priority
// (the higher wins) and at which granularity (1 every item, 2 product list,
// 3 product list by quantity band, 4 category, 5 laboratory, 6 product line
// for a customer level, 7 product group). Search rows (PESQUISADESCONTO)
// attach rules to a pair (billing type, purchase mode).
class Desconto : public model::Entidade<Desconto, CriaDmDesconto>
{
    Q_MODEL_COLUMNS(Desconto, "DESCONTO", Q_DESCONTO_COLUMNS)

public:
    Desconto();
    explicit Desconto(int codDesconto);

    // Every number 0, DATAATUALIZACAO today, no distributor code.
    void Default();

    // The look-ups of the rule list (cdsDesconto); the first row goes into
    // the object. The count; -1 when none or on failure.
    int dadosDesconto(int codDesconto);
    int buscarDesconto(int codFormadeCompra);                          // any billing type
    int buscarDesconto(int codFormadeCompra, int codTipoFaturamento);  // the exact pair
    // The rules of the exact pair into the rule list, PRIORIDADE descending;
    // every list of the module is closed first. The count; -1 when none.
    int buscarDescontoTF_FC(int codTipoFaturamento, int codFormadeCompra);
    // No branch enabled: selects nothing; -1.
    int listarDescontos();

    // Current row of the rule list into the object: its row count; -1 on failure.
    int dadosDesconto();
    // While the rule list is browsing: move, copy, record number; else 0;
    // -1 on failure.
    int primeiro();
    int Proximo();
    // True when the rule list is past its last row; false when not browsing.
    bool ultimo();
    // Locates in the rule list (fields separated by ";", one value or a
    // list of values) and copies the row found.
    bool Locate(const QString &campos, const QVariant &valores, ds::LocateOptions opcoes = {});

    // Rows of procedure BUSCA_DESCONTO for the pair and the product codes
    // (joined by ","), into `pacote`; every list of the module is closed
    // first. The count; -1 when none or on failure.
    int buscaDescontoProduto(int codTipoFaturamento, int codFormaCompra, const QString &codigosProduto, QVariant &pacote);

    // VANTORIM: the rules of the modes whose distributor code extends
    // `codFormadeCompraFornec`, linked to the customer, whose limits hold
    // for `quantidade` items and `valor`, one row per detail row. The data
    // packet; the integer -1 on failure.
    QVariant buscarDescontoSAP(const QString &codFormadeCompraFornec, core::Money valor, int quantidade, int codCliente);
    // VANTORIM: the limits of the first rule (by priority) that a search row
    // of billing type -1 attaches to such a mode. 1 when there is one, else
    // 0; the outputs are 0 unless a rule was read (null reads as 0).
    int retornaValorQuantidadeMimMaxSAP(const QString &codFormadeCompraFornec, int &quantidadeMinima,
                                        int &quantidadeMaxima, core::Money &valorMinimo, core::Money &valorMaximo);

private:
    int nenhumComoMenosUm(const char *operacao, const model::Parametros &parametros);
};
