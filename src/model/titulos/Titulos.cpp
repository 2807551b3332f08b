/*
 * Loads, lists, totals and saves bills through one bill list that every Titulo shares. The
 * parameters a method passes decide which condition of the statement applies, and a second
 * statement serves the open bills. Totals are summed from the rows in the shared list, so the
 * methods that compute them reopen it first, and a look-up by one object replaces the rows another
 * was reading. Changing and removing go by the object's own key instead of the list's position.
 * Errors inside entity::capturando come back as -1.
 */
#include "model/titulos/Titulos.h"

#include "core/RegionalFormat.h"
#include "foundation/connection/Erro.h"
#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_Titulos", "z8VERSAO=1.30.2.11")

namespace {

QString textoDaData(const QDate &d)
{
    // An invalid date reads as an empty text, which gravar does not accept back.
    return d.isValid() ? core::RegionalFormat::current().formatDate(d) : QString();
}

// Ascending by the fields, then by key for ties.
std::vector<ds::SortField> ordenacao(std::initializer_list<const char *> campos)
{
    std::vector<ds::SortField> sort;
    for (const char *c : campos)
        sort.push_back({QString::fromLatin1(c)});
    sort.push_back({QStringLiteral("CODTITULO")});
    return sort;
}

// The client order of the open-bill list by ordem.
std::vector<ds::SortField> ordemAberto(int ordem)
{
    // These codes differ from those of ordemTemporario: 0 is the issue date here but the bill
    // number there, so an ordem cannot be passed from one list to the other.
    switch (ordem) {
    case 0: return ordenacao({"DATAEMISSAO", "NUMEROTITULO", "DATAVENCIMENTO", "VALORCREDITODEVOLUCAO"});
    case 1: return ordenacao({"NUMEROTITULO", "DATAEMISSAO", "DATAVENCIMENTO", "VALORCREDITODEVOLUCAO"});
    case 2: return ordenacao({"VALORCREDITODEVOLUCAO", "NUMEROTITULO", "DATAEMISSAO", "DATAVENCIMENTO"});
    default: return ordenacao({"DATAVENCIMENTO", "NUMEROTITULO", "DATAEMISSAO", "VALORCREDITODEVOLUCAO"});
    }
}

// The client order criaTitulosTemporario gives the bill list; none for
// another ordem.
std::vector<ds::SortField> ordemTemporario(int ordem)
{
    switch (ordem) {
    case 0: return ordenacao({"NUMEROTITULO", "DATAEMISSAO", "DATAVENCIMENTO", "VALORCREDITODEVOLUCAO"});
    case 1: return ordenacao({"DATAEMISSAO", "NUMEROTITULO", "DATAVENCIMENTO", "VALORCREDITODEVOLUCAO"});
    case 2: return ordenacao({"DATAVENCIMENTO", "NUMEROTITULO", "DATAEMISSAO", "VALORCREDITODEVOLUCAO"});
    case 3: return ordenacao({"VALORCREDITODEVOLUCAO", "NUMEROTITULO", "DATAEMISSAO", "DATAVENCIMENTO"});
    // With no field at all, not even the key is used for sorting.
    default: return {};
    }
}

} // namespace

QString DataEmTexto::ler(const ds::Row &r, int i)
{
    return textoDaData(r.asDate(i));
}

void DataEmTexto::gravar(ds::Field &f, const QString &v)
{
    f.setDate(model::dataDoTexto(v));
}

QString DataHoraEmTexto::ler(const ds::Row &r, int i)
{
    return textoDaData(r.asDateTime(i).date());
}

void DataHoraEmTexto::gravar(ds::Field &f, const QString &v)
{
    // Only the day survives a round trip: 14:30 on 5 March is read as the text of that day and
    // written back as 00:00.
    f.setDateTime(QDateTime(model::dataDoTexto(v), QTime(0, 0)));
}

Titulo::Titulo()
{
    // -1 marks an object that holds no bill yet; alterarTitulos and removerTitulo would look for
    // that key.
    m_CodTitulo = -1;
    setImportacao(m_dm.qryTituloImportacao, "TITULO");
    usar(m_dm.sqlQryTitulo);
}

Titulo::Titulo(int codTitulo)
    : Titulo()
{
    // The flag is still clear during this search, so the shared statement gets the issue date
    // order; with a single key that changes nothing. Later lists of this object follow the due
    // date.
    buscaCodTitulo(codTitulo);
    m_ordenaPorVencimento = true;
}

void Titulo::reiniciaConsulta()
{
    const model::Triplo &t = m_dm.sqlQryTitulo;
    // The list is closed before its statement is replaced. The text is built from the kept
    // original each time, so a second call does not add a second ORDER BY.
    t.cds.close();
    // Ties by key: the order does not depend on how the database groups.
    t.dsp.setSql(m_dm.sqlQryTituloOriginal
                 + (m_ordenaPorVencimento ? QStringLiteral(" ORDER BY T.DATAVENCIMENTO DESC, T.CODTITULO ")
                                          : QStringLiteral(" ORDER BY T.DATAEMISSAO DESC, T.CODTITULO ")));
}

int Titulo::buscaCodTitulo(int codTitulo)
{
    return entity::capturando("Titulo::buscaCodTitulo", [&] {
        reiniciaConsulta();
        return pesquisar(m_dm.sqlQryTitulo, {{"P_CODTITULO", codTitulo}});
    });
}

int Titulo::buscarTitulos()
{
    return entity::capturando("Titulo::buscarTitulos", [&] {
        usar(m_dm.sqlQryTitulo);
        // The ORDER BY in the shared statement may come from another object with the other flag.
        // The client index puts the rows in the order of this object whatever the statement says.
        m_dm.sqlQryTitulo.cds.setSort(m_ordenaPorVencimento ? TdmTitulos::idxDATAVENCIMENTO() : TdmTitulos::idxDATAEMISSAO());
        return model::abrir(m_dm.sqlQryTitulo, {{"P_TODOSTITULO", model::Sim}});
    });
}

int Titulo::buscarTitulos(int codCliente)
{
    return entity::capturando("Titulo::buscarTitulos", [&] {
        usar(m_dm.sqlQryTitulo);
        m_dm.sqlQryTitulo.cds.setSort(m_ordenaPorVencimento ? TdmTitulos::idxDATAVENCIMENTO() : TdmTitulos::idxDATAEMISSAO());
        // P_TODASDATAS lifts the due date test, so the customer is the only condition left.
        return model::abrir(m_dm.sqlQryTitulo, {{"P_TODASDATAS", model::Sim}, {"P_CODCLIENTE", codCliente}});
    });
}

int Titulo::buscarTitulosVencidos(int codCliente)
{
    return entity::capturando("Titulo::buscarTitulosVencidos", [&] {
        reiniciaConsulta();
        usar(m_dm.sqlQryTitulo);
        // The statement compares with less than: on 10 May a bill due on the 9th is listed and one
        // due on the 10th is not. QUITADO is not tested.
        const QDate hoje = QDate::currentDate();
        if (codCliente == -1)
            return model::abrir(m_dm.sqlQryTitulo, {{"P_DATAVENC", hoje}, {"P_TODOSCLIENTES", model::Sim}});
        return model::abrir(m_dm.sqlQryTitulo, {{"P_DATAVENC", hoje}, {"P_CODCLIENTE", codCliente}});
    });
}

int Titulo::buscaTitulosPorRedeCliente(int rede)
{
    return entity::capturando("Titulo::buscaTitulosPorRedeCliente", [&] {
        usar(m_dm.sqlQryTitulo);
        return model::abrir(m_dm.sqlQryTitulo, {{"P_REDE", rede}});
    });
}

int Titulo::buscarTitulosEmAberto(int codCliente, int rede, int outro, int ordem)
{
    return entity::capturando("Titulo::buscarTitulosEmAberto", [&] {
        // Only one of the two parameters is passed, because the statement joins customer and
        // network by OR. With codCliente 7 and rede 3, passing both would add the bills of the
        // whole network to those of customer 7.
        model::Parametros parametros;
        if (codCliente != -1)
            parametros.push_back({"P_CODCLIENTE", codCliente});
        else if (rede > 0 || outro > 0)
            parametros.push_back({"P_REDE", rede});
        else
            return 0;
        // This list is separate from the bill list, so opening it leaves the rows of sqlQryTitulo
        // in place. getDataTituloAberto hands it out.
        const model::Triplo &t = m_dm.sqlQryTituloAberto;
        t.cds.setSort(ordemAberto(ordem));
        return model::abrir(t, parametros);
    });
}

int Titulo::criaTitulosTemporario(int ordem)
{
    return entity::capturando("Titulo::criaTitulosTemporario", [&] {
        usar(m_dm.sqlQryTitulo);
        model::abrir(m_dm.sqlQryTitulo, {{"P_TODASDATAS", model::Sim}});
        m_dm.sqlQryTitulo.cds.setSort(ordemTemporario(ordem));
        // Success is 0 here, not a row count.
        return 0;
    });
}

int Titulo::calculaValorTotal(int codCliente, bool hoje)
{
    return entity::capturando("Titulo::calculaValorTotal", [&] {
        // Opens the shared list for one choice of QUITADO and sums VALOR. The customer and date
        // tests are joined by AND, so each needs either a value or its "all" flag; leaving one out
        // would give no row.
        const auto soma = [&](const model::Parametro &quitado) {
            model::Parametros p{quitado};
            if (codCliente == -1)
                p.push_back({"P_TODOS_CLI", model::Sim});
            else
                p.push_back({"P_CODCLIENTE_SUM", codCliente});
            if (hoje)
                p.push_back({"P_DATAVENC_SUM", QDate::currentDate()});
            else
                p.push_back({"P_TODAS_DAT", model::Sim});
            usar(m_dm.sqlQryTitulo);
            return model::abrir(m_dm.sqlQryTitulo, p) > 0 ? ds::toText(ds::Value(m_dm.SOMA())) : QStringLiteral("0");
        };
        // With a paid bill of 50 and an open one of 100, the first pass gives 150 and the second
        // 100. The shared list is left holding the open bills of the second pass.
        const QString total = soma({"P_TODOS_QUIT", model::Sim});
        const QString aberto = soma({"P_QUITADO", 0});
        // Both members are set only after both passes have succeeded, so an error in the second
        // cannot leave a new total beside an old open amount.
        m_valorTotal = total;
        m_valorTotalAberto = aberto;
        return 0;
    });
}

core::Money Titulo::valorTotalTitulos(int codCliente)
{
    core::Money total;
    const int r = entity::capturando("Titulo::valorTotalTitulos", [&] {
        // buscarTitulos has already turned its own error into -1. Throwing again makes this method
        // fail too; otherwise the sum would be taken from a list that did not open.
        if (buscarTitulos(codCliente) < 0)
            throw entity::Erro(QStringLiteral("bill list not opened"));
        total = m_dm.SOMAFINAL();
        return 0;
    });
    return r < 0 ? core::Money::fromInteger(-1) : total;
}

int Titulo::quantidade()
{
    // Counts the shared list, whichever object filled it last.
    return model::contar(m_dm.sqlQryTitulo);
}

void Titulo::setAtributo()
{
    // The state is that of the dataset last chosen with usar. In any other state the call does
    // nothing, so the object's values do not reach a row that is only being browsed.
    const ds::DataSet::State estado = getCurrentCds()->state();
    if (estado == ds::DataSet::State::Insert || estado == ds::DataSet::State::Edit)
        model::Entidade<Titulo, CriaDmTitulos>::setAtributo();
}

int Titulo::adicionarTitulos()
{
    return adicionarEm(m_dm.sqlQryTitulo);
}

int Titulo::alterarTitulos()
{
    // By the object's key: the list's last look-up may hold other bills.
    return alterarEm(m_dm.sqlQryTitulo, {"P_CODTITULO", m_CodTitulo});
}

int Titulo::removerTitulo()
{
    // Goes by the object's key, so the bill removed need not be in the list.
    return removerEm(m_dm.sqlQryTitulo, {"P_CODTITULO", m_CodTitulo});
}

void Titulo::getdata(QVariant &pacote)
{
    pacote = model::pacote(m_dm.sqlQryTitulo);
}

void Titulo::getDataTituloAberto(QVariant &pacote)
{
    pacote = model::pacote(m_dm.sqlQryTituloAberto);
}

ds::DataSet *Titulo::getClientDataSet()
{
    // The dataset belongs to the shared data module: the caller must not delete it, and moving or
    // closing it affects every Titulo.
    return &m_dm.sqlQryTitulo.cds;
}

void Titulo::setTituloslinhaDigitavelBoletoTag(int tag)
{
    // Kept in the data module, so the tag applies to all Titulo objects at once.
    m_dm.tagLinhaDigitavelBoleto = tag;
}
