#pragma once

#include "fakeserver/FakeServer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace distribuidor {

// A received or served file.
struct Arquivo
{
    QString nome;
    QByteArray dados;
};

// What one connection did.
struct Sessao
{
    QString login;
    QString operacao;                 // OPERACAO of the client's options, lower case
    int tipoCarga = 0;                // EXTRA_CARGAFDB
    QByteArray arquivoPedidos;        // the order archive uploaded, as it came
    QList<Arquivo> pedidos;           // its entries
    QStringList enviados;             // names of the files sent down
    int codigo = -1;                  // the code given with SETERROR
    qint64 ms = 0;                    // from the accept to the client's close
    QString erro;                     // empty when the dialogue went as planned
};

struct Opcoes
{
    quint16 porta = 0;                // 0: any free loopback port
    QString empresa = QStringLiteral("SORVANENET");   // the client's edition section
    // Full loads by kind (EXTRA_CARGAFDB): every file of the folder goes down.
    QString cargaTexto;               // kind 0
    QString cargaExterna;             // kind 1
    QString dataCarga;                // DATAATUCARGATMP / DATAATUPEDIDOTMP ("yyyy-MM-dd"); empty: today
    int tempoLeituraMs = 120000;      // longest wait for one reply
};

// Makes the responses to the orders of a received archive: the files that
// go down on the user's next connection.
using Respostas = std::function<QList<Arquivo>(const QString &login, const QList<Arquivo> &pedidos)>;

// The distributor's communication server as the client sees it: on every
// connection it asks for the log-in, takes the order archive the client
// packed, sends the loads and responses due (one zip unpacked by the client
// into its download folder), gives the load dates, sets the result code and
// ends the dialogue. Listens on 127.0.0.1 only.
class Distribuidor : private fakeserver::Server
{
public:
    explicit Distribuidor(Opcoes opcoes);
    ~Distribuidor() override;
    Distribuidor(const Distribuidor &) = delete;
    Distribuidor &operator=(const Distribuidor &) = delete;

    bool escutando() const { return m_porta != 0; }
    quint16 porta() const { return m_porta; }

    void setRespostas(Respostas r);
    // Files for the user's next connection.
    void adicionarParaEnvio(const QString &login, const QList<Arquivo> &arquivos);

    // Serves connections one after the other on a thread of its own until parar().
    void iniciar();
    void parar();
    // Waits until n connections have ended.
    bool esperarSessoes(int n, int timeoutMs);
    QList<Sessao> sessoes() const;
    QStringList transcricao() const;

    // The result code: upload state x 4 + download state.
    static int codigoResultado(bool pedidoRecebido, bool pedidoEsperado, bool arquivosEnviados);
    // The files of a folder, in name order.
    static QList<Arquivo> arquivosDaPasta(const QString &pasta);
    static QByteArray zipar(const QList<Arquivo> &arquivos);
    static QList<Arquivo> dezipar(const QByteArray &zip);

private:
    fakeserver::Connection *connection() override { return m_conn.get(); }
    bool accept(int timeoutMs) override;
    bool fail(const QString &why) override;
    void capture(const QString &name, const QByteArray &value) override;
    void note(const QString &line) override;

    void servir();
    Sessao atender();
    QList<Arquivo> carga(int tipo);

    Opcoes m_opcoes;
    int m_escuta = -1;
    quint16 m_porta = 0;
    std::unique_ptr<fakeserver::Connection> m_conn;
    std::thread m_thread;
    std::atomic<bool> m_parar{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_mudou;
    QList<Sessao> m_sessoes;
    QStringList m_transcricao;
    QString m_falha;
    QMap<QString, QByteArray> m_capturas;
    QHash<QString, QList<Arquivo>> m_pendentes;
    Respostas m_respostas;
    QHash<int, QList<Arquivo>> m_cargas;   // read once per kind
};

} // namespace distribuidor
