#pragma once

#include "core/Money.h"
#include "foundation/entity/Capturando.h"
#include "foundation/entity/EntidadeGenerica.h"
#include "model/common/Colunas.h"
#include "model/common/ModuloDados.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <exception>
#include <type_traits>

namespace load { struct LoadLayout; }

namespace model {

// Clears every parameter of the triple's statement, sets the given ones and
// closes and reopens its data set: the row count (0 when empty).
int abrir(const Triplo &t, const Parametros &parametros = {});
// Rows of an open data set; 0 when it is closed.
int contar(const Triplo &t);
// The data set's whole content as a data packet.
QVariant pacote(const Triplo &t);
// MAX + 1 of a "SELECT MAX(...)" statement: 1 for an empty table; -1 on error.
int proximoCodigo(const Comando &maximo);
// A date written in the process's short date format; anything else throws
// entity::Erro("'<texto>' não é uma data válida").
QDate dataDoTexto(const QString &texto);

enum class Movimento { Primeiro, Proximo, Anterior, Ultimo };

// Base of the entities of the data-model packages: the look-up run, the
// writers through the change log and the load through the table's layout.
// It adds no virtual operation.
class EntidadeModelo : public EntidadeGenerica
{
public:
    using EntidadeGenerica::setAtributo;

    // The import triple given to setImportacao becomes the working one.
    void getDataSetImportacao() override;
    // One load line through the table's layout: -1 when the import record is
    // neither inserted nor edited; a field that does not convert or a line
    // with too few fields raises.
    int setAtributo(const QStringList &valores, int ultimo) override;

protected:
    explicit EntidadeModelo(entity::DataModule &dm);

    // The triple becomes the working query, provider and data set.
    void usar(const Triplo &t);
    // The import triple and the load layout of `tabela`.
    void setImportacao(const Triplo &t, const char *tabela);

    // usar + abrir; when rows came back, the first one goes into the object.
    int pesquisar(const Triplo &t, const Parametros &parametros = {});
    // Current record into the object: its record number, 0 when the data
    // set is closed or empty.
    int registroAtual(const Triplo &t);
    // While the data set is browsing and not empty: move, copy the record
    // into the object and return its number; else 0.
    int navegar(const Triplo &t, Movimento movimento);

    // Insert the object as a row: 0 (also while the data set is being edited
    // or inserted: nothing is done); -1 when anything raises.
    int adicionarEm(const Triplo &t);
    // Update the row of the key: rows found (0: nothing saved); -1 on error.
    int alterarEm(const Triplo &t, const Parametro &chave);
    // Remove the row of the key: 0 (also when there is none); -1 on error.
    int removerEm(const Triplo &t, const Parametro &chave);

private:
    ds::DataSet *m_cdsImportacao = nullptr;
    ds::Provider *m_dspImportacao = nullptr;
    const load::LoadLayout *m_layout = nullptr;
};

// Base of an entity written with a column list (see Colunas.h): E is the
// entity, Cria its package's data-module function (Q_MODEL_DATA_MODULE).
// The module is fetched once, at construction, and kept as m_dm; the kinds
// of Tipos are in scope for the column list; getAtributo() and
// setAtributo() run through the list.
template<typename E, auto Cria>
class Entidade : public EntidadeModelo, protected Tipos
{
public:
    using Modulo = std::remove_reference_t<decltype(Cria())>;
    using EntidadeModelo::setAtributo;

    void getAtributo() override { lerColunas(static_cast<E &>(*this), getCurrentCds()->current()); }
    void setAtributo() override { gravarColunas(static_cast<const E &>(*this), *getCurrentCds()); }

protected:
    Entidade() : Entidade(Cria()) {}

    Modulo &m_dm;

private:
    explicit Entidade(Modulo &dm) : EntidadeModelo(dm), m_dm(dm) {}
};

} // namespace model
