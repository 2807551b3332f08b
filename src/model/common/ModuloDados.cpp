/*
 * Builds the named providers and data sets of a data module and runs direct statements beside
 * them. Every triplo overload and importacao end in the Nomes version, which registers the
 * provider before the data set that is attached to it. Comando bypasses these components and sends
 * each call through comTransacao, which binds, executes, extracts a result and commits.
 */
#include "model/common/ModuloDados.h"

#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/connection/Erro.h"
#include "foundation/load/TableNames.h"

#include <climits>

namespace model {

namespace {

// A value outside the 32-bit range stays 64-bit instead of being cut: 3000000000 binds as a
// qlonglong.
QVariant bindable(const ds::Value &v)
{
    // Integers bind as 32-bit values, as the columns they go to.
    if (const auto *i = std::get_if<qint64>(&v))
        return *i >= INT_MIN && *i <= INT_MAX ? QVariant(int(*i)) : QVariant(qlonglong(*i));
    return ds::toVariant(v);
}

// Runs f(statement) in the open transaction 999, else in a transaction of
// its own committed when f returns.
template<typename F>
auto comTransacao(const QString &sql, const Parametros &parametros, F f)
{
    TransacaoCorrente tr;
    db::Statement q(tr.get(), sql);
    for (const Parametro &p : parametros)
        q.bind(p.nome, bindable(p.valor));
    q.execute();
    // The result is taken while the statement is still open, so f must return a value that does
    // not depend on q. An exception from execute or f skips the commit.
    auto resultado = f(q);
    q.close();
    tr.commit();
    return resultado;
}

} // namespace

qint64 Comando::executar(const Parametros &parametros) const
{
    // A query reports 0, since it changes no rows to count.
    return comTransacao(m_sql, parametros, [](db::Statement &q) { return q.isSelect() ? 0 : q.rowsAffected(); });
}

QVariant Comando::escalar(const Parametros &parametros) const
{
    return comTransacao(m_sql, parametros, [](db::Statement &q) {
        return q.columnCount() > 0 && q.next() && !q.isNull(0) ? q.value(0) : QVariant();
    });
}

Triplo ModuloDados::triplo(const QString &assunto, const QString &select, const Tabela &tabela)
{
    // A subject of "Usuario" yields dspUsuario, cdsUsuario and dsUsuario.
    return triplo(Nomes{QStringLiteral("dsp") + assunto, QStringLiteral("cds") + assunto, QStringLiteral("ds") + assunto},
                  select, tabela);
}

Triplo ModuloDados::triplo(const Nomes &nomes, const QString &select, const Tabela &tabela)
{
    ds::Provider &dsp = addProvider(nomes.dsp, select);
    // Without a table name the provider receives neither a target table nor keys.
    if (!tabela.nome.isEmpty()) {
        dsp.setTableName(tabela.nome);
        dsp.setKeyFields(tabela.chaves);
        for (const QString &coluna : tabela.foraDoUpdate) {
            // The present flags are read first so that switching off these two leaves the column's
            // others as they were.
            ds::ProviderFlags flags = dsp.resolver().fieldFlags(coluna);
            flags.inUpdate = false;
            flags.inWhere = false;
            dsp.resolver().setFieldFlags(coluna, flags);
        }
    }
    ds::DataSet &cds = addDataSet(nomes.cds, &dsp);
    if (!nomes.ds.isEmpty())
        m_fontes.append({nomes.ds, &cds});
    return Triplo{dsp, cds};
}

Triplo ModuloDados::importacao(const Nomes &nomes, const QString &tabela)
{
    const QString temporaria = load::tempTableName(tabela.toUpper()).value_or(QString());
    // The table must be one that has a temporary name, as the SELECT is built from it.
    Q_ASSERT(!temporaria.isEmpty());
    return triplo(nomes, QStringLiteral("SELECT * FROM ") + temporaria, Tabela{temporaria, {}});
}

QList<QPair<QString, ds::DataSet *>> ModuloDados::listaDataSource() const
{
    try {
        return m_fontes;
    } catch (const std::exception &) {
        throw entity::Erro(QStringLiteral("Erro devolvendo lista de DataSource."));
    }
}

} // namespace model
