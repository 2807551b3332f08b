#pragma once

#include "foundation/connection/Erro.h"
#include "model/common/EntidadeModelo.h"
#include "model/common/ModuloDados.h"
#include "model/common/Sql.h"

#include <QLatin1String>
#include <QList>
#include <QPair>
#include <QString>

#include <exception>

// A code table: a key, DESCRICAO and DATAATUALIZACAO, loaded from the
// distributor (TIPORETORNO, STATUSITEMRETORNO, STATUSRETORNO). Each table is
// a package of its own with its own names; what they share is here once:
//
//   #define Q_TIPORETORNO_COLUMNS(X)
//       X(CODTIPORETORNO, CodTipoRetorno, Inteiro)
//       X(DESCRICAO, Descricao, Texto)
//       X(DATAATUALIZACAO, DataAtualizacao, DataHora)
//
// (a backslash ending each line but the last),
//
//   class TdmTipoRetorno : public model::ModuloTabelaCodigo
//   {   ...  model::Triplo qryTipoRetorno; model::Triplo sqlTipoRetornoImportacao; };
//
//   class TipoRetorno : public model::TabelaCodigo<TipoRetorno, CriaDmTipoRetorno,
//                                                  &TdmTipoRetorno::qryTipoRetorno,
//                                                  &TdmTipoRetorno::sqlTipoRetornoImportacao>
//   {
//       Q_MODEL_COLUMNS(TipoRetorno, "TIPORETORNO", Q_TIPORETORNO_COLUMNS)
//       Q_MODEL_TABELA_CODIGO(TipoRetorno)
//   public:
//       TipoRetorno();   // m_CodTipoRetorno = -1
//   };
//
// The key is the first column of the list; its parameter is "P_" + its name.
namespace model {

// The data module of a code table: the list (the key or every row) and the
// import triple, both made from the entity's column list.
class ModuloTabelaCodigo : public ModuloDados
{
protected:
    // "SELECT key, DESCRICAO, DATAATUALIZACAO FROM table WHERE (key = :P_key
    // OR (:P_TODOS) = 'T')", written to the table by its key.
    template<typename E>
    Triplo lista(const Nomes &nomes)
    {
        const QString chave = QLatin1String(E::colunas()[0].nome);
        return triplo(nomes,
                      selectDe<E>() + QStringLiteral(" WHERE ")
                          + sql::chaveOuTodos(chave, QStringLiteral("P_") + chave),
                      {QLatin1String(E::tabela()), {chave}});
    }
    template<typename E>
    Triplo importacaoDe(const Nomes &nomes)
    {
        return importacao(nomes, QLatin1String(E::tabela()));
    }
};

// The entity of a code table: E the entity, Cria its module function,
// Lista and Importacao the module's two triples (member pointers).
template<typename E, auto Cria, auto Lista, auto Importacao>
class TabelaCodigo : public Entidade<E, Cria>
{
    using Base = Entidade<E, Cria>;

public:
    using Base::setAtributo;

    // Object -> current row of the list, only while it is inserted or edited.
    void setAtributo() override
    {
        const auto estado = lista().cds.state();
        if (estado == ds::DataSet::State::Insert || estado == ds::DataSet::State::Edit)
            Base::setAtributo();
    }

    // The list's pending changes through its provider, no limit on errors:
    // the number refused.
    int applyUpdate()
    {
        this->usar(lista());
        return EntidadeGenerica::applyUpdate();
    }

protected:
    TabelaCodigo()
    {
        this->setImportacao(this->m_dm.*Importacao, E::tabela());
        this->usar(lista());
    }

    const Triplo &lista() const { return this->m_dm.*Lista; }

    // The row of that key into the object (an empty result leaves it as it
    // was): the count, -1 on error.
    int recuperarCodigo(int codigo)
    {
        return entity::capturando("recuperar", [&] { return this->pesquisar(lista(), {{nomeParametro(), codigo}}); });
    }
    // Current row into the object: its record number (0 with no row).
    int dadosCodigo() { return this->registroAtual(lista()); }
    // 0, also while the list is being inserted or edited (nothing done); -1 on error.
    int adicionarCodigo() { return this->adicionarEm(lista()); }
    // The object into the row of its key: the rows found (0: nothing saved);
    // errors reach the caller.
    int atualizarCodigo()
    {
        lista().dsp.clearParameters();
        lista().dsp.setParam(QString::fromLatin1(nomeParametro()), qint64(chave()));
        this->usar(lista());
        return EntidadeGenerica::alterar();
    }
    // 0, also when there is no such row; -1 on error.
    int removerCodigo(int codigo) { return this->removerEm(lista(), {nomeParametro(), codigo}); }
    // The module's data sources (a code table's module has none).
    QList<QPair<QString, ds::DataSet *>> listaDataSource()
    {
        return this->m_dm.listaDataSource();
    }

private:
    static const char *nomeParametro()
    {
        static const QByteArray nome = QByteArray("P_") + E::colunas()[0].nome;
        return nome.constData();
    }
    int chave() const { return ds::toInteger(E::colunas()[0].valor(static_cast<const E &>(*this))); }
};

} // namespace model

// In the class body of a code-table entity, after Q_MODEL_COLUMNS: its
// operations under the names of the table (recuperarTipoRetorno, ...).
#define Q_MODEL_TABELA_CODIGO(Nome)                                                                        \
public:                                                                                                   \
    int recuperar##Nome(int codigo) { return this->recuperarCodigo(codigo); }                             \
    int dados##Nome() { return this->dadosCodigo(); }                                                     \
    int adicionar##Nome() { return this->adicionarCodigo(); }                                             \
    int atualizar##Nome() { return this->atualizarCodigo(); }                                             \
    int remover##Nome(int codigo) { return this->removerCodigo(codigo); }                                 \
    QList<QPair<QString, ds::DataSet *>> getListDataSource##Nome() { return this->listaDataSource(); }  \
                                                                                                          \
private:
