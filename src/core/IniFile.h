#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

namespace core {

// A configuration file shared by several programs (FERROLO.INI and friends).
//
// Sections and keys are case-insensitive; names and values are trimmed and a
// value enclosed in a matching pair of double or single quotes loses them, as
// the Windows profile functions read them. Lines before the first section,
// lines starting with ';' and lines without '=' are kept but hold no key.
// The file is read as Windows-1252 (UTF-8 when it holds valid UTF-8 beyond
// ASCII) with LF or CR LF endings and written as Windows-1252 with CR LF
// (as UTF-8 when those bytes would read back as UTF-8).
//
// Every read parses the file anew; use snapshot() to read many keys at once.
// Every write changes one thing: under an exclusive lock on "<file>.lock" it
// reads the file, changes it and replaces it atomically, so writes made by
// other processes in between are kept. Order, comments and blank lines stay.
// A new file gets mode 0600.
class IniFile
{
public:
    class Snapshot;

    explicit IniFile(QString path);   // no I/O here
    QString path() const;
    bool exists() const;

    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    // Decimal, or hexadecimal written "$1F" / "0x1F"; anything else gives def.
    int readInteger(const QString &section, const QString &key, int def) const;
    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList readSections() const;
    QStringList readSection(const QString &section) const;   // key names in order
    QList<QPair<QString, QString>> readSectionValues(const QString &section) const;
    Snapshot snapshot() const;

    // Each returns false when the file could not be written or a name or value
    // cannot be stored (empty section or key; CR, LF or NUL anywhere; '=' in a
    // key; ']' in a section; a key starting with ';' or '['). A value that would
    // not read back as written (outer blanks, outer matching quotes) is written
    // inside double quotes.
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool deleteKey(const QString &section, const QString &key);
    // Adds an empty "[section]" when the file has none of that name.
    bool addSection(const QString &section);
    bool eraseSection(const QString &section);

private:
    struct Document;
    QString m_path;
};

// The file as it was when snapshot() read it; reads need no I/O.
class IniFile::Snapshot
{
public:
    Snapshot();
    bool fileExisted() const;
    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    int readInteger(const QString &section, const QString &key, int def) const;
    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList readSections() const;
    QStringList readSection(const QString &section) const;
    QList<QPair<QString, QString>> readSectionValues(const QString &section) const;

private:
    friend class IniFile;
    std::shared_ptr<const Document> m_doc;
};

} // namespace core
