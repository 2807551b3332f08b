#pragma once

#include "core/IniFile.h"
#include "foundation/config/ConfigFixture.h"
#include "platform/dialup/FakeDialup.h"
#include "screens/settings/presenter/SettingsPresenter.h"

#include <QDir>

#include <memory>

namespace settingstest {

// FERROLO.INI of the VANTORIM edition with a server, a phone-book entry name
// and plain dial-up credentials; the automatic interval between 60 and 1440;
// layouts 7 "PEDIDO ALFA" and 9 "PEDIDO BETA"; one modem and one VPN adapter
// installed; a folder for order files. The test holds a reference to the
// shared settings as the main program does.
class SettingsTest : public configtest::ConfigTest
{
protected:
    void SetUp() override
    {
        configtest::ConfigTest::SetUp();
        escreverIni("[VANTORIM]\r\nSERVERIP=10.0.0.1\r\nDIALUPNAME=Sorvane\r\nPHONE=1133334444\r\nPABX=NAO\r\n"
                    "ACCESSMODE=4\r\nRASLOGIN=fulano\r\nRASPASSWORD=segredo\r\n");
        pasta = dir.path() + QStringLiteral("/pedidos");
        QDir().mkpath(pasta);
        linhas({{QStringLiteral("ULTIMODIRETORIOSELECIONADO"), pasta},
                {QStringLiteral("MINIMORETORNOAUTOMATICO"), QStringLiteral("60")},
                {QStringLiteral("MAXIMORETORNOAUTOMATICO"), QStringLiteral("1440")},
                {QStringLiteral("INTERVALORETORNOAUTOMATICO"), QStringLiteral("120")},
                {QStringLiteral("ULTIMOFILTROARQUIVOIMPORTACAO"), QStringLiteral("*.PED")},
                {QStringLiteral("CODLAYOUT"), QStringLiteral("9")}});
        exec({QStringLiteral("INSERT INTO LAYOUT (CODLAYOUT, NOME, DATA, DATAATUALIZACAO) VALUES "
                             "(7, 'PEDIDO ALFA', CURRENT_DATE, CURRENT_TIMESTAMP)"),
              QStringLiteral("INSERT INTO LAYOUT (CODLAYOUT, NOME, DATA, DATAATUALIZACAO) VALUES "
                             "(9, 'PEDIDO BETA', CURRENT_DATE, CURRENT_TIMESTAMP)")});
        fake.deviceText = {QStringLiteral("Modem A\r\nVPN")};
        fake.deviceTypes = {{QStringLiteral("Modem A"), QStringLiteral("modem")},
                            {QStringLiteral("VPN"), QStringLiteral("vpn")}};
        cfg = std::make_unique<Configuracao::Ref>();
    }

    void TearDown() override
    {
        cfg.reset();
        configtest::ConfigTest::TearDown();
    }

    QString iniValor(const QString &chave) const
    {
        return core::IniFile(ini()).readString(QStringLiteral("VANTORIM"), chave);
    }
    QString tabelaValor(const QString &chave) { return tabela().value(QStringLiteral("VANTORIM/") + chave); }

    // A presenter showing the stored settings, with a recording folder picker.
    std::unique_ptr<screens::SettingsPresenter> aberto()
    {
        auto p = std::make_unique<screens::SettingsPresenter>([this](const QString &argumento) {
            pedidosDePasta << argumento;
            return respostaPasta;
        });
        p->criar();
        p->CarregarDispositivos();
        p->lerConfiguracao();
        return p;
    }

    platform::dialup::FakeBackend fake;
    platform::dialup::ScopedBackend scoped{fake};
    std::unique_ptr<Configuracao::Ref> cfg;
    QString pasta;
    QStringList pedidosDePasta;
    QString respostaPasta;
};

} // namespace settingstest
