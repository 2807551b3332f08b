/*
 * Replaces the live database file with the one held in a reference archive. It checks the edition,
 * the archive and the live file before it writes anything, then unpacks into a work folder and
 * renames each result into the database folder. Each failure goes through falhar, which pairs a
 * warning box with the exit code that the caller returns. Once the work folder exists, the later
 * exits remove it first.
 */
#include "tools/schemaupdater/RestauracaoFdb.h"

#include "foundation/files/ZipArchive.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace schemaupdater {

namespace {

const QString Atencao = QStringLiteral("Atenção");

QString comBarra(QString p)
{
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}

int falhar(Tela &tela, int codigo, const QString &texto)
{
    tela.mostrar({Caixa::Icone::Aviso, Atencao, texto});
    return codigo;
}

} // namespace

int restaurarBancoFDB(const QString &edicao, const QString &pastaDb, Tela &tela)
{
    if (edicao.toUpper() != QLatin1String("VANTORIM"))
        return saida::Sucesso;
    const QString pasta = comBarra(pastaDb);
    const QString copia = platform::findFileCaseInsensitive(pasta, QStringLiteral("QUILLOTRADB.ZIP"));
    if (copia.isEmpty() || !QFileInfo(copia).isFile())
        return falhar(tela, saida::CopiaInexistente,
                      QStringLiteral("Não foi possível localizar o arquivo de backup em:\r\n") + pasta
                          + QStringLiteral("\r\nEntre em contato com o suporte técnico!"));
    const QString naoExcluido = QStringLiteral("Não foi possível excluir o arquivo de banco de dados em:\r\n") + pasta
                                + QStringLiteral("\r\nEntre em contato com o suporte técnico!");
    // The live file must exist: its spelling on disk decides the final name, and a missing one is
    // reported with the same code as one that cannot be removed.
    const QString vivo = platform::findFileCaseInsensitive(pasta, QStringLiteral("QUILLOTRA.FDB"));
    if (vivo.isEmpty() || !QFileInfo(vivo).isFile())
        return falhar(tela, saida::BancoNaoExcluido, naoExcluido);

    const QString naoExtraido = QStringLiteral("Não foi possível restaurar o arquivo do banco de dados de backup em:\r\n")
                                + pasta + QStringLiteral("\r\nEntre em contato com o suporte técnico!\r\n");
    // Extracted beside the live file (same file system), then renamed over it.
    const QString temporaria = pasta + QStringLiteral(".restaurando-fdb");
    // A killed run may have left files here, and the listing below would take them for extracted
    // ones.
    if (QFileInfo::exists(temporaria))
        platform::removeTree(temporaria);
    if (!QDir().mkpath(temporaria))
        return falhar(tela, saida::CopiaNaoExtraida, naoExtraido + QStringLiteral("não foi possível criar ") + temporaria);
    files::UnzipOptions opcoes;
    opcoes.layout = files::ZipLayout::Flatten;
    opcoes.mask = QStringLiteral("*.FDB");
    const auto falha = files::unzipArchive(copia, temporaria, opcoes);
    // Only the top level is listed, which suits the flattened layout; Hidden includes names that
    // start with a dot.
    const QStringList extraidos = QDir(temporaria).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // An archive without a matching file counts as a failure too, so the live file is not removed
    // with nothing to replace it.
    if (falha || extraidos.isEmpty()) {
        platform::removeTree(temporaria);
        return falhar(tela, saida::CopiaNaoExtraida,
                      naoExtraido + QStringLiteral("Erro descompactando o arquivo ") + copia);
    }
    const QString nomeVivo = QFileInfo(vivo).fileName();
    bool substituido = false;
    // With a live "quillotra.fdb", an extracted "QUILLOTRA.FDB" is renamed over it and sets
    // substituido, while "OUTRO.FDB" keeps its name and leaves the flag as it was.
    for (const QString &nome : extraidos) {
        // The live file keeps its own spelling of the name.
        const bool mesmo = nome.compare(nomeVivo, Qt::CaseInsensitive) == 0;
        const QString alvo = pasta + (mesmo ? nomeVivo : nome);
        const QByteArray de = QFile::encodeName(temporaria + u'/' + nome), para = QFile::encodeName(alvo);
        if (std::rename(de.constData(), para.constData()) != 0) {
            platform::removeTree(temporaria);
            return falhar(tela, mesmo ? saida::BancoNaoExcluido : saida::CopiaNaoExtraida,
                          mesmo ? naoExcluido : naoExtraido + QStringLiteral("não foi possível gravar ") + alvo);
        }
        substituido = substituido || mesmo;
    }
    platform::removeTree(temporaria);
    // A copy under another name takes the place of the live file, which goes.
    if (!substituido && !QFile::remove(vivo))
        return falhar(tela, saida::BancoNaoExcluido, naoExcluido);
    return saida::Sucesso;
}

} // namespace schemaupdater
