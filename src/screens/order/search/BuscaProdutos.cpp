/*
 * Runs the order screen's product search and a few look-ups on other payment conditions, through
 * one query module that its engines share. A search picks one of three price queries, fills in its
 * conditions and criteria, and reads the rows into the caller's data set packet by packet. The
 * module holds a single open cursor, so a search begun by one engine ends the search of another.
 * setResultado must come before buscarPrecoProdutosSAP, and buscarProximoPacote then continues
 * from the cursor which that call left open.
 */
#include "screens/order/search/BuscaProdutos.h"

#include "foundation/connection/DmQuillotra.h"
#include "foundation/db/Error.h"
#include "foundation/utils/Messages.h"
#include "model/common/EntidadeModelo.h"
#include "screens/order/search/uDmBuscaProdutos.h"

#include <QCursor>
#include <QGuiApplication>

#include <stdexcept>

namespace {

// Decodes as UTF-8 so that accented literals such as "Atenção" reach the user intact.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Value that turns a query flag on; a null QVariant turns it off again.
const QString Sim = QStringLiteral("T");

// The hourglass while an operation runs, where there is a screen.
class CursorEspera
{
public:
    // The cast gives null without an application object or with a plain QCoreApplication, and the
    // cursor is then left alone.
    CursorEspera() : m_ativo(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (m_ativo)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~CursorEspera()
    {
        // Qt stacks override cursors, so the restore must match the one set in the constructor;
        // the flag fixed there keeps the pair balanced.
        if (m_ativo)
            QGuiApplication::restoreOverrideCursor();
    }
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;

private:
    bool m_ativo;
};

// Closes the data sets when the operation ends, also by an exception.
class Fechando
{
public:
    // Holds plain pointers: the data sets must outlive this object.
    explicit Fechando(std::initializer_list<ds::DataSet *> lista) : m_lista(lista) {}
    ~Fechando()
    {
        for (ds::DataSet *d : m_lista)
            d->close();
    }
    Fechando(const Fechando &) = delete;
    Fechando &operator=(const Fechando &) = delete;

private:
    std::vector<ds::DataSet *> m_lista;
};

// Puts "0000" in place of an empty condition code before it goes into a query parameter.
QString codigoOuZeros(const QString &codigo)
{
    return codigo.isEmpty() ? QStringLiteral("0000") : codigo;
}

// The criteria each search type uses.
struct Criterios
{
    bool data = false, descricao = false, codigo = false, ean = false, descLab = false, categoria = false,
         lista = false;
};

// Combined types switch on two criteria, and the search applies each one independently: type 8
// gives descricao and descLab, type 14 gives descricao and lista.
Criterios criteriosDoTipo(int tipo)
{
    Criterios c;
    switch (tipo) {
    case 1: c.data = true; break;
    case 2: c.descricao = true; break;
    case 3: c.codigo = true; break;
    case 4: c.ean = true; break;
    case 5: c.descLab = true; break;
    case 6: c.categoria = true; break;
    case 7: c.lista = true; break;
    case 8: c.descricao = c.descLab = true; break;
    case 9: c.codigo = c.descLab = true; break;
    case 10: c.descricao = c.categoria = true; break;
    case 11: c.codigo = c.categoria = true; break;
    case 12: c.data = c.descricao = true; break;
    case 13: c.data = c.codigo = true; break;
    case 14: c.descricao = c.lista = true; break;
    case 15: c.codigo = c.lista = true; break;
    case 16: c.ean = c.descLab = true; break;
    case 17: c.ean = c.data = true; break;
    case 18: c.ean = c.lista = true; break;
    case 19: c.ean = c.categoria = true; break;
    default: break; // another type filters nothing
    }
    return c;
}

// The category codes of a list text ("12, 15, 20"); an entry that is not an
// integer is refused.
std::vector<int> codigosDaLista(const QString &lista)
{
    std::vector<int> codigos;
    // A blank list means no codes. Without this test the split would yield one empty entry, which
    // would be refused below.
    if (lista.trimmed().isEmpty())
        return codigos;
    // Spaces around a code are accepted, but an empty entry is not: "12,,15" or a trailing comma
    // throws, because an empty text is no integer.
    for (const QString &parte : lista.split(QLatin1Char(','))) {
        bool ok = false;
        const int codigo = parte.trimmed().toInt(&ok);
        if (!ok)
            throw db::Error(s("Lista de categorias inválida: \"%1\"").arg(lista));
        codigos.push_back(codigo);
    }
    return codigos;
}

} // namespace

// Settings that belong to one engine. The cursor, the queries and the record of which data set is
// being filled belong to the shared module instead.
struct TBuscarProdutos::Estado
{
    // Not owned; null until setResultado, and a search without it throws.
    ds::DataSet *resultado = nullptr;
    int filtroEstoque = 0;
    // Rows asked for when a search opens; later packets take their size from the call.
    int tamanhoPacote = 100;
    QuantidadeItem quantidadeItem;
    MostrarCondicoes mostrarCondicoes;
};

namespace {
int g_usuarios = 0; // engines holding the module
}

TBuscarProdutos::TBuscarProdutos() : d(std::make_unique<Estado>())
{
    // The first engine creates the module and later ones join it; the count tells the destructor
    // when nobody uses it any more.
    if (!dmBuscaProdutos)
        dmBuscaProdutos = new TdmBuscaProdutos;
    ++g_usuarios;
}

TBuscarProdutos::~TBuscarProdutos()
{
    TdmBuscaProdutos &m = *dmBuscaProdutos;
    // Ends the open search only if it fills this engine's data set; a search that belongs to
    // another engine goes on. Clearing the pointer keeps the module from holding on to a data set
    // whose owner may be about to free it.
    if (d->resultado && m.busca.resultado == d->resultado) {
        m.fecharCursor();
        m.busca.resultado = nullptr;
    }
    // The last engine closes and frees the module; an earlier one would
    // leave the others a freed module.
    if (--g_usuarios == 0) {
        m.fecharCursor();
        fechaClientDataSetsAtivos(m);
        delete dmBuscaProdutos;
        dmBuscaProdutos = nullptr;
    }
}

// Valid while at least one engine exists, since the last one to go frees the module.
TdmBuscaProdutos &TBuscarProdutos::modulo()
{
    return *dmBuscaProdutos;
}

// Changing the data set during a search stops its packets: buscarProximoPacote compares this
// pointer with the one the search was opened on and returns false when they differ.
void TBuscarProdutos::setResultado(ds::DataSet *resultado)
{
    d->resultado = resultado;
}

ds::DataSet *TBuscarProdutos::resultado() const
{
    return d->resultado;
}

// Takes effect at the next search, where it is bound as FILTROESTOQUE.
void TBuscarProdutos::setFiltroEstoque(int filtro)
{
    d->filtroEstoque = filtro;
}

int TBuscarProdutos::filtroEstoque() const
{
    return d->filtroEstoque;
}

void TBuscarProdutos::setTamanhoPacote(int linhas)
{
    d->tamanhoPacote = linhas;
}

// The reader gets its own copy when a search opens, so a new look-up does not affect packets of a
// search already running.
void TBuscarProdutos::setQuantidadeItem(QuantidadeItem lookup)
{
    d->quantidadeItem = std::move(lookup);
}

void TBuscarProdutos::setMostrarCondicoes(MostrarCondicoes mostrar)
{
    d->mostrarCondicoes = std::move(mostrar);
}

// Closes the module's current search even when another engine started it, because the next search
// needs the shared cursor. The cursor goes first, then the data set it was filling, then this
// engine's own, which may be a different one.
void TBuscarProdutos::fecharBusca()
{
    TdmBuscaProdutos &m = modulo();
    m.fecharCursor();
    if (m.busca.resultado)
        m.busca.resultado->close();
    m.busca.resultado = nullptr;
    if (d->resultado)
        d->resultado->close();
}

void TBuscarProdutos::fechaClientDataSetsAtivos(TdmBuscaProdutos &module)
{
    for (ds::DataSet *cds : module.dataSets()) {
        // cdsPrecoProdutoQTD is left open on purpose: both a new search and the release of the
        // module pass through here without closing it.
        if (cds->isActive() && module.nameOf(cds) != QLatin1String("cdsPrecoProdutoQTD"))
            cds->close();
    }
}

void TBuscarProdutos::buscarPrecoProdutosSAP(quint8 tipoBusca, const QString &estadoCliente,
                                             const QString &ctgListaPreco, const QString &estadoFilial,
                                             int codCliente, int codFormaDeCompra, int codGrupoEstoque,
                                             const QDate &dataInicial, const QDate &dataFinal,
                                             const QString &descricao, const QString &codProdutoFornec,
                                             const QString &codEAN13, int codLaboratorio, int codCategoria,
                                             const QString &listaCategorias, int condicaoDigitada,
                                             const QString &descricaoLaboratorio, int promocao)
{
    Q_UNUSED(codLaboratorio); // laboratories are searched by description
    // Checked before anything is closed, so this error leaves an earlier search as it was.
    if (!d->resultado)
        throw std::logic_error("TBuscarProdutos: no result data set");
    TdmBuscaProdutos &m = modulo();

    // 1-2. Close the previous search; the query of the conditions.
    fecharBusca();
    // A typed condition wins over a promotion: condicaoDigitada 1 takes the first query whatever
    // promocao holds. Otherwise a non-zero promocao takes the FECHADA query, and zero takes the
    // DESC one.
    ConsultaPreco &q = condicaoDigitada == 1 ? m.qryPrecoProdutoSAP
        : promocao != 0                      ? m.qryPrecoProdutoSAP_FECHADA
                                             : m.qryPrecoProdutoSAP_DESC;

    // 3. Working text from the template, every flag cleared.
    fechaClientDataSetsAtivos(m);
    // Needed at each search because a category list rewrites q.sql below; without a new copy, the
    // conditions of the previous list would remain in the text.
    q.preparar();

    // 4. Conditions.
    q.setParam(s("ESTADOCLIENTE"), estadoCliente);
    q.setParam(s("CTGLISTAPRECO"), ctgListaPreco);
    q.setParam(s("ESTADOFILIAL"), estadoFilial);
    q.setParam(s("CODCLIENTE"), codCliente);
    q.setParam(s("CODFORMADECOMPRA"), codFormaDeCompra);
    q.setParam(s("CODGRUPOESTOQUE"), codGrupoEstoque);
    q.setParam(s("FILTROESTOQUE"), d->filtroEstoque);
    if (&q == &m.qryPrecoProdutoSAP)
        q.setParam(s("F_CONDDIGITADA"), Sim);
    if (&q == &m.qryPrecoProdutoSAP_DESC) {
        q.setParam(s("P_TODOS"), Sim);
        // Zero at this point, since a non-zero promocao has already led to another query.
        q.setParam(s("P_PROMOCAO"), promocao);
    }

    // 5. Search type.
    int tipo = tipoBusca;
    // A description of "%" alone would match everything, so it runs as the unfiltered search. This
    // holds for type 2 only; combined types keep their description criterion.
    if (tipo == 2 && descricao == QLatin1String("%"))
        tipo = 0;
    if (tipo == 0) {
        q.setParam(s("F_SEM_FILTRO"), Sim);
    } else {
        // Every criterion is first switched off, then those of the type are switched back on by
        // clearing their flag. Type 8 ends with F_SEM_DESCRICAO and F_SEM_DESCLAB null and the
        // other five at "T". F_SEM_CODLAB stays on for all types, as the laboratory code is not
        // used.
        for (const char *flag : {"F_SEM_DATA", "F_SEM_DESCRICAO", "F_SEM_CODIGO", "F_SEM_EAN", "F_SEM_CODLAB",
                                 "F_SEM_DESCLAB", "F_SEM_CATEGORIA"})
            q.setParam(s(flag), Sim);
        const Criterios c = criteriosDoTipo(tipo);
        if (c.data) {
            q.setParam(s("F_SEM_DATA"), QVariant());
            q.setParam(s("DATAINICIAL"), dataInicial);
            q.setParam(s("DATAFINAL"), dataFinal);
        }
        if (c.descricao) {
            q.setParam(s("F_SEM_DESCRICAO"), QVariant());
            q.setParam(s("DESCRICAO"), descricao);
        }
        if (c.codigo) {
            q.setParam(s("F_SEM_CODIGO"), QVariant());
            q.setParam(s("CODPRODUTOFORNEC"), codProdutoFornec);
        }
        if (c.ean) {
            q.setParam(s("F_SEM_EAN"), QVariant());
            q.setParam(s("CODEAN13"), codEAN13);
        }
        if (c.descLab) {
            q.setParam(s("F_SEM_DESCLAB"), QVariant());
            q.setParam(s("DESCRICAOLABORATORIO"), descricaoLaboratorio);
        }
        if (c.categoria) {
            q.setParam(s("F_SEM_CATEGORIA"), QVariant());
            q.setParam(s("CODCATEGORIA"), codCategoria);
        }
        // F_SEM_CATEGORIA stays at "T" here, so the single-category criterion remains off and the
        // inserted condition does the filtering. For "12, 15" a condition with two markers is
        // inserted, and CAT_1 is bound to 12 and CAT_2 to 15.
        if (c.lista) {
            // The list condition goes ahead of the single-category
            // criterion, one bound marker per code.
            const std::vector<int> codigos = codigosDaLista(listaCategorias);
            const QString &criterio = TdmBuscaProdutos::criterioCategoria();
            q.sql.replace(criterio, TdmBuscaProdutos::condicaoListaCategorias(int(codigos.size()))
                                        + QStringLiteral(" AND ") + criterio);
            for (size_t i = 0; i < codigos.size(); ++i)
                q.setParam(QStringLiteral("CAT_%1").arg(i + 1), codigos[i]);
        }
    }

    // 6. Open: the first packet, in a read-only transaction of its own.
    ds::DataSet &resultado = *d->resultado;
    try {
        auto &b = m.busca;
        // The transaction must exist before the statement, which is created on it, and both stay
        // open after this method returns so that later packets can be read.
        b.transacao.emplace(DmQuillotra::instance().database(), db::TransactionOptions::readOnlyCommitted());
        b.cursor = std::make_unique<db::Statement>(*b.transacao, q.sql);
        // Goes by the names found in the final text, so a parameter set above that this query does
        // not mention is simply not bound.
        for (const QString &nome : b.cursor->parameterNames())
            b.cursor->bind(nome, q.parametros.value(nome));
        b.cursor->execute();

        // Held by reference in the row function below, which also runs for later packets; the set
        // therefore has to live as long as the search.
        const QSet<int> &outras = m.produtosOutraCondicao();
        ds::FieldDef quantidade;
        quantidade.name = s("QUANTIDADE_ITEM");
        quantidade.type = ds::FieldType::Integer;
        quantidade.expression = true;
        ds::FieldDef outra;
        outra.name = s("PRODUTOOUTRACONDICAO");
        outra.type = ds::FieldType::Integer;
        outra.expression = true;
        const QuantidadeItem lookup = d->quantidadeItem;
        const int colunas = b.cursor->columnCount();
        const int produto = b.cursor->columnIndex(s("CODPRODUTO"));
        // Recorded before the reading starts, so that fecharBusca also closes this data set if the
        // first packet fails.
        b.resultado = &resultado;
        // The two extra fields follow the query's own columns in the order given here, and the row
        // function relies on it: with 30 columns, QUANTIDADE_ITEM is rec[30] and
        // PRODUTOOUTRACONDICAO is rec[31]. Swapping them in the list would swap their values.
        b.leitor.start(resultado, *b.cursor, d->tamanhoPacote, {quantidade, outra},
                       [lookup, &outras, colunas, produto](ds::Value *rec) {
                           const int cod = ds::toInteger(rec[produto]);
                           if (lookup) {
                               // A product for which the look-up has no quantity keeps the field
                               // as the reader left it, which is not the same as storing 0.
                               if (const std::optional<qint64> qt = lookup(cod))
                                   rec[colunas] = *qt;
                           }
                           // The mark is the product's own code, not a 1.
                           if (outras.contains(cod))
                               rec[colunas + 1] = qint64(cod);
                       });
        // A result that fits in the first packet frees the cursor and its transaction at once
        // instead of waiting for another call.
        if (b.leitor.atEnd())
            m.fecharCursor();
    } catch (const ds::DataSetError &e) {
        // A failure leaves no half-filled result behind. Data set errors are turned into
        // db::Error, so callers handle one type for both; anything else is passed on unchanged.
        fecharBusca();
        throw db::Error(e.message());
    } catch (...) {
        fecharBusca();
        throw;
    }
}

bool TBuscarProdutos::buscarProximoPacote(int linhas)
{
    TdmBuscaProdutos &m = modulo();
    // False both when the rows have run out and when another engine has since started its own
    // search on the module.
    if (!m.busca.cursor || m.busca.resultado != d->resultado)
        return false;
    int lidas = 0;
    try {
        lidas = m.busca.leitor.fetch(linhas);
    } catch (const ds::DataSetError &e) {
        fecharBusca();
        throw db::Error(e.message());
    } catch (...) {
        fecharBusca();
        throw;
    }
    // The packet that brings the last rows still returns true; the call after it returns false
    // because the cursor is closed. temMaisLinhas tells the two cases apart beforehand.
    if (m.busca.leitor.atEnd())
        m.fecharCursor();
    return lidas > 0;
}

bool TBuscarProdutos::temMaisLinhas() const
{
    const TdmBuscaProdutos &m = *dmBuscaProdutos;
    return m.busca.cursor && m.busca.resultado == d->resultado && !m.busca.leitor.atEnd();
}

// Prepares the parameters of the query for products in other conditions. Call it before
// buscarPrecoProdutosSAP, which picks up the set of products to mark when it opens.
void TBuscarProdutos::buscarProdutosOutrasCondicoes(const QString &codFormaDeCompraFornec, int codCliente)
{
    TdmBuscaProdutos &m = modulo();
    m.esquecerProdutosOutraCondicao();
    m.qryProdutos.dsp.clearParameters();
    // Without a customer, the parameters are still set, with -1 as the customer code, so no values
    // of an earlier customer remain.
    if (codCliente <= 0) {
        m.qryProdutos.dsp.setParam(s("I_CODFORMADECOMPRAFORNEC"), QString());
        m.qryProdutos.dsp.setParam(s("I_CODCLIENTE"), qint64(-1));
        return;
    }
    m.qryProdutos.dsp.setParam(s("I_CODFORMADECOMPRAFORNEC"), codigoOuZeros(codFormaDeCompraFornec));
    m.qryProdutos.dsp.setParam(s("I_CODCLIENTE"), qint64(codCliente));
}

bool TBuscarProdutos::produtoEmOutraCondicao(const QString &codFormaDeCompraFornec, int codCliente,
                                             int codProduto)
{
    TdmBuscaProdutos &m = modulo();
    CursorEspera espera;
    // The row count is taken before this object closes the data set on return, so the caller gets
    // just the yes or no.
    Fechando fechando{&m.qryProdutoOutraCondicao.cds};
    return model::abrir(m.qryProdutoOutraCondicao,
                        {{"I_CODFORMADECOMPRAFORNEC", codigoOuZeros(codFormaDeCompraFornec)},
                         {"I_CODCLIENTE", codCliente},
                         {"I_CODPRODUTO", codProduto}})
        > 0;
}

bool TBuscarProdutos::buscaOutraCondicaoProduto(const QString &codFormaDeCompraFornec, int codCliente,
                                                int codProduto)
{
    TdmBuscaProdutos &m = modulo();
    const int linhas = model::abrir(m.qryOutrasCondicoesProdutos,
                                    {{"I_CODFORMADECOMPRAFORNEC", codigoOuZeros(codFormaDeCompraFornec)},
                                     {"I_CODCLIENTE", codCliente},
                                     {"I_CODPRODUTO", codProduto}});
    // On success the data set stays open in the module, for the caller to read and close; with no
    // rows it is closed here.
    if (linhas > 0)
        return true;
    m.qryOutrasCondicoesProdutos.cds.close();
    return false;
}

bool TBuscarProdutos::buscaDescontos(const QString &codFormaDeCompraFornec, int codCliente, int codProduto,
                                     const QString &descricaoProduto)
{
    TdmBuscaProdutos &m = modulo();
    CursorEspera espera;
    // Both data sets close when the method ends, so the mostrarCondicoes callback may use them
    // only during its call and must copy whatever it wants to keep.
    Fechando fechando{&m.qryPrazo.cds, &m.qryProdutosDesconto.cds};
    model::abrir(m.qryPrazo);
    const int linhas = model::abrir(m.qryProdutosDesconto,
                                    {{"I_CODFORMADECOMPRAFORNEC", codigoOuZeros(codFormaDeCompraFornec)},
                                     {"I_CODCLIENTE", codCliente},
                                     {"I_CODPRODUTO", codProduto}});
    if (linhas <= 0) {
        Utils::ExibeMsg(s("AVIS"), s("Este produto não está em outras condições de pagamento!"), s("Atenção"));
        return false;
    }
    if (d->mostrarCondicoes)
        d->mostrarCondicoes(descricaoProduto.trimmed(), m.qryPrazo.cds, m.qryProdutosDesconto.cds);
    // True means that other conditions were found, even if no callback was set to show them.
    return true;
}

// Describes the term of a condition. Terms of 30 and 60 with the rest at zero give "30 / 60
// dia(s)"; no term of at least one day gives "À vista". An inactive data set or an unknown code
// gives an empty text.
QString TBuscarProdutos::textoPrazo(ds::DataSet &prazos, const QString &codFormaDeCompraFornec)
{
    if (!prazos.isActive())
        return {};
    const int codigo = prazos.fieldIndex(s("CODFORMADECOMPRAFORNEC"));
    // Only the first four characters count, so "Z005_1" is looked up as "Z005".
    const QString procurado = codFormaDeCompraFornec.left(4);
    for (int i = 0; i < prazos.recordCount(); ++i) {
        if (ds::toText(prazos.valueAt(i, codigo)).trimmed() != procurado)
            continue;
        const ds::Row linha = prazos.rowAt(i);
        QStringList dias;
        bool algum = false;
        for (const char *campo : {"PRAZOINICIAL", "PRAZO2", "PRAZO3", "PRAZO4", "PRAZO5"}) {
            const int dia = linha.asInteger(s(campo));
            algum = algum || dia >= 1;
            if (dia > 0)
                dias << QString::number(dia);
        }
        if (!algum)
            return s("À vista");
        return dias.join(s(" / ")) + s(" dia(s)");
    }
    return {};
}

// Finds the condition a promotional code derives from: the part before the first underscore, so
// "Z005_1" leads to "Z005". A code without an underscore is searched as an empty text.
void TBuscarProdutos::buscaCodigoCondicaoPagamentoOriginal(const QString &codigo, int &codFormaDeCompra,
                                                           QString &codFormaDeCompraFornec,
                                                           int &codTipoFaturamento,
                                                           QString &codTipoFaturamentoFornec)
{
    // Set before the query runs, so a code that is not found leaves -1 and empty texts instead of
    // the caller's old values.
    codFormaDeCompra = -1;
    codFormaDeCompraFornec.clear();
    codTipoFaturamento = -1;
    codTipoFaturamentoFornec.clear();
    const int sublinhado = codigo.indexOf(QLatin1Char('_'));
    const QString original = sublinhado < 0 ? QString() : codigo.left(sublinhado);
    TdmBuscaProdutos &m = modulo();
    Fechando fechando{&m.qryCondicaoOriginal.cds};
    if (model::abrir(m.qryCondicaoOriginal, {{"P_CODFORMADECOMPRAFORNEC", original}}) <= 0)
        return;
    ds::DataSet &c = m.qryCondicaoOriginal.cds;
    c.first();
    codFormaDeCompra = c.fieldByName(s("CODFORMADECOMPRA")).asInteger();
    codFormaDeCompraFornec = c.fieldByName(s("CODFORMADECOMPRAFORNEC")).asString();
    codTipoFaturamento = c.fieldByName(s("CODTIPOFATURAMENTO")).asInteger();
    codTipoFaturamentoFornec = c.fieldByName(s("CODTIPOFATURAMENTOFORNEC")).asString();
}

// Takes the order code from the first row of the query; 0 means there is none, which is also how
// the order screen denotes a new order.
int TBuscarProdutos::getUltimoPedidoEdicao()
{
    TdmBuscaProdutos &m = modulo();
    Fechando fechando{&m.qryUltimoPedidoEdicao.cds};
    if (model::abrir(m.qryUltimoPedidoEdicao) <= 0)
        return 0;
    m.qryUltimoPedidoEdicao.cds.first();
    return m.qryUltimoPedidoEdicao.cds.fieldByName(s("CODPEDIDO")).asInteger();
}

// Uses nothing but the shared module, so it needs no result data set.
void TBuscarProdutos::apagaProdutosQTDPACOTES()
{
    modulo().qryPACOTES_ITEMPEDIDO_APAGAR.executar();
}
