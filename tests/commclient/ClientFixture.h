#pragma once

#include "QtPrinters.h"
#include "commclient/ClientContext.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

// A client context over a temporary installation: program folder (also the
// only jail root), Upload/ and Download/, FERROLO.INI with a company section;
// replies are collected as text.
class ClientFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = QFileInfo(dir.path()).canonicalFilePath() + u'/';
        QDir().mkpath(root + QStringLiteral("Upload"));
        QDir().mkpath(root + QStringLiteral("Download"));
        ini = root + QStringLiteral("FERROLO.INI");
        testsupport::writeFile(ini, "[TESTE]\r\nDIR1=" + (root + "Upload/").toLatin1() + "\r\nDIR2="
                                        + (root + "Download/").toLatin1() + "\r\nLOGIN=ABC1234567\r\nPASSWORD=pw\r\n");
        ctx = std::make_unique<commclient::ClientContext>(root, commclient::Timings{});
        ctx->iniPath = ini;
        ctx->ini = std::make_unique<core::IniFile>(ini);
        ctx->company = QStringLiteral("TESTE");
        ctx->jail.setRoots({root});
        ctx->connected = true;
        ctx->sendBytes = [this](const QByteArray &b) { sent += b; };
        ctx->sendBacklog = [] { return qint64(0); };
    }

    // The replies sent since the last call.
    QString replies()
    {
        const QString r = QString::fromLatin1(sent);
        sent.clear();
        return r;
    }

    testsupport::TempDir dir;
    QString root;
    QString ini;
    std::unique_ptr<commclient::ClientContext> ctx;
    QByteArray sent;
};

// Records the dialogs of interactive mode.
class RecordingUi : public commclient::Ui
{
public:
    void showMessage(Kind, const QString &text, const QString &caption) override
    {
        shown << text;
        captions << caption;
    }
    int openListBox(const QString &, const QString &, int, const QStringList &) override { return choice; }
    QStringList shown;
    QStringList captions;
    int choice = 1;
};
