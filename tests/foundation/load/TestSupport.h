#pragma once

#include "core/RegionalFormat.h"
#include "core/Win1252.h"
#include "foundation/db/Db.h"
#include "foundation/entity/EntidadeGenerica.h"
#include "foundation/utils/Progress.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "platform/Paths.h"
#include "support/TempDir.h"
#include "support/db/TestDatabase.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace loadtest {

// Points the program folder at a fresh folder whose FERROLO.INI turns the
// import log on, and reads that log back without its time stamps.
class ImportLog
{
public:
    ImportLog()
    {
        platform::setProgramFolderForTests(m_dir.path() + u'/');
        m_company = Utils::CompanyStr;
        Utils::CompanyStr = QStringLiteral("TESTE");
        testsupport::writeFile(m_dir.file(QStringLiteral("FERROLO.INI")),
                               "[TESTE]\r\nGRAVARLOGIMPORTACAO=SIM\r\n");
    }
    ~ImportLog()
    {
        platform::setProgramFolderForTests(QString());
        Utils::CompanyStr = m_company;
    }
    ImportLog(const ImportLog &) = delete;
    ImportLog &operator=(const ImportLog &) = delete;

    QString folder() const { return m_dir.path() + u'/'; }

    QStringList lines() const
    {
        QFile f(m_dir.file(QStringLiteral("LOGIMPORTACAO.TXT")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        static const QRegularExpression stamp(QStringLiteral("^\\[[^\\]]*\\] "));
        for (const QString &l : core::splitLines(core::fromWin1252(f.readAll())))
            out << QString(l).remove(stamp);
        return out;
    }
    void clear() { QFile::remove(m_dir.file(QStringLiteral("LOGIMPORTACAO.TXT"))); }

private:
    testsupport::TempDir m_dir;
    QString m_company;
};

// Records what a long operation shows.
class RecordingProgress : public Utils::ProgressSink
{
public:
    void setMaximum(int m) override { maximum = m; }
    void setPosition(int p) override { positions << p; }
    QString text() const override { return caption; }
    void setText(const QString &t) override
    {
        caption = t;
        texts << t;
    }
    void update() override { ++updates; }

    int maximum = -1;
    QList<int> positions;
    QString caption;
    QStringList texts;
    int updates = 0;
};

// Records the message boxes.
class RecordingMessages : public Utils::MessageSink
{
public:
    RecordingMessages() { Utils::setMessageSink(this); }
    ~RecordingMessages() override { Utils::setMessageSink(nullptr); }
    void show(const QString &kind, const QString &text, const QString &caption) override
    {
        shown << QStringList{kind, text, caption};
    }
    bool askYesNo(const QString &, const QString &) override { return false; }

    QList<QStringList> shown;
};

// Writes lines as a load file does: Windows-1252, CR LF after each.
inline QString writeLines(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &l : lines)
        bytes += core::toWin1252(l) + "\r\n";
    return testsupport::writeFile(path, bytes);
}

// A load file name: the stem and the 22 characters the server appends.
inline QString loadFileName(const QString &stem)
{
    return stem + QStringLiteral("_20240131235959123.atu");
}

// A panel and a bar that record what the import shows.
struct Painel : Utils::ProgressSink
{
    QString text() const override { return atual; }
    void setText(const QString &t) override
    {
        atual = t;
        textos << t;
    }
    QString atual;
    QStringList textos;
};

struct Barra : Utils::ProgressSink
{
    void setMaximum(int m) override { max = m; }
    void setPosition(int p) override { posicoes << p; }
    int max = 0;
    QList<int> posicoes;
};

// A fresh reference copy, the import log turned on, dates as "dd/MM/yyyy"
// and "." as the decimal separator, and load files written under carga/.
class LoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        database = testsupport::attachReferenceCopy(dir);
        saved = core::RegionalFormat::current();
        core::RegionalFormat::current().shortDateFormat = QStringLiteral("dd/MM/yyyy");
        core::RegionalFormat::current().decimalSeparator = u'.';
    }
    void TearDown() override { core::RegionalFormat::current() = saved; }

    QString file(const QString &stem, const QStringList &lines)
    {
        return writeLines(dir.file(QStringLiteral("carga/") + loadFileName(stem)), lines);
    }
    int count(const QString &sql) { return testsupport::scalar(database, sql).toInt(); }

    testsupport::TempDir dir;
    db::Database database;
    ImportLog log;
    core::RegionalFormat saved;
};

} // namespace loadtest
