/*
 * Works a Triplo on behalf of an entity: look-ups bind parameters, reopen the data set and copy
 * its current record into the object through getAtributo. Navigation and the writers also go
 * through usar, so the inherited operations act on the triple just given. A load takes its own
 * path: setImportacao has to run first, because getDataSetImportacao and setAtributo fall back to
 * the base class until it has stored a layout and a triple.
 */
#include "model/common/EntidadeModelo.h"

#include "core/RegionalFormat.h"
#include "foundation/connection/Erro.h"
#include "foundation/load/Layouts.h"

namespace model {

int abrir(const Triplo &t, const Parametros &parametros)
{
    // Values of an earlier call are dropped first, so a parameter left out of this one cannot
    // filter by a stale value.
    t.dsp.clearParameters();
    for (const Parametro &p : parametros)
        t.dsp.setParam(p.nome, p.valor);
    entity::reopen(t.cds);
    return t.cds.recordCount();
}

int contar(const Triplo &t)
{
    return t.cds.isActive() ? t.cds.recordCount() : 0;
}

QVariant pacote(const Triplo &t)
{
    return QVariant::fromValue(t.cds.data());
}

int proximoCodigo(const Comando &maximo)
{
    // An invalid value means no row or a null maximum, so numbering starts at 1; a highest code of
    // 41 gives 42.
    return entity::capturando("proximoCodigo", [&] {
        const QVariant v = maximo.escalar();
        return v.isValid() ? v.toInt() + 1 : 1;
    });
}

EntidadeModelo::EntidadeModelo(entity::DataModule &dm)
{
    setCurrentDm(&dm);
}

void EntidadeModelo::usar(const Triplo &t)
{
    setCurrentCds(&t.cds);
    setCurrentQry(&t.dsp);
    setCurrentDsp(&t.dsp);
}

void EntidadeModelo::setImportacao(const Triplo &t, const char *tabela)
{
    m_layout = load::findLoadLayout(QString::fromLatin1(tabela));
    if (!m_layout)
        throw entity::Erro(QStringLiteral("A tabela %1 não tem layout de carga").arg(QLatin1String(tabela)));
    m_cdsImportacao = &t.cds;
    m_dspImportacao = &t.dsp;
}

void EntidadeModelo::getDataSetImportacao()
{
    if (!m_cdsImportacao) {
        EntidadeGenerica::getDataSetImportacao();
        return;
    }
    usar(Triplo{*m_dspImportacao, *m_cdsImportacao});
}

int EntidadeModelo::setAtributo(const QStringList &valores, int ultimo)
{
    if (!m_layout)
        return EntidadeGenerica::setAtributo(valores, ultimo);
    // The layout reads its own fields; those after them are ignored.
    return load::fillImportRecord(*m_layout, valores, *m_cdsImportacao,
                                  core::RegionalFormat::current().decimalSeparator);
}

int EntidadeModelo::pesquisar(const Triplo &t, const Parametros &parametros)
{
    // The triple becomes current before getAtributo reads from the current data set. With no rows
    // the object keeps the attributes it had.
    usar(t);
    const int linhas = abrir(t, parametros);
    if (linhas > 0)
        getAtributo();
    return linhas;
}

int EntidadeModelo::registroAtual(const Triplo &t)
{
    if (!t.cds.isActive() || t.cds.isEmpty())
        return 0;
    usar(t);
    getAtributo();
    return t.cds.recNo();
}

int EntidadeModelo::navegar(const Triplo &t, Movimento movimento)
{
    // A data set in the middle of an edit or insert is left where it is and yields 0.
    if (t.cds.state() != ds::DataSet::State::Browse || t.cds.isEmpty())
        return 0;
    switch (movimento) {
    case Movimento::Primeiro: t.cds.first(); break;
    case Movimento::Proximo: t.cds.next(); break;
    case Movimento::Anterior: t.cds.prior(); break;
    case Movimento::Ultimo: t.cds.last(); break;
    }
    return registroAtual(t);
}

int EntidadeModelo::adicionarEm(const Triplo &t)
{
    return entity::capturando("adicionar", [&] {
        usar(t);
        return adicionar();
    });
}

int EntidadeModelo::alterarEm(const Triplo &t, const Parametro &chave)
{
    return entity::capturando("alterar", [&] {
        // Only the key is bound here; the data set is not opened before alterar takes over.
        t.dsp.clearParameters();
        t.dsp.setParam(chave.nome, chave.valor);
        usar(t);
        return alterar();
    });
}

int EntidadeModelo::removerEm(const Triplo &t, const Parametro &chave)
{
    return entity::capturando("remover", [&] {
        // The look-up loads the key's row into the object before remover acts on it; a missing row
        // ends here with 0.
        if (pesquisar(t, {chave}) <= 0 || t.cds.state() != ds::DataSet::State::Browse)
            return 0;
        return remover();
    });
}

QDate dataDoTexto(const QString &texto)
{
    // Surrounding blanks are tolerated, while the error message quotes the text as it was given.
    const std::optional<QDate> d = core::RegionalFormat::current().parseDate(texto.trimmed());
    if (!d || !d->isValid())
        throw entity::Erro(QStringLiteral("'%1' não é uma data válida").arg(texto));
    return *d;
}

} // namespace model
