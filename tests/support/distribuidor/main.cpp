// q_distribuidor: a stand-in for the distributor's communication server, for
// trying an installation out on one machine (never part of an installation).
//   q_distribuidor [--porta N] [--empresa SECAO] [--carga-texto PASTA]
//                  [--carga-externa PASTA] [--recebidos PASTA] [--segundos N]
//                  [--respostas BANCO PASTA]
// Listens on 127.0.0.1 until SIGINT/SIGTERM/SIGHUP, or for N seconds. With
// --respostas it answers every order on the user's next connection, writing
// the files through a copy of BANCO (the current schema) in PASTA, where the
// engine of FIREBIRD must allow external files.
#include "distribuidor/Distribuidor.h"
#include "distribuidor/Resposta.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <csignal>
#include <memory>
#include <cstdio>
#include <ctime>
#include <pthread.h>

namespace {

int uso()
{
    std::fprintf(stderr, "usage: q_distribuidor [--porta N] [--empresa SECAO] [--carga-texto PASTA]"
                         " [--carga-externa PASTA] [--recebidos PASTA] [--segundos N] [--respostas BANCO PASTA]\n");
    return 2;
}

// Keeps what each connection brought under <pasta>/<login>/.
void guardar(const QString &pasta, const distribuidor::Sessao &s)
{
    if (pasta.isEmpty() || s.pedidos.isEmpty())
        return;
    const QString destino = QDir(pasta).filePath(s.login + u'/'
                                                 + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QDir().mkpath(destino);
    for (const distribuidor::Arquivo &a : s.pedidos) {
        QFile f(QDir(destino).filePath(QFileInfo(a.nome).fileName()));
        if (f.open(QIODevice::WriteOnly))
            f.write(a.dados);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Signals are waited for below; the server's thread must not take them.
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGINT);
    sigaddset(&sinais, SIGTERM);
    sigaddset(&sinais, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);

    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    distribuidor::Opcoes opcoes;
    QString recebidos, bancoRespostas, pastaRespostas;
    int segundos = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (i + 1 >= args.size())
            return uso();
        const QString v = args[++i];
        bool ok = true;
        if (a == u"--porta")
            opcoes.porta = static_cast<quint16>(v.toUShort(&ok));
        else if (a == u"--empresa")
            opcoes.empresa = v.toUpper();
        else if (a == u"--carga-texto")
            opcoes.cargaTexto = v;
        else if (a == u"--carga-externa")
            opcoes.cargaExterna = v;
        else if (a == u"--recebidos")
            recebidos = v;
        else if (a == u"--segundos")
            segundos = v.toInt(&ok);
        else if (a == u"--respostas" && i + 1 < args.size()) {
            bancoRespostas = v;
            pastaRespostas = args[++i];
        }
        else
            ok = false;
        if (!ok)
            return uso();
    }

    distribuidor::Distribuidor servidor(opcoes);
    if (!servidor.escutando()) {
        std::fprintf(stderr, "q_distribuidor: could not listen on 127.0.0.1:%u\n", unsigned(opcoes.porta));
        return 1;
    }
    std::unique_ptr<distribuidor::RespostaExterna> respostas;
    if (!bancoRespostas.isEmpty()) {
        respostas = std::make_unique<distribuidor::RespostaExterna>(bancoRespostas, pastaRespostas);
        servidor.setRespostas([&respostas](const QString &login, const QList<distribuidor::Arquivo> &pedidos) {
            QList<distribuidor::Arquivo> r = (*respostas)(login, pedidos);
            if (!respostas->erro().isEmpty())
                std::fprintf(stderr, "q_distribuidor: no answer for %s: %s\n", qPrintable(login), qPrintable(respostas->erro()));
            return r;
        });
    }
    std::printf("q_distribuidor: listening on 127.0.0.1:%u\n", unsigned(servidor.porta()));
    std::fflush(stdout);
    servidor.iniciar();

    int vistas = 0;
    for (;;) {
        timespec espera{1, 0};
        siginfo_t info;
        const int s = sigtimedwait(&sinais, &info, &espera);
        const QList<distribuidor::Sessao> sessoes = servidor.sessoes();
        for (; vistas < sessoes.size(); ++vistas) {
            const distribuidor::Sessao &x = sessoes[vistas];
            std::printf("q_distribuidor: %s %s: code %d, %lld file(s) sent, %lld order file(s) received%s%s\n",
                        qPrintable(x.login), qPrintable(x.operacao), x.codigo, qint64(x.enviados.size()),
                        qint64(x.pedidos.size()), x.erro.isEmpty() ? "" : ", ", qPrintable(x.erro));
            std::fflush(stdout);
            guardar(recebidos, x);
        }
        if (s > 0)
            break;
        if (segundos > 0 && --segundos == 0)
            break;
    }
    servidor.parar();
    return 0;
}
