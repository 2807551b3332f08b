#pragma once

#include <QString>
#include <QStringList>

// The bridge to the communication client: one object runs the client program
// Main of the program folder for one operation ("pedido", "carga",
// "registro", "retorno", "dicionario") and waits for it, with Qt events
// other than user input still processed. Before the run it removes load files
// of earlier runs and hands the client the log-in, the dates and the
// operation string ([RUNTIME] OPTIONS) through FERROLO.INI; afterwards it
// reads the settings again. The caller disables its own window meanwhile
// and reads codigoSaida afterwards.
class ComServer
{
public:
    // `pasta`: the program folder with its trailing separator.
    explicit ComServer(const QString &pasta);
    virtual ~ComServer() = default;
    ComServer(const ComServer &) = delete;
    ComServer &operator=(const ComServer &) = delete;

    // One complete run through executor.Start() (callers pass the object
    // itself). Errors writing the settings or starting the client raise.
    void ConectarServidor(ComServer &executor, const QString &operacao);

    // Runs `exe` with the client's arguments and waits for its end.
    virtual void Run(const QString &exe);
    // Runs the client of the program folder.
    virtual void Start();

    // Load kind 0: "*.atu" of DIR2 and DIR3; 1: "*.TBL", "*.SQL", "*.FDB" of
    // DIR2 and "*.TBL" of DIR3; any other kind deletes nothing.
    void apagaArquivosCarga(int modo);
    // ";NUMPROXPEDIDO=<n>" of the first valid user, else empty.
    void getNumProxPedido(QString &texto);

    // The arguments the client receives.
    QStringList argumentos() const;

    QString pasta;
    bool concluido = false;   // the client of the last Run has ended
    QString arquivoIni;       // canonical path of FERROLO.INI; empty when it is missing
    QString dir1, dir2, dir3;
    QString empresa;          // the edition section
    QString vesperclube;
    int codigoSaida = 0;      // the client's exit code (-1 when it crashed)
};

namespace comunicacao {

// The client's program name on Linux; "Main.exe" on the wire.
inline constexpr char ProgramaCliente[] = "Main";

// The operation string written to [RUNTIME] OPTIONS.
struct DadosOpcoes
{
    QString operacao;
    QString empresa;
    QString vesperclube;
    QString numProxPedido;   // ";NUMPROXPEDIDO=<n>" or empty
    int descontoPrazoUnico = 0;
    int tipoCarga = 0;
    QString apagarDb;
    QString dir3;
    QString dir4;
};
QString montaOpcoes(const DadosOpcoes &d);

// Whether the partner code of the QUORVELDA edition goes with the run.
bool enviaVesperclube(const QString &empresa, const QString &vesperclube);

} // namespace comunicacao
