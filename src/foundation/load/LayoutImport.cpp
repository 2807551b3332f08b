/*
 * Binds one table's load layout to a data set and provider over its TMP_ table, so that an import
 * needs no entity class of its own.
 */
#include "foundation/load/LayoutImport.h"

#include "foundation/load/TableNames.h"

namespace load {

// The layout is kept by reference, so it must outlive this object.
LayoutImport::LayoutImport(const LoadLayout &layout, db::Database database, QString className)
    : m_layout(layout)
    , m_db(std::move(database))
    , m_className(className.isEmpty() ? QString::fromLatin1(layout.table) : std::move(className))
    , m_provider(m_db)
{
    m_ds.setProvider(&m_provider);
}

void LayoutImport::getDataSetImportacao()
{
    // The TMP_ table of the layout's own table; names pass ds::isPlainIdentifier.
    const QString temporaria = tempTableName(QString::fromLatin1(m_layout.table)).value_or(QString());
    // Repeated calls keep the SQL already set; when tempTableName gives no name, the provider
    // stays as it was.
    if (temporaria.isEmpty() || m_provider.resolver().tableName() == temporaria)
        return;
    m_provider.setSql(QStringLiteral("SELECT * FROM ") + temporaria);
    m_provider.setTableName(temporaria);
}

int LayoutImport::setAtributo(const QStringList &valores, int ultimo)
{
    (void)ultimo;
    return fillImportRecord(m_layout, valores, m_ds, m_separator);
}

} // namespace load
