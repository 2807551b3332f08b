#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/common/ModuloDados.h"

// A link table: a key, two codes and DATAATUALIZACAO, loaded from the
// distributor and never edited here (FORMADECOMPRATIPOFATURAMENTO,
// CLIENTETIPOFATURAMENTO, ...). A package names its table, columns and
// parameters once in a Ligacao; its data module derives from ModuloLigacao
// and its entity from TabelaLigacao, whose look-ups the entity's named
// operations forward to.
namespace model {

struct Ligacao
{
    const char *tabela;          // "FORMADECOMPRATIPOFATURAMENTO"
    const char *assunto;         // component subject: sql/dsp/cds + assunto
    const char *chave;           // CODFORMADECOMPRATIPOFAT
    const char *primeiro;        // CODFORMADECOMPRA
    const char *segundo;         // CODTIPOFATURAMENTO
    const char *pChave;          // P_CODFORMADECOMPRATIPOFATURAMENTO
    const char *pTodas;          // its all-rows flag
    const char *pParSegundo;     // P1_CODTIPOFATURAMENTO
    const char *pParPrimeiro;    // P1_CODFORMADECOMPRA
    const char *pPrimeiro;       // P_CODFORMADECOMPRA
    const char *pTodosPrimeiro;  // its all-rows flag
    const char *pSegundo;        // P_CODTIPOFATURAMENTO
    const char *pTodosSegundo;   // its all-rows flag
};

// The look-up of a link, ordered by key, with four branches: key (or every
// row), the exact pair (both codes set), first code (or every row), second
// code (or every row); and the import triple of its TMP_ table.
class ModuloLigacao : public ModuloDados
{
public:
    explicit ModuloLigacao(const Ligacao &ligacao);

    const Ligacao &ligacao;
    Triplo sqlLigacao;
    Triplo qryLigacaoImportacao;
};

// The look-ups of a link entity E (its column list names the four columns)
// over the module of Cria. Every look-up clears every parameter first.
template<typename E, auto Cria>
class TabelaLigacao : public Entidade<E, Cria>
{
    using Base = Entidade<E, Cria>;

public:
    // cod other than 0: the row of that key; 0: every row. 0.
    int porChave(int cod)
    {
        const Ligacao &l = this->m_dm.ligacao;
        return procura(cod != 0 ? Parametros{{l.pChave, cod}} : Parametros{{l.pTodas, Sim}});
    }
    // Both codes other than 0: the rows of that exact pair; else nothing is
    // done. 0.
    int porPar(int segundo, int primeiro)
    {
        if (segundo == 0 || primeiro == 0)
            return 0;
        const Ligacao &l = this->m_dm.ligacao;
        return procura({{l.pParSegundo, segundo}, {l.pParPrimeiro, primeiro}});
    }
    // The rows of the first code, every row for 0. 0.
    int porPrimeiro(int cod)
    {
        const Ligacao &l = this->m_dm.ligacao;
        return procura(cod != 0 ? Parametros{{l.pPrimeiro, cod}} : Parametros{{l.pTodosPrimeiro, Sim}});
    }
    // The rows of the second code, every row for 0. 0.
    int porSegundo(int cod)
    {
        const Ligacao &l = this->m_dm.ligacao;
        return procura(cod != 0 ? Parametros{{l.pSegundo, cod}} : Parametros{{l.pTodosSegundo, Sim}});
    }
    // As porPrimeiro and porSegundo, but the row count with the first row
    // copied into the object; -1 on an error.
    int porPrimeiroContando(int cod)
    {
        const Ligacao &l = this->m_dm.ligacao;
        return contando(cod != 0 ? Parametros{{l.pPrimeiro, cod}} : Parametros{{l.pTodosPrimeiro, Sim}});
    }
    int porSegundoContando(int cod)
    {
        const Ligacao &l = this->m_dm.ligacao;
        return contando(cod != 0 ? Parametros{{l.pSegundo, cod}} : Parametros{{l.pTodosSegundo, Sim}});
    }
    // Every row: the count, -1 when the table is empty.
    int quantidade()
    {
        porChave(0);
        const int n = contar(this->m_dm.sqlLigacao);
        return n > 0 ? n : -1;
    }

    // When the list is not empty: move and copy the row into the object. 0.
    int primeiro() { return mover(Movimento::Primeiro); }
    int proximo() { return mover(Movimento::Proximo); }
    int anterior() { return mover(Movimento::Anterior); }
    int ultimo() { return mover(Movimento::Ultimo); }

protected:
    TabelaLigacao()
    {
        this->setImportacao(this->m_dm.qryLigacaoImportacao, this->m_dm.ligacao.tabela);
        this->usar(this->m_dm.sqlLigacao);
    }

    // The current row of the list into the object.
    void copiaLinha()
    {
        const Triplo &t = this->m_dm.sqlLigacao;
        if (t.cds.isActive() && !t.cds.isEmpty())
            lerColunas(static_cast<E &>(*this), t.cds.current());
    }

    // An error closes the look-up; the result is 0 either way.
    int procura(const Parametros &p)
    {
        const Triplo &t = this->m_dm.sqlLigacao;
        try {
            this->usar(t);
            abrir(t, p);
        } catch (const std::exception &) {
            t.cds.close();
        }
        return 0;
    }

private:
    int contando(const Parametros &p)
    {
        try {
            return this->pesquisar(this->m_dm.sqlLigacao, p);
        } catch (const std::exception &) {
            this->m_dm.sqlLigacao.cds.close();
            return -1;
        }
    }
    int mover(Movimento m)
    {
        const Triplo &t = this->m_dm.sqlLigacao;
        if (t.cds.isActive() && !t.cds.isEmpty()) {
            this->usar(t);
            this->navegar(t, m);
        }
        return 0;
    }
};

} // namespace model
