#pragma once

#include "core/Money.h"
#include "foundation/dataset/Value.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// What the benchmarks share: timing, and the baseline they measure against,
// the engine's object-oriented API called directly.
namespace bench {

// The owner the benchmarks attach as.
inline const QString User = QStringLiteral("SYSDBA");
inline const QString Password = QStringLiteral("masterkey");

// The embedded engine's configuration root: FIREBIRD is set to `root` unless
// the caller's environment already names one; then the engine is pointed at it.
void useEmbeddedRoot(const QString &root);

// Copies a database file to `path` (replacing it), owner read-write only;
// returns `path`. Throws std::runtime_error when the copy fails.
QString copyDatabase(const QString &from, const QString &path);

// Wall-clock time, and the processor time of the calling thread (where the
// embedded engine does the work of a statement), which a busy machine
// disturbs less.
struct Time
{
    double wall = 0;
    double cpu = 0;
    Time &operator+=(const Time &o)
    {
        wall += o.wall;
        cpu += o.cpu;
        return *this;
    }
};
double threadCpuSeconds();
Time timed(const std::function<void()> &work);
double median(std::vector<double> values);

// The catalogue scales given in argument `index`, comma-separated; "1,4"
// when it is absent.
std::vector<double> scales(int argc, char **argv, int index = 1);

// A folder of its own below `base` (prefix plus a unique id), removed with
// its content at the end.
class WorkFolder
{
public:
    WorkFolder(const QString &base, const QString &prefix);
    ~WorkFolder();
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

// The engine's API without our database layer: one attachment (connection
// character set UTF8), one write transaction at read committed, one
// prepared statement whose input message is laid out once from the
// statement's own metadata and refilled for every execution. Engine errors
// throw std::runtime_error with the engine's text.
class EngineApi
{
public:
    EngineApi(const QString &path, const QString &user, const QString &password);
    ~EngineApi();
    EngineApi(const EngineApi &) = delete;
    EngineApi &operator=(const EngineApi &) = delete;

    void begin();
    void commit();
    void prepare(const char *sql);   // in the current transaction; replaces the previous statement

    unsigned parameterCount() const;
    unsigned type(unsigned i) const; // SQL_LONG, SQL_VARYING, ... without the nullable bit
    int scale(unsigned i) const;

    void putNull(unsigned i);
    void putInt32(unsigned i, qint32 v);
    void putInt64(unsigned i, qint64 v);
    void putText(unsigned i, const QString &v);
    void putDate(unsigned i, const QDate &v);
    void putTimestamp(unsigned i, const QDateTime &v);
    void putMoney(unsigned i, core::Money v);  // an exact numeric parameter, rounded half to even to its scale
    void putScaled(unsigned i, qint64 v);      // an exact numeric parameter, already at its scale
    // A value of the data-set layer, by the parameter's type.
    void put(unsigned i, const ds::Value &v);
    void execute();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace bench
