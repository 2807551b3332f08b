#pragma once

#include "core/RegionalFormat.h"
#include "core/Win1252.h"
#include "foundation/db/Db.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/entity/EntidadeGenerica.h"
#include "foundation/utils/Globals.h"
#include "platform/Paths.h"
#include "support/db/TestDatabase.h"
#include "support/TempDir.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

namespace modeltest {

struct Painel : Utils::ProgressSink
{
    void setText(const QString &t) override { textos << t; }
    QStringList textos;
};

struct Barra : Utils::ProgressSink
{
    void setMaximum(int m) override { max = m; }
    int max = 0;
};

// A copy of the reference database as the process's shared connection, a
// program folder whose FERROLO.INI turns the import log on, and every data
// module the connection knows closed before and after the test.
class ModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        programa = dir.path() + QStringLiteral("/prog/");
        QDir().mkpath(programa);
        platform::setProgramFolderForTests(programa);
        testsupport::writeFile(programa + QStringLiteral("FERROLO.INI"),
                               "[SORVANE]\r\nSUBMODEL=Q0005\r\n[VANTORIM]\r\nGRAVARLOGIMPORTACAO=SIM\r\n");
        Utils::CompanyStr = QStringLiteral("VANTORIM");
        Utils::codLicenca = 0;
        m_separador = core::RegionalFormat::current().decimalSeparator;
        DmQuillotra::instance().configure(testsupport::copyReferenceDatabase(dir, QStringLiteral("model.fdb")),
                                          QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        ASSERT_TRUE(DmQuillotra::instance().connect()) << DmQuillotra::instance().errorText().toStdString();
        DmQuillotra::instance().closeAllDataSets();
    }

    void TearDown() override
    {
        DmQuillotra::instance().closeAllDataSets();
        DmQuillotra::instance().disconnect();
        platform::setProgramFolderForTests({});
        Utils::CompanyStr.clear();
        Utils::codLicenca = 0;
        core::RegionalFormat::current().decimalSeparator = m_separador;
    }

    db::Database banco() { return DmQuillotra::instance().database(); }

    // A data-load file: the table's stem, 22 more characters, one header line.
    QString arquivoCarga(const QString &stem, const QStringList &linhas)
    {
        const QString caminho = dir.file(stem + QStringLiteral("_202403011200000000001"));
        QByteArray bytes = "CABECALHO\r\n";
        for (const QString &l : linhas)
            bytes += core::toWin1252(l) + "\r\n";
        return testsupport::writeFile(caminho, bytes);
    }

    // The entity's ImportaCarga of the file, with a panel and a plain bar.
    int importa(EntidadeGenerica &entidade, const QString &arquivo)
    {
        Painel painel;
        Barra barra;
        return entidade.ImportaCarga(arquivo, &painel, nullptr, &barra);
    }

    QString logImportacao() const
    {
        return core::fromWin1252(testsupport::readFile(programa + QStringLiteral("LOGIMPORTACAO.TXT")));
    }

    testsupport::TempDir dir;
    QString programa;

private:
    QChar m_separador;
};

} // namespace modeltest
