/*
 * Reads, walks and edits the instalment plans of a term. The rows live in the data module's list;
 * buscarCategoriaPrazo fills it, and moving, locating and counting then work on it. Most methods
 * run inside entity::capturando, which turns an error into -1, while adicionar lets errors
 * through.
 */
#include "model/categoryterm/CategoriaPrazos.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_CategoryTerm", "z8VERSAO=1.10.2.11")

CategoriaPrazo::CategoriaPrazo()
{
    setImportacao(m_dm.qryCategoriaPrazoImportacao, "CATEGORIAPRAZO");
    usar(m_dm.sqlCategoriaPrazo);
}

CategoriaPrazo::CategoriaPrazo(int codPrazo)
    : CategoriaPrazo()
{
    buscarCategoriaPrazo(codPrazo);
}

int CategoriaPrazo::buscarCategoriaPrazo(int codPrazo)
{
    return entity::capturando("CategoriaPrazo::buscarCategoriaPrazo", [&] {
        usar(m_dm.sqlCategoriaPrazo);
        const int linhas = model::abrir(m_dm.sqlCategoriaPrazo, {{"P_CODPRAZO", codPrazo}});
        // An empty result leaves the object as it was, so the count must be checked before its
        // values are used.
        if (linhas > 0)
            primeiro();
        return linhas;
    });
}

int CategoriaPrazo::dadosCategoriaPrazo(int codCategoriaPrazo)
{
    return entity::capturando("CategoriaPrazo::dadosCategoriaPrazo", [&] {
        // This reopens the same list by key, so a term's rows loaded earlier are no longer there
        // to walk.
        return pesquisar(m_dm.sqlCategoriaPrazo, {{"P_CODCATEGORIAPRAZO", codCategoriaPrazo}});
    });
}

int CategoriaPrazo::dadosCategoriaPrazo()
{
    return entity::capturando("CategoriaPrazo::dadosCategoriaPrazo",
                              [&] { return registroAtual(m_dm.sqlCategoriaPrazo); });
}

bool CategoriaPrazo::localizarCategoria(int codCategoria)
{
    // An error gives -1 and a missing category 0; the comparison with 0 makes both false.
    return entity::capturando("CategoriaPrazo::localizarCategoria", [&] {
               const model::Triplo &t = m_dm.sqlCategoriaPrazo;
               if (!t.cds.isActive() || !t.cds.locate(QStringLiteral("CODCATEGORIA"), qint64(codCategoria)))
                   return 0;
               registroAtual(t);
               return 1;
           })
        > 0;
}

int CategoriaPrazo::quantidade()
{
    return entity::capturando("CategoriaPrazo::quantidade", [&] { return model::contar(m_dm.sqlCategoriaPrazo); });
}

QString CategoriaPrazo::getCategoria()
{
    QString descricao;
    entity::capturando("CategoriaPrazo::getCategoria", [&] {
        descricao = m_dm.qryDescricaoCategoria.escalar({{"P_CODCATEGORIA", m_CodCategoria}}).toString();
        return 0;
    });
    // The cut comes before the blanks are removed, so the result can be shorter than 30. Pairs are
    // deleted, not reduced to one: two blanks between words vanish, three leave one.
    return descricao.left(30).replace(QStringLiteral("  "), QString());
}

int CategoriaPrazo::mover(model::Movimento movimento)
{
    return entity::capturando("CategoriaPrazo::mover", [&] {
        navegar(m_dm.sqlCategoriaPrazo, movimento);
        return 0;
    });
}

int CategoriaPrazo::primeiro()
{
    return mover(model::Movimento::Primeiro);
}

int CategoriaPrazo::proximo()
{
    return mover(model::Movimento::Proximo);
}

int CategoriaPrazo::adicionar()
{
    // The inherited insert works on the current list, so this one has to be selected first.
    usar(m_dm.sqlCategoriaPrazo);
    return model::Entidade<CategoriaPrazo, CriaDmCategoriaPrazos>::adicionar();
}

int CategoriaPrazo::alterar()
{
    return entity::capturando("CategoriaPrazo::alterar", [&] {
        const model::Triplo &t = m_dm.sqlCategoriaPrazo;
        // The statement joins term and key with OR; a P_CODPRAZO left from an earlier search would
        // bring in the term's other rows.
        t.dsp.clearParameters();
        t.dsp.setParam(QStringLiteral("P_CODCATEGORIAPRAZO"), qint64(m_CodCategoriaPrazo));
        usar(t);
        model::Entidade<CategoriaPrazo, CriaDmCategoriaPrazos>::alterar();
        return 0;
    });
}

int CategoriaPrazo::remover(int codCategoriaPrazo)
{
    return removerEm(m_dm.sqlCategoriaPrazo, {"P_CODCATEGORIAPRAZO", codCategoriaPrazo});
}
