#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;

namespace files {

// Bounds on one extraction: the entries of an archive and their unpacked bytes together.
inline constexpr int MaxUnzipEntries = 10000;
inline constexpr qint64 MaxUnzipBytes = Q_INT64_C(4) << 30;

// How entry names map to files below the target folder.
enum class ZipLayout {
    KeepFolders,   // the stored folders are kept
    Flatten,       // only the last element of the name is used
};

// The one guard on entry names. '\' counts as '/'; "." elements are dropped.
// KeepFolders: the relative path, or nullopt for an empty, absolute or
// drive-letter name, a ".." element or a NUL. Flatten: the last element, or
// nullopt when it is empty, "." or "..".
std::optional<QString> zipEntryPath(const QString &name, ZipLayout layout);

enum class ZipEntryKind { File, Folder, Link };

struct UnzipOptions
{
    ZipLayout layout = ZipLayout::KeepFolders;
    QString mask;                // Windows mask on the file name; empty: every file
    QByteArray password;         // empty: none
    bool linksAsFiles = false;   // a link entry becomes a file holding its text; otherwise it is skipped
    bool keepModes = false;      // permission bits of the entry (never set-id), else 0644
    int maxEntries = MaxUnzipEntries;
    qint64 maxBytes = MaxUnzipBytes;
    // A file was written (path relative to the target; entry number from 0, entry count).
    std::function<void(const QString &path, int index, int count)> written;
    // A link entry was skipped (its stored name).
    std::function<void(const QString &name)> skippedLink;
};

// Why an extraction stopped. Nothing is written when the archive's directory
// fails a check (Open, Directory, Refused, TooMany, TooLarge found up front);
// the files written before a later failure stay.
struct UnzipFailure
{
    enum Step {
        Open,        // the archive cannot be opened
        Directory,   // an entry of the directory cannot be read
        Damaged,     // the walk over the directory ended on an error
        Refused,     // an unsafe name, or a path through a link in the target
        TooMany,     // more entries than maxEntries
        TooLarge,    // the unpacked bytes pass maxBytes (name: the entry where it happened, empty up front)
        Folder,      // a folder cannot be created (file: its path)
        ReadOpen,    // an entry cannot be opened (wrong password, unknown method)
        Read,        // reading an entry failed
        Corrupt,     // an entry's data does not match its check sum
        Create,      // the file cannot be created (file: its path)
        Write,       // writing the file failed (file: its path)
        Commit,      // the finished file cannot take its name (file: its path)
    };
    Step step = Open;
    QString name;   // the entry's stored name
    QString path;   // the entry's relative path below the target
    QString file;   // the file or folder on disk concerned
};

// Extracts an archive into an existing folder. Files are written under a
// temporary name in their folder and renamed when complete.
std::optional<UnzipFailure> unzipArchive(const QString &archive, const QString &targetFolder,
                                         const UnzipOptions &options);

// A new archive: entries deflated, written without data descriptors (so an
// encrypted entry opens in every unzip program), names in UTF-8, zip64 when
// an entry needs it.
class ZipWriter
{
public:
    // Writes to device (open or not; left open at close) or to the file path.
    explicit ZipWriter(QIODevice *device);
    explicit ZipWriter(const QString &path);
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    void setZip64(bool on);
    bool open();
    // Adds the bytes of source as an entry named name with the file's time
    // stamp (sourcePath); level as zlib's (-1 default, 1 fastest).
    bool addFile(const QString &name, QIODevice &source, const QString &sourcePath, int level,
                 const QByteArray &password = {});
    // Copies every entry of the archive at path whose name is not in skip:
    // stored bytes as they are, an encrypted entry decrypted and encrypted
    // again with password. false names the entry in failedEntry (empty: the
    // archive itself).
    bool copyEntriesFrom(const QString &path, const std::function<bool(const QString &name)> &skip,
                         const QByteArray &password, QString &failedEntry);
    bool close();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace files
