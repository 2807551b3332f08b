#pragma once

#include "core/Money.h"
#include "foundation/entity/EntidadeGenerica.h"
#include "model/common/ModuloDados.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <exception>
#include <span>
#include <variant>

namespace load { struct LoadLayout; }

namespace model {

// One column of a table and the entity field it fills: the record layout of
// getAtributo() and setAtributo(). Columns that the data set at hand does
// not have are skipped, so one table serves every triple of the entity.
template<typename E>
struct Campo
{
    using Membro = std::variant<int E::*, QString E::*, core::Money E::*, QDateTime E::*, QDate E::*, QTime E::*>;
    const char *coluna;
    Membro membro;
};

// The current record into the fields; a null reads as 0, an empty text or
// an invalid date.
template<typename E>
void lerRegistro(E &e, const ds::Row &r, std::span<const Campo<E>> campos)
{
    for (const Campo<E> &c : campos) {
        const int i = r.fieldIndex(QLatin1String(c.coluna));
        if (i < 0)
            continue;
        std::visit([&](auto membro) {
            using T = std::remove_cvref_t<decltype(e.*membro)>;
            if constexpr (std::is_same_v<T, int>) e.*membro = r.asInteger(i);
            else if constexpr (std::is_same_v<T, QString>) e.*membro = r.asString(i);
            else if constexpr (std::is_same_v<T, core::Money>) e.*membro = r.asMoney(i);
            else if constexpr (std::is_same_v<T, QDateTime>) e.*membro = r.asDateTime(i);
            else if constexpr (std::is_same_v<T, QDate>) e.*membro = r.asDate(i);
            else e.*membro = r.asTime(i);
        }, c.membro);
    }
}

// The fields into the current record (insert or edit state); an invalid
// date is written as null.
template<typename E>
void gravarRegistro(const E &e, ds::DataSet &cds, std::span<const Campo<E>> campos)
{
    for (const Campo<E> &c : campos) {
        const int i = cds.fieldIndex(QLatin1String(c.coluna));
        if (i < 0)
            continue;
        ds::Field f = cds.field(i);
        std::visit([&](auto membro) {
            const auto &v = e.*membro;
            using T = std::remove_cvref_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) f.setInteger(v);
            else if constexpr (std::is_same_v<T, QString>) f.setString(v);
            else if constexpr (std::is_same_v<T, core::Money>) f.setMoney(v);
            else if (!v.isValid()) f.clear();
            else f.setValue(ds::Value(v));
        }, c.membro);
    }
}

// Clears every parameter of the triple's statement, sets the given ones and
// closes and reopens its data set: the row count (0 when empty).
int abrir(const Triplo &t, const Parametros &parametros = {});
// Rows of an open data set; 0 when it is closed.
int contar(const Triplo &t);
// The data set's whole content as a data packet.
QVariant pacote(const Triplo &t);
// MAX + 1 of a "SELECT MAX(...)" statement: 1 for an empty table; -1 on error.
int proximoCodigo(const Comando &maximo);

// Runs f; -1 when it raises.
template<typename F>
int capturando(F &&f)
{
    try {
        return f();
    } catch (const std::exception &) {
        return -1;
    }
}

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

} // namespace model
