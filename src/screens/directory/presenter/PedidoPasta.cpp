/*
 * Splits the folder request into its mask and folder, and converts folders between the caller's
 * notation and the platform's.
 */
#include "screens/directory/presenter/PedidoPasta.h"

#include "platform/Paths.h"

#include <QFileInfo>

namespace screens {

namespace {

const QString Extensao = QStringLiteral("EXTENSAO=");
const QString Diretorio = QStringLiteral("DIRETORIO=");

QString semQuebras(QString s)
{
    while (s.endsWith(u'\r') || s.endsWith(u'\n'))
        s.chop(1);
    return s;
}

} // namespace

PedidoPasta PedidoPasta::ler(const QString &argumento)
{
    PedidoPasta p;
    // The folder mark is located first because the mask may run straight into it: in
    // "EXTENSAO=*.txtDIRETORIO=C:\A" it is found at 14, so the mask is cut from the first 14
    // characters and the folder is "C:\A".
    const qsizetype d = argumento.indexOf(Diretorio, 0, Qt::CaseInsensitive);
    if (d >= 0)
        p.diretorio = semQuebras(argumento.mid(d + Diretorio.size()));
    const QString antes = d >= 0 ? argumento.left(d) : argumento;
    const qsizetype e = antes.indexOf(Extensao, 0, Qt::CaseInsensitive);
    if (e >= 0)
        p.extensao = semQuebras(antes.mid(e + Extensao.size()));
    return p;
}

QString PedidoPasta::inicio() const
{
    if (diretorio.trimmed().isEmpty())
        return {};
    const QString nativa = platform::toNative(diretorio);
    // A path that names a plain file counts as missing too.
    return QFileInfo(nativa).isDir() ? nativa : QString();
}

QString PedidoPasta::resposta(const QString &pastaEscolhida)
{
    return pastaEscolhida.isEmpty() ? QString() : platform::toWindows(pastaEscolhida);
}

} // namespace screens
