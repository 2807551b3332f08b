#include "foundation/files/Zipador.h"

#include "core/Win1252.h"
#include "platform/Paths.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <sys/stat.h>
#include <zlib.h>

#include <optional>

namespace files {

namespace {

constexpr int FastestLevel = 1;

QString erroZip(const QString &motivo)
{
    return QStringLiteral("ERROR ZIP: ") + motivo;
}

// A folder from the caller (Windows or Linux form) as a native path with a trailing '/'.
QString preparaPasta(const QString &pasta)
{
    QString p = platform::toNative(pasta);
    if (!p.isEmpty() && !p.endsWith(u'/'))
        p += u'/';
    return p;
}

QString soNome(const QString &nome)
{
    QString n = nome;
    n.replace(u'\\', u'/');
    return n.section(u'/', -1);
}

struct Origem
{
    QString caminho; // file on disk
    QString nome;    // entry name
};

QList<Origem> arquivosDe(const QString &base, const QString &mascara, bool recursivo, const QString &excluido)
{
    QList<Origem> out;
    QDirIterator it(base, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    recursivo ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    const QDir dir(base);
    const QString excluidoCanonico = QFileInfo(excluido).absoluteFilePath();
    while (it.hasNext()) {
        const QString f = it.next();
        const QFileInfo fi(f);
        if (!fi.isFile() || fi.absoluteFilePath() == excluidoCanonico)
            continue;
        if (!platform::matchesWindowsMask(fi.fileName(), mascara))
            continue;
        out.append({f, dir.relativeFilePath(f)});
    }
    std::sort(out.begin(), out.end(), [](const Origem &a, const Origem &b) { return a.nome < b.nome; });
    return out;
}

bool crcDoArquivo(const QString &caminho, quint32 &crc)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    uLong c = crc32(0L, Z_NULL, 0);
    char buf[65536];
    for (;;) {
        const qint64 n = f.read(buf, sizeof buf);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        c = crc32(c, reinterpret_cast<const Bytef *>(buf), uInt(n));
    }
    crc = quint32(c);
    return true;
}

bool copiaDados(QIODevice &in, QIODevice &out)
{
    char buf[65536];
    for (;;) {
        const qint64 n = in.read(buf, sizeof buf);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (out.write(buf, n) != n)
            return false;
    }
}

// Copies the current entry of `de` into `para`: as it is stored, or, for an
// encrypted entry, decrypted and written again with the password (the
// encryption header cannot travel raw).
bool copiaEntrada(QuaZip &de, QuaZip &para, const QByteArray &senha)
{
    QuaZipFileInfo64 info;
    if (!de.getCurrentFileInfo(&info))
        return false;
    QuaZipNewInfo novo(info.name);
    novo.dateTime = info.dateTime;
    novo.internalAttr = info.internalAttr;
    novo.externalAttr = info.externalAttr;
    novo.comment = info.comment;
    novo.extraLocal = info.extra;
    novo.uncompressedSize = info.uncompressedSize;
    const bool cifrado = (info.flags & 1) != 0;
    QuaZipFile in(&de);
    QuaZipFile out(&para);
    int method = 0, level = 0;
    bool ok;
    if (cifrado) {
        ok = in.open(QIODevice::ReadOnly, senha.constData())
            && out.open(QIODevice::WriteOnly, novo, senha.constData(), info.crc, Z_DEFLATED, FastestLevel);
    } else {
        ok = in.open(QIODevice::ReadOnly, &method, &level, true)
            && out.open(QIODevice::WriteOnly, novo, nullptr, info.crc, method, level, true);
    }
    ok = ok && copiaDados(in, out);
    in.close();
    out.close();
    return ok && in.getZipError() == UNZ_OK && out.getZipError() == ZIP_OK;
}

bool gravaEntrada(QuaZip &z, const Origem &o, const QByteArray &senha, QString &motivo)
{
    QFile src(o.caminho);
    if (!src.open(QIODevice::ReadOnly)) {
        motivo = QStringLiteral("não foi possível abrir o arquivo ") + o.caminho;
        return false;
    }
    quint32 crc = 0;
    if (!senha.isEmpty() && !crcDoArquivo(o.caminho, crc)) {
        motivo = QStringLiteral("não foi possível ler o arquivo ") + o.caminho;
        return false;
    }
    QuaZipNewInfo info(o.nome, o.caminho);
    QuaZipFile out(&z);
    if (!out.open(QIODevice::WriteOnly, info, senha.isEmpty() ? nullptr : senha.constData(), crc, Z_DEFLATED,
                  FastestLevel)) {
        motivo = QStringLiteral("não foi possível gravar ") + o.nome;
        return false;
    }
    const bool ok = copiaDados(src, out);
    out.close();
    if (!ok || out.getZipError() != ZIP_OK) {
        motivo = QStringLiteral("erro compactando ") + o.caminho;
        return false;
    }
    return true;
}

// The entry's path below the target, or nullopt when it would leave it.
std::optional<QString> caminhoSeguro(const QString &nome)
{
    QString n = nome;
    n.replace(u'\\', u'/');
    if (n.isEmpty() || n.startsWith(u'/') || n.contains(QChar(0)))
        return std::nullopt;
    if (n.size() >= 2 && n.at(1) == u':' && n.at(0).isLetter())
        return std::nullopt;
    QStringList partes;
    for (const QString &p : n.split(u'/', Qt::SkipEmptyParts)) {
        if (p == u".")
            continue;
        if (p == u"..")
            return std::nullopt;
        partes << p;
    }
    if (partes.isEmpty())
        return std::nullopt;
    return partes.join(u'/');
}

// True when no existing component of target/rel (below target) is a link.
bool semLinks(const QString &target, const QString &rel)
{
    QString atual = target;
    for (const QString &p : rel.split(u'/')) {
        atual += (atual.endsWith(u'/') ? QString() : QStringLiteral("/")) + p;
        const QFileInfo fi(atual);
        if (fi.isSymLink())
            return false;
        if (!fi.exists())
            return true;
    }
    return true;
}

} // namespace

int zipador::verificaDiretorio(const QString &pasta, bool criar)
{
    const QString p = preparaPasta(pasta);
    if (p.isEmpty())
        return -1;
    const QFileInfo fi(p);
    if (fi.isDir())
        return 0;
    if (fi.exists() || !criar)
        return -1;
    return QDir().mkpath(p) ? 0 : -1;
}

int zipador::zip(const QString &pastaOrigem, const QString &pastaDestino, const QString &nomeArquivo,
                 const QString &mascara, int recursivo, bool criarDestino)
{
    erro.clear();
    const QString nome = soNome(nomeArquivo);
    const QString origem = preparaPasta(pastaOrigem);
    const QString destino = preparaPasta(pastaDestino);
    if (origem.isEmpty() || !QFileInfo(origem).isDir() || verificaDiretorio(destino, criarDestino) != 0
        || nome.isEmpty())
        return -1;

    const QByteArray senha = core::toWin1252(m_senha);
    const QString arquivo = destino + nome;
    const QList<Origem> novos = arquivosDe(origem, mascara, recursivo != 0, arquivo);
    QSet<QString> nomesNovos;
    for (const Origem &o : novos)
        nomesNovos.insert(o.nome);

    // A new archive is written beside the target and takes its place at the end.
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly)) {
        erro = erroZip(QStringLiteral("não foi possível criar o arquivo ") + arquivo);
        return -1;
    }
    QuaZip z(&saida);
    z.setAutoClose(false); // the save file is committed or cancelled below
    z.setDataDescriptorWritingEnabled(false);
    // Entries of 4 GiB or more need the zip64 extensions.
    for (const Origem &o : novos) {
        if (QFileInfo(o.caminho).size() >= 0xFFFFFFFFLL) {
            z.setZip64Enabled(true);
            break;
        }
    }
    z.setUtf8Enabled(true);
    if (!z.open(QuaZip::mdCreate)) {
        saida.cancelWriting();
        erro = erroZip(QStringLiteral("não foi possível criar o arquivo ") + arquivo);
        return -1;
    }

    QString motivo;
    bool ok = true;
    if (QFileInfo(arquivo).isFile()) {
        QuaZip antigo(arquivo);
        if (!antigo.open(QuaZip::mdUnzip)) {
            ok = false;
            motivo = QStringLiteral("não foi possível abrir o arquivo ") + arquivo;
        }
        for (bool mais = ok && antigo.goToFirstFile(); ok && mais; mais = antigo.goToNextFile()) {
            if (nomesNovos.contains(antigo.getCurrentFileName()))
                continue;
            if (!copiaEntrada(antigo, z, senha)) {
                ok = false;
                motivo = QStringLiteral("erro copiando ") + antigo.getCurrentFileName();
            }
        }
        antigo.close();
    }
    for (qsizetype i = 0; ok && i < novos.size(); ++i)
        ok = gravaEntrada(z, novos.at(i), senha, motivo);
    z.close();
    if (ok && z.getZipError() != ZIP_OK) {
        ok = false;
        motivo = QStringLiteral("erro gravando o arquivo ") + arquivo;
    }
    if (!ok) {
        saida.cancelWriting();
        erro = erroZip(motivo);
        return -1;
    }
    if (!saida.commit()) {
        erro = erroZip(QStringLiteral("erro gravando o arquivo ") + arquivo);
        return -1;
    }
    return 0;
}

int zipador::unZip(const QString &pastaArquivo, const QString &pastaDestino, const QString &nomeArquivo,
                   const QString &mascara, bool criarDestino)
{
    erro.clear();
    const QString nome = soNome(nomeArquivo);
    const QString origem = preparaPasta(pastaArquivo);
    const QString destino = preparaPasta(pastaDestino);
    if (origem.isEmpty() || !QFileInfo(origem).isDir() || verificaDiretorio(destino, criarDestino) != 0) {
        erro = QStringLiteral("ERROR ZIP: Diretório de origem e/ou destinos inválidos!\r\nDiretório origem: ")
            + origem + QStringLiteral("Diretório destino: ") + destino;
        return -1;
    }
    const QString alvo = QFileInfo(destino).canonicalFilePath();
    const QString arquivo = origem + nome;
    QuaZip z(arquivo);
    if (!z.open(QuaZip::mdUnzip)) {
        erro = erroZip(QStringLiteral("não foi possível abrir o arquivo ") + arquivo);
        return -1;
    }

    struct Entrada
    {
        QString rel;
        bool pasta = false;
        bool link = false;
        quint32 modo = 0;
        QDateTime data;
    };
    QList<Entrada> entradas;
    QList<int> indices;
    // Every name is checked before anything is written.
    int indice = 0;
    for (bool mais = z.goToFirstFile(); mais; mais = z.goToNextFile(), ++indice) {
        QuaZipFileInfo64 info;
        if (!z.getCurrentFileInfo(&info)) {
            erro = erroZip(QStringLiteral("entrada inválida no arquivo ") + arquivo);
            return -1;
        }
        const auto rel = caminhoSeguro(info.name);
        if (!rel || !semLinks(alvo, *rel)) {
            erro = erroZip(QStringLiteral("entrada recusada: ") + info.name);
            return -1;
        }
        Entrada e;
        e.rel = *rel;
        e.modo = info.externalAttr >> 16;
        e.pasta = info.name.endsWith(u'/') || info.name.endsWith(u'\\') || (e.modo & S_IFMT) == S_IFDIR;
        e.link = (e.modo & S_IFMT) == S_IFLNK;
        e.data = info.dateTime;
        if (!e.pasta && !platform::matchesWindowsMask(e.rel.section(u'/', -1), mascara))
            continue;
        entradas.append(e);
        indices.append(indice);
    }
    if (z.getZipError() != UNZ_OK) {
        erro = erroZip(QStringLiteral("arquivo corrompido: ") + arquivo);
        return -1;
    }

    const QByteArray senha = core::toWin1252(m_senha);
    indice = 0;
    qsizetype proxima = 0;
    for (bool mais = z.goToFirstFile(); mais && proxima < entradas.size(); mais = z.goToNextFile(), ++indice) {
        if (indices.at(proxima) != indice)
            continue;
        const Entrada &e = entradas.at(proxima++);
        const QString caminho = alvo + u'/' + e.rel;
        // Links created by earlier entries are caught here too.
        if (!semLinks(alvo, e.rel)) {
            erro = erroZip(QStringLiteral("entrada recusada: ") + e.rel);
            return -1;
        }
        if (e.pasta) {
            if (!QDir().mkpath(caminho)) {
                erro = erroZip(QStringLiteral("não foi possível criar a pasta ") + caminho);
                return -1;
            }
            continue;
        }
        const QString pai = QFileInfo(caminho).path();
        if (!QDir().mkpath(pai)) {
            erro = erroZip(QStringLiteral("não foi possível criar a pasta ") + pai);
            return -1;
        }
        QuaZipFile in(&z);
        if (!in.open(QIODevice::ReadOnly, senha.isEmpty() ? nullptr : senha.constData())) {
            erro = erroZip(QStringLiteral("não foi possível ler ") + e.rel);
            return -1;
        }
        QSaveFile out(caminho);
        if (!out.open(QIODevice::WriteOnly)) {
            erro = erroZip(QStringLiteral("não foi possível gravar ") + caminho);
            return -1;
        }
        const bool ok = copiaDados(in, out);
        in.close();
        if (!ok || in.getZipError() != UNZ_OK) {
            out.cancelWriting();
            erro = erroZip(QStringLiteral("erro descompactando ") + e.rel);
            return -1;
        }
        if (!out.commit()) {
            erro = erroZip(QStringLiteral("erro gravando ") + caminho);
            return -1;
        }
        QFile feito(caminho);
        // Permission bits only (never set-id), and always readable and writable by the owner.
        const quint32 bits = (e.link || e.modo == 0) ? 0644u : ((e.modo & 0777u) | 0600u);
        QFileDevice::Permissions p;
        if (bits & 0400) p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
        if (bits & 0200) p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
        if (bits & 0100) p |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
        if (bits & 0040) p |= QFileDevice::ReadGroup;
        if (bits & 0020) p |= QFileDevice::WriteGroup;
        if (bits & 0010) p |= QFileDevice::ExeGroup;
        if (bits & 0004) p |= QFileDevice::ReadOther;
        if (bits & 0002) p |= QFileDevice::WriteOther;
        if (bits & 0001) p |= QFileDevice::ExeOther;
        feito.setPermissions(p);
        if (e.data.isValid() && feito.open(QIODevice::ReadWrite)) {
            feito.setFileTime(e.data, QFileDevice::FileModificationTime);
            feito.close();
        }
    }
    z.close();
    return 0;
}

} // namespace files
