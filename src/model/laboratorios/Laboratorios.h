#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/laboratorios/uDmLaboratorios.h"

// The columns of LABORATORIO that the entity holds (not REMOVIDO).
#define Q_LABORATORIO_COLUMNS(X)                        \
    X(CODLABORATORIO, CodLaboratorio, Inteiro)          \
    X(DESCRICAO, Descricao, Texto)                      \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)       \
    X(CODLABORATORIOFORNEC, CodLaboratorioFornec, Texto)

// A laboratory (maker) of the products. Only live rows (REMOVIDO = 0) are
// listed; the entity writes nothing of its own.
class Laboratorio : public model::Entidade<Laboratorio, criaDmLaboratorios>
{
    Q_MODEL_COLUMNS(Laboratorio, "LABORATORIO", Q_LABORATORIO_COLUMNS)

public:
    using model::Entidade<Laboratorio, criaDmLaboratorios>::setAtributo;

    Laboratorio();                              // key -1
    explicit Laboratorio(int codLaboratorio);   // loads that laboratory

    // Every live laboratory by DESCRICAO; the object is not filled. The
    // count, -1 on error.
    int exibirLaboratorio();
    int quantidadeLaboratorio();
    // The live laboratory of that code into the object: the count (0 leaves
    // the object as it was); errors reach the caller.
    int dadosLaboratorio(int codLaboratorio);
    // While the list is open: its current row into the object, the record number.
    int dadosLaboratorio();
    // Unless the list is at its end: the next row into the object, its
    // record number; 0 at the end.
    int proximo();
    // Empty text: the list refreshed, 0. Else every live laboratory, the
    // cursor on the first whose DESCRICAO is the text in any case: the
    // record number (1 when none is); 0 when there is no laboratory, -1
    // when the list fails.
    int buscarLaboratorio(const QString &descricao);
    // Laboratories come only from the load: nothing is done, 0.
    int adicionarLaboratorio();
    int removerLaboratorio();

    ds::DataSet *getClientDataSet();
    void getData(QVariant &pacote);
    // Every live laboratory, upper-cased, with the count 0.
    void getLaboratorioSAP(QVariant &pacote);
    // The live laboratories above 0 with QUANTIDADEPRODUTO, the rows of
    // PRECOPRODUTO with PROMOCAO 0 (promocao 0) or 1 (promocao 1); another
    // value keeps the last one set. Null when there is no row.
    void getQuantidadeProdutoPorLaboratorio(int promocao, QVariant &pacote);
    // The live laboratories above 0 with the count of their price-list rows
    // that are active, have a price under the condition (or, in mode 1, a
    // typed-condition category "2..."), have stock when filtrarEstoque is
    // not 0, and match promocao (mode 1: PRECOPRODUTO.PROMOCAO; else the
    // discount list, 0 for every product). todos must be "T". Null when
    // there is no row; errors reach the caller.
    void getQuantidadeProdutoPorLaboratorioSAP(const QString &estadoCliente, const QString &ctgListaPreco,
                                               const QString &estadoFilial, const QString &todos, int codCliente,
                                               int codFormaDeCompra, int promocao, int modo, int codGrupoEstoque,
                                               int filtrarEstoque, QVariant &pacote);

    // Object -> current row of the list, only while it is inserted or edited.
    void setAtributo() override;
};
