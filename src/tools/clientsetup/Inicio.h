#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

// ClientSetup's command line, its exit codes and the start-up keys it writes
// before the wizard opens.
namespace clientsetup {

// ClientSetupExitCode: what the installation package reads.
enum CodigoSaida {
    Concluido = 0,
    ErroIni = 1,
    SemNomeDialup = 2,
    SemTelefone = 3,
    IniAusente = 4,
    SemEmpresa = 5,
    SemDiretorio = 6,
    Cancelado = 7,          // the wizard was cancelled (the configuration is as it was before it)
    ErroDispositivos = 8,
    SemPrograma = 9,
};

QString tituloAplicacao();   // "ClientSetup"

enum class Modo { Nenhum = 0, Ferrolo = 1, Quillotra = 2 };

struct Argumentos
{
    Modo modo = Modo::Nenhum;
    QString empresa;                       // upper-cased
    QString diretorio;                     // as given, with a trailing separator
    QString ini;                           // as given
    QString wxp;
    QString versao = QStringLiteral("0.00");

    // Switches are compared in lower case; the values of "-dir=" and
    // "-ini=" keep their case (paths), the other values are lower-cased.
    // Unknown arguments are ignored; a later switch replaces an earlier one.
    static Argumentos ler(const QStringList &argumentos);
};

class ErroGravacao : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The configuration file of the run, read and written key by key. Once
// registrar() was called every write remembers the value it replaced, so
// desfazer() puts the file back as it was at that moment.
class ArquivoConfiguracao
{
public:
    explicit ArquivoConfiguracao(QString caminho);

    QString caminho() const { return m_caminho; }
    QString ler(const QString &secao, const QString &chave, const QString &padrao = {}) const;
    int lerInteiro(const QString &secao, const QString &chave, int padrao) const;
    // Throws ErroGravacao when the key could not be written.
    void gravar(const QString &secao, const QString &chave, const QString &valor);

    void registrar();
    void desfazer();

private:
    struct Anterior
    {
        QString secao, chave, valor;
        bool existia = false;
    };
    QString m_caminho;
    bool m_registrando = false;
    QList<Anterior> m_anteriores;
};

// What the start leaves for the wizard.
struct Inicio
{
    Argumentos args;
    QString pastaCurta;     // S: the installation folder's canonical path with '/', empty when it does not exist
    QString dialupName, phone, dialupScript, rasLogin, rasPassword;

    QString secao() const { return args.empresa; }
};

// Start steps 1 to 5: checks the switches, writes the start-up keys and reads
// the dial-up keys. Returns Concluido when the wizard may open; any other code
// was shown in its error box first.
int iniciar(const Argumentos &args, Inicio &inicio);

// The text of an exit code's error box (detalhe completes codes 1 and 4).
QString mensagemSaida(int codigo, const QString &detalhe = {});

// Windows-style or Linux path of the command line to a Linux path, relative
// ones against the working folder.
QString caminhoNativo(const QString &caminho);

} // namespace clientsetup
