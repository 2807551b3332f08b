/*
 * Runs an entity's reads and writes on whichever data set, query and provider are selected, and
 * keeps a second data set for the screen in step through an observer. Writers insert or edit, let
 * the derived entity's setAtributo fill the record, post, and send the change through the
 * provider; a refused change is cancelled locally and raised. A data set must be selected first,
 * because cdsAtivo raises without one. The column catalogue, system parameters and schema version
 * come from one process-wide data module, so entities share its cursors.
 */
#include "foundation/entity/EntidadeGenerica.h"

#include "foundation/config/Configuracao.h"
#include "foundation/entity/Capturando.h"
#include "core/ErrorText.h"
#include "foundation/db/Error.h"
#include "foundation/entity/DmClasseGenerica.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/dataset/DataSetMirror.h"
#include "foundation/utils/Globals.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace {

// Builds the error and leaves the throw to the caller; "getAtributo" gives "Abstract Error:
// EntidadeGenerica::getAtributo".
entity::Erro abstrato(const char *operacao)
{
    return entity::Erro(QStringLiteral("Abstract Error: EntidadeGenerica::%1").arg(QLatin1String(operacao)));
}

} // namespace

// The entity's own data source: follows the working data set and, while
// enabled, keeps the screen's mirror data set in step.
class EntidadeGenerica::FonteDados : public ds::DataSetObserver
{
public:
    explicit FonteDados(EntidadeGenerica &entidade) : m_entidade(entidade) {}
    // Detaches first, so that the data set does not keep a pointer to a destroyed observer.
    ~FonteDados() override { vincular(nullptr); }

    // Leaves the old set before joining the new one, so events arrive from one set at a time; null
    // only detaches.
    void vincular(ds::DataSet *dataSet)
    {
        if (m_dataSet)
            m_dataSet->removeObserver(this);
        m_dataSet = dataSet;
        if (m_dataSet)
            m_dataSet->addObserver(this);
    }

    // Gates the copying, while `ligada` gates the reaction to events. Events reach the mirror only
    // when both are true, and the constructor leaves this one false until ativaDataSource(true).
    bool ativa = false;
    bool ligada = false;   // the state-change event is hooked

    ds::DataSetMirror espelho;

    void reset() override { mudou(); }
    // A stored record reaches the mirror alone, not with a copy of the set.
    void recordStored(int registro) override
    {
        // Events that arrive while a copy is running are dropped, so a copy cannot start another
        // one.
        if (!ligada || m_ocupada)
            return;
        m_ocupada = true;
        try {
            copiaRegistro(registro);
        } catch (...) {
            // A failed copy leaves the mirror as it was.
        }
        m_ocupada = false;
    }
    // A post places the cursor after its row event: follow it.
    void currentChanged(int) override
    {
        // Does not mark itself busy, but stays out while a copy runs; a full copy repositions the
        // mirror itself when it ends.
        if (ligada && !m_ocupada)
            m_entidade.reposicionarEspelho();
    }
    void dataSetDestroyed() override
    {
        // The entity may have moved on to another set, so its pointer is cleared only when it
        // still names the destroyed one.
        if (m_entidade.m_cds == m_dataSet)
            m_entidade.m_cds = nullptr;
        // Without this, the next vincular would call removeObserver on a set that no longer
        // exists.
        m_dataSet = nullptr;
    }

private:
    void copiaRegistro(int registro)
    {
        EntidadeGenerica &e = m_entidade;
        // The last test stops a set from being copied onto itself when the screen shows the
        // working set directly.
        if (!ativa || !e.m_interfaceCds || !e.m_cds || e.m_interfaceCds == e.m_cds)
            return;
        // A record still being inserted or edited is not final, so it is not copied in these
        // states.
        const auto estado = e.m_cds->state();
        if (estado == ds::DataSet::State::Insert || estado == ds::DataSet::State::Edit)
            return;
        espelho.copyRecord(*e.m_cds, *e.m_interfaceCds, registro);
    }

    void mudou()
    {
        if (!ligada || m_ocupada)
            return;
        m_ocupada = true;
        try {
            m_entidade.dsDescricaoStateChange();
        } catch (...) {
            // A failed copy leaves the mirror as it was.
        }
        m_ocupada = false;
    }

    EntidadeGenerica &m_entidade;
    // Not owned; cleared by dataSetDestroyed when the set goes first.
    ds::DataSet *m_dataSet = nullptr;
    bool m_ocupada = false;
};

EntidadeGenerica::EntidadeGenerica()
    : m_fonte(std::make_unique<FonteDados>(*this))
{
    // Called for its side effect: the shared module exists from the first entity onwards.
    dmClasseGenerica();
    m_fonte->ativa = false;
    setFunctionsDataSource();
    m_tipoImportacao = TTipoImportacao::PARSER;
    m_tipoExportacao = TTipoExportacao::TXT;
    m_nomeTabela.clear();
    m_numLinhasASaltar = 1;
    // Needed here for the edition section in Utils; a block size it may read is overwritten just
    // below.
    getIniDefs(false);
    m_blockSize = 1;   // the import reads it again
    defaultSysParams();
}

// Defaulted here because unique_ptr needs the complete FonteDados to delete it. Its destructor
// also detaches from the working data set.
EntidadeGenerica::~EntidadeGenerica() = default;

// Slots

QVariant EntidadeGenerica::getResultSet()
{
    return QVariant::fromValue(cdsAtivo().data());
}

int EntidadeGenerica::setResultSet(const QVariant &pacote)
{
    // A wrong variant type raises inside the wrapper, so the caller sees the -1 result and the set
    // has not yet been closed.
    return entity::capturando("EntidadeGenerica::setResultSet", [&] {
        ds::DataSet &cds = cdsAtivo();
        if (!pacote.canConvert<ds::DataPacket>())
            throw entity::Erro(QStringLiteral("O valor não é um pacote de dados"));
        cds.close();
        cds.setData(pacote.value<ds::DataPacket>());
        return 0;
    });
}

namespace {

// Shared by all four moves, so at eof even first() and prior() return 0 and leave the cursor where
// it is.
bool podeMover(const ds::DataSet *cds)
{
    return cds && cds->isActive() && !cds->isEmpty() && !cds->eof();
}

} // namespace

int EntidadeGenerica::next()
{
    if (!podeMover(m_cds))
        return 0;
    m_cds->next();
    return m_cds->recNo();
}

int EntidadeGenerica::last()
{
    if (!podeMover(m_cds))
        return 0;
    m_cds->last();
    return m_cds->recNo();
}

int EntidadeGenerica::first()
{
    if (!podeMover(m_cds))
        return 0;
    m_cds->first();
    return m_cds->recNo();
}

int EntidadeGenerica::prior()
{
    if (!podeMover(m_cds))
        return 0;
    m_cds->prior();
    return m_cds->recNo();
}

int EntidadeGenerica::refresh()
{
    entity::reopen(cdsAtivo());
    return 0;
}

int EntidadeGenerica::getRecordCount()
{
    if (!m_cds || !m_cds->isActive() || m_cds->isEmpty())
        return -1;
    return m_cds->recordCount();
}

void EntidadeGenerica::setAtributo()
{
    throw abstrato("setAtributo");
}

void EntidadeGenerica::getAtributo()
{
    throw abstrato("getAtributo");
}

void EntidadeGenerica::clearParameters(ds::Provider *query)
{
    if (query)
        query->clearParameters();
}

// Returns 0 both after storing the record and when the set is already inserting or editing and
// nothing is done. A refusal by the database arrives as an exception.
int EntidadeGenerica::adicionar()
{
    ds::DataSet &cds = cdsAtivo();
    const auto estado = cds.state();
    if (estado != ds::DataSet::State::Inactive && estado != ds::DataSet::State::Browse)
        return 0;
    entity::editando(cds, [&] {
        cds.insert();
        setAtributo();
        cds.post();
    });
    aplicarAlteracoes();
    return 0;
}

// Same insertion without aplicarAlteracoes: the record stays a pending change of the data set
// until something applies it.
int EntidadeGenerica::adicionarMemoria()
{
    ds::DataSet &cds = cdsAtivo();
    entity::editando(cds, [&] {
        cds.insert();
        setAtributo();
        cds.post();
    });
    return 0;
}

// Reopens first, so the edit starts from freshly read data. The result is the number of rows the
// query returned, not of rows changed: with 3 rows, one record is edited and 3 is returned.
int EntidadeGenerica::alterar()
{
    ds::DataSet &cds = cdsAtivo();
    entity::reopen(cds);
    const int linhas = cds.recordCount();
    if (linhas > 0) {
        entity::editando(cds, [&] {
            cds.edit();
            setAtributo();
            cds.post();
        });
        aplicarAlteracoes();
    }
    return linhas;
}

// Removes the current record only while browsing; otherwise returns 0 untouched. When the database
// refuses, aplicarAlteracoes has already cancelled the removal before its exception becomes -1.
int EntidadeGenerica::remover()
{
    return entity::capturando("EntidadeGenerica::remover", [&] {
        ds::DataSet &cds = cdsAtivo();
        if (cds.state() != ds::DataSet::State::Browse)
            return 0;
        cds.remove();
        aplicarAlteracoes();
        return 0;
    });
}

// Parameter values set earlier do not reach this SELECT, as they are nulled before the reopen.
// With no rows getAtributo is not called, so the object keeps its previous values.
int EntidadeGenerica::recuperar()
{
    ds::DataSet &cds = cdsAtivo();
    clearParameters(m_qry);
    entity::reopen(cds);
    const int linhas = cds.recordCount();
    if (linhas > 0)
        getAtributo();
    return linhas;
}

int EntidadeGenerica::setAtributo(const QStringList &, int)
{
    throw abstrato("setAtributo(valores)");
}

void EntidadeGenerica::getDataSetImportacao()
{
    throw abstrato("getDataSetImportacao");
}

// Working triple

ds::DataSet &EntidadeGenerica::cdsAtivo() const
{
    if (!m_cds)
        throw entity::Erro(QStringLiteral("Nenhum conjunto de dados foi selecionado"));
    return *m_cds;
}

// Change the working set through here: assigning m_cds alone would leave the observer, and so the
// mirror, following the old set.
void EntidadeGenerica::setCurrentCds(ds::DataSet *cds)
{
    m_fonte->vincular(nullptr);
    m_cds = cds;
    m_fonte->vincular(cds);
}

ds::DataSet *EntidadeGenerica::getCurrentCds(const QString &nome) const
{
    return m_dm ? m_dm->dataSet(nome) : nullptr;
}

// Copies nothing by itself; the new mirror is filled at the next reset or by calling
// dsDescricaoStateChange.
void EntidadeGenerica::setCurrentInterfaceCds(ds::DataSet *cds)
{
    m_interfaceCds = cds;
}

// Takes the first active set in the module's order and ignores later ones. When none is active the
// working triple stays as it was.
void EntidadeGenerica::verificaClientDataSetAtivo()
{
    if (!m_dm)
        return;
    for (ds::DataSet *cds : m_dm->dataSets()) {
        if (!cds->isActive())
            continue;
        setCurrentCds(cds);
        // One provider object carries both the SELECT and the resolver.
        m_dsp = cds->provider();
        m_qry = cds->provider();
        return;
    }
}

void EntidadeGenerica::fechar()
{
    if (m_cds)
        m_cds->close();
}

void EntidadeGenerica::fechaClientDataSetsAtivos(entity::DataModule *dm)
{
    if (dm)
        dm->closeActiveDataSets();
}

int EntidadeGenerica::applyUpdate()
{
    // Cleared before the early return as well, so that a message from an earlier call is not taken
    // for this one's.
    m_ultimoErro.clear();
    if (!m_cds || !m_dsp)
        return -1;
    return entity::DataModule::applyUpdates(*m_cds, *m_dsp, &m_ultimoErro);
}

void EntidadeGenerica::aplicarAlteracoes()
{
    const int falhas = applyUpdate();
    // The -1 of a missing set or provider also returns quietly, leaving changes in memory. Past
    // this point the count is positive, which means applyUpdate found m_cds non-null.
    if (falhas <= 0)
        return;
    // The refused changes stay out of the data set, as out of the database.
    m_cds->cancelUpdates();
    throw entity::Erro(m_ultimoErro.isEmpty() ? QStringLiteral("Erro desconhecido!") : m_ultimoErro);
}

// Own data source

void EntidadeGenerica::setFunctionsDataSource()
{
    m_fonte->ligada = true;
}

void EntidadeGenerica::ativaDataSource(bool ativo)
{
    m_fonte->ativa = ativo;
}

// Copies the whole working set and then aligns the cursor. The observer swallows what copyAll
// raises, but a direct caller receives it.
void EntidadeGenerica::dsDescricaoStateChange()
{
    if (!m_fonte->ativa || !m_interfaceCds || !m_cds || m_interfaceCds == m_cds)
        return;
    const auto estado = m_cds->state();
    if (estado == ds::DataSet::State::Insert || estado == ds::DataSet::State::Edit)
        return;
    m_fonte->espelho.copyAll(*m_cds, *m_interfaceCds);
    reposicionarEspelho();
}

// Aligns by record number: with the working set on record 3, the mirror goes to record 3, so both
// must hold their records in the same order. Both must be browsing, so that a record being typed
// on either side is not disturbed.
void EntidadeGenerica::reposicionarEspelho()
{
    if (!m_fonte->ativa || !m_interfaceCds || !m_cds || m_interfaceCds == m_cds)
        return;
    try {
        if (m_cds->state() == ds::DataSet::State::Browse && m_interfaceCds->isActive()
            && m_interfaceCds->state() == ds::DataSet::State::Browse)
            m_interfaceCds->setRecNo(m_cds->recNo());
    } catch (const std::exception &) {
    }
}

// Transactions

void EntidadeGenerica::iniciaTransacao()
{
    // The transaction belongs to the shared instance, not to this entity, so work done through
    // other entities on it is committed or rolled back together.
    DmQuillotra::instance().startTransaction();
}

void EntidadeGenerica::comitTransacao()
{
    DmQuillotra::instance().commit();
}

void EntidadeGenerica::rollBackTransacao()
{
    DmQuillotra::instance().rollback();
}

// Catalogue

int EntidadeGenerica::buscaDescricao(const QString &tabela)
{
    // Parameters are cleared, then set, then the set is reopened; the new table name takes effect
    // only with the reopen. With no rows the O_ fields keep the previous column.
    TdmClasseGenerica &dm = dmClasseGenerica();
    clearParameters(&dm.dspDescricao);
    dm.dspDescricao.setParam(QStringLiteral("P_TABELA"), ds::Value(tabela));
    entity::reopen(dm.cdsDescricao);
    const int linhas = dm.cdsDescricao.recordCount();
    if (linhas > 0)
        getAtributosDescricao();
    return linhas;
}

int EntidadeGenerica::getAtributosDescricao()
{
    ds::DataSet &cds = dmClasseGenerica().cdsDescricao;
    const ds::Row r = cds.current();
    O_CAMPO = r.asString(QStringLiteral("O_CAMPO"));
    O_TIPO = r.asString(QStringLiteral("O_TIPO"));
    O_VALORPADRAO = r.asString(QStringLiteral("O_VALORPADRAO"));
    O_INDICE = r.asString(QStringLiteral("O_INDICE"));
    O_NULABILIDADE = r.asString(QStringLiteral("O_NULABILIDADE"));
    O_DESCRICAO = r.asString(QStringLiteral("O_DESCRICAO"));
    O_TAMANHO = r.asInteger(QStringLiteral("O_TAMANHO"));
    O_PRECISAO = r.asInteger(QStringLiteral("O_PRECISAO"));
    return cds.recNo();
}

// A return of 0 means the catalogue is not being browsed, not that the rows ran out. Count against
// buscaDescricao's result: it loads the first of, say, 3 rows, and two calls here reach the last.
// The cursor is shared, so another entity's search replaces the rows in between.
int EntidadeGenerica::proximoDescricao()
{
    ds::DataSet &cds = dmClasseGenerica().cdsDescricao;
    if (cds.state() != ds::DataSet::State::Browse)
        return 0;
    cds.next();
    return getAtributosDescricao();
}

// System parameters

namespace {

// Paired by index with `campos` in readSysParams and `valores` in writeSysParams; a change of
// order or length must be made in all three and in both loop limits.
const char *const camposSysParam[] = {"CLIENTE", "FILIAL", "TIPOFATURAMENTO", "FORMADECOMPRA",
                                      "GRUPOPRECO", "QUANTIDADEPRECOPRODUTO", "QUANTIDADEPEDIDOS"};

} // namespace

int EntidadeGenerica::readSysParams()
{
    return entity::capturando("EntidadeGenerica::readSysParams", [&] {
        TdmClasseGenerica &dm = dmClasseGenerica();
        clearParameters(&dm.dspSysParam);
        entity::reopen(dm.cdsSysParam);
        const int linhas = dm.cdsSysParam.recordCount();
        // A missing row is not an error: the fields go to zero and 0 is returned.
        if (linhas == 0) {
            defaultSysParams();
            return 0;
        }
        int *const campos[] = {&CLIENTE, &FILIAL, &TIPOFATURAMENTO, &FORMADECOMPRA,
                               &GRUPOPRECO, &QUANTIDADEPRECOPRODUTO, &QUANTIDADEPEDIDOS};
        const ds::Row r = dm.cdsSysParam.current();
        for (int i = 0; i < 7; ++i)
            *campos[i] = r.asInteger(QLatin1String(camposSysParam[i]));
        return linhas;
    });
}

int EntidadeGenerica::writeSysParams()
{
    TdmClasseGenerica &dm = dmClasseGenerica();
    ds::DataSet &cds = dm.cdsSysParam;
    const int resultado = entity::capturando("EntidadeGenerica::writeSysParams", [&] {
        // Reread first, so that the choice between append and edit rests on what the table holds
        // now.
        entity::reopen(cds);
        if (cds.isEmpty())
            cds.append();
        else
            cds.edit();
        // The 0 only keeps index 5 occupied so that QUANTIDADEPEDIDOS stays at 6; the loop skips
        // it.
        const int valores[] = {CLIENTE, FILIAL, TIPOFATURAMENTO, FORMADECOMPRA, GRUPOPRECO, 0, QUANTIDADEPEDIDOS};
        for (int i = 0; i < 7; ++i) {
            if (i != 5)   // QUANTIDADEPRECOPRODUTO belongs to the database
                cds.fieldByName(QLatin1String(camposSysParam[i])).setInteger(valores[i]);
        }
        cds.post();
        QString erro;
        // Refusals are counted here, while exceptions are turned into a negative result by the
        // wrapper; both reach the cancellation below.
        if (entity::DataModule::applyUpdates(cds, dm.dspSysParam, &erro) > 0)
            return -1;
        return 0;
    });
    if (resultado < 0) {
        // A failing cancellation must not replace the -1 the caller is waiting for.
        try {
            if (cds.isActive())
                cds.cancelUpdates();
        } catch (const std::exception &) {
        }
    }
    return resultado;
}

void EntidadeGenerica::defaultSysParams()
{
    CLIENTE = FILIAL = TIPOFATURAMENTO = FORMADECOMPRA = GRUPOPRECO = 0;
    QUANTIDADEPRECOPRODUTO = QUANTIDADEPEDIDOS = 0;
}

// Schema version

namespace {

// Reopens on each call, so a version changed while the program runs is seen. The number is read as
// 64 bits and returned as plain digits.
QString versao(const char *coluna)
{
    ds::DataSet &cds = dmClasseGenerica().cdsVersaoBanco;
    entity::reopen(cds);
    if (cds.isEmpty())
        return QStringLiteral("0");
    return QString::number(cds.current().asInt64(QLatin1String(coluna)));
}

} // namespace

void EntidadeGenerica::retornaVersaoDB(QString &versaoDB)
{
    versaoDB = versao("VERSAOSERVIDOR");
}

void EntidadeGenerica::retornaVersaoInternaDB(QString &versaoDB)
{
    versaoDB = versao("VERSAO");
}

// Errors

EntidadeGenerica::TErrosFBEnum EntidadeGenerica::DetectarErrosBD(const QString &mensagem)
{
    // Tried from the top, and the first text contained in the message wins. The match is
    // case-sensitive: "violation of foreign key" in lower case ends as efbDesconhecido.
    static const struct { const char *texto; TErrosFBEnum classe; } classes[] = {
        {"validation error", TErrosFBEnum::efbConstraint},
        {"violation of FOREIGN KEY", TErrosFBEnum::efbFK},
        {"violation of PRIMARY or UNIQUE KEY", TErrosFBEnum::efbPKUK},
        {"Record not found or changed by another user", TErrosFBEnum::efbConflito},
    };
    for (const auto &c : classes) {
        if (mensagem.contains(QLatin1String(c.texto)))
            return c.classe;
    }
    return TErrosFBEnum::efbDesconhecido;
}

EntidadeGenerica::TErrosFBEnum EntidadeGenerica::DetectarErrosBD(const std::exception &e)
{
    return DetectarErrosBD(core::errorText(e));
}

QString EntidadeGenerica::verificaError(const std::exception &e)
{
    // There is no default branch, so a compiler that checks enum switches can point out a class
    // added without a message.
    switch (DetectarErrosBD(e)) {
    case TErrosFBEnum::efbConstraint:
        return QStringLiteral("Valor inválidos ou nulos foram encontrados em campos com restrições.");
    case TErrosFBEnum::efbPKUK:
        return QStringLiteral("O registro não pode ser importado, campos que não aceitam valores duplicados "
                              "possuem valores duplicados.");
    case TErrosFBEnum::efbFK:
        return QStringLiteral("O registro não pode ser importado, ocorreu um erro na restrição de chave estrangeira.");
    case TErrosFBEnum::efbConflito:
        return QStringLiteral("O registro foi modificado ou deletado por outro usuário. "
                              "Os dados do registro serão recarregados.");
    case TErrosFBEnum::efbDesconhecido:
        break;
    }
    return QStringLiteral("Erro desconhecido!");
}

void EntidadeGenerica::verificaError(const std::exception &e, QString &mensagem)
{
    mensagem = verificaError(e);
}

void EntidadeGenerica::dspGenericoUpdateError(const ds::ApplyError &erro, const ds::Row &)
{
    throw erro;
}

// With the handler hooked, the first refusal leaves applyUpdates as an exception instead of being
// counted; defaultProviderImportacao returns to counting. It acts on the provider selected now, so
// select that first.
void EntidadeGenerica::setFunctionsProviderImportacao()
{
    if (m_dsp)
        m_dsp->setOnUpdateError(&EntidadeGenerica::dspGenericoUpdateError);
}

void EntidadeGenerica::defaultProviderImportacao()
{
    if (m_dsp)
        m_dsp->setOnUpdateError({});
}

// Process-wide values

void EntidadeGenerica::getCompanyGlobal(QString &company) const
{
    company = Utils::CompanyStr;
}

int EntidadeGenerica::getCodLicencaUtils() const
{
    return Utils::codLicenca;
}

void EntidadeGenerica::setCodLicencaUtils(int codLicenca)
{
    Utils::codLicenca = codLicenca;
}

// The guard is process-wide but m_blockSize is per entity: once CompanyStr is filled, another
// entity gets its configured block size only with `forca` true.
void EntidadeGenerica::getIniDefs(bool forca)
{
    if (!Utils::CompanyStr.isEmpty() && !forca)
        return;
    Configuracao::Ref configuracao;
    Utils::CompanyStr = configuracao->secaoEdicao();
    m_blockSize = configuracao->BLOCKSIZE;
}

// typeid on *this yields the derived class, so "vendas::Pedido" becomes "Pedido". The name is
// cached at the first call, which therefore must not come from a base constructor, where the
// object is still an EntidadeGenerica.
QString EntidadeGenerica::RetornasubClassName() const
{
    if (m_subClassName.isEmpty()) {
        const char *mangled = typeid(*this).name();
        int status = 0;
        char *demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
        QString nome = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
        // __cxa_demangle allocates with malloc, so free is the matching release; it accepts the
        // null of a failed call, where the mangled name was used.
        std::free(demangled);
        // The class's own name, without its namespaces.
        const qsizetype i = nome.lastIndexOf(QStringLiteral("::"));
        m_subClassName = i >= 0 ? nome.mid(i + 2) : nome;
    }
    return m_subClassName;
}
