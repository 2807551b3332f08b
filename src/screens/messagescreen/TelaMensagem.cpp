// Package _MessageScreen: shows a text (a list of file names, say) until
// the user closes it.
#include "foundation/utils/PackageAbi.h"
#include "screens/common/ScreenDialog.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The form lives on the stack and exec() returns only once it is closed, so the caller waits here;
// the child widgets are deleted along with the form.
void mostrar(const QString &texto)
{
    screens::ScreenDialog form;
    form.setObjectName(QStringLiteral("frmMensagem"));
    form.setWindowTitle(QStringLiteral("Atenção"));
    form.resize(542, 373);
    auto *mnoMensagem = new QPlainTextEdit(&form);
    mnoMensagem->setObjectName(QStringLiteral("mnoMensagem"));
    mnoMensagem->setReadOnly(true);
    // Works on a copy, as the parameter is const; "a\r\nb" becomes "a\nb", one line break per row.
    mnoMensagem->setPlainText(QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    auto *btnFechar = new QPushButton(QStringLiteral("F10 &Fechar"), &form);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    QObject::connect(btnFechar, &QPushButton::clicked, &form, &QDialog::accept);
    form.bindKey(Qt::Key_F10, btnFechar);
    auto *layout = new QVBoxLayout(&form);
    layout->addWidget(mnoMensagem);
    layout->addWidget(btnFechar, 0, Qt::AlignRight);
    // Without this the text box, added first, could take the focus; on the button, the keyboard
    // closes the form directly.
    btnFechar->setFocus();
    form.exec();
}

} // namespace

Q_PACKAGE_VERSION("z8VERSAO=1.5.2.11")

Q_PACKAGE_ENTRY(IniciarProcesso)
{
    mostrar(call.in->toString());
}
