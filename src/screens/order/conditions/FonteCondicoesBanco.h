/*
 * Declares the database-backed source of the five condition lists, which owns the order controller
 * and the customer and branch models for its whole life.
 */
#pragma once

#include "screens/order/conditions/CascataCondicoes.h"

#include <memory>

class Cliente;
class Filial;
class controladorPedido;

namespace condicoes {

// The lists from the database, through the order controller's loaders.
class FonteCondicoesBanco : public FonteCondicoes
{
public:
    FonteCondicoesBanco();
    // Defined in the .cpp, because unique_ptr needs the complete types to delete its objects and
    // they are only forward declared here.
    ~FonteCondicoesBanco() override;

    void clientes(ds::DataSet &lista) override;
    void destinos(ds::DataSet &lista, int cliente) override;
    void filiais(ds::DataSet &lista, int cliente) override;
    void classes(ds::DataSet &lista, int cliente, int filial) override;
    void condicoes(ds::DataSet &lista, int cliente, int filial, int classe, const QString &destino) override;
    int filialPadrao(int cliente, int filial) override;
    bool condicaoValida(int cliente, const QString &codigo) override;

private:
    std::unique_ptr<controladorPedido> m_controlador;
    std::unique_ptr<Cliente> m_cliente;
    std::unique_ptr<Filial> m_filial;
};

} // namespace condicoes
