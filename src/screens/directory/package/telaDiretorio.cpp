// Package _DirectoryScreen: a folder chooser; the chosen folder, or empty
// when the user cancels.
#include "foundation/utils/PackageAbi.h"
#include "screens/directory/presenter/PedidoPasta.h"

#include <QFileDialog>

Q_PACKAGE_VERSION("z8VERSAO=1.0.2.1")

Q_PACKAGE_ENTRY(IniciarProcesso)
{
    const screens::PedidoPasta pedido = screens::PedidoPasta::ler(call.in->toString());
    // With an empty start folder QFileDialog opens in the current working directory.
    QFileDialog dialogo(nullptr, QStringLiteral("Selecione o diretório"), pedido.inicio());
    dialogo.setObjectName(QStringLiteral("FrmDiretorio"));
    dialogo.setFileMode(QFileDialog::Directory);
    // ShowDirsOnly takes effect only in Directory mode, which is set just above.
    dialogo.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    QString escolhida;
    // A cancelled dialog leaves escolhida empty, and resposta() passes that on as the empty
    // answer.
    if (dialogo.exec() == QDialog::Accepted && !dialogo.selectedFiles().isEmpty())
        escolhida = dialogo.selectedFiles().constFirst();
    *call.outText = screens::PedidoPasta::resposta(escolhida);
}
