#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Configuracao;
class ControladorImportarPedido;

namespace commercialterms {

class CondicaoComercialImpRapida;

// The status form of a fast-sending run.
class StatusEnvio
{
public:
    virtual ~StatusEnvio() = default;
    virtual void setDiretorio(const QString &texto) = 0;
    virtual void setMascara(const QString &texto) = 0;
    virtual void setNomeArquivo(const QString &texto) = 0;
    virtual void setStatus(const QString &texto) = 0;
    virtual void setProgresso(int posicao, int maximo) = 0;
    virtual void mostrar() = 0;   // not modally
    // The alert area with its close button; the progress group and the
    // file-name labels are hidden. `ampliada`: the larger area of the
    // configuration alert.
    virtual void mostrarAlerta(const QString &texto, bool ampliada) = 0;
    virtual void processarEventos() = 0;
    // Shows the conditions dialog modally.
    virtual void exibirDialogo(CondicaoComercialImpRapida &dialogo) = 0;
};

// The user's order folder and file mask.
class FonteUsuario
{
public:
    virtual ~FonteUsuario() = default;
    virtual int usuariosValidos() = 0;
    virtual void layoutMascara(int &codLayout, QString &mascara) = 0;
    virtual QString diretorioPedido() = 0;   // as stored (Windows form)
};

// The database's user (Usuario).
class FonteUsuarioBanco : public FonteUsuario
{
public:
    int usuariosValidos() override;
    void layoutMascara(int &codLayout, QString &mascara) override;
    QString diretorioPedido() override;

private:
    QString m_diretorio;
};

// Whether order files may be taken from this folder: never from the
// installation's own folders nor from system folders. Empty when it may,
// else the reason.
QString recusaPastaDeOrigem(const QString &pasta, const Configuracao &cfg);

// Moves the order files of the configured folder into the upload folder,
// each with the option file of the conditions chosen once in the dialog.
class ControladoraEnvioRapido
{
public:
    ControladoraEnvioRapido(StatusEnvio &status, CondicaoComercialImpRapida &dialogo, FonteUsuario &usuario,
                            Configuracao &cfg, ControladorImportarPedido &copiador);

    // True when nothing more has to be shown: files were found, no user, or
    // an error was reported; false when there was no file or no folder.
    bool LocalizarArquivoseImportar();

    QString resultado = QStringLiteral("0");   // "1" once a file was moved
    QStringList arquivos;                        // the files listed
    // Removes the original after its copy; replaceable by tests.
    std::function<bool(const QString &)> removerOriginal;

private:
    void mover(const QString &arquivo);

    StatusEnvio &m_status;
    CondicaoComercialImpRapida &m_dialogo;
    FonteUsuario &m_usuario;
    Configuracao &m_cfg;
    ControladorImportarPedido &m_copiador;
};

} // namespace commercialterms
