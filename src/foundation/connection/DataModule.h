#pragma once

#include "foundation/dataset/DataSet.h"
#include "foundation/dataset/Provider.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class DmQuillotra;

namespace entity {

// A package's data module: named providers (each one a SELECT with its
// parameters and the resolver that writes its table) and client data sets,
// in the order they were added. Every provider works on the shared
// connection of DmQuillotra.
class DataModule
{
public:
    DataModule();
    virtual ~DataModule();
    DataModule(const DataModule &) = delete;
    DataModule &operator=(const DataModule &) = delete;

    ds::Provider &addProvider(const QString &name, const QString &sql = {});
    ds::DataSet &addDataSet(const QString &name, ds::Provider *provider = nullptr);

    // By exact component name; nullptr when there is none.
    ds::DataSet *dataSet(const QString &name) const;
    ds::Provider *provider(const QString &name) const;
    QString nameOf(const ds::DataSet *dataSet) const;
    QString nameOf(const ds::Provider *provider) const;
    QList<ds::DataSet *> dataSets() const;      // in component order
    QList<ds::Provider *> providers() const;

    // Closes every active data set of the module.
    void closeActiveDataSets();

    // Applies the data set's change log through the provider (pointed at the
    // shared connection first) with no error limit and returns the number of refused changes. Unless the provider
    // has an update-error handler of its own, refusals are only counted and
    // the first one's message goes to firstError.
    static int applyUpdates(ds::DataSet &dataSet, ds::Provider &provider, QString *firstError = nullptr);

private:
    friend class ::DmQuillotra;
    template<typename T> struct Named { QString name; std::unique_ptr<T> object; };
    std::vector<Named<ds::Provider>> m_providers;
    std::vector<Named<ds::DataSet>> m_dataSets;
};

// Closes and reopens a data set; its provider is pointed at the shared
// connection first.
void reopen(ds::DataSet &dataSet);

// Runs f, which opens an insert or edit on the data set and posts it; when f
// raises, the record left open is cancelled (so the data set takes the next
// edit) and the exception goes on.
template<typename F>
void editando(ds::DataSet &dataSet, F &&f)
{
    try {
        f();
    } catch (...) {
        const auto state = dataSet.state();
        if (state == ds::DataSet::State::Insert || state == ds::DataSet::State::Edit)
            dataSet.cancel();
        throw;
    }
}

// The one data module of a package: created by the first get() and shared
// by every entity object of the package; it lives until the process ends,
// since objects alive at the same time share its data sets and cursors.
// A package defines one as a global in its own source file.
template<typename T>
class PackageDataModule
{
public:
    T &get()
    {
        if (!m_module)
            m_module = new T;   // never freed
        return *m_module;
    }
    bool exists() const { return m_module != nullptr; }

private:
    T *m_module = nullptr;
};

} // namespace entity
