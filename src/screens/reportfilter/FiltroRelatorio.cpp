/*
 * Keeps the choice of one order, invoice or client for a report and turns it into the package's
 * argument text. The choice is an index into one of three lists, with -1 for none; choosing in one
 * list clears the other two. The lists come first through setListas, then preseleciona and the
 * fecha methods move the choice, and visualizar runs the report with what argumento builds from
 * it.
 */
#include "screens/reportfilter/FiltroRelatorio.h"

#include "foundation/dataset/DataPacket.h"
#include "foundation/dataset/DataSet.h"
#include "screens/common/Pacote.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace screens::filtro {

void lerPacote(ds::DataSet &destino, const QVariant &pacote)
{
    destino.close();
    destino.setData(pacote.value<ds::DataPacket>());
}

std::vector<Opcao> opcoes(const ds::DataSet &dados, const QString &chave, const QString &texto,
                          const QString &maisRecentePrimeiro)
{
    struct Linha
    {
        Opcao opcao;
        QDateTime quando;
    };
    std::vector<Linha> linhas;
    QSet<int> vistos;   // a list of orders joined with their responses repeats an order
    for (int i = 0; i < dados.recordCount(); ++i) {
        const ds::Row r = dados.rowAt(i);
        // The first row of a key wins, with its text and date; later rows with the same key are
        // dropped.
        if (vistos.contains(r.asInteger(chave)))
            continue;
        vistos.insert(r.asInteger(chave));
        linhas.push_back({{r.asInteger(chave), r.asString(texto)},
                          maisRecentePrimeiro.isEmpty() ? QDateTime() : r.asDateTime(maisRecentePrimeiro)});
    }
    // Newest first; the stable sort keeps equal times in data order. Without a date field the
    // data's own order stays.
    if (!maisRecentePrimeiro.isEmpty())
        std::stable_sort(linhas.begin(), linhas.end(), [](const Linha &a, const Linha &b) { return a.quando > b.quando; });
    std::vector<Opcao> r;
    for (Linha &l : linhas)
        r.push_back(std::move(l.opcao));
    return r;
}

FiltroRelatorio::FiltroRelatorio(QString pacote, QString prefixo, bool fecharLimpa, AbreRelatorio abre)
    : m_pacote(std::move(pacote))
    , m_prefixo(std::move(prefixo))
    , m_fecharLimpa(fecharLimpa)
    , m_abre(std::move(abre))
{
}

void FiltroRelatorio::setListas(std::vector<Opcao> pedidos, std::vector<Opcao> notas, std::vector<Opcao> clientes)
{
    m_pedidos = std::move(pedidos);
    m_notas = std::move(notas);
    m_clientes = std::move(clientes);
    // The old indexes belong to the replaced lists and could point past the end of the new ones.
    m_pedido = m_nota = m_cliente = -1;
    m_dataHabilitada = false;
}

FiltroRelatorio::Selecao FiltroRelatorio::preseleciona()
{
    m_pedido = m_nota = m_cliente = -1;
    m_dataHabilitada = false;
    // The first list with entries wins, in the order orders, invoices, clients. Only a client
    // choice enables the date.
    if (!m_pedidos.empty()) {
        m_pedido = 0;
        return PorPedido;
    }
    if (!m_notas.empty()) {
        m_nota = 0;
        return PorNota;
    }
    if (!m_clientes.empty()) {
        m_cliente = 0;
        m_dataHabilitada = true;
        return PorCliente;
    }
    return Nenhuma;
}

void FiltroRelatorio::fechaPedidos(int indice)
{
    // An index outside the list, such as -1, means it closed without a choice. Without
    // m_fecharLimpa that changes nothing; with it the other two choices are cleared and m_pedido
    // stays, so a chosen invoice is lost and nothing may remain selected.
    const bool escolheu = indice >= 0 && indice < int(m_pedidos.size());
    if (!escolheu && !m_fecharLimpa)
        return;
    if (escolheu)
        m_pedido = indice;
    m_nota = m_cliente = -1;
    m_dataHabilitada = false;
}

void FiltroRelatorio::fechaNotas(int indice)
{
    const bool escolheu = indice >= 0 && indice < int(m_notas.size());
    if (!escolheu && !m_fecharLimpa)
        return;
    if (escolheu)
        m_nota = indice;
    m_pedido = m_cliente = -1;
    m_dataHabilitada = false;
}

void FiltroRelatorio::fechaClientes(int indice)
{
    // Closing without a choice disables the date but keeps the selection, whatever m_fecharLimpa
    // says.
    if (indice < 0 || indice >= int(m_clientes.size())) {
        m_dataHabilitada = false;
        return;
    }
    m_cliente = indice;
    m_pedido = m_nota = -1;
    m_dataHabilitada = true;
}

FiltroRelatorio::Selecao FiltroRelatorio::selecao() const
{
    if (m_pedido >= 0)
        return PorPedido;
    if (m_nota >= 0)
        return PorNota;
    if (m_cliente >= 0)
        return PorCliente;
    return Nenhuma;
}

QString FiltroRelatorio::argumento() const
{
    const auto monta = [this](int selecao, int chave, const QString &data) {
        // Client 42 with m_ordem 1 gives the prefix, PorCliente's number, then "|42|1|" and the
        // date. Orders and invoices end at the last "|", leaving the date field empty. Prefix and
        // date are joined outside the arg calls, so a "%" in them is not replaced.
        return m_prefixo + QStringLiteral("%1|%2|%3|").arg(selecao).arg(chave).arg(m_ordem) + data;
    };
    switch (selecao()) {
    case PorPedido: return monta(PorPedido, m_pedidos[size_t(m_pedido)].codigo, QString());
    case PorNota: return monta(PorNota, m_notas[size_t(m_nota)].codigo, QString());
    case PorCliente: return monta(PorCliente, m_clientes[size_t(m_cliente)].codigo, textoData(m_data));
    case Nenhuma: break;
    }
    return {};
}

void FiltroRelatorio::visualizar()
{
    // Empty means nothing is selected, so no report is run.
    const QString a = argumento();
    if (a.isEmpty())
        return;
    // A function given to the constructor takes the place of abrePacote and receives the argument
    // without the package name.
    if (m_abre)
        m_abre(a);
    else
        abrePacote(m_pacote, a);
}

} // namespace screens::filtro
