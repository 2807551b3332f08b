/*
 * Passes customer operations on to a single Cliente shared by all controllers. Constructing a
 * controller must come first, since that is what creates the customer.
 */
#include "model/customercontroller/controladorCliente.h"

#include "model/clientes/Clientes.h"
#include "model/common/Pacotes.h"

#include <memory>

Q_MODEL_PACKAGE("_CustomerController", "z8VERSAO=1.29.2.11")

namespace {

// Holds null until the first controller is constructed; cliente() dereferences it without a test.
std::unique_ptr<Cliente> &clienteDoPacote()
{
    static std::unique_ptr<Cliente> cliente;
    return cliente;
}

} // namespace

controladorCliente::controladorCliente()
{
    // The assignment destroys the previous Cliente, so references obtained earlier from cliente()
    // end here, and older controllers now work on the new one.
    clienteDoPacote() = std::make_unique<Cliente>();
}

Cliente &controladorCliente::cliente() { return *clienteDoPacote(); }
int controladorCliente::adicionarCliente() { return cliente().adicionarCliente(); }
int controladorCliente::removerCliente(int cod) { return cliente().removerCliente(cod); }
int controladorCliente::qtdeCliente() { return cliente().recontarQtdeCliente(); }
int controladorCliente::recuperarListaClientes() { return cliente().recuperarListaClientes(true); }
int controladorCliente::AtualizarCliente() { return cliente().alterar(); }
int controladorCliente::recuperarCliente(int cod) { return cliente().recuperarCliente(cod); }
int controladorCliente::proximo() { return cliente().proximo(); }
void controladorCliente::anterior() { cliente().anterior(); }
int controladorCliente::buscarCliente(const QString &nome, int modo) { return cliente().buscarCliente(nome, modo); }
