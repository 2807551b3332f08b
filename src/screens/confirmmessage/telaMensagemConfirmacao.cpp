// Package _ConfirmMessageScreen: the yes/no confirmation window.
#include "foundation/utils/PackageAbi.h"
#include "screens/dialogs/ConfirmMessagePresenter.h"
#include "screens/dialogs/FrmMensagemConfirmacao.h"

namespace {

// Input and result of the current call; both outlive it, so the entry point sets them again at
// each start.
QString conteudo;
QString gretorno;

void criaInterfaceMensagemConfirmacao()
{
    screens::ConfirmMessagePresenter presenter(conteudo);
    if (!presenter.shouldShow())
        return;
    {
        // The form only borrows the presenter, which therefore outlives this block and still holds
        // the answer.
        screens::TfrmMensagemConfirmacao form(presenter);
        form.exec();
    }
    gretorno = presenter.answer();
}

} // namespace

Q_PACKAGE_VERSION("z8VERSAO=1.5.2.12")

Q_PACKAGE_ENTRY(IniciarProcesso)
{
    gretorno = QStringLiteral("nao");
    // A value that is not text counts as empty: no window opens and the result stays "nao".
    conteudo = call.in->canConvert<QString>() ? call.in->toString() : QString();
    criaInterfaceMensagemConfirmacao();
    *call.outText = gretorno;
}
