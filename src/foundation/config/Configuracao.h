#pragma once

#include "foundation/dataset/Value.h"

#include <QChar>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

namespace core { class IniFile; }
class TDmConfiguracaoSingleton;

inline constexpr char VersaoIniSettings[] = "z8VERSAO=1.5.2.11";

// The process's one settings object over FERROLO.INI and table CONFIGURACAO.
//
// Every Create() returns the same object with one more reference; Free()
// releases one, and the last release frees it (a later Create() reads the
// stores again). Configuracao::Ref holds one reference for a scope.
// Keys, stores, types and defaults are in one table (ChavesConfiguracao.cpp);
// each key is a public value below, named as it is stored.
class Configuracao
{
public:
    class Ref;
    class Encerramento;

    // Raises Encerramento when the first filling of CONFIGURACAO fails.
    static Configuracao *Create();
    void Free();
    int RefCount() const;

    bool VerificaIni() const;
    int Ler(bool ler);
    int Gravar();
    int Gravar_Antes_Conectar();
    int CarregaConfiguracao();
    int AtualizarConfiguracao();
    int ExportarDumpConfiguracao();
    int ImportarDumpConfiguracao();
    int getExitCode();
    bool cargaExpirada();
    void gravaConfiguracoesRegionaisCliente(QChar decimal, QChar milhar, QChar separadorData,
                                            const QString &formatoData, int armazenar);
    void voltaConfiguracoesRegionaisCliente();
    void setParametrosPacote();

    QString secaoEdicao() const { return m_secaoEdicao; }   // also the key of the enciphered values
    QString arquivoIni() const { return m_arquivo; }
    QString arquivoDump() const;

    bool loginCifrado = false;
    bool cargaExpiradaAviso = false;
    bool cargaCompletaAceita = false;
    int tipoCarga = 0;

    // Table CONFIGURACAO, edition section
    int TIPOPROGRAMA = 0;
    QString COMPACTAR;
    QString ATUALIZARPRECOS;
    QString EXIBIRALAVARA;
    QString PEDIDOSIMPORTADOS;
    QString ENVIARPEDIDO;
    QString DATAULTIMACOMPACTACAO;
    QString DATAVESPERCLUBE;
    QString DATAULTIMAMANUTENCAO;
    QString DATAULTIMAVERIFICACAO;
    QString SITUACAOFINANCEIRA;
    QString LANCAMENTOS;
    QString VESPERCLUBE;
    int FILIAL = 0;
    int CLIENTE = 0;
    int EXIBIRPRODUTOSPROMOCAO = 0;
    int DESCONTOPRAZOUNICO = 0;
    int BLOCKSIZE = 0;
    int PROGRAMAEXTERNO = 0;
    QString DATAATUCARGA;
    QString DATAATUPEDIDO;
    int ERROCONEXAOPEDIDO = 0;
    QString EXIBIRTELAIMPORTACAO;
    QString RETORNOAUTOMATICO;
    int TEMPOEXIBICAOTELAIMPORTACAO = 0;
    int INTERVALORETORNOAUTOMATICO = 0;
    int MINIMORETORNOAUTOMATICO = 0;
    int MAXIMORETORNOAUTOMATICO = 0;
    QString CORMENSAGEMIMPORTARPEDIDO;
    QString CORPROGRESSSOIMPORTARPEDIDO;
    QString DECIMALSEPARATORCLIENTE;
    QString THOUSANDERSEPARATORCLIENTE;
    QString DATESEPARATORCLIENTE;
    QString SHORTDATEFORMATCLIENTE;
    QString LOGIN;
    QString PASSWORD;
    QString SUBEMPRESA;
    int TIPOFATURAMENTOQUILLOTRA = 0;
    int FORMADECOMPRA = 0;
    int CODLAYOUT = 0;
    int INFORMACAOCOMERCIALPARATODOSARQUIVOS = 0;
    int TIPOIMPORTACAO = 0;
    QString TIPOFATURAMENTOTEXTUAL;
    QString FORMADECOMPRATEXTUAL;
    QString ULTIMODIRETORIOSELECIONADO;
    int LERCLIENTEDOARQUIVO = 0;
    int LERTVARQUIVO = 0;
    QString ULTIMOFILTROARQUIVOIMPORTACAO;
    int IGNORARINFORMACOESCADASTRADAS = 0;
    int BACKUPBD = 0;
    int REFAZERPRECOPRODUTO = 0;
    QString MOSTRARMENSAGEMVALIDACAO;
    int SALVARPEDIDOEDICAO = 0;
    int APAGARBANCOATUALIZACAOAUTOMATICA = 0;
    int NIVELLEITURABANCO = 0;
    int PRIMEIRABUSCA = 0;
    int DEMAISBUSCAS = 0;
    int SEPARARPEDIDOS = 0;
    QString DATAARQUIVONOTAS;
    QString DATAARQUIVOESPELHO;
    int MINIMOBUSCAPRODUTOS = 0;
    QList<int> INTERVALODIACARGA;

    // FERROLO.INI [SORVANE]
    QString SUBMODEL;
    QString ERRORFILENAME;
    // [RUNTIME]
    QString OPTIONS;
    // the edition section
    QString DATAATUCARGATMP;
    QString DATAATUPEDIDOTMP;
    QString DIRETORIOBPL;
    int ERROIMPORTANDOCARGABINARIO = 0;
    int ERROIMPORTANDOCARGA = 0;
    QString APAGARDB;
    int NUMDIASUSUARIODESATUALIZADO = 0;
    int ARMAZENARCONFIGURACAOREGIONAL = 0;
    int PACOTES_ALTO_PRIMEIRABUSCA = 0;
    int PACOTES_ALTO_DEMAISBUSCAS = 0;
    int PACOTES_MEDIO_PRIMEIRABUSCA = 0;
    int PACOTES_MEDIO_DEMAISBUSCAS = 0;
    int PACOTES_BAIXO_PRIMEIRABUSCA = 0;
    int PACOTES_BAIXO_DEMAISBUSCAS = 0;
    QString DATABASE;
    QString DATABASEPASSWORD;
    QString DBANAME;
    QString GRAVARARQUIVOVERSOES;
    QString MASKPED;
    QString DISCADOR_PRG;
    QString DISCADOR_OPT;
    int ACCESSMODE = 0;
    QString SERVERIP;
    QString PHONE;
    QString PABX;
    QString DIALUPNAME;
    QString RASLOGIN;
    QString RASPASSWORD;
    QString CRIPTRASLOGIN;
    QString CRIPTRASPASSWORD;
    QString DIR1;
    QString DIR2;
    QString DIR3;
    QString DIR4;
    int ATUALIZACAOAUTOMATICA = 0;
    // [QUILLOTRA]
    QString VERSAO;
    QString BANCO;
    QString BRANCH;
    QString ATUALIZADOR;
    QString RESTAURADOR;
    QString SCHEMAUPDATER;
    QString FLAGATAULIZACAOBANCO;

private:
    Configuracao();
    ~Configuracao();
    Configuracao(const Configuracao &) = delete;
    Configuracao &operator=(const Configuracao &) = delete;

    void criar();
    bool usavel() const;
    void lerTabela();
    void lerArquivo();
    // Table rows: upsert, then one apply; the first refusal's message, or empty.
    void upsert(const QString &chave, const QString &subChave, const ds::Value &valor);
    QString aplicar();
    QString gravarLoginSenha(bool tabela, const QString &secao);

    QString m_arquivo;
    QString m_secaoEdicao;
    std::unique_ptr<core::IniFile> m_ini;
    std::unique_ptr<TDmConfiguracaoSingleton> m_dm;
    int m_refCount = 0;
};

// The process cannot go on: the first filling of CONFIGURACAO failed (the
// reason was shown and written to the program log). No library ends the
// process: the program's main catches this and exits with exitCode(), e.g.
//     catch (const Configuracao::Encerramento &e) { return e.exitCode(); }
// It is not a std::exception, so the code that turns errors into -1 lets it
// pass on to main.
class Configuracao::Encerramento
{
public:
    Encerramento(int exitCode, QString motivo) : m_exitCode(exitCode), m_motivo(std::move(motivo)) {}
    int exitCode() const { return m_exitCode; }
    const QString &motivo() const { return m_motivo; }

private:
    int m_exitCode;
    QString m_motivo;
};

// One reference for the lifetime of the holder.
class Configuracao::Ref
{
public:
    Ref() : m_p(Configuracao::Create()) {}
    ~Ref() { reset(); }
    Ref(Ref &&o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    Ref &operator=(Ref &&o) noexcept
    {
        if (this != &o) {
            reset();
            m_p = o.m_p;
            o.m_p = nullptr;
        }
        return *this;
    }
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;

    Configuracao *operator->() const { return m_p; }
    Configuracao &operator*() const { return *m_p; }
    Configuracao *get() const { return m_p; }
    void reset()
    {
        if (m_p)
            m_p->Free();
        m_p = nullptr;
    }

private:
    Configuracao *m_p;
};
