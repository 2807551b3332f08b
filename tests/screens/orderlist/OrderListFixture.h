/*
 * Sets up what the order list tests need beyond the base fixture: an INI file in the program
 * folder, the company name in Utils and a live configuration reference. The INI is written before
 * the reference is created, and the reference is dropped before the base teardown. The user row is
 * separate, because not all tests need a user.
 */
#pragma once

// Orders over a copy of the reference database, an installation of the
// edition PELLINOR (upload folder DIR1) and the screens' packages.
#include "screens/orderreport/OrderFixture.h"

#include "core/IniFile.h"
#include "exchange/comunicacao/comunicacao.h"
#include "foundation/config/Configuracao.h"
#include "foundation/utils/Edition.h"
#include "platform/Paths.h"

#include <memory>

namespace orderlisttest {

class OrderListTest : public ordertest::OrderTest
{
protected:
    void TearDown() override
    {
        cfg.reset();
        ordertest::OrderTest::TearDown();
    }

    // FERROLO.INI with the upload folder; the packages first when named.
    void instalar(const QString &dir1, const QStringList &pacotes = {})
    {
        if (!pacotes.isEmpty())
            instalaPacotes(pacotes);
        const QString edicao = QStringLiteral("PELLINOR");
        // The two lists run in parallel: the position of the company name in one picks the
        // submodel code in the other.
        const QString codigo = Utils::CSubModelStr().at(Utils::CCompanyStr().indexOf(edicao));
        testsupport::writeFile(programa + QStringLiteral("FERROLO.INI"),
                               "[SORVANE]\r\nSUBMODEL=" + codigo.toLatin1() + "\r\nERRORFILENAME=" + programa.toUtf8()
                                   + "retorno.txt\r\n[PELLINOR]\r\nDIR1=" + dir1.toUtf8() + "\r\nDIR2="
                                   + dir.path().toUtf8() + "/carga\r\nDIR3=" + dir.path().toUtf8()
                                   + "/carga2\r\nDIR4=C:\\Arquivos de Programas\\X\r\nDIRETORIOBPL=bpl\\\r\n");
        Utils::CompanyStr = edicao;
        cfg = std::make_unique<Configuracao::Ref>();
    }

    // The number comes back as NUMPROXPEDIDO in the client's options, so usuario(7) gives
    // NUMPROXPEDIDO=7.
    void usuario(int numProxPedido)
    {
        testsupport::insert(banco(), QStringLiteral("USUARIO"),
                            {{"CODUSUARIO", 1}, {"NOMEUSUARIO", "Ana"}, {"TIPOUSUARIO", 1}, {"CODLICENCA", 5},
                             {"NUMPROXPEDIDO", numProxPedido}, {"REMOVIDO", 0},
                             {"DATAATUALIZACAO", QDateTime(QDate(2024, 3, 1), QTime(8, 0))}});
    }

    QString envio() const { return dir.path() + QStringLiteral("/envio/"); }

    std::unique_ptr<Configuracao::Ref> cfg;
};

} // namespace orderlisttest
