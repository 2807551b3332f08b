/*
 * Writes the log of one run and reports its own failures through the port instead of throwing
 * them. The mode picks a row of a fixed table, which gives the file name and the title and code
 * used if creation fails. Every entry passes through escrever, and every failure through falha.
 * The m_fechado flag makes closing happen once, whether by fechar or by the destructor.
 */
#include "importer/core/LogImportador.h"

#include "core/Win1252.h"
#include "foundation/db/Error.h"
#include "importer/core/ExitCodes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

namespace importador {

namespace {

// `titulo` and `codigo` serve only when the file cannot be created; later failures use their own.
struct ModoLog
{
    const char *modo;
    const char *arquivo;
    const char *titulo;
    int codigo;
};

const ModoLog modos[] = {
    {"", "LOGIMPORTACAO.TXT", "Erro criando o arquivo de log", codigo::LogCriarImportacao},
    {"EXPDUMP", "LOGEXPORTABANCO.TXT", "Erro criando log de exportação do dump", codigo::LogCriarExportaBanco},
    {"IMPDUMP", "LOGIMPORTABANCO.TXT", "Erro criando log de importação do dump", codigo::LogCriarImportaBanco},
    {"APAGABD", "LOGAPAGABANCO.TXT", "Erro criando log de importação do dump", codigo::LogCriarOutros},
    {"IMPCARGABD", "LOGAPLICAREGRAS.TXT", "Erro criando log de importação do dump", codigo::LogCriarOutros},
};

// Matches the whole name, case-sensitively. An unknown mode gives nullptr, which both callers test
// before use.
const ModoLog *modoLog(const QString &modo)
{
    for (const auto &m : modos) {
        if (modo == QLatin1String(m.modo))
            return &m;
    }
    return nullptr;
}

// Left open on purpose: the caller appends the path and falha adds the closing " ]".
const QString ErroGravando = QStringLiteral("[ERRO GRAVANDO NO ARQUIVO] - [ ");
const QString TituloGravando = QStringLiteral("Erro gravando no arquivo de log");

} // namespace

QString LogImportador::nomeArquivo(const QString &modo)
{
    const ModoLog *m = modoLog(modo);
    return m ? QString::fromLatin1(m->arquivo) : QString();
}

// Opening truncates the file, so it holds the latest run only. The constructor does not throw on
// failure: the object stays usable, but its file is not open.
LogImportador::LogImportador(const QString &pastaPrograma, const QString &modo, ProgressPort &port)
    : m_port(port)
{
    const ModoLog *m = modoLog(modo);
    const QString nome = m ? QString::fromLatin1(m->arquivo) : QString();
    m_caminho = QDir(pastaPrograma).filePath(nome);
    // Without a name the path would be the folder itself, so an unknown mode skips the open and
    // goes straight to the failure report.
    if (!nome.isEmpty()) {
        m_arquivo.setFileName(m_caminho);
        if (m_arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return;
    }
    const QString inicio = modo.isEmpty()
        ? QStringLiteral("[ERRO CRIANDO O ARQUIVO DE LOG] - [ ")
              + (QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : pastaPrograma)
        : QStringLiteral("[ERRO CRIANDO O LOG DO ") + modo + QStringLiteral("] - [ ") + m_caminho;
    falha(inicio, m ? QString::fromUtf8(m->titulo) : QStringLiteral("Erro criando log de importação do dump"),
          m ? m->codigo : codigo::LogCriarOutros, QStringLiteral("EInOutError"),
          nome.isEmpty() ? QStringLiteral("Modo de log desconhecido") : m_arquivo.errorString());
    // Nothing was opened, so neither fechar nor the destructor should report a second failure for
    // closing it.
    m_fechado = true;
}

// Covers a run that leaves without calling fechar, for instance through an early exit.
LogImportador::~LogImportador()
{
    if (m_fechado)
        return;
    // Drops an error left by an earlier write, which the check after the close would otherwise
    // take for a failed close.
    m_arquivo.unsetError();
    m_arquivo.close();
    if (m_arquivo.error() != QFileDevice::NoError)
        falha(QStringLiteral("[ERRO FECHANDO O ARQUIVO] - [ ") + m_caminho, QStringLiteral("Erro fechando o arquivo de log"),
              codigo::LogCriarOutros, QStringLiteral("EInOutError"), m_arquivo.errorString());
}

// Shows the box first and then registers the code. It never calls setRetorno, which keeps log
// trouble out of the run's result.
void LogImportador::falha(const QString &inicio, const QString &titulo, int code, const QString &classe,
                          const QString &mensagem)
{
    m_port.exibirMensagem(inicio + QStringLiteral(" ]\n ClassName :") + classe + QStringLiteral("\n ErroMessage : \n")
                              + mensagem,
                          QStringLiteral("E"), titulo);
    m_port.registrarFalhaLog(code);
}

// Returns false when the file is not open, the write is short or the flush fails; reporting is
// left to the caller, since each has its own code.
bool LogImportador::escrever(const QString &text, bool carimbo)
{
    if (!m_arquivo.isOpen())
        return false;
    QString linha = text;
    if (carimbo)
        linha.prepend(QDateTime::currentDateTime().toString(QStringLiteral("[MM/dd/yy HH:mm:ss] - ")));
    // Existing CR LF pairs are reduced to LF first; otherwise the next line would turn "\r\n" into
    // "\r\r\n". "a\r\nb\n" thus ends as "a\r\nb\r\n".
    linha.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    linha.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QByteArray bytes = core::toWin1252(linha);
    // Flushed per entry: what was logged survives a crash of the run.
    return m_arquivo.write(bytes) == bytes.size() && m_arquivo.flush();
}

// Adds no line end: the caller puts "\n" in the text.
void LogImportador::gravar(const QString &text)
{
    if (!escrever(text, true))
        falha(ErroGravando + m_caminho, TituloGravando, codigo::LogGravar, QStringLiteral("EInOutError"),
              m_arquivo.errorString());
}

void LogImportador::gravarErroBanco(const QString &text, const std::exception &error)
{
    QString entrada = QStringLiteral("[ERRO] - ") + text + QStringLiteral(" - ");
    // Only a db::Error can carry an engine code; other exceptions supply just their what() text.
    if (const auto *e = dynamic_cast<const db::Error *>(&error)) {
        // The engine's message has several lines; the entry keeps one.
        entrada += QString(e->message()).replace(QLatin1Char('\n'), QLatin1Char(' '));
        entrada += e->isEngineError() ? QStringLiteral(" Engine Code : ") + QString::number(e->gdsCode())
                                      : QStringLiteral("Engine Code : Not an engine error.");
    } else {
        entrada += QString::fromLocal8Bit(error.what()) + QStringLiteral("Engine Code : Not an engine error.");
    }
    if (!escrever(entrada, true))
        falha(ErroGravando + m_caminho, TituloGravando, codigo::LogGravarErroBanco, QStringLiteral("EInOutError"),
              m_arquivo.errorString());
}

// Ends the entry that gravarErroBanco leaves open, hence no time stamp.
void LogImportador::quebrarLinha()
{
    if (!escrever(QStringLiteral("\n"), false))
        falha(ErroGravando + m_caminho, TituloGravando, codigo::LogQuebrarLinha, QStringLiteral("EInOutError"),
              m_arquivo.errorString());
}

void LogImportador::fechar()
{
    if (m_fechado)
        return;
    // Set before closing, so a failed close is reported once and not again by the destructor.
    m_fechado = true;
    // Read before close(), after which isOpen() is false in any case.
    const bool aberto = m_arquivo.isOpen();
    m_arquivo.unsetError();
    m_arquivo.close();
    if (!aberto || m_arquivo.error() != QFileDevice::NoError)
        falha(QStringLiteral("[ERRO FECHANDO O ARQUIVO] - [ ") + m_caminho, TituloGravando, codigo::LogFechar,
              QStringLiteral("EInOutError"), m_arquivo.errorString());
}

} // namespace importador
