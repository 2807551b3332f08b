/*
 * Turns the argument text of the response, shortage and billed reports into a printable document.
 * exibeRelatorioFaltas() splits the text, carregarRelatorioFaltas() checks it, runs the selection
 * and copies headers and items into a RelatorioFaltas, and montarRelatorioFaltas() lays that out
 * in bands. The key is given only to the selection; the two reads after it ask the same Retorno
 * object without a key, so the order of these calls matters. Layout works from the filled
 * structure alone and joins items to headers by response code.
 */
#include "screens/shortagereport/presenter/RelatorioFaltas.h"

#include "core/RegionalFormat.h"
#include "foundation/dataset/DataSet.h"
#include "foundation/utils/Messages.h"
#include "model/retornos/Retornos.h"
#include "screens/reportfilter/Argumento.h"
#include "screens/reportfilter/Bandas.h"
#include "screens/reportfilter/FiltroRelatorio.h"

#include <QDateTime>

#include <algorithm>
#include <optional>

namespace screens {

namespace {

using filtro::LarguraPaisagem;
using filtro::dinheiro;

// Left edge and width in millimetres: the first column ends at 0 + 30 = 30 and the next starts at
// 31. The last ends at 226 + 51 = 277, which is the 297 mm of a landscape A4 page less two margins
// of 10.
constexpr report::Coluna Colunas[] = {
    {0, 30, "Código", Qt::AlignLeft},         {31, 95, "Descrição", Qt::AlignLeft},
    {127, 55, "Fabricante", Qt::AlignLeft},   {183, 15, "Qtde.", Qt::AlignRight},
    {199, 25, "Pr.Custo (R$)", Qt::AlignRight}, {226, 51, "Motivo da falta ", Qt::AlignLeft},
};

// The selection of the kind; -1 when nothing is found.
int seleciona(Retorno &r, const ArgumentoFaltas &a, int chave, const std::optional<QDate> &data)
{
    // A valid date with a null QTime becomes midnight of that day. Without a date the value is
    // invalid, which happens only for selections that do not use it.
    const QDateTime dia = data ? QDateTime(*data, QTime()) : QDateTime();
    if (a.tipo == u"0") {
        if (a.filtro == u"0")
            return r.PreparaRelatorioRetorno(chave);
        if (a.filtro == u"1")
            return r.PreparaRelatorioRetornoPorNota(chave);
        if (a.filtro == u"2")
            return r.PreparaRelatorioRetorno(chave, dia);
    } else if (a.tipo == u"1") {
        // The overload decides the search: an int key means an order, a text key a response.
        // Converting the key in the second case would still compile but would select by order.
        if (a.filtro == u"0")
            return r.PreparaRelatorioFaltas(chave);
        if (a.filtro == u"1")
            return r.PreparaRelatorioFaltas(a.chave);   // the response key as text, unchanged
        if (a.filtro == u"2")
            return r.PreparaRelatorioFaltas(chave, dia);
    } else if (a.tipo == u"2") {
        // Selections 0 and 1 of this kind ignore the date field of the argument; the current
        // moment fills the parameter.
        if (a.filtro == u"0")
            return r.preparaRetornoFaturados(0, chave, QDateTime::currentDateTime());
        if (a.filtro == u"1")
            return r.preparaRetornoFaturados(1, chave, QDateTime::currentDateTime());
        // The dereference relies on carregarRelatorioFaltas() having refused a kind 2 selection
        // that is not a number.
        return r.preparaRetornoFaturados(*filtro::inteiro(a.filtro), chave, dia);
    }
    // A selection other than 0, 1 or 2 for kinds 0 and 1 ends here, so it counts as nothing found
    // and not as a bad argument.
    return -1;
}

// Whether the selection reads the date: customer and date for kinds 0 and 1,
// any selection but 0 and 1 for kind 2.
bool usaData(const ArgumentoFaltas &a)
{
    // Keep this in step with seleciona(): a selection that passes the date there but is not named
    // here would run with an invalid one.
    if (a.tipo == u"2")
        return a.filtro != u"0" && a.filtro != u"1";
    return (a.tipo == u"0" || a.tipo == u"1") && a.filtro == u"2";
}

// The texts pair with Colunas by position, so a caller must list them in the order of that table.
report::Band linhaColunas(const QStringList &textos)
{
    report::Band b;
    b.heightMm = 5;
    return report::textosNasColunas(b, Colunas, textos);
}

// The label rows stand 5 mm apart at 9, 14, 19 and 24, followed by the column titles at 30 and the
// rule at 35. The height of 36 leaves 1 mm below the rule, so another row means moving titles,
// rule and height together.
report::Band cabecalho(const RelatorioFaltas &r, const CabecalhoFaltas &c)
{
    report::Band b;
    b.texts.push_back({QRectF(0, 0, LarguraPaisagem, 8), r.titulo(), Qt::AlignHCenter | Qt::AlignVCenter, 14, true});
    report::rotulo(b, 0, 9, 81, QStringLiteral("Nota Fiscal:"), c.numeroNota);
    report::rotulo(b, 90, 9, 59, QStringLiteral("Nº Pedido:"), c.numPedido);
    report::rotulo(b, 160, 9, 56, QStringLiteral("Emissão:"), c.emissao);
    report::rotulo(b, 0, 14, 141, QStringLiteral("Condição de pagamento:"), c.condicao);
    report::rotulo(b, 160, 14, 117, QStringLiteral("Filial:"), c.filial);
    report::rotulo(b, 0, 19, 145, QStringLiteral("Cliente:"), c.cliente);
    report::rotulo(b, 160, 19, 56, QStringLiteral("CGC:"), c.cnpj);
    report::rotulo(b, 215, 19, 62, QStringLiteral("Alvará:"), c.alvara);
    report::rotulo(b, 0, 24, 159, QStringLiteral("Endereco:"), c.endereco);
    report::rotulo(b, 160, 24, 117, QStringLiteral("Cidade:"), c.cidade);
    report::titulosDasColunas(b, Colunas, 30);
    b.rules.push_back(QLineF(0, 35, LarguraPaisagem, 35));
    b.heightMm = 36;
    return b;
}

// The two lines on the left end at 7 + 5 = 12 mm, inside the height of 13. The value on the right
// ends at 160 + 117 = 277, the right edge of the last column.
report::Band totais(const RelatorioFaltas &r, qint64 itens, qint64 unidades, core::Money valor)
{
    report::Band b;
    b.heightMm = 13;
    b.rules.push_back(QLineF(0, 1, LarguraPaisagem, 1));
    b.texts.push_back({QRectF(0, 2, 60, 5), QStringLiteral("Total de Itens : ") + QString::number(itens),
                       Qt::AlignLeft | Qt::AlignVCenter, 8, true});
    b.texts.push_back({QRectF(0, 7, 60, 5), QStringLiteral("Total de Unidades : ") + QString::number(unidades),
                       Qt::AlignLeft | Qt::AlignVCenter, 8, true});
    b.texts.push_back({QRectF(160, 2, 117, 5), r.rotuloValor() + QStringLiteral(" R$ ") + dinheiro(valor),
                       Qt::AlignRight | Qt::AlignVCenter, 8, true});
    return b;
}

} // namespace

// Fields are taken by position: a text starting "1|2|35|0|" gives kind 1, selection 2, key 35 and
// sort 0. Reading c[4] relies on campos() returning at least five entries.
ArgumentoFaltas ArgumentoFaltas::fromText(const QString &texto)
{
    const QStringList c = filtro::campos(texto, 4);
    return {c[0], c[1], c[2], c[3], c[4]};
}

QString tituloRelatorioFaltas(const QString &tipo)
{
    if (tipo == u"0")
        return QStringLiteral("Relatório de Retorno");
    if (tipo == u"1")
        return QStringLiteral("Relatório de Faltas");
    if (tipo == u"2")
        return QStringLiteral("Relatório de Faturados");
    return {};
}

QString RelatorioFaltas::titulo() const
{
    return tituloRelatorioFaltas(tipo);
}

// Falls back to the response label for an unknown kind, where titulo() would be empty.
QString RelatorioFaltas::rotuloValor() const
{
    if (tipo == u"1")
        return QStringLiteral("Valor total das faltas:");
    if (tipo == u"2")
        return QStringLiteral("Valor total Faturado:");
    return QStringLiteral("Valor total de retorno:");
}

CargaFaltas carregarRelatorioFaltas(const ArgumentoFaltas &a, RelatorioFaltas &r)
{
    // Starting from an empty report keeps rows of an earlier load out. When loading is refused or
    // finds nothing, r holds just the kind.
    r = {};
    r.tipo = a.tipo;
    const bool conhecido = a.tipo == u"0" || a.tipo == u"1" || a.tipo == u"2";
    if (!conhecido)
        return CargaFaltas::NadaEncontrado;
    const std::optional<int> chave = filtro::inteiro(a.chave);
    if (!chave || (a.tipo == u"2" && !filtro::inteiro(a.filtro)))
        return CargaFaltas::ArgumentoInvalido;
    std::optional<QDate> data;
    if (usaData(a)) {
        data = filtro::data(a.data);
        if (!data)
            return CargaFaltas::ArgumentoInvalido;
    }

    Retorno retorno;
    if (seleciona(retorno, a, *chave, data) < 0)
        return CargaFaltas::NadaEncontrado;
    // A sort of -1 is taken as 0, while 3 is refused. An empty optional is unequal to -1, and the
    // next test checks for a value before reading it. An empty selection has already returned by
    // now, whatever the sort.
    std::optional<int> ordem = filtro::inteiro(a.ordenacao);
    if (ordem == -1)
        ordem = 0;
    if (!ordem || *ordem < 0 || *ordem > 2)
        return CargaFaltas::ArgumentoInvalido;

    const int tipo = a.tipo.toInt();
    QVariant pacote;
    retorno.GetDataRelatorioRetorno(tipo, pacote);
    ds::DataSet cabecalhos, itens;
    filtro::lerPacote(cabecalhos, pacote);
    const core::RegionalFormat &formato = core::RegionalFormat::current();
    for (int i = 0; i < cabecalhos.recordCount(); ++i) {
        const ds::Row l = cabecalhos.rowAt(i);
        // The values fill CabecalhoFaltas by position, DESCRICAO being the payment terms, NOME the
        // customer and NOME_1 the branch. Nearly all fields are strings, so a swapped pair would
        // still compile. In the address both separators are always written: "Rua A", "12" and an
        // empty complement give "Rua A, 12, ".
        r.cabecalhos.push_back({l.asInteger(QStringLiteral("CODRETORNO")), l.asString(QStringLiteral("NUMERONOTA")),
                                l.asString(QStringLiteral("NUMPEDIDO")),
                                formato.formatDate(l.asDate(QStringLiteral("DATA"))),
                                l.asString(QStringLiteral("DESCRICAO")), l.asString(QStringLiteral("NOME")),
                                l.asString(QStringLiteral("NOME_1")), l.asString(QStringLiteral("CNPJ")),
                                l.asString(QStringLiteral("NUMEROALVARA")),
                                l.asString(QStringLiteral("ENDERECO")) + QStringLiteral(", ")
                                    + l.asString(QStringLiteral("NUMERO")) + QStringLiteral(", ")
                                    + l.asString(QStringLiteral("COMPLEMENTO")),
                                l.asString(QStringLiteral("CIDADE"))});
    }

    // The same variant is reused for the items, so the headers must have been read out of it
    // before this call.
    retorno.GetDataRelatorioRetornoItens(tipo, pacote);
    filtro::lerPacote(itens, pacote);
    const QString quantidade = tipo == 1 ? QStringLiteral("QUANTIDADEREJEITADA") : QStringLiteral("QUANTIDADEATENDIDA");
    std::vector<std::pair<QString, ItemFaltas>> ordenados;
    for (int i = 0; i < itens.recordCount(); ++i) {
        const ds::Row l = itens.rowAt(i);
        // The last field stays empty here because it is computed from the price and quantity just
        // read. A price of 10.00 with a discount of 5 gives 9.50 net, and 3 units make 28.50.
        ItemFaltas item{l.asInteger(QStringLiteral("CODRETORNO")),
                        l.asString(QStringLiteral("CODPRODUTOFORNEC")),
                        l.asString(QStringLiteral("PRODUTO")),
                        l.asString(QStringLiteral("LABORATORIO")),
                        l.asString(QStringLiteral("DESCRICAORETORNO")),
                        l.asInt64(quantidade),
                        l.asMoney(QStringLiteral("PRECO")),
                        {}};
        // Four decimals throughout; rounded once, when printed.
        item.valor = filtro::valorLiquido(item.preco, l.asMoney(QStringLiteral("DESCONTO"))) * item.quantidade;
        // The key is a copy, since the item itself is moved away in the next statement. Sort 0 is
        // by product, 1 by manufacturer and 2 by reason.
        const QString chaveOrdem = *ordem == 0 ? item.produto : *ordem == 1 ? item.laboratorio : item.motivo;
        ordenados.emplace_back(chaveOrdem, std::move(item));
    }
    // Being stable, the sort keeps items with equal keys in the order they were read. QString's <
    // compares character codes, not the local alphabet, so "Á" comes after "Z". Items of all
    // responses are sorted together here and separated only at layout.
    std::stable_sort(ordenados.begin(), ordenados.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
    for (auto &o : ordenados)
        r.itens.push_back(std::move(o.second));
    return CargaFaltas::Pronto;
}

report::Document montarRelatorioFaltas(const RelatorioFaltas &r)
{
    report::Paginator p(r.titulo(), report::a4(QPageLayout::Landscape, 10), {}, {}, {},
                        [](int pagina, int total) { return filtro::rodape(pagina, total, LarguraPaisagem); });
    // Every header scans the whole item list and takes its own, so the chosen sort also holds
    // inside each response. A header without items still prints totals of 0 items and 0 units, and
    // an item whose response has no header is not printed.
    for (const CabecalhoFaltas &c : r.cabecalhos) {
        p.add(cabecalho(r, c), report::Band::Kind::GroupHeader);
        qint64 itens = 0, unidades = 0;
        core::Money valor;
        for (const ItemFaltas &i : r.itens) {
            if (i.codRetorno != c.codRetorno)
                continue;
            p.add(linhaColunas({i.codigo, i.produto, i.laboratorio, QString::number(i.quantidade), dinheiro(i.preco),
                                i.motivo}),
                  report::Band::Kind::Detail);
            ++itens;
            unidades += i.quantidade;
            // Adds the unrounded values: two lines of 1.2340 make 2.4680 and print as 2.47, where
            // rounding each line first would give 2.46.
            valor += i.valor;
        }
        p.add(totais(r, itens, unidades, valor), report::Band::Kind::GroupFooter);
    }
    return p.finish();
}

bool exibeRelatorioFaltas(const QString &argumento, const std::function<void(const report::Document &)> &mostrar)
{
    const ArgumentoFaltas a = ArgumentoFaltas::fromText(argumento);
    RelatorioFaltas r;
    switch (carregarRelatorioFaltas(a, r)) {
    case CargaFaltas::ArgumentoInvalido:
        // An unknown kind never reaches this case, because loading answers NadaEncontrado for it
        // first; the caption is therefore never empty.
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Parâmetros inválidos para o relatório: \"%1\"").arg(argumento),
                        tituloRelatorioFaltas(a.tipo));
        return false;
    case CargaFaltas::NadaEncontrado:
        // An unknown kind matches none of these branches and returns false without a message.
        if (a.tipo == u"1")
            Utils::ExibeMsg(QStringLiteral("AVIS"), QStringLiteral("Nenhum registro de falta foi encontrado!"),
                            QStringLiteral("Relatório de Faltas"));
        else if (a.tipo == u"0")
            Utils::ExibeMsg(QStringLiteral("AVIS"), QStringLiteral("Nenhum registro de retorno foi encontrado!"),
                            QStringLiteral("Relatório de Retorno"));
        else if (a.tipo == u"2")
            Utils::ExibeMsg(QStringLiteral("AVIS"), QStringLiteral("Nenhum registro de pedido faturado foi encontrado!"),
                            QStringLiteral("Relatório de Faturados"));
        return false;
    case CargaFaltas::Pronto:
        break;
    }
    mostrar(montarRelatorioFaltas(r));
    return true;
}

} // namespace screens
