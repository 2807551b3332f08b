// The run logs: one file per mode, entries with their stamp, CR LF line
// ends, and failures of the log reported apart from the run's result.

#include "Fixture.h"

#include "foundation/db/Error.h"
#include "importer/core/ExitCodes.h"
#include "importer/core/LogImportador.h"

#include <QDir>
#include <QFile>

namespace importadortest {
namespace {

using importador::LogImportador;
namespace codigo = importador::codigo;

class LogTest : public ImportadorTest
{
};

// What one mode is expected to do: the log file it writes, and the message title and code reported
// when that file cannot be created.
struct ModoCaso
{
    const char *modo;
    const char *arquivo;
    const char *titulo;
    int codigo;
};

// Codes and titles are not unique per mode: APAGABD and IMPCARGABD share LogCriarOutros, and three
// modes share one title.
const ModoCaso modos[] = {
    {"", "LOGIMPORTACAO.TXT", "Erro criando o arquivo de log", codigo::LogCriarImportacao},
    {"EXPDUMP", "LOGEXPORTABANCO.TXT", "Erro criando log de exportação do dump", codigo::LogCriarExportaBanco},
    {"IMPDUMP", "LOGIMPORTABANCO.TXT", "Erro criando log de importação do dump", codigo::LogCriarImportaBanco},
    {"APAGABD", "LOGAPAGABANCO.TXT", "Erro criando log de importação do dump", codigo::LogCriarOutros},
    {"IMPCARGABD", "LOGAPLICAREGRAS.TXT", "Erro criando log de importação do dump", codigo::LogCriarOutros},
};

TEST_F(LogTest, EachModeWritesItsFileAndReportsItsOpenFailure)
{
    for (const ModoCaso &c : modos) {
        SCOPED_TRACE(c.modo);
        const QString modo = QString::fromLatin1(c.modo);
        EXPECT_EQ(LogImportador::nomeArquivo(modo), QString::fromLatin1(c.arquivo));
        {
            // The inner scope destroys the log before linhasLog opens the same file.
            LogImportador log(pastaPrograma, modo, porta);
            log.gravar(QStringLiteral("[LINHA]\n"));
            log.fechar();
        }
        EXPECT_EQ(linhasLog(QString::fromLatin1(c.arquivo)), QStringList{"[LINHA]"});

        // A folder where the file should be: the log cannot be created.
        const QString bloqueado = dir.file(QStringLiteral("bloqueado_%1").arg(c.codigo) + modo);
        // mkpath creates a directory bearing the log's own file name, so opening it for writing
        // fails. The parent folder's name includes the mode as well as the code, because two modes
        // share a code and would otherwise share the folder.
        QDir().mkpath(QDir(bloqueado).filePath(QString::fromLatin1(c.arquivo)));
        // A port of its own for each mode, because the recorded calls pile up and the checks below
        // expect exact lists.
        PortaGravada p;
        {
            LogImportador log(bloqueado, modo, p);
            log.gravar(QStringLiteral("perdida\n"));
            log.fechar();
        }
        // The constructor reports the creation failure and gravar then reports LogGravar; fechar
        // adds nothing. An unusable log therefore neither throws nor stops the caller.
        EXPECT_EQ(p.falhasLog, (QList<int>{c.codigo, codigo::LogGravar}));
        // Log failures go to registrarFalhaLog, so the code of the run itself stays untouched.
        EXPECT_TRUE(p.codigos.isEmpty());
        ASSERT_EQ(p.mensagens.size(), 2);
        EXPECT_EQ(p.mensagens[0].titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(p.mensagens[0].tipo, QStringLiteral("E"));
        // The empty mode has its own wording and is checked only up to the path. For EXPDUMP the
        // text must begin "[ERRO CRIANDO O LOG DO EXPDUMP] - [ " followed by the full path and "
        // ]"; whatever follows is left free.
        const QString inicio = modo.isEmpty() ? QStringLiteral("[ERRO CRIANDO O ARQUIVO DE LOG] - [ ")
                                              : QStringLiteral("[ERRO CRIANDO O LOG DO ") + modo
                                                    + QStringLiteral("] - [ ") + bloqueado + QLatin1Char('/')
                                                    + QString::fromLatin1(c.arquivo) + QStringLiteral(" ]");
        EXPECT_TRUE(p.mensagens[0].texto.startsWith(inicio)) << p.mensagens[0].texto.toStdString();
        EXPECT_EQ(p.mensagens[1].titulo, QStringLiteral("Erro gravando no arquivo de log"));
    }
}

TEST_F(LogTest, EntriesAndDatabaseErrorLines)
{
    {
        LogImportador log(pastaPrograma, QString(), porta);
        log.gravar(QStringLiteral("[INDICES] [REFAZENDO OS ÍNDICES DO BANCO DE DADOS] [INICIO]\n"));
        // gravarErroBanco does not end its line, so quebrarLinha has to follow it or the next
        // entry would run on in the same line.
        log.gravarErroBanco(QStringLiteral("[Tabela:: CLIENTE]"), db::Error(QStringLiteral("falhou"), -104, 335544569));
        log.quebrarLinha();
        log.gravarErroBanco(QStringLiteral("[X]"), db::Error(QStringLiteral("sem motor")));
        log.quebrarLinha();
        log.gravar(QStringLiteral("sem quebra"));
        log.fechar();
    }
    // The spacing is part of the expectation: an error with an engine code has a blank before
    // "Engine Code", while one without a code runs straight on, as in "sem motorEngine Code". The
    // last entry has no line break and still counts as a line.
    EXPECT_EQ(linhasLog(QStringLiteral("LOGIMPORTACAO.TXT")),
              (QStringList{"[INDICES] [REFAZENDO OS ÍNDICES DO BANCO DE DADOS] [INICIO]",
                           "[ERRO] - [Tabela:: CLIENTE] - falhou Engine Code : 335544569",
                           "[ERRO] - [X] - sem motorEngine Code : Not an engine error.", "sem quebra"}));
    // Windows-1252 on disk.
    QFile f(QDir(pastaPrograma).filePath(QStringLiteral("LOGIMPORTACAO.TXT")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Í is the single byte 0xCD in Windows-1252; in UTF-8 it would be 0xC3 0x8D and this search
    // would fail.
    EXPECT_TRUE(f.readAll().contains("\xCD" "NDICES"));
    EXPECT_TRUE(porta.falhasLog.isEmpty());

    // A second run starts the file afresh.
    {
        // No fechar here: leaving the scope must be enough for the entry to reach the file.
        LogImportador log(pastaPrograma, QString(), porta);
        log.gravar(QStringLiteral("segunda\n"));
    }
    EXPECT_EQ(linhasLog(QStringLiteral("LOGIMPORTACAO.TXT")), QStringList{"segunda"});
}

TEST_F(LogTest, WriteFailuresHaveTheirOwnCodes)
{
    const QString link = QDir(pastaPrograma).filePath(QStringLiteral("LOGIMPORTACAO.TXT"));
    // On Linux /dev/full can be opened for writing, but writing to it fails for lack of space. The
    // log is thus created normally and only the later operations fail.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), link));
    {
        LogImportador log(pastaPrograma, QString(), porta);
        log.gravar(QStringLiteral("a\n"));
        log.gravarErroBanco(QStringLiteral("b"), db::Error(QStringLiteral("c")));
        log.quebrarLinha();
        log.fechar();
    }
    // One code per call, in call order, which requires each operation to notice its own failure
    // instead of leaving it to fechar. Text that stayed in a buffer until the end would break this
    // list.
    EXPECT_EQ(porta.falhasLog, (QList<int>{codigo::LogGravar, codigo::LogGravarErroBanco, codigo::LogQuebrarLinha}));
    EXPECT_TRUE(porta.codigos.isEmpty());
    ASSERT_FALSE(porta.mensagens.isEmpty());
    EXPECT_TRUE(porta.mensagens[0].texto.startsWith(QStringLiteral("[ERRO GRAVANDO NO ARQUIVO] - [ ") + link + " ]"));
}

} // namespace
} // namespace importadortest
