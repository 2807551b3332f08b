// Package _ContactUs: the distributor's telephone numbers per state.
#include "foundation/utils/PackageAbi.h"
#include "screens/contact/contactus/TfrmTelaFaleConosco.h"

namespace {

// True while the window is open, so a call that arrives during exec() opens no second one.
bool criado = false;

void CriaInterfaceFaleConosco()
{
    if (criado)
        return;
    // Read before the flag is set: if the file cannot be read, the exception leaves no window and
    // no flag behind.
    const QList<screens::Contato> contatos = screens::lerContatos(screens::arquivoContatos());
    screens::TfrmTelaFaleConosco form(contatos);
    criado = true;
    struct Fim
    {
        ~Fim() { criado = false; }
    } fim;
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

} // namespace

Q_PACKAGE_VERSION("z8VERSAO=1.10.2.12")

Q_PACKAGE_ENTRY(IniciarProcesso)
{
    CriaInterfaceFaleConosco();
}
