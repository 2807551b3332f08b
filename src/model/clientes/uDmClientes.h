#pragma once

#include "model/common/ModuloDados.h"

// Statements of table CLIENTE, the customers.
class TdmClientes : public model::ModuloDados
{
public:
    TdmClientes();

    // The customer query: active customers by code, each branch chosen by
    // its value and its flag "T" (see uDmClientes.cpp).
    model::Triplo sqlCliente;
    model::Triplo sqlClienteRepresentante;      // customers with their representative
    model::Triplo sqlClientesRetorno;           // active customers and their responses
    model::Triplo sqlRedes;                     // networks of active customers
    model::Triplo sqlClientesRede;              // customers of a network with bills
    model::Triplo sqlClientesConcatenado;       // NOMECONCATENADO of every active customer
    model::Triplo sqlClientesSAP;               // state, category and payment condition of one customer
    model::Triplo sqlClienteFilialFCompraTFat;  // the derived rows of a customer
    model::Triplo qryClienteImportacao;         // TMP_CLIENTE
    model::Comando qryFlagDesconto;
    model::Comando qryAtualizarClienteFilialFCompraTFat;
};

TdmClientes &CriaDmClientes();
