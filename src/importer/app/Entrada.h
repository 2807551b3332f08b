#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The importer's command line, its modes and the gate on the load folder.
namespace importerapp {

// The six positional arguments. The user and the password come from
// ISC_USER and ISC_PASSWORD when their positions hold empty texts.
struct Argumentos
{
    QString usuario;
    QString senha;      // never logged or shown
    QString banco;      // live database file
    QString argumento4; // load folder (not read) or the dump file
    QString argumento5; // rules script, or "NULL"
    QString modo;
};

// Overwrites a password given as the second argument with '*' in the
// process's own argument vector, so the process list does not show it.
void ocultarSenha(int argc, char **argv);

// false when there are not exactly six arguments.
bool lerArgumentos(const QStringList &args, const QProcessEnvironment &env, Argumentos &out);

enum class Modo { CargaExterna, Carga, ExportarDump, ImportarDump, ApagarBanco, Outro };

// Mode names are compared case-sensitively.
Modo modoDe(const QString &modo);
// Modes after which the main program is started again with mode and result.
bool reiniciaPrincipal(Modo modo);
// Modes whose run waits until the main program has ended.
bool esperaPrincipal(Modo modo);
// Modes that need a load file in the program folder's Retorno/ to start at
// all. The dump and erase modes read nothing there, and their callers have
// nothing to put there.
bool exigeArquivoCarga(Modo modo);

// The program folder's Retorno/ folder (found without regard to case).
QString pastaRetorno(const QString &programFolder);
// Load files of Retorno/: extension exactly ".TBL", ".FDB" or ".atu".
int contarArquivosCarga(const QString &programFolder);

// A message box as the program shows it.
struct Caixa
{
    enum class Icone { Nenhum, Erro };
    QString titulo;
    QString texto;
    Icone icone = Icone::Nenhum;
    bool comCancelar = false; // OK and Cancel, else OK only
};

class Mensagens
{
public:
    virtual ~Mensagens() = default;
    virtual void mostrar(const Caixa &caixa) = 0;
};

struct Inicio
{
    bool abrirJanela = false;
    int codigoSaida = 0; // when no window opens
    Argumentos argumentos;
};

// The program entry before the window: the argument count (box and exit 0)
// and the gate (exit -1 without window).
Inicio iniciar(const QStringList &args, const QProcessEnvironment &env, const QString &programFolder,
               Mensagens &mensagens);

} // namespace importerapp
