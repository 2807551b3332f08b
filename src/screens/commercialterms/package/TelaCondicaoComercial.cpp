// Package _CommercialTermsScreen: the commercial conditions of imported
// order files and the fast sending of order files.
#include "exchange/orderimport/Controladorimportarpedidos.h"
#include "foundation/config/Configuracao.h"
#include "foundation/utils/PackageAbi.h"
#include "screens/commercialterms/package/FormulariosCondicao.h"
#include "screens/order/conditions/FonteCondicoesBanco.h"

#include <QApplication>

namespace {

// Hourglass while a form is being built.
class Ampulheta
{
public:
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { restaurar(); }
    void restaurar()
    {
        if (m_ativa)
            QApplication::restoreOverrideCursor();
        m_ativa = false;
    }

private:
    bool m_ativa = true;
};

int criaInterfaceCondicaoComercial(int modo)
{
    Ampulheta ampulheta;
    Configuracao::Ref cfg;
    condicoes::FonteCondicoesBanco fonte;
    commercialterms::TFrmCondicaoComercial form(fonte, *cfg, modo);
    ampulheta.restaurar();
    form.exec();
    return form.logica().resultado;
}

QString criaInterfaceCondicaoComercialImpRapidaStatus()
{
    Ampulheta ampulheta;
    Configuracao::Ref cfg;
    condicoes::FonteCondicoesBanco fonte;
    commercialterms::FonteUsuarioBanco usuario;
    ControladorImportarPedido copiador(cfg.get());
    commercialterms::TFrmCondicaoComercialImpRapidaStatus form(fonte, *cfg);
    commercialterms::ControladoraEnvioRapido controladora(form, form.dialogo().logica(), usuario, *cfg, copiador);
    ampulheta.restaurar();
    // The status form shows itself once there are files; when the run ends
    // without any, it stays up modally with its alert.
    if (!controladora.LocalizarArquivoseImportar())
        form.exec();
    form.close();
    return controladora.resultado;
}

} // namespace

Q_PACKAGE_VERSION("z8VERSAO=1.4.1.9")

Q_PACKAGE_ENTRY(IniciarProcesso)
{
    *call.outText = QStringLiteral("0");
    const int modo = call.in->isNull() || !call.in->isValid() ? 0 : call.in->toInt();
    *call.outText = QString::number(criaInterfaceCondicaoComercial(modo));
}

Q_PACKAGE_ENTRY(IniciarProcesso2)
{
    *call.outText = QStringLiteral("0");
    *call.outText = criaInterfaceCondicaoComercialImpRapidaStatus();
}
