#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/responseitems/uDmItemRetornos.h"

#include <QString>
#include <QVariant>

// The columns of ITEMRETORNO that the entity holds (CODMOTIVO and
// CODUNIDADEVENDA are not among them).
#define Q_ITEMRETORNO_COLUMNS(X)                                      \
    X(CODITEMRETORNO, CODITEMRETORNO, Inteiro)                        \
    X(CODRETORNO, CODRETORNO, Inteiro)                                \
    X(QUANTIDADEATENDIDA, QUANTIDADEATENDIDA, Inteiro)                \
    X(PESO, PESO, Dinheiro)                                           \
    X(PRECO, PRECO, Dinheiro)                                         \
    X(DESCONTO, DESCONTO, Dinheiro)                                   \
    X(CODPRODUTO, CODPRODUTO, Inteiro)                                \
    X(QUANTIDADE, QUANTIDADE, Inteiro)                                \
    X(DESCRICAORETORNO, DESCRICAORETORNO, Texto)                      \
    X(CODPRODUTOFORNEC, CODPRODUTOFORNEC, Texto)                      \
    X(IMP_BASEICMS, IMP_BASEICMS, Dinheiro)                           \
    X(IMP_BASEICMSSUBTRIB, IMP_BASEICMSSUBTRIB, Dinheiro)             \
    X(IMP_ALIQUOTAICMS, IMP_ALIQUOTAICMS, Dinheiro)                   \
    X(IMP_ALIQUOTAIPI, IMP_ALIQUOTAIPI, Dinheiro)                     \
    X(IMP_VALORICMS, IMP_VALORICMS, Dinheiro)                         \
    X(IMP_VALORIPI, IMP_VALORIPI, Dinheiro)                           \
    X(IMP_ICMSREPASSADO, IMP_ICMSREPASSADO, Dinheiro)                 \
    X(IMP_CFOP, IMP_CFOP, Inteiro)                                    \
    X(IMP_FLAGSUBTRIBUTARIA, IMP_FLAGSUBTRIBUTARIA, Inteiro)          \
    X(IMP_LISTAPOSITIVANEGATIVA, IMP_LISTAPOSITIVANEGATIVA, Inteiro)  \
    X(IMP_PRAZOPRODUTO, IMP_PRAZOPRODUTO, Inteiro)                    \
    X(IMP_REPASSE, IMP_REPASSE, Dinheiro)                             \
    X(IMP_VALORTOTAL, IMP_VALORTOTAL, Dinheiro)                       \
    X(IMP_PERCENTUALDESCONTO, IMP_PERCENTUALDESCONTO, Dinheiro)       \
    X(CODSTATUSITEMRETORNO, CODSTATUSITEMRETORNO, Inteiro)            \
    X(VALORPMC, VALORPMC, Dinheiro)                                   \
    X(PRECOLIQUIDO, PRECOLIQUIDO, Dinheiro)                           \
    X(QUANTIDADEREJEITADA, QUANTIDADEREJEITADA, Inteiro)              \
    X(LOTEPRODUTO1, LOTEPRODUTO1, Texto)                              \
    X(QUANTIDADELOTE1, QUANTIDADELOTE1, Inteiro)                      \
    X(VENCIMENTOLOTE1, VENCIMENTOLOTE1, Data)                         \
    X(LOTEPRODUTO2, LOTEPRODUTO2, Texto)                              \
    X(QUANTIDADELOTE2, QUANTIDADELOTE2, Inteiro)                      \
    X(VENCIMENTOLOTE2, VENCIMENTOLOTE2, Data)                         \
    X(LOTEPRODUTO3, LOTEPRODUTO3, Texto)                              \
    X(QUANTIDADELOTE3, QUANTIDADELOTE3, Inteiro)                      \
    X(VENCIMENTOLOTE3, VENCIMENTOLOTE3, Data)                         \
    X(DATAATUALIZACAO, DATAATUALIZACAO, DataHora)

// One product line of a distributor response: requested, served and
// refused units, price, discount, fiscal values and up to three lots. The
// lists also give the product's and laboratory's descriptions and the net
// value PRECO - PRECO x DESCONTO / 100.
class ItemRetorno : public model::Entidade<ItemRetorno, CriaDmItemRetornos>
{
    Q_MODEL_COLUMNS(ItemRetorno, "ITEMRETORNO", Q_ITEMRETORNO_COLUMNS)

public:
    ItemRetorno();

    QString DESCRICAOPRODUTO;
    QString DESCRICAOLABORATORIO;
    core::Money VALORLIQUIDO;

    using model::Entidade<ItemRetorno, CriaDmItemRetornos>::setAtributo;
    void getAtributo() override;
    // The columns and, where the data set has them, the three joined values.
    void setAtributo() override;

    // The missing items of a response (QUANTIDADE > QUANTIDADEATENDIDA) in
    // the item list: their count; the object is not filled.
    int exibirItemFaltante(int codRetorno);
    // Item list navigation, the row into the object: its record number; 0
    // when the list is not browsing; -1 on error. proximo stays on the last row.
    int primeiro();
    int proximo();
    int dadosItemRetorno();
    void getDataProdutoItemRetorno(QVariant &pacote);
    // The items of one response in the item list: their count.
    int exibirItenRetorno(int codRetorno);
    int quantidadeItemRetorno(int codRetorno);
    // Every item, or only served ones, in the temporary list, ordered by
    // product (0, -1), laboratory (1), remark (2) or key (other): the count.
    int criaIntemRetornoTemporario(int ordem, int soAtendidos);

    // Items of invoice responses: the count, -1 when none; errors are thrown.
    int BuscaItemRetornoNotaFiscalCliente(int codCliente, const QString &data, int);
    int BuscaItemRetornoNotaFiscalNumeroNota(int codRetorno);   // by the response key
    int BuscaItemRetornoNotaFiscalCodPedido(int codPedido);
    void getDataItemRetornoNotaFiscal(QVariant &pacote);

    int proximoCodItemRetorno();
    // Writers on the table list; adicionar throws on errors.
    int adicionar() override;
    int atualizar();
    int remover() override;
    void setAtributos();
    int applyUpdate();
    void getData(QVariant &pacote);
    ds::DataSet &getClientDataSet();

    // The load steps of the order bundle.
    void setnomeTabelas(const QString &tabela, const QString &tabelaTemporaria);
    int ItemRetornoImportaPARSER(const QString &linha);
    int ItemRetornoPersisteRegistros();

private:
    int notaFiscal(const model::Parametros &p);
};
