/*
 * Owns a module's providers and data sets and finds them by name or pointer with a linear search.
 * A module is registered with DmQuillotra from construction to destruction, which lets changes of
 * connection or transaction reach its providers. applyUpdates and reopen also bind the provider
 * just before they use it.
 */
#include "foundation/connection/DataModule.h"

#include "foundation/connection/DmQuillotra.h"

namespace entity {

DataModule::DataModule()
{
    DmQuillotra::instance().addModule(this);
}

DataModule::~DataModule()
{
    // Leaves the list before anything is freed, so bindModules() and closeAllDataSets() cannot
    // reach a module that is being taken apart.
    DmQuillotra::instance().removeModule(this);
    // Data sets first: they may refer to the providers.
    m_dataSets.clear();
    m_providers.clear();
}

ds::Provider &DataModule::addProvider(const QString &name, const QString &sql)
{
    auto provider = std::make_unique<ds::Provider>();
    if (!sql.isEmpty())
        provider->setSql(sql);
    DmQuillotra &dm = DmQuillotra::instance();
    // database() would try to connect and throw on failure. Asking isConnected() first lets a
    // module be built while offline; its providers hold an empty handle until bindModules() or
    // bind() replaces it.
    provider->setDatabase(dm.isConnected() ? dm.database() : db::Database());
    provider->setTransaction(dm.transaction());
    m_providers.push_back({name, std::move(provider)});
    // The reference stays valid when the vector grows, because only the unique_ptr moves and not
    // the object. TDmConfiguracaoSingleton keeps such references as members.
    return *m_providers.back().object;
}

ds::DataSet &DataModule::addDataSet(const QString &name, ds::Provider *provider)
{
    auto dataSet = std::make_unique<ds::DataSet>();
    dataSet->setProvider(provider);
    m_dataSets.push_back({name, std::move(dataSet)});
    return *m_dataSets.back().object;
}

ds::DataSet *DataModule::dataSet(const QString &name) const
{
    for (const auto &d : m_dataSets)
        if (d.name == name)
            return d.object.get();
    return nullptr;
}

ds::Provider *DataModule::provider(const QString &name) const
{
    for (const auto &p : m_providers)
        if (p.name == name)
            return p.object.get();
    return nullptr;
}

QString DataModule::nameOf(const ds::DataSet *dataSet) const
{
    for (const auto &d : m_dataSets)
        if (d.object.get() == dataSet)
            return d.name;
    return {};
}

QString DataModule::nameOf(const ds::Provider *provider) const
{
    for (const auto &p : m_providers)
        if (p.object.get() == provider)
            return p.name;
    return {};
}

QList<ds::DataSet *> DataModule::dataSets() const
{
    QList<ds::DataSet *> out;
    for (const auto &d : m_dataSets)
        out << d.object.get();
    return out;
}

QList<ds::Provider *> DataModule::providers() const
{
    QList<ds::Provider *> out;
    for (const auto &p : m_providers)
        out << p.object.get();
    return out;
}

void DataModule::closeActiveDataSets()
{
    for (const auto &d : m_dataSets)
        if (d.object->isActive())
            d.object->close();
}

int DataModule::applyUpdates(ds::DataSet &dataSet, ds::Provider &provider, QString *firstError)
{
    DmQuillotra::instance().bind(provider);
    ds::Resolver &resolver = provider.resolver();
    // The provider's own handler stays in place, and firstError is then left untouched.
    if (resolver.hasUpdateErrorHandler())
        return provider.applyUpdates(dataSet, -1);

    QString first;
    // The handler refers to the local variable first, so it has to be removed on both the normal
    // and the exception path; a later apply would otherwise write to a variable that no longer
    // exists.
    resolver.setOnUpdateError([&first](const ds::ApplyError &e, const ds::Row &) {
        if (first.isEmpty())
            first = e.message();
    });
    int failed = 0;
    try {
        failed = provider.applyUpdates(dataSet, -1);
    } catch (...) {
        resolver.setOnUpdateError({});
        throw;
    }
    resolver.setOnUpdateError({});
    if (firstError)
        *firstError = first;
    return failed;
}

void reopen(ds::DataSet &dataSet)
{
    if (ds::Provider *provider = dataSet.provider())
        DmQuillotra::instance().bind(*provider);
    dataSet.close();
    dataSet.open();
}

} // namespace entity
