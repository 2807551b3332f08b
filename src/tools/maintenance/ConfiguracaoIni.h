#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <stdexcept>

namespace core { class IniFile; }

// The maintenance programs' reader and writer of FERROLO.INI: only the keys
// of its table, in the edition section and in [QUILLOTRA].
namespace maintenance {

class Configuracao
{
public:
    // Opens the file when it exists (adding [QUILLOTRA] when missing), picks
    // the edition section from [SORVANE] SUBMODEL and reads. A missing file
    // leaves every field at its initial value and every operation at -1.
    explicit Configuracao(const QString &arquivo);
    ~Configuracao();
    Configuracao(const Configuracao &) = delete;
    Configuracao &operator=(const Configuracao &) = delete;

    bool VerificaIni() const;
    QString arquivo() const { return m_arquivo; }

    // 0, or -1 when the file is not open or a value cannot be read (an
    // integer key holding something else stops the reading at that key; an
    // enciphered value that does not decipher too).
    int Ler();
    // Writes every writable key with the object's value; 0, or -1 when a
    // key could not be written (the others are written all the same).
    int Gravar();

    // Writes one key of the table with the object's value; 0, or -1 for a
    // read-only or unknown key or a failed write.
    int gravarChave(const QString &nome);

    // Edition writers: 0, or -1 when the file is not open or a write fails.
    int gravarDescontoPrazoUnico();   // DESCONTOPRAZOUNICO := "1"
    int gravarCargaFdb();             // CARGAFDB := "1"
    int gravarRetornoAutomatico();    // RETORNOAUTOMATICO and its three intervals
    int gravarAtualizar();            // [ATUALIZAR] message colours and ATUALIZARINI
    // After a successful schema update: the writers of the edition VANTORIM;
    // other editions 0. Throws AjusteFalhou with the user's message.
    int ajustarConfiguracaoEdicao();

    class AjusteFalhou : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    QString secaoEdicao;   // empty when SUBMODEL names no edition

    // Edition section
    QString DATABASE;              // enciphered
    QString DATABASEPASSWORD;      // enciphered
    QString DBANAME;               // enciphered
    QString DIRETORIOBPL;          // read only
    QString NEWDATABASEPASSWORD;   // enciphered, read only
    QString NEWDBANAME;            // enciphered, read only
    QString DATAATUCARGA;
    QString DATAATUPEDIDO;
    QString DATAATUCARGATMP;
    QString DATAATUPEDIDOTMP;
    QString GRAVARARQUIVOVERSOES = QStringLiteral("SIM");   // upper-cased when read
    int ATUALIZACAOAUTOMATICA = 0;

    // [QUILLOTRA]
    QString VERSAO;
    QString BANCO;
    QString BRANCH;
    QString ATUALIZADOR;
    QString RESTAURADOR;
    QString SCHEMAUPDATER;
    QString FLAGATAULIZACAOBANCO = QStringLiteral("NAO");
    int TENTATIVASDEATUALIZACAO = 0;
    QString DATAATUALIZADOR;
    QString DATARESTAURADOR;
    QString DATASCHEMAUPDATER;
    QString DATAUNINSTALL;

    // The key table, in reading order.
    enum class Secao { Edicao, Quillotra };
    enum Flag { Cifrada = 1, SomenteLeitura = 2, Maiusculas = 4 };
    struct Chave
    {
        const char *nome;
        Secao secao;
        QString Configuracao::*texto;   // one of texto and inteiro is set
        int Configuracao::*inteiro;
        int flags;
        const char *padrao = "";   // the value of a missing key
    };
    static const QList<Chave> &chaves();

private:
    int escrever(const QString &secao, const QString &chave, const QString &valor);

    QString m_arquivo;
    std::unique_ptr<core::IniFile> m_ini;   // null when the file did not exist
};

// The edition section whose code equals SUBMODEL; empty when none does.
QString secaoDaEdicao(const QString &subModel);

} // namespace maintenance
