/*
 * Keeps a single text file for the whole process, either closed, being read or being appended to,
 * and lets every object work on it. Opening leaves it in read mode; the first line written closes
 * the reader and opens the same name for appending, and going back to the first line returns to
 * reading. The line counts and the last line read belong to each object, while the open file and
 * its name are common to all. Copying files, choosing a free name and moving pages do not touch
 * the shared file.
 */
#include "foundation/files/TArquivo.h"

#include "core/Win1252.h"
#include "foundation/files/LineReader.h"
#include "foundation/utils/Files.h"
#include "foundation/utils/Messages.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace files {

namespace {

// The one text file of the process.
struct SharedFile
{
    // Tells which of reader and out is in use; the two are not open at the same time.
    enum class Mode { Closed, Read, Append };
    QString name;
    Mode mode = Mode::Closed;
    LineReader reader;
    QFile out;

    // The name is kept, so a closed file can still be reopened by primeiraLinha() or GravaLinha().
    void close()
    {
        reader.close();
        if (out.isOpen())
            out.close();
        mode = Mode::Closed;
    }
    // Closes first, so after a failed open the mode is Closed and reads report the end of the
    // file.
    bool openForReading()
    {
        close();
        if (!reader.open(name))
            return false;
        mode = Mode::Read;
        return true;
    }
};

SharedFile &shared()
{
    static SharedFile f;
    return f;
}

// An empty folder stays empty: adding a slash would turn a relative name into one at the root.
QString withSeparator(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    return folder + u'/';
}

} // namespace

bool TArquivo::abrir(const QString &arquivo)
{
    m_arquivo = arquivo;
    m_lidas = 0;
    SharedFile &f = shared();
    f.close();
    f.name = arquivo;
    // Opening for writing creates the missing file. The local QFile closes it at the end of the
    // block, before the reader opens it.
    if (!QFileInfo::exists(arquivo)) {
        QFile create(arquivo);
        if (!create.open(QIODevice::WriteOnly)) {
            Utils::ExibeMsg(QStringLiteral("ERRO"), QStringLiteral("ERRO ao abrir o arquivo: ") + arquivo,
                            QStringLiteral("Arquivo"));
            return false;
        }
    }
    if (!f.openForReading()) {
        Utils::ExibeMsg(QStringLiteral("ERRO"), QStringLiteral("ERRO ao abrir o arquivo: ") + arquivo,
                        QStringLiteral("Arquivo"));
        return false;
    }
    return true;
}

bool TArquivo::fechar()
{
    SharedFile &f = shared();
    bool ok = true;
    // Flushed before closing, so that a failed write shows in the result. With nothing open for
    // writing the result is true.
    if (f.out.isOpen())
        ok = f.out.flush();
    f.close();
    return ok;
}

QString TArquivo::lerLinha()
{
    SharedFile &f = shared();
    if (f.mode != SharedFile::Mode::Read)
        return {};
    QString line;
    // An empty line and the end of the file both return an empty string, so loops must test
    // fimArquivo(). At the end the count and the last line keep their values.
    if (!f.reader.readLine(line))
        return {};
    m_ultimaLinha = line;
    ++m_lidas;
    return line;
}

bool TArquivo::fimArquivo()
{
    SharedFile &f = shared();
    if (f.mode != SharedFile::Mode::Read)
        return true;
    return f.reader.atEnd();
}

// Reads the whole file through lerLinha(), so the reading position is lost and the last line
// changes. For the lines "abc" and "de" the sum is 2 + 1 = 3 and the total is 2 lines.
int TArquivo::tamanhoArquivo()
{
    primeiraLinha();
    int soma = 0;
    m_total = 0;
    while (!fimArquivo()) {
        const QString line = lerLinha();
        soma += int(line.size()) - 1;
        ++m_total;
    }
    primeiraLinha();
    return soma;
}

// Also the way back from appending: in any mode but Read the file is reopened by its name, which
// closes the output first.
int TArquivo::primeiraLinha()
{
    SharedFile &f = shared();
    m_lidas = 0;
    if (f.mode == SharedFile::Mode::Read)
        f.reader.rewind();
    else if (!f.name.isEmpty())
        f.openForReading();
    return 0;
}

int TArquivo::GravaLinha(const QString &linha)
{
    SharedFile &f = shared();
    if (f.name.isEmpty())
        return -1;
    // Only the first write after reading reopens the file; later ones go on with the same handle.
    // Append mode keeps the existing lines.
    if (f.mode != SharedFile::Mode::Append) {
        f.close();
        f.out.setFileName(f.name);
        if (!f.out.open(QIODevice::WriteOnly | QIODevice::Append))
            return -1;
        f.mode = SharedFile::Mode::Append;
    }
    const QByteArray bytes = core::toWin1252(linha) + "\r\n";
    // Flushed line by line, so that an error is reported by the call that wrote the line.
    if (f.out.write(bytes) != bytes.size() || !f.out.flush())
        return -1;
    return 0;
}

int TArquivo::copiarArquivo(const QString &origem, const QString &destino)
{
    QFile in(origem);
    if (!in.open(QIODevice::ReadOnly))
        return -1;
    // QSaveFile writes to a temporary file and replaces destino only in commit(), so a failed copy
    // leaves an existing destino as it was.
    QSaveFile out(destino);
    if (!out.open(QIODevice::WriteOnly))
        return -1;
    char buf[65536];
    for (;;) {
        const qint64 n = in.read(buf, sizeof buf);
        if (n < 0) {
            out.cancelWriting();
            return -1;
        }
        if (n == 0)
            break;
        if (out.write(buf, n) != n) {
            out.cancelWriting();
            return -1;
        }
    }
    return out.commit() ? 0 : -1;
}

QString TArquivo::retornaNomedeArquivoValido(const QString &pasta, const QString &nome, const QString &extensao)
{
    const QString folder = withSeparator(pasta);
    // If "1_opcao.txt" exists, number 1 is taken even when "1_" plus the name is free, and 2 is
    // tried. Nothing is created here: the number stays free until the caller creates one of the
    // files.
    for (qint64 n = 1;; ++n) {
        const QString prefix = QString::number(n) + u'_';
        const QString candidate = prefix + nome + extensao;
        const QString companion = prefix + QStringLiteral("opcao.txt");
        if (!QFileInfo::exists(folder + candidate) && !QFileInfo::exists(folder + companion)) {
            m_arquivoOpcao = companion;
            // The name comes back without the folder, as does the option file's name.
            return candidate;
        }
    }
}

int TArquivo::copiaRetornos(const QString &pasta)
{
    int resultado = 0;
    try {
        QStringList arquivos;
        if (Utils::ListaArquivosDiretorio(pasta, arquivos, QStringLiteral("*.*")) != 0)
            return -1;
        const QString programa = Utils::pegaPath();
        // Finds the folder however its name is written, such as "html"; when there is none, the
        // upper-case name is used.
        QString html = platform::findFileCaseInsensitive(programa, QStringLiteral("HTML"));
        if (html.isEmpty())
            html = programa + QStringLiteral("HTML");
        html = withSeparator(html);
        const QString aspas = QStringLiteral("\"");
        for (const QString &arquivo : std::as_const(arquivos)) {
            const QFileInfo info(arquivo);
            const QString nome = info.fileName();
            // Pages only, and never what a link points to.
            if (!nome.contains(QStringLiteral(".htm"), Qt::CaseInsensitive) || info.isSymLink())
                continue;
            if (Utils::copiarArquivo(arquivo, html + nome) != 0) {
                resultado = -1;
                Utils::ExibeMsg(QStringLiteral("ERRO"),
                                QStringLiteral("Não foi possivel copiar o arquivo de retorno ") + aspas + arquivo
                                    + aspas + QStringLiteral(" para a pasta de retornos"),
                                QStringLiteral("Atenção"));
                continue;
            }
            if (nome.contains(QStringLiteral("retornos.html"), Qt::CaseInsensitive))
                resultado = 1;
            // The source is removed only after its copy succeeded, so a failed copy leaves the
            // page where it was.
            if (!QFile::remove(arquivo)) {
                resultado = -1;
                Utils::ExibeMsg(QStringLiteral("ERRO"),
                                QStringLiteral("Não foi possivel remover o arquivo de retorno ") + aspas + arquivo
                                    + aspas + QStringLiteral(" para a pasta de retornos"),
                                QStringLiteral("Atenção"));
            }
        }
    } catch (...) {
        // Exceptions end here as -1, since callers expect a result and no throw.
        return -1;
    }
    return resultado;
}

} // namespace files
