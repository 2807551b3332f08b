#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/filiais/uDmFiliais.h"

#include <QStringList>

// The columns of FILIAL that the entity holds; DATAATUALIZACAO is written
// as now when a branch is added, FILIALPADRAO is read from the customer's
// lists.
#define Q_FILIAL_COLUMNS(X)                              \
    X(CODFILIAL, CodFilial, Inteiro)                     \
    X(CODCOMPANY, CodCompany, Inteiro)                   \
    X(BLOQINTERESTADUAL, BloqInterestadual, Inteiro)     \
    X(CODGRUPOPRECO, CodGrupoPreco, Inteiro)             \
    X(CODGRUPOESTOQUE, CodGrupoEstoque, Inteiro)         \
    X(SISTEMAFATURAMENTO, SistemaFaturamento, Inteiro)   \
    X(NOME, Nome, Texto)                                 \
    X(CODFILIALFORNEC, CodFilialFornec, Texto)           \
    X(CONTATO, Contato, Texto)                           \
    X(TELEFONE, Telefone, Texto)                         \
    X(UF, Uf, Texto)                                     \
    X(CNPJ, Cnpj, Texto)

// A branch of the distributor; -1 is the placeholder "SELECIONE UMA FILIAL".
class Filial : public model::Entidade<Filial, CriaDmFiliais>
{
    Q_MODEL_COLUMNS(Filial, "FILIAL", Q_FILIAL_COLUMNS)

public:
    Filial();                    // FILIALPADRAO 0
    explicit Filial(int cod);    // then dadosFilial(cod)

    int getFilialPadrao() const { return m_FilialPadrao; }
    void setFilialPadrao(int v) { m_FilialPadrao = v; }

    void getAtributo() override;          // FILIALPADRAO too, where the row has it
    using Entidade::setAtributo;
    void setAtributo() override;          // DATAATUALIZACAO := now

    // The branch of that code, copied: the count.
    int dadosFilial(int cod);
    // Every branch, -1 included, by code; first copied: the count.
    int exibirFiliais();
    // exibirFiliais; -1 on an error.
    int quantidade();
    // The current row of list 1 (branches), 2 (branches of a customer) or
    // 3 (one pair) into the object: the row number; 0 for other values.
    int dadosFilial(unsigned short fonte);
    // The customer's branches: the -1 row first when asked (FILIALPADRAO 0,
    // CATEGORIALISTAPRECO "0"), then the linked branches, the default one
    // first; the first row copied. The count, 0 when empty.
    int dadosFilialPorCliente(int cliente, bool comSentinela);
    int dadosFilialPorCliente(int cliente);
    // The branch when it is linked to the customer, copied: the count.
    int dadosFilialPorCliente(int cliente, int filial);
    // The first open list of: branches, one pair, branches of a customer.
    QVariant getData();
    QVariant getDataClienteFilial();
    QVariant getDataClienteFilialSemDistinct();
    // FILIALPADRAO (the default branch) and ICMS (the rate of the customer's
    // state, null when it has none); no row without a default branch.
    QVariant buscaFilialPadrao(int cliente);
    // FILIALPADRAO of the pair; -1 when it is not linked.
    int retornaSeEFilialPadrao(int cliente, int filial);
    // The object as a new row of the open branch list: 0, -1 on an error; 0
    // with nothing done while the list is edited or inserted.
    int adcionarFilial();
    // Every branch but cod, by code; first copied: the count.
    int exibirFiliaisDiferentes(int cod);
    // exibirFiliais, then the list on that branch: true when found.
    bool dadoFilial(int cod);
    int primeira();     // first row copied: its number
    int proxima();      // next row copied: its number, 0 at the end
    bool Eof();   // EOF: the name is a macro of the C library
    int quantidadeBuscada();   // 0 on an error
    ds::DataSet *getClientDataSet();
    // The object into the current row while it is inserted or edited.
    void setFilial();
    // The current branch row into the object.
    void CdsFilialDadosFilial();
    int adicionar() override { return 0; }
    int remover() override { return 0; }
    QStringList setDataSourceFiliais();

private:
    int lista(const model::Triplo &t, const model::Parametros &p);

    int m_FilialPadrao = 0;
};
