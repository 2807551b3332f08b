// Writes a distributor's catalogue as data-load files:
//   q_gerador_catalogo <folder> [--escala <factor, default 1>] [--semente <integer, default 1>]
// The same factor and seed give byte-identical files.

#include "core/LocalTime.h"
#include "tools/catalogo/Catalogo.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    core::fixaFusoHorario();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString pasta;
    double escala = 1;
    quint64 semente = 1;
    for (qsizetype i = 0; i < args.size(); ++i) {
        bool ok = true;
        if (args[i] == u"--escala" && i + 1 < args.size())
            escala = args[++i].toDouble(&ok);
        else if (args[i] == u"--semente" && i + 1 < args.size())
            semente = args[++i].toULongLong(&ok);
        else if (pasta.isEmpty() && !args[i].startsWith(u"--"))
            pasta = args[i];
        else
            ok = false;
        if (!ok)
            pasta.clear();
        if (!ok)
            break;
    }
    if (pasta.isEmpty()) {
        std::fprintf(stderr, "usage: q_gerador_catalogo <folder> [--escala <factor>] [--semente <integer>]\n");
        return 2;
    }
    try {
        const QStringList arquivos = catalogo::gerar(pasta, catalogo::Tamanhos::comEscala(escala), semente);
        std::printf("%lld load files written to %s\n", qint64(arquivos.size()), qPrintable(pasta));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "q_gerador_catalogo: %s\n", e.what());
        return 1;
    }
    return 0;
}
