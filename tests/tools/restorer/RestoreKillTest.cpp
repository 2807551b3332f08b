// The restore killed at random moments: Sistema/ is always the old tree or
// the archive's tree, whole, and the next run removes what the killed one left.

#include "../schemaupdater/Instalacao.h"

#include "platform/Paths.h"
#include "tools/maintenance/ConfiguracaoIni.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <random>

using maintenancetest::Instalacao;

namespace {

// Relative paths with a hash of each file's bytes; folders end in '/'.
QMap<QString, QByteArray> retrato(const QString &pasta)
{
    // Hashes keep the snapshots small, as the tree holds 15 MiB and several are compared.
    QMap<QString, QByteArray> out;
    QDirIterator it(pasta, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir base(pasta);
    while (it.hasNext()) {
        const QString f = it.next();
        if (QFileInfo(f).isDir())
            out.insert(base.relativeFilePath(f) + u'/', {});
        else
            out.insert(base.relativeFilePath(f),
                       QCryptographicHash::hash(testsupport::readFile(f), QCryptographicHash::Sha1));
    }
    return out;
}

// QFile::copy does not overwrite, so files already in the destination would keep their old
// contents; callers start from an empty or absent folder.
void copiarArvore(const QString &de, const QString &para)
{
    QDir().mkpath(para);
    QDirIterator it(de, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir base(de);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString alvo = para + u'/' + base.relativeFilePath(f);
        if (QFileInfo(f).isDir())
            QDir().mkpath(alvo);
        else
            QFile::copy(f, alvo);
    }
}

TEST(RestoreKillTest, SistemaIsAlwaysOldOrNew)
{
    Instalacao inst;
    const QString programa = inst.instalarPrograma(QStringLiteral("Restaurador"), inst.raiz());
    inst.configurar([](maintenance::Configuracao &c) { c.VERSAO = QStringLiteral("5.4.3.0"); });
    // A tree large enough for the extraction to take a while, with empty folders.
    QRandomGenerator dados(7);
    // Sixty files of 256 KiB make 15 MiB, and random bytes hardly compress. They spread over six
    // folders, file 7 for example going to d1/f7.bin.
    for (int i = 0; i < 60; ++i) {
        QByteArray bytes(256 * 1024, Qt::Uninitialized);
        for (char &c : bytes)
            c = static_cast<char>(dados.generate() & 0xFF);
        testsupport::writeFile(inst.sistema() + QStringLiteral("d%1/f%2.bin").arg(i % 6).arg(i), bytes);
    }
    QDir().mkpath(inst.sistema() + QStringLiteral("vazia/funda"));
    ASSERT_EQ(inst.executar(programa, {QStringLiteral("backup")}).codigo, 0);
    const QString arquivo = QFileInfo(platform::listFiles(inst.backup(), QStringLiteral("*.ZIP")).value(0)).fileName();
    // Sistema/ has not changed since the backup, so this is the archive's tree.
    const auto novo = retrato(inst.sistema());

    // The tree the restore replaces: other contents, a missing empty folder.
    testsupport::TempDir velhoDir;
    const QString velhoModelo = velhoDir.path() + QStringLiteral("/Sistema");
    copiarArvore(inst.sistema(), velhoModelo);
    QDir(velhoModelo + QStringLiteral("/vazia")).removeRecursively();
    // f0.bin lies in d0 because 0 % 6 is 0. With the changed file, the extra file and the missing
    // folder, any mix of the two trees differs from both.
    testsupport::writeFile(velhoModelo + QStringLiteral("/d0/f0.bin"), "changed");
    testsupport::writeFile(velhoModelo + QStringLiteral("/extra.txt"), "extra");
    const auto velho = retrato(velhoModelo);
    // Removes before copying, since the copy would neither overwrite changed files nor delete
    // extra ones. Only Sistema/ is reset; what a killed run left beside it stays for the next.
    auto restaurarVelho = [&] {
        platform::removeTree(QDir::cleanPath(inst.sistema()));
        copiarArvore(velhoModelo, QDir::cleanPath(inst.sistema()));
    };

    restaurarVelho();
    QElapsedTimer relogio;
    // The length of one undisturbed restore sets the range for the kill moments.
    relogio.start();
    ASSERT_EQ(inst.executar(programa, {QStringLiteral("restore"), arquivo}).codigo, 0);
    const qint64 duracao = relogio.elapsed();
    // An unkilled restore must give the archive's tree before the killed ones can be judged.
    ASSERT_EQ(retrato(inst.sistema()), novo);

    // The seed is new on each run and printed with a failure, so the same draws can be repeated.
    const unsigned semente = std::random_device{}();
    std::mt19937 gerador(semente);
    // Both ends are included, from a kill at the very start to about the full length of a run.
    std::uniform_int_distribution<qint64> momento(0, duracao);
    for (int i = 0; i < 10; ++i) {
        restaurarVelho();
        const qint64 ms = momento(gerador);
        QProcess p;
        inst.iniciar(p, programa, {QStringLiteral("restore"), arquivo});
        // False means the time ran out with the program still working. kill() then gives it no
        // chance to clean up, and the second wait makes sure it is gone before the tree is read.
        if (!p.waitForFinished(static_cast<int>(ms))) {
            p.kill();
            p.waitForFinished();
        }
        const auto agora = retrato(inst.sistema());
        // Both outcomes are allowed, as the moment is random, but whole maps are compared, so a
        // mixed tree matches neither.
        EXPECT_TRUE(agora == velho || agora == novo) << "seed " << semente << " kill at " << ms << " ms";
    }

    restaurarVelho();
    ASSERT_EQ(inst.executar(programa, {QStringLiteral("restore"), arquivo}).codigo, 0);
    EXPECT_EQ(retrato(inst.sistema()), novo);
    // Hidden folders are listed, so a leftover such as .Sistema.restaurando would appear as a
    // third name.
    EXPECT_EQ(QDir(inst.raiz()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("BACKUP"), QStringLiteral("Sistema")}));
}

} // namespace
