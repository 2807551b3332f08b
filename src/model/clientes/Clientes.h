#pragma once

#include "model/clientes/uDmClientes.h"
#include "model/common/EntidadeModelo.h"

// The columns of CLIENTE that the entity holds. DATAATUALIZACAO is written
// as today by setAtributo(); SALDOUTILIZADO (LIMITECREDITO -
// CREDITOUTILIZADO) is read from the look-ups.
#define Q_CLIENTE_COLUMNS(X)                                   \
    X(CODCLIENTE, CodCliente, Inteiro)                         \
    X(CODREPRESENTANTE, CodRepresentante, Inteiro)             \
    X(NIVEL, Nivel, Inteiro)                                   \
    X(STATUS, Status, Inteiro)                                 \
    X(REDE, Rede, Inteiro)                                     \
    X(FLAGPESQUISADESCONTO, FlagPesquisaDesconto, Inteiro)     \
    X(FLAGDELETADO, FlagDeletado, Inteiro)                     \
    X(FLAGBLOQUEADO, FlagBloqueado, Inteiro)                   \
    X(FLAGGERACAODICIONARIO, FlagGeracaoDicionario, Inteiro)   \
    X(CODCOMPANY, CodCompany, Inteiro)                         \
    X(REMOVIDO, Removido, Inteiro)                             \
    X(LIMITECREDITO, LimiteCredito, Dinheiro)                  \
    X(CREDITOUTILIZADO, CreditoUtilizado, Dinheiro)            \
    X(EXIBIRESTOQUE, ExibirEstoque, Inteiro)                   \
    X(CODCLIENTEFORNEC, CodClienteFornec, Texto)               \
    X(NOME, Nome, Texto)                                       \
    X(CNPJ, Cnpj, Texto)                                       \
    X(INSCRICAOESTADUAL, InscricaoEstadual, Texto)             \
    X(ENDERECO, Endereco, Texto)                               \
    X(NUMERO, Numero, Texto)                                   \
    X(BAIRRO, Bairro, Texto)                                   \
    X(CIDADE, Cidade, Texto)                                   \
    X(CEP, CEP, Texto)                                         \
    X(TELEFONE, Telefone, Texto)                               \
    X(RAMOATIVIDADE, RamoAtividade, Texto)                     \
    X(DESCRICAO, Descricao, Texto)                             \
    X(NUMEROALVARA, NumeroAlvara, Texto)                       \
    X(COMPLEMENTO, Complemento, Texto)                         \
    X(ESTADO, Estado, Texto)                                   \
    X(RAZAOSOCIAL, RazaoSocial, Texto)                         \
    X(INSCRICAOMUNICIPAL, InscricaoMunicipal, Texto)           \
    X(SEGMENTO, Segmento, Texto)                               \
    X(DATAALVARAPSICOTROPICO, DataAlvaraPsicotropico, Data)    \
    X(DATAALVARAENTORPECENTE, DataAlvaraEntorpecente, Data)

// A customer (a pharmacy). The customer lists read the active ones
// (REMOVIDO 0); -1 is the placeholder "SELECIONE UM CLIENTE".
class Cliente : public model::Entidade<Cliente, CriaDmClientes>
{
    Q_MODEL_COLUMNS(Cliente, "CLIENTE", Q_CLIENTE_COLUMNS)

public:
    Cliente();                       // the defaults of a new customer
    explicit Cliente(int cod);       // recuperarCliente(cod)

    core::Money getSaldoUtilizado() const { return m_SaldoUtilizado; }

    // The current row of the customer list into the object, SALDOUTILIZADO too.
    void getAtributo() override;
    // The object into the current row while it is inserted or edited;
    // DATAATUALIZACAO := today.
    using Entidade::setAtributo;
    void setAtributo() override;
    int dadosCliente();

    // The active customer of that code, copied: the count, -1 on an error.
    int recuperarCliente(int cod);
    // Active customers from -1 (with the placeholder) or from 0 on, by code;
    // first copied: the count, -1 on an error.
    int recuperarListaClientes(bool comSentinela);
    // The first open list of: customers, with representative, with
    // responses, networks.
    QVariant getData();
    // Every active customer with NOMECONCATENADO, -1 first, then by name;
    // the list is closed again.
    QVariant getClientesConcatenado();
    // CODCLIENTE, ESTADO, CATEGORIALISTAPRECO and CONDICAOPAGAMENTO (null as
    // 0) of the customer, removed or not; the list is closed again.
    QVariant getClientesSAP(int cod);
    // FLAGDESCONTO of the customer, removed or not; 0 when there is none.
    int getFlagDesconto(int cod);
    // The object as a new row: 0, -1 on an error (the customer list must be open).
    int adicionarCliente();

    // The active customer deleted: 0 (also when not found), -1 on an error.
    int removerCliente(int cod);
    // The object's fields into the active customer of its code: the count
    // (0 when not found), -1 on an error.
    int alterar() override;
    // The customer query again with its parameters: the count.
    int recontarQtdeCliente();
    int quantidade();
    // CLIENTEFILIALFCOMPRATFAT rows of the customer whose mode is not
    // global; when any, recuperarCliente(cod). The count.
    int buscarClienteFilialFCompraTFat(int cod);
    // Customers with code above 0 and their representative, by CIDADE (0),
    // RAZAOSOCIAL (1) or NOME: the count, -1 on an error; it becomes the
    // object's working list.
    int buscarClienteRepresentantes(int ordem);
    // The same by RAZAOSOCIAL then CIDADE (ordem not 0) or CIDADE then
    // RAZAOSOCIAL. The first argument is not used.
    int buscarClienteporRepresentante(int, int ordem);
    QVariant getDataClienteRepresentante();
    // The active customer of that distributor code, copied: the count, -1 on an error.
    int recuperarClienteCodFornecedor(const QString &cod);
    // Active customers with their responses, one row per response, by name.
    int buscarClientesRetorno();
    // Active customers but -1 whose permit for psychotropic or narcotic
    // drugs expired before today: the count; the list moves one row on and
    // that row is copied.
    int alvarasVencidos();
    // Networks of active customers but 9999, ascending: the count.
    int listarRedes();
    QVariant getDataRede();
    // REDE of the network list's current row: 0 when it is not browsing, -1 on an error.
    int informacaoRede();
    // The network list to its first row: 0, -1 on an error.
    int setaRede();
    // Active customers of the network that have bills, by code: the count.
    int buscaClientesRede(int rede);
    QVariant getDataTitulo();
    // Rebuilds CLIENTEFILIALFCOMPRATFAT: 0, -1 on an error.
    int atualizarClienteFilialFCompraTFat();
    // Move the customer list and copy: the row number; 0 when it is not browsing.
    int primeiro();
    int proximo();
    void anterior();
    // Mode 0: positions the customer list on the first row whose NOME starts
    // with nome (case-sensitive): the current row's number; an empty nome
    // refreshes the list (0); 0 when the list is not browsing. Other modes: 0.
    int buscarCliente(const QString &nome, int modo);
    ds::DataSet *getClientDataSet();

private:
    int lista(const model::Parametros &p);
    int mover(model::Movimento m);

    core::Money m_SaldoUtilizado;
};
