#pragma once

#include <QString>

class Cliente;

// Forwards to one Cliente of the package: each construction replaces it,
// and every controller forwards to the last one made.
class controladorCliente
{
public:
    controladorCliente();

    int adicionarCliente();
    int removerCliente(int cod);
    int qtdeCliente();                 // recontarQtdeCliente
    int recuperarListaClientes();      // with the placeholder
    int AtualizarCliente();            // alterar
    int recuperarCliente(int cod);
    int proximo();
    void anterior();
    int buscarCliente(const QString &nome, int modo);

    // The customer the operations forward to.
    Cliente &cliente();
};
