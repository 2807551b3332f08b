/*
 * Looks up discount rules and keeps the current one in the object's fields. The look-ups by rule,
 * purchase mode or pair fill one rule list, m_dm.sqlDesconto, and the navigation methods and
 * Locate then work on that same list, so a look-up has to run first. The product and
 * distributor-code searches use datasets of their own and hand back a packet or limits instead.
 * The look-ups run inside entity::capturando, which turns a failure into a negative result.
 */
#include "model/desconto/Descontos.h"

#include "foundation/connection/DataModule.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/db/Statement.h"
#include "model/common/Pacotes.h"

#include <QDate>
#include <QTime>

#include <set>

Q_MODEL_PACKAGE("_Desconto", "z8VERSAO=1.31.2.11")

namespace {

// Flag value that the WHERE clause of sqlDesconto compares with; a branch whose flag is not passed
// as S selects nothing.
const QString Sim = QStringLiteral("S");
// VARCHAR size of BUSCA_DESCONTO's product list.
constexpr qsizetype kTamanhoListaProdutos = 16384;

} // namespace

Desconto::Desconto()
{
    setImportacao(m_dm.qryDescontoImportacao, "DESCONTO");
    usar(m_dm.sqlDesconto);
    Default();
}

// Delegates first, so the list and the defaults are in place before the look-up. The count is
// dropped, so construction alone does not tell whether the rule was found.
Desconto::Desconto(int codDesconto)
    : Desconto()
{
    dadosDesconto(codDesconto);
}

void Desconto::Default()
{
    m_CodDesconto = 0;
    m_CodDescontoFornec.clear();
    m_Prioridade = 0;
    m_QuantidadeMinima = 0;
    m_ValorMinimo = {};
    m_Desconto = {};
    m_DescontoFinanceiro = {};
    m_Granularidade = 0;
    // Midnight of the current day: an object reset at 15:42 still gets 00:00.
    m_DataAtualizacao = QDateTime(QDate::currentDate(), QTime(0, 0));
}

// The caller's parameters choose which branch of the statement is on. A count of 3 comes back as
// 3, but 0 becomes -1, the same value as a failure.
int Desconto::nenhumComoMenosUm(const char *operacao, const model::Parametros &parametros)
{
    return entity::capturando(operacao, [&] {
        const int linhas = pesquisar(m_dm.sqlDesconto, parametros);
        return linhas > 0 ? linhas : -1;
    });
}

int Desconto::dadosDesconto(int codDesconto)
{
    return nenhumComoMenosUm("Desconto::dadosDesconto", {{"P_VERIFICADESCONTO", Sim}, {"P_CODDESCONTO", codDesconto}});
}

int Desconto::buscarDesconto(int codFormadeCompra)
{
    return nenhumComoMenosUm("Desconto::buscarDesconto", {{"P_VERIFICAFC", Sim}, {"P_CODFORMADECOMPRA", codFormadeCompra}});
}

// Takes the purchase mode first, while buscarDescontoTF_FC takes the billing type first; both are
// int, so swapped arguments compile.
int Desconto::buscarDesconto(int codFormadeCompra, int codTipoFaturamento)
{
    return nenhumComoMenosUm("Desconto::buscarDesconto", {{"P_VERIFICAFCETF", Sim},
                                                          {"P_CODFORMADECOMPRA", codFormadeCompra},
                                                          {"P_CODTIPOFATURAMENTO", codTipoFaturamento}});
}

int Desconto::buscarDescontoTF_FC(int codTipoFaturamento, int codFormadeCompra)
{
    return entity::capturando("Desconto::buscarDescontoTF_FC", [&] {
        fechaClientDataSetsAtivos(&m_dm);
        const model::Triplo &tffc = m_dm.sqlDescontoTF_FC;
        const int linhas = model::abrir(tffc, {{"P_CODTIPOFATURAMENTO", codTipoFaturamento},
                                               {"P_CODFORMADECOMPRA", codFormadeCompra}});
        // The packet moves into the rule list so that primeiro, Proximo and Locate walk these
        // rows. They keep PRIORIDADE descending, whereas the list's own statement sorts ascending.
        m_dm.sqlDesconto.cds.setData(tffc.cds.data());
        tffc.cds.close();
        usar(m_dm.sqlDesconto);
        return linhas > 0 ? linhas : -1;
    });
}

int Desconto::listarDescontos()
{
    return nenhumComoMenosUm("Desconto::listarDescontos", {});
}

int Desconto::dadosDesconto()
{
    return entity::capturando("Desconto::dadosDesconto", [&] {
        registroAtual(m_dm.sqlDesconto);
        return model::contar(m_dm.sqlDesconto);
    });
}

int Desconto::primeiro()
{
    return entity::capturando("Desconto::primeiro", [&] { return navegar(m_dm.sqlDesconto, model::Movimento::Primeiro); });
}

int Desconto::Proximo()
{
    return entity::capturando("Desconto::Proximo", [&] { return navegar(m_dm.sqlDesconto, model::Movimento::Proximo); });
}

bool Desconto::ultimo()
{
    const ds::DataSet &cds = m_dm.sqlDesconto.cds;
    // The state is tested first, so a closed list answers false.
    return cds.state() == ds::DataSet::State::Browse && cds.eof();
}

bool Desconto::Locate(const QString &campos, const QVariant &valores, ds::LocateOptions opcoes)
{
    ds::DataSet &cds = m_dm.sqlDesconto.cds;
    if (!cds.isActive())
        return false;
    // "A;B" needs a list of two values, and any other number returns false. With a single name the
    // whole variant is the value, and an empty name, as in "A;", is skipped.
    const QStringList nomes = campos.split(u';', Qt::SkipEmptyParts);
    std::vector<ds::Value> lista;
    if (nomes.size() > 1) {
        for (const QVariant &v : valores.toList())
            lista.push_back(ds::fromVariant(v));
    } else {
        lista.push_back(ds::fromVariant(valores));
    }
    if (nomes.isEmpty() || int(lista.size()) != nomes.size() || !cds.locate(nomes, lista, opcoes))
        return false;
    // Reached only after a match; on a false return the fields are not copied and keep the earlier
    // rule.
    registroAtual(m_dm.sqlDesconto);
    return true;
}

int Desconto::buscaDescontoProduto(int codTipoFaturamento, int codFormaCompra, const QString &codigosProduto,
                                   QVariant &pacote)
{
    return entity::capturando("Desconto::buscaDescontoProduto", [&] {
        // Closes the rule list as well, so it has to be filled again before navigating.
        fechaClientDataSetsAtivos(&m_dm);
        const model::Triplo &busca = m_dm.qryBuscaDescontoProduto;
        // The procedure reads the products from VALIDACAO_CODPRODUTO (and
        // empties it): they go there in the transaction that reads them.
        TransacaoCorrente tr;
        {
            db::Statement lista(tr.get(), QStringLiteral("INSERT INTO VALIDACAO_CODPRODUTO (CODPRODUTO) VALUES (?)"));
            std::set<int> vistos;
            for (const QString &parte : codigosProduto.split(u',', Qt::SkipEmptyParts)) {
                bool ok = false;
                const int cod = parte.trimmed().toInt(&ok);
                // Skips what is not a number and what was already inserted: "10, 20,x,10" adds 10
                // and 20 once each.
                if (!ok || !vistos.insert(cod).second)
                    continue;
                lista.bind(0, cod);
                lista.execute();
            }
        }
        busca.dsp.clearParameters();
        busca.dsp.setParam(QStringLiteral("P_TIPOFATURAMENTO"), qint64(codTipoFaturamento));
        busca.dsp.setParam(QStringLiteral("P_FORMACOMPRA"), qint64(codFormaCompra));
        // The argument is not read any more; a long list would not fit it.
        busca.dsp.setParam(QStringLiteral("P_CODPRODUTO"),
                           codigosProduto.size() <= kTamanhoListaProdutos ? codigosProduto : QString());
        busca.dsp.open(busca.cds, tr.get());
        // Committed after the rows are read into busca.cds; the count and the packet below come
        // from that dataset. An error in the inserts or the open skips this line.
        tr.commit();
        const int linhas = busca.cds.recordCount();
        pacote = model::pacote(busca);
        return linhas > 0 ? linhas : -1;
    });
}

QVariant Desconto::buscarDescontoSAP(const QString &codFormadeCompraFornec, core::Money valor, int quantidade,
                                     int codCliente)
{
    QVariant pacote;
    const int r = entity::capturando("Desconto::buscarDescontoSAP", [&] {
        fechaClientDataSetsAtivos(&m_dm);
        const model::Triplo &busca = m_dm.sqlBuscaDescontoSAP;
        model::abrir(busca, {{"P_CODFORMADECOMPRAFORNEC", codFormadeCompraFornec},
                             {"P_VALOR", ds::Value(valor)},
                             {"P_QUANTIDADE", quantidade},
                             {"P_CODCLIENTE", codCliente}});
        pacote = model::pacote(busca);
        return 0;
    });
    // The lambda returns 0 whatever was found, so r is negative only after a failure. A search
    // without rows still returns its packet, not -1.
    return r < 0 ? QVariant(-1) : pacote;
}

int Desconto::retornaValorQuantidadeMimMaxSAP(const QString &codFormadeCompraFornec, int &quantidadeMinima,
                                              int &quantidadeMaxima, core::Money &valorMinimo,
                                              core::Money &valorMaximo)
{
    // Cleared before the query, so the caller's old values do not survive when no rule matches.
    quantidadeMinima = 0;
    quantidadeMaxima = 0;
    valorMinimo = {};
    valorMaximo = {};
    int resultado = 0;
    entity::capturando("Desconto::retornaValorQuantidadeMimMaxSAP", [&] {
        const model::Triplo &sap = m_dm.qryDescontoSAP;
        if (model::abrir(sap, {{"P_CODFORMADECOMPRAFORNEC", codFormadeCompraFornec}}) > 0) {
            const ds::Row r = sap.cds.current();
            quantidadeMinima = r.asInteger(QStringLiteral("QUANTIDADEMINIMA"));
            quantidadeMaxima = r.asInteger(QStringLiteral("QUANTIDADEMAXIMA"));
            valorMinimo = r.asMoney(QStringLiteral("VALORMINIMO"));
            valorMaximo = r.asMoney(QStringLiteral("VALORMAXIMO"));
            // Set only after all four limits are read. The result of capturando is ignored, so a
            // failure returns 0, just like no match.
            resultado = 1;
        }
        return 0;
    });
    return resultado;
}
