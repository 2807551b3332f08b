/*
 * Confines a text browser to the files of one local folder. Page changes arrive at doSetSource,
 * images and style sheets at loadResource; both make the address absolute with resolver, ask
 * permitido, and pass on to QTextBrowser only what it accepts.
 */
#include "app/janela/NavegadorLocal.h"

#include <QDir>
#include <QFileInfo>

namespace app {

NavegadorLocal::NavegadorLocal(QString pasta, QWidget *parent) : QTextBrowser(parent), m_pasta(std::move(pasta))
{
    setOpenExternalLinks(false);
    setOpenLinks(true);
    setFrameShape(QFrame::NoFrame);
}

QUrl NavegadorLocal::resolver(const QUrl &endereco) const
{
    if (!endereco.isRelative())
        return endereco;
    // Before the first page there is no source, so the folder is the base. Its final slash
    // matters: without it "x.htm" against "/a/html" would resolve to "/a/x.htm".
    const QUrl base = source().isValid() && !source().isEmpty()
        ? source()
        : QUrl::fromLocalFile(QDir(m_pasta).absolutePath() + u'/');
    return base.resolved(endereco);
}

bool NavegadorLocal::permitido(const QUrl &endereco) const
{
    const QUrl url = resolver(endereco);
    if (!url.isLocalFile())
        return false;
    // canonicalFilePath resolves links and "..", and is empty for a missing file. The added slash
    // keeps "/a/html2" from matching "/a/html".
    const QString raiz = QFileInfo(m_pasta).canonicalFilePath();
    const QString alvo = QFileInfo(url.toLocalFile()).canonicalFilePath();
    return !raiz.isEmpty() && !alvo.isEmpty() && alvo.startsWith(raiz + u'/') && QFileInfo(alvo).isFile();
}

void NavegadorLocal::navegar(const QString &arquivo)
{
    const QUrl url = QUrl::fromLocalFile(arquivo);
    if (source() == url)
        reload();
    else
        setSource(url);
}

QVariant NavegadorLocal::loadResource(int type, const QUrl &name)
{
    const QUrl url = resolver(name);
    if (!permitido(url))
        return {};
    return QTextBrowser::loadResource(type, url);
}

void NavegadorLocal::doSetSource(const QUrl &name, QTextDocument::ResourceType type)
{
    const QUrl url = resolver(name);
    if (!permitido(url))
        return;   // outside the folder, another scheme or missing: stay on the page
    QTextBrowser::doSetSource(url, type);
}

} // namespace app
