#include "app/janela/TFrmPrincipal.h"

#include <QApplication>

// placeholder program block: replaced by its owner
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app::TFrmPrincipal janela(app.arguments().mid(1));
    janela.show();
    return app.exec();
}
