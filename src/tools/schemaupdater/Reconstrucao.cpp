/*
 * Rebuilds a database file by backing it up, restoring the backup into a second file and renaming
 * that file over the live one. The paths are derived from the live name, so limparSobras can find
 * the leftovers of an earlier process without any stored state. Failures inside the rebuild travel
 * as exceptions to one handler in executar, which removes both work files. The rename is the last
 * step that can fail the rebuild, so until then the live file stays in use unchanged.
 */
#include "tools/schemaupdater/Reconstrucao.h"

#include "foundation/db/Db.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace schemaupdater {

namespace {

const QString RemoverAntigo = QStringLiteral(
    "Não foi possível remover o backup antigo do banco de dados antes de criar um novo!\r\n"
    "Favor entrar em contado com o suporte técnico!");
const QString RemoverUsado = QStringLiteral(
    "Não foi possível remover o backup do banco de dados após sua utilização!\r\n"
    "Favor entrar em contado com o suporte técnico!");

// The copy must attach and answer with its schema version.
void verificarCopia(const QString &arquivo, const QString &usuario, const QString &senha)
{
    db::Database copia = db::Database::attach(arquivo, usuario, senha);
    {
        // The inner block ends the statement and the transaction before the detach.
        db::Transaction tr(copia, db::TransactionOptions::readOnlyCommitted());
        db::Statement q(tr, QStringLiteral("SELECT FIRST 1 VERSAO FROM VERSAOFDB"));
        q.execute();
        if (!q.next())
            throw db::Error(QStringLiteral("VERSAOFDB has no row in the restored copy"));
        q.close();
        tr.commit();
    }
    copia.detach();
}

} // namespace

QString Reconstrucao::arquivoBackup() const
{
    const QFileInfo fi(banco);
    // "dados.fdb" gives "DADOS.GBK". A name such as "DADOS.DB" has nothing to replace and gives
    // the live file's own path, which is why both users of this path compare it first.
    return fi.absolutePath() + u'/' + fi.fileName().toUpper().replace(QStringLiteral("FDB"), QStringLiteral("GBK"));
}

QString Reconstrucao::arquivoTemporario() const
{
    return banco + QStringLiteral(".reconstruindo");
}

void Reconstrucao::limparSobras() const
{
    if (banco.isEmpty())
        return;
    if (arquivoBackup() != QFileInfo(banco).absoluteFilePath())
        QFile::remove(arquivoBackup());
    QFile::remove(arquivoTemporario());
}

int Reconstrucao::executar(QString *erro, QStringList *avisos, const std::function<void()> &meio) const
{
    const QString gbk = arquivoBackup();
    const QString temporario = arquivoTemporario();
    if (banco.isEmpty() || gbk == QFileInfo(banco).absoluteFilePath()) {
        if (erro)
            *erro = QStringLiteral("invalid database file name: ") + banco;
        return -1;
    }
    if (QFileInfo::exists(gbk) && !QFile::remove(gbk) && avisos)
        *avisos << RemoverAntigo;
    try {
        if (!QFileInfo::exists(banco))
            throw db::Error(QStringLiteral("database file not found: ") + banco);
        db::backup(banco, gbk, usuario, senha);
        if (meio)
            meio();
        // The test also keeps a negative pause from becoming a huge unsigned one.
        if (esperaMs > 0)
            QThread::msleep(static_cast<unsigned long>(esperaMs));
        QFile::remove(temporario);
        db::restore(gbk, temporario, usuario, senha, true);
        verificarCopia(temporario, usuario, senha);
        // One rename in the same folder: a reader sees the old file or the new one.
        const QByteArray de = QFile::encodeName(temporario), para = QFile::encodeName(banco);
        // std::rename replaces an existing target on POSIX systems, whereas QFile::rename refuses
        // to.
        if (std::rename(de.constData(), para.constData()) != 0)
            throw db::Error(QStringLiteral("could not replace %1: %2").arg(banco, QString::fromLocal8Bit(std::strerror(errno))));
    } catch (const std::exception &e) {
        QFile::remove(temporario);
        QFile::remove(gbk);
        if (erro)
            *erro = QString::fromUtf8(e.what());
        return -1;
    }
    // The new file is already live here, so a backup that stays behind is only a warning and the
    // result is still 0.
    if (!QFile::remove(gbk) && avisos)
        *avisos << RemoverUsado;
    return 0;
}

} // namespace schemaupdater
