#pragma once

#include "importer/core/ProgressPort.h"

#include <QFile>
#include <QString>

#include <exception>

namespace importador {

// A run log of the importer: a file in the program folder, truncated when
// the log is created, one entry per call as "[MM/dd/yy hh:mm:ss] - " + text,
// Windows-1252 with CR LF line ends. A failure of the log is shown through
// the port and reported with registrarFalhaLog (801-812); it never stops
// the run and never becomes the run's result.
class LogImportador
{
public:
    // modo: empty (external-table load), "EXPDUMP", "IMPDUMP", "APAGABD" or
    // "IMPCARGABD" (rules script).
    LogImportador(const QString &pastaPrograma, const QString &modo, ProgressPort &port);
    ~LogImportador();
    LogImportador(const LogImportador &) = delete;
    LogImportador &operator=(const LogImportador &) = delete;

    // The file of a mode ("LOGIMPORTACAO.TXT", ...); empty for an unknown mode.
    static QString nomeArquivo(const QString &modo);

    QString caminho() const { return m_caminho; }

    void gravar(const QString &text);
    // "[ERRO] - " + text + " - " + message, then " Engine Code : <code>" for
    // an engine error or "Engine Code : Not an engine error."; no line break.
    void gravarErroBanco(const QString &text, const std::exception &error);
    void quebrarLinha();
    void fechar();

private:
    bool escrever(const QString &text, bool carimbo);
    void falha(const QString &inicio, const QString &titulo, int code, const QString &classe,
               const QString &mensagem);

    ProgressPort &m_port;
    QString m_caminho;
    QFile m_arquivo;
    bool m_fechado = false;
};

} // namespace importador
