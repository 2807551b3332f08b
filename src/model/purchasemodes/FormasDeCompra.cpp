/*
 * Loads, lists, steps through and adds purchase modes, using the statements of the data module
 * m_dm. The main list, sqlFormadeCompra, is the one that primeira, proxima, localizaFormadeCompra
 * and quantidade work on, so a call that fills it has to come first. The selections for a customer
 * go through listaCliente instead: they leave the object's fields alone, and their rows are
 * fetched as a package by the getData method of the same statement. Counts of zero are mostly
 * turned into -1, so callers test for a positive result.
 */
#include "model/purchasemodes/FormasDeCompra.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_PurchaseModes", "z8VERSAO=1.31.2.13")

namespace {

const QString colunaTipo = QStringLiteral("CODTIPOFORMADECOMPRA");

// A text taken as it is inside a LIKE pattern with ESCAPE '\'.
QString escapaPadrao(QString s)
{
    // The backslash has to be doubled first. Done last, it would also double the ones added for
    // "%" and "_", and "\\%" would mean a literal backslash followed by a live wildcard. In this
    // order "10%_A" becomes "10\%\_A".
    s.replace(u'\\', QStringLiteral("\\\\"));
    s.replace(u'%', QStringLiteral("\\%"));
    s.replace(u'_', QStringLiteral("\\_"));
    return s;
}

} // namespace

FormadeCompra::FormadeCompra()
{
    m_CodFormadeCompra = -1;
    m_DataAtualizacao = QDateTime(QDate::currentDate(), QTime(0, 0));
    setImportacao(m_dm.qryFormadeCompraImportacao, "FORMADECOMPRA");
    // The main list is selected at once because getAtributo and setAtributo dereference the
    // current data set without testing it.
    usar(m_dm.sqlFormadeCompra);
}

FormadeCompra::FormadeCompra(int cod)
    : FormadeCompra()
{
    dadosFormadeCompra(cod);
    // Set again because loading the row replaces DATAATUALIZACAO with the stored value. The search
    // result is not kept, so a caller that must know whether the mode exists calls
    // dadosFormadeCompra(cod) itself.
    m_DataAtualizacao = QDateTime(QDate::currentDate(), QTime(0, 0));
}

FormadeCompra::FormadeCompra(tipoFormaDeCompra tipo)
    : FormadeCompra()
{
    m_TipoFormaDeCompra = tipo;
}

// The kind is not among the columns of Q_FORMADECOMPRA_COLUMNS, so it is copied here by hand after
// the base class has copied the others. A data set without the column, or a NULL in it, leaves the
// kind unchanged.
void FormadeCompra::getAtributo()
{
    Entidade::getAtributo();
    const ds::Row r = getCurrentCds()->current();
    const int i = r.fieldIndex(colunaTipo);
    if (i < 0 || r.isNull(i))
        return;
    const int k = r.asInteger(i);
    // The test comes before the cast because the enum is 8 bits wide: a code of 257 would narrow
    // to 1 and pass for a global promotion.
    if (k == -1 || (k >= 1 && k <= 7))
        m_TipoFormaDeCompra = tipoFormaDeCompra(k);
}

void FormadeCompra::setAtributo()
{
    Entidade::setAtributo();
    ds::DataSet &cds = *getCurrentCds();
    const int i = cds.fieldIndex(colunaTipo);
    if (i >= 0)
        cds.field(i).setInteger(int(m_TipoFormaDeCompra));
}

// With copia the first row also goes into the object; without it the list is just opened and the
// object keeps its values. Either way t stays selected as the current data set after the call.
int FormadeCompra::lista(const model::Triplo &t, const model::Parametros &p, bool copia)
{
    usar(t);
    const int n = copia ? pesquisar(t, p) : model::abrir(t, p);
    return n > 0 ? n : -1;
}

int FormadeCompra::listaCliente(const model::Triplo &t, const model::Parametros &p)
{
    // This closes the main list too, so primeira and proxima return -1 until it is filled again.
    // It also means a package must be fetched before the next customer list is opened.
    fechaClientDataSetsAtivos(&m_dm);
    const int n = model::abrir(t, p);
    return n > 0 ? n : -1;
}

int FormadeCompra::dadosFormadeCompra(int cod)
{
    return pesquisar(m_dm.sqlFormadeCompra, {{"P_CODFORMADECOMPRA", cod}}) > 0 ? 1 : -1;
}

void FormadeCompra::dadosFormadeCompra()
{
    registroAtual(m_dm.sqlFormadeCompra);
}

QVariant FormadeCompra::getData()
{
    return model::pacote(m_dm.sqlFormadeCompra);
}

int FormadeCompra::codigoQuorvelMix()
{
    const QVariant v = m_dm.qryQuorvelMix.escalar();
    // Without this test a missing mode would come out of toInt as 0, which could be taken for a
    // code.
    return v.isValid() ? v.toInt() : -1;
}

int FormadeCompra::getFlagDesconto(int cod)
{
    return m_dm.qryFlagDesconto.escalar({{"P_CODFORMADECOMPRA", cod}}).toInt();
}

int FormadeCompra::existeFormadeCompraGlobalporTipoFaturamento(int cod, int tipoFaturamento)
{
    return m_dm.qryExisteGlobal.escalar({{"P_CODFORMADECOMPRA", cod}, {"P_CODTIPOFATURAMENTO", tipoFaturamento}}).toInt();
}

int FormadeCompra::listaPromocoesPorFilialDestino(int filial, int cliente, int tipoFaturamento,
                                                  const QString &filialDestino)
{
    // The statement puts "%" before the text, so a description matches when it ends with it, outer
    // blanks aside: "SP" finds "Promo SP". The text must pass through escapaPadrao, since the
    // statement declares the backslash as its escape character.
    return listaCliente(m_dm.sqlListaPorFilialDestino, {{"P_CODFILIAL", filial},
                                                        {"P_CODCLIENTE", cliente},
                                                        {"P_CODTIPOFATURAMENTO", tipoFaturamento},
                                                        {"P_DESTINO", escapaPadrao(filialDestino)}});
}

QVariant FormadeCompra::getDataListaPorFilialDestino()
{
    return model::pacote(m_dm.sqlListaPorFilialDestino);
}

int FormadeCompra::listaPromocoesVantorim(int filial, int cliente, int tipoFaturamento)
{
    return listaCliente(m_dm.sqlListaPromocoes,
                        {{"P_CODFILIAL", filial}, {"P_CODCLIENTE", cliente}, {"P_CODTIPOFATURAMENTO", tipoFaturamento}});
}

int FormadeCompra::listaPromocoes(int filial, int cliente, int tipoFaturamento)
{
    // Both names fill sqlListaPromocoes, so the rows of either call are fetched with
    // getDataListaPromocoesVantorim.
    return listaPromocoesVantorim(filial, cliente, tipoFaturamento);
}

QVariant FormadeCompra::getDataListaPromocoesVantorim()
{
    return model::pacote(m_dm.sqlListaPromocoes);
}

int FormadeCompra::listaPromocoesPorClienteFilial(int filial, int cliente)
{
    return listaCliente(m_dm.sqlListaPorClienteFilial, {{"P_CODFILIAL", filial}, {"P_CODCLIENTE", cliente}});
}

QVariant FormadeCompra::getDataListaPorClienteFilial()
{
    return model::pacote(m_dm.sqlListaPorClienteFilial);
}

QVariant FormadeCompra::listaPromocoesVantorimSAP(int cliente, int tipoFaturamento, int &quantidade)
{
    // Set before the call because an exception in listaCliente skips the next assignment, and the
    // caller would otherwise keep an earlier count.
    quantidade = -1;
    quantidade = listaCliente(m_dm.sqlListaVantorimSAP, {{"P_CODCLIENTE", cliente}, {"P_CODTIPOFATURAMENTO", tipoFaturamento}});
    return model::pacote(m_dm.sqlListaVantorimSAP);
}

QVariant FormadeCompra::retornaDescricaoFormadeCompra(int cod)
{
    fechaClientDataSetsAtivos(&m_dm);
    model::abrir(m_dm.sqlDescricao, {{"P_CODFORMADECOMPRA", cod}});
    return model::pacote(m_dm.sqlDescricao);
}

int FormadeCompra::existeTipoFormadeCompra(int)
{
    const int r = entity::capturando("FormadeCompra::existeTipoFormadeCompra", [&] {
        const model::Triplo &t = m_dm.sqlTipoFormaDeCompra;
        // The statement selects nothing but row -1, so one row found means the placeholder is
        // already there.
        if (model::abrir(t) > 0)
            return 0;
        usar(t);
        t.cds.append();
        t.cds.fieldByName(QStringLiteral("CODTIPOFORMADECOMPRA")).setInteger(-1);
        t.cds.fieldByName(QStringLiteral("DESCRICAO")).setString(QStringLiteral("Nenhum"));
        t.cds.fieldByName(QStringLiteral("CODTIPOFORMADECOMPRAFORNEC")).setString(QStringLiteral("-1"));
        t.cds.fieldByName(QStringLiteral("DATAATUALIZACAO")).setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
        t.cds.post();
        aplicarAlteracoes();
        return 0;
    });
    // Placed after the captured block so that the main list is selected again whether the row was
    // found, added or refused.
    usar(m_dm.sqlFormadeCompra);
    return r;
}

int FormadeCompra::adicionarFormadeCompra()
{
    return adicionarEm(m_dm.sqlFormadeCompra);
}

int FormadeCompra::recuperarListaFormadeCompra()
{
    return lista(m_dm.sqlFormadeCompra, {{"P_FORNECDIFERENTE", "-1"}}, true);
}

int FormadeCompra::recuperarListaFormadeCompraGlobal()
{
    return lista(m_dm.sqlFormadeCompra, {{"P_CODTIPOFORMADECOMPRA", int(tfcPromocaoGlobal)}}, true);
}

int FormadeCompra::recuperarFormadeCompraDiferente(int cod)
{
    return lista(m_dm.sqlFormadeCompra, {{"P_DIFERENTE", cod}}, true);
}

int FormadeCompra::ListarFormadeCompraNaoGlobais()
{
    return lista(m_dm.sqlFormadeCompra, {{"P_NAOGLOBAIS", model::Sim}}, false);
}

int FormadeCompra::ListarFormadeCompraNaoGlobaisPorCondicaoComercial(int tipoFaturamento)
{
    // Setting only the billing type picks one branch of the distinct list;
    // exibirTipoFormadeCompraClienteFilialOperador picks the other with customer and branch.
    return lista(m_dm.sqlDistinctFormaDeCompra, {{"P_CODTIPOFATURAMENTO", tipoFaturamento}}, false);
}

int FormadeCompra::ListarFormadeFaturamentoPorTipoContrato(int tipoFaturamento)
{
    return lista(m_dm.sqlFormadeCompraPorTipoContrato, {{"P_CODTIPOFATURAMENTO", tipoFaturamento}}, false);
}

int FormadeCompra::exibirTipoFormadeCompraClienteFilialOperador(int cliente, int filial)
{
    if (cliente == -1 || filial == -1)
        return 0;
    // The count comes back unchanged here, so 0 can mean either a code of -1 or no matching mode.
    // The rows are not copied into the object, whereas the fallback below does load the
    // placeholder into it.
    if (verificaClienteFilialFCompraTFat() > 0)
        return model::abrir(m_dm.sqlDistinctFormaDeCompra, {{"P_CODCLIENTE", cliente}, {"P_CODFILIAL", filial}});
    return dadosFormadeCompra(-1);
}

int FormadeCompra::verificaClienteFilialFCompraTFat()
{
    return m_dm.qryQuantidadeClienteFilialFCompraTFat.escalar().toInt();
}

int FormadeCompra::verificaFormadeCompraTipoFaturamento(int tipoFaturamento, int cliente, int filial)
{
    // The mode is taken from the object's own key, so load the mode first; a new object asks about
    // code -1.
    return m_dm.qryVerificaFormadeCompraTipoFaturamento
        .escalar({{"P_CODCLIENTE", cliente},
                  {"P_CODFILIAL", filial},
                  {"P_CODFORMADECOMPRA", m_CodFormadeCompra},
                  {"P_CODTIPOFATURAMENTO", tipoFaturamento}})
        .toInt();
}

int FormadeCompra::removerFormasdeCompraVencidas()
{
    return entity::capturando("FormadeCompra::removerFormasdeCompraVencidas",
                              [&] { return int(m_dm.qryRemoverVencidas.executar()); });
}

int FormadeCompra::mover(bool primeiraLinha)
{
    const model::Triplo &t = m_dm.sqlFormadeCompra;
    if (!t.cds.isActive() || t.cds.state() != ds::DataSet::State::Browse || t.cds.isEmpty())
        return -1;
    return navegar(t, primeiraLinha ? model::Movimento::Primeiro : model::Movimento::Proximo);
}

int FormadeCompra::primeira()
{
    return mover(true);
}

int FormadeCompra::proxima()
{
    return mover(false);
}

bool FormadeCompra::localizaFormadeCompra(const QString &campos, const QVariant &valores)
{
    ds::DataSet &cds = m_dm.sqlFormadeCompra.cds;
    if (!cds.isActive())
        return false;
    const QStringList nomes = campos.split(u';', Qt::SkipEmptyParts);
    // Only a QVariantList counts as several values. Anything else, a QStringList included, is
    // wrapped as one value, so two field names with a QStringList of two fail the size test below.
    const QVariantList lista = valores.typeId() == QMetaType::QVariantList ? valores.toList() : QVariantList{valores};
    std::vector<ds::Value> v;
    for (const QVariant &x : lista)
        v.push_back(ds::fromVariant(x));
    if (nomes.isEmpty() || std::size_t(nomes.size()) != v.size())
        return false;
    ds::LocateOptions opcoes;
    opcoes.partialKey = true;
    // Only the data set moves; call dadosFormadeCompra() afterwards to bring the row found into
    // the object.
    return cds.locate(nomes, v, opcoes);
}

int FormadeCompra::quantidade()
{
    return model::contar(m_dm.sqlFormadeCompra);
}

int FormadeCompra::quantidadeFormadeCompras()
{
    return quantidade();
}

ds::DataSet *FormadeCompra::getClientDataSet()
{
    // The data set still belongs to the data module: the caller must not delete it, and moving its
    // cursor changes where proxima continues.
    return &m_dm.sqlFormadeCompra.cds;
}

QVariant FormadeCompra::getDataTipoFormaDeCompra()
{
    return model::pacote(m_dm.sqlTipoFormaDeCompra);
}

QVariant FormadeCompra::getDataDistinctFormaDeCompra()
{
    return model::pacote(m_dm.sqlDistinctFormaDeCompra);
}
