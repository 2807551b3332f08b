/*
 * Turns the names in one Ligacao into the module's look-up statement and its import triple. The
 * branches are joined by OR, so a look-up picks one by setting that branch's parameters and
 * leaving the others unset.
 */
#include "model/common/TabelaLigacao.h"

#include "model/common/Sql.h"

namespace model {

namespace {

QString l1(const char *s)
{
    return QString::fromLatin1(s);
}

QString selectLigacao(const Ligacao &l)
{
    // The second code comes first here, the same order as the arguments of porPar.
    const QString par = QStringLiteral("(%1 = :%2 AND %3 = :%4)")
                            .arg(l1(l.segundo), l1(l.pParSegundo), l1(l.primeiro), l1(l.pParPrimeiro));
    return QStringLiteral("SELECT %1, %2, %3, DATAATUALIZACAO FROM %4 WHERE ")
               .arg(l1(l.chave), l1(l.primeiro), l1(l.segundo), l1(l.tabela))
        + sql::chaveOuTodos(l1(l.chave), l1(l.pChave), l1(l.pTodas)) + QStringLiteral(" OR ") + par
        + QStringLiteral(" OR ") + sql::chaveOuTodos(l1(l.primeiro), l1(l.pPrimeiro), l1(l.pTodosPrimeiro))
        + QStringLiteral(" OR ") + sql::chaveOuTodos(l1(l.segundo), l1(l.pSegundo), l1(l.pTodosSegundo))
        + QStringLiteral(" ORDER BY ") + l1(l.chave);
}

} // namespace

// The module keeps a reference to l, not a copy, so the Ligacao must outlive it. An assunto of
// "Abc" gives dspAbc, cdsAbc and dsAbc, then dspAbcImportacao and cdsAbcImportacao.
ModuloLigacao::ModuloLigacao(const Ligacao &l)
    : ligacao(l)
    , sqlLigacao(triplo(Nomes{QStringLiteral("dsp") + l1(l.assunto), QStringLiteral("cds") + l1(l.assunto),
                              QStringLiteral("ds") + l1(l.assunto)},
                        selectLigacao(l), {l1(l.tabela), {l1(l.chave)}}))
    , qryLigacaoImportacao(importacao({QStringLiteral("dsp") + l1(l.assunto) + QStringLiteral("Importacao"),
                                       QStringLiteral("cds") + l1(l.assunto) + QStringLiteral("Importacao")},
                                      l1(l.tabela)))
{
}

} // namespace model
