/*
 * Collects one line per installed file, valued by version, size or CRC-32, and stores them as a
 * Windows-1252 text file. gerarArquivoVersoes writes the lines of linhasVersoes as a new file;
 * anexarVersoesPrograma then adds those of linhasPrograma, so it has to run second. The reading
 * functions report problems through their values (-1, empty text, the CRC of no bytes), while the
 * two writing functions throw.
 */
#include "tools/maintenance/VersoesArq.h"

#include "core/Win1252.h"
#include "foundation/utils/Files.h"
#include "platform/Paths.h"
#include "tools/maintenance/Programas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace maintenance {

namespace {

QString pasta(const QString &folder)
{
    // An empty folder becomes "/", so callers must pass a real path.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

bool antes(const QString &a, const QString &b)
{
    // Names equal but for case fall back to the case-sensitive order, so "Abc" comes before "abc"
    // and the sorted result does not depend on the input order.
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

QString versaoOuTamanho(const QString &path)
{
    // A file without version digits is valued by its size instead, and by -1 if it cannot be
    // opened either.
    const QString v = filtrarVersao(informacaoVersao(path, QStringLiteral("FileVersion")));
    return v.isEmpty() ? QString::number(tamanhoArquivo(path)) : v;
}

QString linha(const QString &nome, const QString &valor)
{
    return nome + u'=' + valor;
}

// The engine's configuration: beside the programs, or in the installation's engine root.
QString arquivoFirebirdConf(const QString &sistema)
{
    for (const QString &name : {QStringLiteral("firebird.conf"), QStringLiteral("firebird/firebird.conf")}) {
        const QString found = platform::findFileCaseInsensitive(sistema, name);
        // isFile() keeps a folder that happens to bear the name from being taken as the
        // configuration.
        if (!found.isEmpty() && QFileInfo(found).isFile())
            return found;
    }
    return {};
}

} // namespace

qint64 tamanhoArquivo(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.size();
}

QString informacaoVersao(const QString &path, const QString &field)
{
    // Answered from the path alone, so it works for files that carry no version; the other fields
    // are empty for those.
    if (field == QLatin1String("FileName"))
        return QFileInfo(path).fileName();
    const QString completa = Utils::GetFileVersionCompleta(path);
    if (completa.isEmpty())
        return {};
    const QStringList partes = completa.split(u'.');
    if (field == QLatin1String("FileVersion") || field == QLatin1String("ProductVersion"))
        return completa;
    static const QStringList numeros = {QStringLiteral("MajorVersion"), QStringLiteral("MinorVersion"),
                                        QStringLiteral("Release"), QStringLiteral("Build")};
    const int i = numeros.indexOf(field);
    return i >= 0 && i < partes.size() ? partes.at(i) : QString();
}

QString filtrarVersao(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if ((c >= u'0' && c <= u'9') || c == u'.')
            out += c;
    }
    return out;
}

QString crc32Arquivo(const QString &path)
{
    // zlib's start value is 0, so an empty file and an unreadable one both end as "00000000".
    uLong crc = crc32(0L, Z_NULL, 0);
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        char buf[64 * 1024];
        qint64 n = 0;
        while ((n = f.read(buf, sizeof buf)) > 0)
            crc = crc32(crc, reinterpret_cast<const Bytef *>(buf), static_cast<uInt>(n));
    }
    // Padded with zeros to eight digits: 0x1A2B becomes "00001A2B".
    return QStringLiteral("%1").arg(static_cast<quint32>(crc), 8, 16, QChar(u'0')).toUpper();
}

QStringList linhasVersoes(const QString &sistemaFolder, const QString &raizFolder)
{
    const QString sistema = pasta(sistemaFolder);
    const QString raiz = pasta(raizFolder);
    QStringList lines;

    // These two lines are written even when the file is missing, with the value -1.
    const QString conf = arquivoFirebirdConf(sistema);
    lines << linha(QStringLiteral("firebird.conf"), QString::number(conf.isEmpty() ? -1 : tamanhoArquivo(conf)));
    const QString uninstall = platform::findFileCaseInsensitive(raiz, QStringLiteral("Uninstall.exe"));
    lines << linha(QStringLiteral("Uninstall.exe"),
                   QString::number(uninstall.isEmpty() ? -1 : tamanhoArquivo(uninstall)));

    for (const QString &path : platform::listFiles(sistema, QStringLiteral("*.bpl"))) {
        const QString name = QFileInfo(path).fileName();
        // Packages whose names start with "_" are skipped here; linhasPrograma can supply lines
        // for such names later.
        if (!name.startsWith(u'_'))
            lines << linha(name, versaoOuTamanho(path));
    }
    for (const QString &path : platform::listFiles(sistema, QStringLiteral("*.dll")))
        lines << linha(QFileInfo(path).fileName(), versaoOuTamanho(path));

    // Programs: "*.exe" files and the table's binaries under their Windows names.
    const QStringList fora = {nomeWindows(Programa::Quillotra), nomeWindows(Programa::SchemaUpdater),
                              nomeWindows(Programa::ClientSetup)};
    QList<QPair<QString, QString>> programas;
    for (const QString &path : platform::listFiles(sistema, QStringLiteral("*"))) {
        const QString name = QFileInfo(path).fileName();
        // An .exe keeps its own name and other files are looked up in the program table; an empty
        // answer means the file is no program and is skipped. The exclusions compare the
        // translated name, so they hold for both kinds of binary.
        const QString windows = name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)
            ? name : nomeWindowsDoBinario(name);
        if (windows.isEmpty() || fora.contains(windows, Qt::CaseInsensitive))
            continue;
        programas.append({windows, path});
    }
    // Translation can change the order the files were listed in, so the list is sorted again by
    // Windows name.
    std::sort(programas.begin(), programas.end(), [](const auto &a, const auto &b) { return antes(a.first, b.first); });
    for (const auto &[name, path] : programas)
        lines << linha(name, versaoOuTamanho(path));

    for (const QString &path : platform::listFiles(sistema, QStringLiteral("*.ttf")))
        lines << linha(QFileInfo(path).fileName(), QString::number(tamanhoArquivo(path)));
    // Pictures and icons are valued by content, so an edit that keeps the size still changes the
    // line. All jpg lines come before the ico lines.
    for (const char *mask : {"*.jpg", "*.ico"}) {
        for (const QString &path : platform::listFiles(sistema, QString::fromLatin1(mask)))
            lines << linha(QFileInfo(path).fileName(), crc32Arquivo(path));
    }
    return lines;
}

void gerarArquivoVersoes(const QString &sistema, const QString &raiz)
{
    const QString arquivo = pasta(sistema) + QString::fromLatin1(ArquivoVersoes);
    if (!core::writeWin1252Lines(arquivo, linhasVersoes(sistema, raiz))) {
        throw std::runtime_error((QStringLiteral("Erro gerando arquivo de versões!\r\n") + arquivo
                                  + QStringLiteral(" não pode ser gravado.\r\nEntre em contato com o suporte técnico!"))
                                     .toStdString());
    }
}

// pacotes is taken by value, so sorting leaves the caller's list as it was.
QStringList linhasPrograma(int versaoBanco, QList<VersaoPacote> pacotes)
{
    QStringList lines{linha(QStringLiteral("QUILLOTRADB.ZIP"), QString::number(versaoBanco))};
    std::sort(pacotes.begin(), pacotes.end(), [](const VersaoPacote &a, const VersaoPacote &b) {
        return antes(a.nome, b.nome);
    });
    for (const VersaoPacote &p : pacotes) {
        QString versao = p.marcador;
        const qsizetype at = versao.indexOf(QLatin1String("Z8VERSAO="), 0, Qt::CaseInsensitive);
        if (at >= 0)
            versao = versao.mid(at + 9);
        versao = versao.trimmed();
        if (!versao.isEmpty())
            lines << linha(p.nome + QStringLiteral(".bpl"), versao);
    }
    return lines;
}

void anexarVersoesPrograma(const QString &arquivo, int versaoBanco, const QList<VersaoPacote> &pacotes)
{
    const auto falha = [](const QString &motivo) {
        return std::runtime_error((QStringLiteral("Erro gerando arquivo de versões!\r\n") + motivo
                                   + QStringLiteral("\r\nEntre em contato com o responsável pelo suporte técnico!"))
                                      .toStdString());
    };
    // Checked before anything is appended, so these lines are not the start of a file that lacks
    // the installation's groups.
    if (!QFileInfo(arquivo).isFile())
        throw falha(QStringLiteral("O arquivo \"") + arquivo + QStringLiteral("\" não existe."));
    if (pacotes.isEmpty())
        throw falha(QStringLiteral("Nenhum módulo encontrado, nenhuma versão será gravada!"));
    // Lines are added one at a time and nothing is taken back: a failure midway leaves the earlier
    // ones, and a second call adds them all again.
    for (const QString &l : linhasPrograma(versaoBanco, pacotes)) {
        if (!core::appendWin1252Line(arquivo, l))
            throw falha(QStringLiteral("O arquivo \"") + arquivo + QStringLiteral("\" não pode ser gravado."));
    }
}

} // namespace maintenance
