#pragma once

#include "screens/reportfilter/Argumento.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <vector>

namespace ds {
class DataSet;
}

namespace screens::filtro {

// One entry of a look-up: the key and the text the list shows.
struct Opcao
{
    int codigo = 0;
    QString texto;
};

// The rows of a data packet (a ds::DataPacket in the variant) into `destino`.
void lerPacote(ds::DataSet &destino, const QVariant &pacote);

// The entries of a data set: the key and text columns, each key once (its
// first row), newest first when a date-time column is named (rows of one
// time keep their order).
std::vector<Opcao> opcoes(const ds::DataSet &dados, const QString &chave, const QString &texto,
                          const QString &maisRecentePrimeiro = QString());

// The choices of a report filter: one order, or one invoice, or one customer
// and a date, and a sort. The argument is "<prefix><selection>|<key>|<sort>|<date>"
// with selection 0 by order, 1 by invoice, 2 by customer and date (the date
// only then, as short date text).
class FiltroRelatorio
{
public:
    enum Selecao { Nenhuma = -1, PorPedido = 0, PorNota = 1, PorCliente = 2 };

    // `fecharLimpa`: closing the order or invoice list without a choice still
    // clears the other choices; otherwise it changes nothing. Without `abre`
    // F9 runs the package `pacote`.
    FiltroRelatorio(QString pacote, QString prefixo, bool fecharLimpa, AbreRelatorio abre = {});

    void setListas(std::vector<Opcao> pedidos, std::vector<Opcao> notas, std::vector<Opcao> clientes);
    const std::vector<Opcao> &pedidos() const { return m_pedidos; }
    const std::vector<Opcao> &notas() const { return m_notas; }
    const std::vector<Opcao> &clientes() const { return m_clientes; }
    bool temOpcoes() const { return !m_pedidos.empty() || !m_notas.empty() || !m_clientes.empty(); }

    // The first that applies: the first order, else the first invoice (date
    // disabled), else the first customer (date enabled). What was chosen.
    Selecao preseleciona();

    // A list closed with the entry at `indice` chosen (-1: none).
    void fechaPedidos(int indice);
    void fechaNotas(int indice);
    void fechaClientes(int indice);

    int pedido() const { return m_pedido; }
    int nota() const { return m_nota; }
    int cliente() const { return m_cliente; }
    bool dataHabilitada() const { return m_dataHabilitada; }
    void setData(const QDate &d) { m_data = d; }
    QDate data() const { return m_data; }
    void setOrdem(int indice) { m_ordem = indice; }
    int ordem() const { return m_ordem; }

    // The first non-empty choice: order, else invoice, else customer.
    Selecao selecao() const;
    // Empty when nothing is chosen.
    QString argumento() const;
    // F9: runs the report package with the argument; nothing without a choice.
    void visualizar();

private:
    QString m_pacote, m_prefixo;
    bool m_fecharLimpa;
    AbreRelatorio m_abre;
    std::vector<Opcao> m_pedidos, m_notas, m_clientes;
    int m_pedido = -1, m_nota = -1, m_cliente = -1;
    bool m_dataHabilitada = false;
    QDate m_data = QDate::currentDate();
    int m_ordem = 0;
};

} // namespace screens::filtro
