#pragma once

#include <QTextBrowser>

namespace app {

// A browser for the pages the distributor sends: it reads local files of one
// folder only (links resolved), never anything else; links that lead out of
// the folder are not followed. QTextBrowser runs no scripts and has no
// network access of its own.
class NavegadorLocal : public QTextBrowser
{
    Q_OBJECT
public:
    explicit NavegadorLocal(QString pasta, QWidget *parent = nullptr);

    const QString &pasta() const { return m_pasta; }
    // The address resolved against the page shown (or the folder).
    QUrl resolver(const QUrl &endereco) const;
    // True for a local file inside the folder.
    bool permitido(const QUrl &endereco) const;
    // Shows the file again (also when it is the page already shown).
    void navegar(const QString &arquivo);

    QVariant loadResource(int type, const QUrl &name) override;

protected:
    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override;

private:
    QString m_pasta;
};

} // namespace app
