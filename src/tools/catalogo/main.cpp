// Writes a distributor's catalogue as a data load:
//   q_gerador_catalogo <folder> [--escala <factor, default 1>] [--semente <integer, default 1>]
//                      [--tipo 1 --base <database> [--banco <database>]]
// Kind 0 (the default) writes text load files; kind 1 the external-table
// files "TMP_<table>.TBL", through a copy of the database --base (the current
// schema), which --banco keeps loaded. The same factor and seed give
// byte-identical files.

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
    QString pasta, base, banco;
    double escala = 1;
    quint64 semente = 1;
    int tipo = 0;
    bool ok = true;
    for (qsizetype i = 0; ok && i < args.size(); ++i) {
        const bool valor = i + 1 < args.size();
        if (args[i] == u"--escala" && valor)
            escala = args[++i].toDouble(&ok);
        else if (args[i] == u"--semente" && valor)
            semente = args[++i].toULongLong(&ok);
        else if (args[i] == u"--tipo" && valor)
            tipo = args[++i].toInt(&ok);
        else if (args[i] == u"--base" && valor)
            base = args[++i];
        else if (args[i] == u"--banco" && valor)
            banco = args[++i];
        else if (pasta.isEmpty() && !args[i].startsWith(u"--"))
            pasta = args[i];
        else
            ok = false;
    }
    if (!ok || pasta.isEmpty() || (tipo != 0 && tipo != 1) || (tipo == 1) == base.isEmpty()
        || (tipo == 0 && !banco.isEmpty())) {
        std::fprintf(stderr, "usage: q_gerador_catalogo <folder> [--escala <factor>] [--semente <integer>]"
                             " [--tipo 1 --base <database> [--banco <database>]]\n");
        return 2;
    }
    try {
        const catalogo::Tamanhos tamanhos = catalogo::Tamanhos::comEscala(escala);
        if (tipo == 0) {
            const QStringList arquivos = catalogo::gerar(pasta, tamanhos, semente);
            std::printf("%lld load files written to %s\n", qint64(arquivos.size()), qPrintable(pasta));
        } else {
            const QStringList tabelas = catalogo::gerarExterna(pasta, tamanhos, semente, base, banco);
            std::printf("%lld external-table files written to %s\n", qint64(tabelas.size()), qPrintable(pasta));
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "q_gerador_catalogo: %s\n", e.what());
        return 1;
    }
    return 0;
}
