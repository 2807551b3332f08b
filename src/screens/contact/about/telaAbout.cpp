// Package _AboutScreen: the about panel, centred over the caller's window.
#include "foundation/utils/PackageAbi.h"
#include "screens/contact/about/TfrmTelaAbout.h"
#include "screens/contact/presenter/ContactPresenter.h"

namespace {

// True while the panel is open; exec() runs its own event loop, so a second call can arrive
// meanwhile and is dropped.
bool criado = false;

void criaInterfaceAbout(const screens::PosicaoSobre &posicao)
{
    if (criado)
        return;
    screens::TfrmTelaAbout form;
    criado = true;
    struct Fim
    {
        // Clears the flag on an exception too, otherwise the panel could never open again.
        ~Fim() { criado = false; }
    } fim;
    form.move(posicao.left, posicao.top);
    form.exec();
}

} // namespace

Q_PACKAGE_VERSION("z8VERSAO=1.1.2.5")

Q_PACKAGE_ENTRY(IniciarProcesso)
{
    criaInterfaceAbout(screens::posicaoSobre(call.in->toString()));
}
