/*
 * Builds the state the connection tests share and undoes it after each test. SetUp lets the base
 * fixture open the database, writes FERROLO.INI from its path, stores the first settings and then
 * makes the Principal. A connection gets its client from fabricaComServer; the client notes the
 * operation and the window's state in the fixture's members, then calls execucao to play the run.
 * Tests queue dialog answers in visao and mensagens beforehand and read there what was shown.
 */
#pragma once

#include "app/ComServerFalso.h"
#include "app/VisaoFalsa.h"
#include "app/principal/Principal.h"
#include "cipher/Criptografa.h"
#include "core/IniFile.h"
#include "exchange/comunicacao/comunicacao.h"
#include "exchange/importexport/ImportarExportar.h"
#include "foundation/config/Configuracao.h"
#include "foundation/utils/Edition.h"
#include "model/common/ModelTestFixture.h"

#include <QFile>

#include <functional>
#include <memory>

namespace conexaotest {

using testsupport::ComServerFalso;


// An installation of the PELLINOR edition over a copy of the reference
// database: FERROLO.INI with the database (enciphered), the folders DIR1 to
// DIR3 and the return-code file; the settings held for the test; the main
// window's logic over a fake window with its stub client.
class ConexaoTest : public modeltest::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        dir1 = programa + QStringLiteral("Envio/");
        dir2 = programa + QStringLiteral("Retorno/");
        dir3 = programa + QStringLiteral("Dicionario/");
        for (const QString &d : {dir1, dir2, dir3, programa + QStringLiteral("html")})
            QDir().mkpath(d);
        bancoArquivo = DmQuillotra::instance().databaseFile();
        // The two lists are used in parallel: the edition's position in the first picks its code
        // in the second.
        const QString codigo = Utils::CSubModelStr().at(Utils::CCompanyStr().indexOf(kEdicao));
        const auto cifrar = [](const QString &t) { return Criptografa().Cifrar(t, kEdicao); };
        // The nine values go in with one arg call, so a percent sign inside an enciphered value is
        // not taken for a placeholder.
        testsupport::writeFile(
            programa + QStringLiteral("FERROLO.INI"),
            QStringLiteral("[SORVANE]\r\nSUBMODEL=%1\r\nERRORFILENAME=%2\r\n[%3]\r\nDIR1=%4\r\nDIR2=%5\r\nDIR3=%6\r\n"
                           "DATABASE=%7\r\nDBANAME=%8\r\nDATABASEPASSWORD=%9\r\nGRAVARLOGIMPORTACAO=SIM\r\n")
                .arg(codigo, arquivoRetorno(), kEdicao, dir1, dir2, dir3, cifrar(bancoArquivo),
                     cifrar(testsupport::Owner), cifrar(testsupport::OwnerPassword))
                .toUtf8());
        Utils::CompanyStr = kEdicao;
        cfg = std::make_unique<Configuracao::Ref>();
        (*cfg)->PASSWORD = QStringLiteral("s3nha");
        (*cfg)->DATAATUCARGA = QStringLiteral("2024-03-01");
        (*cfg)->APAGARDB = QStringLiteral("0");
        (*cfg)->GRAVARARQUIVOVERSOES = QStringLiteral("NAO");
        (*cfg)->Gravar();
        principal = std::make_unique<app::Principal>(visao, QStringList());
        principal->configuracao = Configuracao::Create();   // Principal frees its own reference
        principal->versaoInternaDB = 8;
        // execucao is copied when the client is made, so a test has to set it before the
        // connection starts.
        principal->fabricaComServer = [this](const QString &pasta) {
            auto com = std::make_unique<ComServerFalso>(pasta);
            com->operacoes = &operacoes;
            com->visao = &visao;
            com->janelaHabilitadaNaExecucao = &janelaHabilitadaNaExecucao;
            com->execucao = execucao;
            return com;
        };
    }

    void TearDown() override
    {
        // Principal goes first, as it works on the settings and the database that are released
        // after it.
        principal.reset();
        cfg.reset();
        // Drops the callbacks a test installed, which may refer to its local variables.
        Importar::setPrograma({});
        ModelTest::TearDown();
    }

    QString arquivoRetorno() const { return programa + QStringLiteral("retorno.txt"); }
    void retornar(int codigo)
    {
        testsupport::writeFile(arquivoRetorno(), QByteArray::number(codigo) + "\r\n");
    }

    Configuracao &config() { return **cfg; }

    static inline const QString kEdicao = QStringLiteral("PELLINOR");
    testsupport::MensagensFalsas mensagens;
    testsupport::VisaoFalsa visao;
    std::unique_ptr<Configuracao::Ref> cfg;
    std::unique_ptr<app::Principal> principal;
    QString dir1, dir2, dir3, bancoArquivo;
    QStringList operacoes;
    // Starts as true, so a false afterwards proves that a client ran while the window was
    // disabled.
    bool janelaHabilitadaNaExecucao = true;
    std::function<void()> execucao;
};

} // namespace conexaotest
