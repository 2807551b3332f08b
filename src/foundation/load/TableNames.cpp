/*
 * Derives the table name from a load file's path and, from a table name, the name of its temporary
 * table.
 */
#include "foundation/load/TableNames.h"


namespace load {

QString tableNameFromFile(const QString &filePath)
{
    QString name = filePath;
    name.replace(u'\\', u'/');
    name = name.section(u'/', -1);
    name.remove(u' ');
    name.chop(LoadFileSuffixLength);
    name.replace(QStringLiteral("_D"), QString(), Qt::CaseInsensitive);
    return name.trimmed().toUpper();
}

std::optional<QString> tempTableName(const QString &table)
{
    const QString upper = table.toUpper();
    // With TMP_ in front this 28-letter name would reach 32, one over the limit, so it gets a
    // fixed short form.
    if (upper == u"FORMADECOMPRATIPOFATURAMENTO")
        return QStringLiteral("TMP_FORMADECOMPRATIPOFAT");
    const QString temp = QStringLiteral("TMP_") + upper;
    if (temp.size() > MaxTableNameLength)
        return std::nullopt;
    return temp;
}

} // namespace load
