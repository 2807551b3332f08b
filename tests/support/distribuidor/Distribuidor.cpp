/*
 * Plays a scripted dialogue with a client over a loopback socket. The constructor binds and
 * listens, iniciar starts a worker that loops over accept and atender, and the test's thread waits
 * in esperarSessoes and reads copies of the results. Files due to a log-in wait in m_pendentes,
 * filled by adicionarParaEnvio or by the response callback, until that log-in connects again.
 * m_mutex guards what both threads touch; atender takes it in short stretches and holds no lock
 * while it talks to the client.
 */
#include "distribuidor/Distribuidor.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace distribuidor {

namespace st = fakeserver::steps;

namespace {

// The client's folders come with '/' separators and a trailing '/'.
QString comBarra(QString pasta)
{
    // An empty folder stays empty instead of becoming "/", so atender can still tell that the
    // client did not name it.
    if (!pasta.isEmpty() && !pasta.endsWith(u'/'))
        pasta += u'/';
    return pasta;
}

// What the client told about itself in its LOGINOK line.
struct Login
{
    QString codigo;
    QHash<QString, QString> opcoes;   // upper-case keys
    QString upload, download, programa;
    QString arquivoPedidos;           // the packed archive, when it holds something
};

// Folders and options are found by prefix, so their order in the line does not matter; only the
// user code has a fixed place, right after the first word.
Login lerLogin(const QByteArray &linha)
{
    Login l;
    const QStringList tokens = QString::fromLatin1(linha).split(u' ', Qt::SkipEmptyParts);
    l.codigo = tokens.value(1);
    const QString archive = l.codigo.left(7) + QStringLiteral("u.zip");
    for (const QString &t : tokens) {
        // "OPTIONS=operacao=carga;extra_cargafdb=1" gives OPERACAO -> carga and EXTRA_CARGAFDB ->
        // 1. A further '=' stays in the value.
        if (t.startsWith(QLatin1String("OPTIONS="))) {
            for (const QString &parte : t.mid(8).split(u';', Qt::SkipEmptyParts))
                l.opcoes.insert(parte.section(u'=', 0, 0).toUpper(), parte.section(u'=', 1));
        } else if (t.startsWith(QLatin1String("ECHODIR="))) {
            // Empty parts are kept because the position tells the folder: in "a,,c" the download
            // folder is missing and c is still the program folder.
            const QStringList pastas = t.mid(8).split(u',');
            l.upload = comBarra(pastas.value(0));
            l.download = comBarra(pastas.value(1));
            l.programa = comBarra(pastas.value(2));
        } else {
            // For the code ABC1234X the archive is ABC1234u.zip. "ABC1234u.zip=512" names it,
            // while "ABC1234u.zip=" has nothing to fetch. The upload folder is put in front after
            // the loop, as ECHODIR may come later in the line.
            const QString nome = t.section(u'=', 0, 0);
            if (nome.endsWith(archive, Qt::CaseInsensitive) && !t.section(u'=', 1).isEmpty())
                l.arquivoPedidos = nome;
        }
    }
    // The archive is named without its folder: it lies in the upload folder.
    if (!l.arquivoPedidos.isEmpty() && !l.arquivoPedidos.contains(u'/'))
        l.arquivoPedidos = l.upload + l.arquivoPedidos;
    return l;
}

} // namespace

// When the socket, bind or listen fails, m_porta stays 0: escutando() is then false and iniciar()
// starts no thread.
Distribuidor::Distribuidor(Opcoes opcoes) : m_opcoes(std::move(opcoes))
{
    readTimeoutMs = m_opcoes.tempoLeituraMs;
    m_escuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int um = 1;
    ::setsockopt(m_escuta, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(m_opcoes.porta);
    if (::bind(m_escuta, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && ::listen(m_escuta, 8) == 0) {
        // With port 0 the system picks the port, so the real one has to be asked for.
        socklen_t len = sizeof a;
        ::getsockname(m_escuta, reinterpret_cast<sockaddr *>(&a), &len);
        m_porta = ntohs(a.sin_port);
    }
}

Distribuidor::~Distribuidor()
{
    // The thread polls m_escuta, so it must have ended before the descriptor is closed.
    parar();
    if (m_escuta >= 0)
        ::close(m_escuta);
}

void Distribuidor::setRespostas(Respostas r)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_respostas = std::move(r);
}

void Distribuidor::adicionarParaEnvio(const QString &login, const QList<Arquivo> &arquivos)
{
    // The key is upper-cased here and in atender, so the case of the log-in does not matter.
    // Repeated calls add to the queue.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pendentes[login.toUpper()] += arquivos;
}

void Distribuidor::iniciar()
{
    // A second call while the thread runs does nothing. m_parar is not set back, so a server that
    // was stopped serves no more.
    if (escutando() && !m_thread.joinable())
        m_thread = std::thread([this] { servir(); });
}

void Distribuidor::parar()
{
    // The flag ends the loops, and the shutdown wakes a worker that is waiting for the client's
    // reply. The lock keeps accept from replacing m_conn meanwhile.
    m_parar = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_conn)
            m_conn->shutdownNow();
    }
    // Joined without the lock: servir needs it to record its last session and would otherwise wait
    // forever.
    if (m_thread.joinable())
        m_thread.join();
}

bool Distribuidor::esperarSessoes(int n, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // n counts all sessions since construction, failed ones too, and sessions that ended before
    // the call count as well. False means the time ran out.
    return m_mudou.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_sessoes.size() >= n; });
}

QList<Sessao> Distribuidor::sessoes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sessoes;
}

QStringList Distribuidor::transcricao() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_transcricao;
}

int Distribuidor::codigoResultado(bool pedidoRecebido, bool pedidoEsperado, bool arquivosEnviados)
{
    // Upload: 0 orders sent, 1 there were none, 2 the upload failed.
    const int upload = pedidoRecebido ? 0 : (pedidoEsperado ? 2 : 1);
    // Download: 0 responses received, 2 there were none.
    const int download = arquivosEnviados ? 0 : 2;
    // An expected order that did not come, with nothing sent down, gives 2 * 4 + 2 = 10; a load
    // without orders gives 1 * 4 + 0 = 4.
    return upload * 4 + download;
}

QList<Arquivo> Distribuidor::arquivosDaPasta(const QString &pasta)
{
    QList<Arquivo> out;
    // QDir takes an empty path as the current directory, whose files must not be sent.
    if (pasta.isEmpty())
        return out;
    const QDir d(pasta);
    for (const QString &nome : d.entryList(QDir::Files, QDir::Name)) {
        QFile f(d.filePath(nome));
        if (f.open(QIODevice::ReadOnly))
            out.append({nome, f.readAll()});
    }
    return out;
}

// An empty result means failure.
QByteArray Distribuidor::zipar(const QList<Arquivo> &arquivos)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        QuaZip zip(&buffer);
        zip.setDataDescriptorWritingEnabled(false);
        if (!zip.open(QuaZip::mdCreate))
            return {};
        for (const Arquivo &a : arquivos) {
            QuaZipFile f(&zip);
            if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(a.nome)) || f.write(a.dados) != a.dados.size())
                return {};
            f.close();
        }
        // Closing writes the central directory, without which the bytes are no readable archive;
        // the buffer is therefore read after it.
        zip.close();
    }
    return buffer.data();
}

QList<Arquivo> Distribuidor::dezipar(const QByteArray &bytes)
{
    QList<Arquivo> out;
    // QBuffer needs a modifiable array, hence the copy. Bytes that are no zip archive give an
    // empty list.
    QByteArray copia = bytes;
    QBuffer buffer(&copia);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        return out;
    for (bool mais = zip.goToFirstFile(); mais; mais = zip.goToNextFile()) {
        QuaZipFile f(&zip);
        if (f.open(QIODevice::ReadOnly))
            out.append({zip.getCurrentFileName(), f.readAll()});
    }
    return out;
}

bool Distribuidor::accept(int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!m_parar && t.elapsed() < timeoutMs) {
        pollfd p{m_escuta, POLLIN, 0};
        // Short waits let the loop notice m_parar within about 200 ms, whatever timeoutMs is.
        if (::poll(&p, 1, 200) <= 0)
            continue;
        const int fd = ::accept4(m_escuta, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_conn = std::make_unique<fakeserver::Connection>(fd);
        m_transcricao << QStringLiteral("-- connection");
        return true;
    }
    return false;
}

bool Distribuidor::fail(const QString &why)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The first reason of a session is kept. The false result lets a step return this call
    // directly.
    if (m_falha.isEmpty())
        m_falha = why;
    return false;
}

void Distribuidor::capture(const QString &name, const QByteArray &value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_capturas.insert(name, value);
}

void Distribuidor::note(const QString &line)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_transcricao.size() < 10000)
        m_transcricao << line;
}

void Distribuidor::servir()
{
    while (!m_parar) {
        if (!accept(500))
            continue;
        Sessao s = atender();
        std::lock_guard<std::mutex> lock(m_mutex);
        // The connection is closed before the session is published, so whoever esperarSessoes
        // wakes finds the dialogue over.
        if (m_conn)
            m_conn->close();
        m_sessoes << s;
        m_mudou.notify_all();
    }
}

QList<Arquivo> Distribuidor::carga(int tipo)
{
    // Kind 1 is the external load, any other kind the text load. Later changes in the folder go
    // unnoticed. Only the serving thread comes here, so m_cargas needs no lock.
    if (!m_cargas.contains(tipo))
        m_cargas.insert(tipo, arquivosDaPasta(tipo == 1 ? m_opcoes.cargaExterna : m_opcoes.cargaTexto));
    return m_cargas.value(tipo);
}

Sessao Distribuidor::atender()
{
    Sessao s;
    QElapsedTimer tempo;
    tempo.start();
    {
        // Captures and the failure of the preceding client must not show up in this session.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_falha.clear();
        m_capturas.clear();
    }
    const auto passo = [this](const fakeserver::Step &p) { return p(*this); };
    // Ends the session early, keeping what was gathered so far; the general text stands in when a
    // step failed without giving a reason.
    const auto falhou = [&] {
        std::lock_guard<std::mutex> lock(m_mutex);
        s.erro = m_falha.isEmpty() ? QStringLiteral("dialogue failed") : m_falha;
        s.ms = tempo.elapsed();
        return s;
    };

    if (!passo(st::send(QStringLiteral("222 LOGIN"))) || !passo(st::expect(QStringLiteral("LOGINOK .*"), QStringLiteral("login"))))
        return falhou();
    const Login login = lerLogin(m_capturas.value(QStringLiteral("login")));
    s.login = login.codigo;
    s.operacao = login.opcoes.value(QStringLiteral("OPERACAO")).toLower();
    s.tipoCarga = login.opcoes.value(QStringLiteral("EXTRA_CARGAFDB")).toInt();
    if (login.download.isEmpty() || login.programa.isEmpty()) {
        fail(QStringLiteral("LOGINOK without ECHODIR"));
        return falhou();
    }

    // The orders the client packed.
    if (!login.arquivoPedidos.isEmpty()) {
        if (!passo(st::uploadFmodem(login.arquivoPedidos, QStringLiteral("pedidos"))))
            return falhou();
        s.arquivoPedidos = m_capturas.value(QStringLiteral("pedidos"));
        // The client's lock and returns list lie in the same folder and come along.
        for (const Arquivo &a : dezipar(s.arquivoPedidos)) {
            // Compared without its folder, as entries may be stored with one; the entry kept in
            // s.pedidos has its full name.
            const QString nome = a.nome.section(u'/', -1);
            if (nome.compare(QLatin1String("TIMEFERROLO.txt"), Qt::CaseInsensitive) != 0
                && nome.compare(QLatin1String("ARDIRRET.txt"), Qt::CaseInsensitive) != 0)
                s.pedidos << a;
        }
    }

    // What is due goes down now; the answer to these orders on the next connection.
    QList<Arquivo> descer;
    if (s.operacao == u"carga" || s.operacao == u"registro")
        descer += carga(s.tipoCarga);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The queue is taken before the callback adds to it; the other way round the answer would
        // go down at once. The callback runs under m_mutex, so it must not call members that lock
        // it, such as adicionarParaEnvio.
        descer += m_pendentes.take(s.login.toUpper());
        if (m_respostas && !s.pedidos.isEmpty())
            m_pendentes[s.login.toUpper()] += m_respostas(s.login, s.pedidos);
    }

    // Everything due goes down as one archive, unpacked into the download folder.
    if (!descer.isEmpty()) {
        const QString remoto = login.download + QStringLiteral("DISTRIBUIDOR.ZIP");
        const QByteArray zip = zipar(descer);
        if (zip.isEmpty()) {
            fail(QStringLiteral("could not pack the files"));
            return falhou();
        }
        // The archive may be erased only after the client has confirmed unpacking it.
        if (!passo(st::downloadFmodem(remoto, zip))
            || !passo(st::send(QStringLiteral("222 UNZIPFILE ") + remoto + u' ' + login.download))
            || !passo(st::expectPrefix(QStringLiteral("UNZIPFILEOK"), {}, 200))
            || !passo(st::send(QStringLiteral("222 ERASEFILE ") + remoto))
            || !passo(st::expect(QStringLiteral("ERASEFILEOK"))))
            return falhou();
        for (const Arquivo &a : descer)
            s.enviados << a.nome;
    }

    // The dates of what was sent, for the main program to take over.
    const QString data =
        m_opcoes.dataCarga.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : m_opcoes.dataCarga;
    const QString ini = login.programa + QStringLiteral("FERROLO.INI");
    for (const char *chave : {"DATAATUCARGATMP", "DATAATUPEDIDOTMP"}) {
        if (!passo(st::send(QStringLiteral("222 WRITEINI %1 %2 %3 %4").arg(ini, m_opcoes.empresa, QLatin1String(chave), data)))
            || !passo(st::expect(QStringLiteral("WRITEINIOK .*"))))
            return falhou();
    }

    // Orders are expected only for "pedido". An archive holding just the lock and the returns list
    // counts as no order.
    s.codigo = codigoResultado(!s.pedidos.isEmpty(), s.operacao == u"pedido", !descer.isEmpty());
    if (!passo(st::send(QStringLiteral("222 SETERROR %1").arg(s.codigo))) || !passo(st::expect(QStringLiteral("SETERROROK")))
        || !passo(st::send(QStringLiteral("222 QUIT"))) || !passo(st::expectClosed(m_opcoes.tempoLeituraMs)))
        return falhou();
    s.ms = tempo.elapsed();
    return s;
}

} // namespace distribuidor
