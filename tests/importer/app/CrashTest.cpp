#include "Programa.h"
#include "Tbl.h"
#include "importer/core/Importador.h"
#include "support/catalogo/Catalogue.h"
#include "support/db/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>

using importertest::Instalacao;

namespace {

QProcessEnvironment ambienteGfix()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), QStringLiteral(Q_TEST_FIREBIRD_ROOT));
    env.insert(QStringLiteral("ISC_USER"), testsupport::Owner);
    env.insert(QStringLiteral("ISC_PASSWORD"), testsupport::OwnerPassword);
    return env;
}

// gfix with these arguments; its output lines, or nothing when it did not run.
std::optional<QStringList> gfix(const QStringList &argumentos, int *saida)
{
    QProcess p;
    p.setProcessEnvironment(ambienteGfix());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("gfix"), argumentos);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    *saida = p.exitCode();
    return QString::fromLocal8Bit(p.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// One validation pass (gfix -v -full): its error lines; warnings counted apart.
QStringList validacao(const QString &banco, int *avisos, QStringList *tipos)
{
    int saida = 0;
    const std::optional<QStringList> linhas = gfix({QStringLiteral("-v"), QStringLiteral("-full"), banco}, &saida);
    if (!linhas)
        return {QStringLiteral("gfix did not run")};
    QStringList erros;
    for (const QString &linha : *linhas) {
        const QString l = linha.simplified();
        if (l.isEmpty() || l == QLatin1String("Summary of validation errors"))
            continue;
        static const QRegularExpression aviso(QStringLiteral("^Number of .* warnings : (\\d+)$"));
        const QRegularExpressionMatch m = aviso.match(l);
        if (m.hasMatch()) {
            if (avisos)
                *avisos += m.captured(1).toInt();
            if (tipos && m.captured(1).toInt() > 0)
                *tipos << l;
            continue;
        }
        erros << l;
    }
    if (saida != 0)
        erros << QStringLiteral("gfix exit %1").arg(saida);
    return erros;
}

// A backup of the database restored into a new file (both in the file's
// folder, removed after): empty when both ran and the copy validates clean.
QString copiaRestaurada(const QString &banco)
{
    const QString copia = banco + QStringLiteral(".restaurado.fdb");
    const QString fbk = banco + QStringLiteral(".fbk");
    QString erro;
    for (const QStringList &args : {QStringList{QStringLiteral("-b"), banco, fbk},
                                    QStringList{QStringLiteral("-c"), fbk, copia}}) {
        QProcess p;
        p.setProcessEnvironment(ambienteGfix());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("gbak"), args);
        if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            erro = QStringLiteral("gbak %1 failed: %2").arg(args.first(), QString::fromLocal8Bit(p.readAll()));
            break;
        }
    }
    if (erro.isEmpty())
        erro = validacao(copia, nullptr, nullptr).join(u'\n');
    QFile::remove(fbk);
    QFile::remove(copia);
    return erro;
}

// The engine's validation of a database file: its errors (empty when none).
// Warnings (orphan pages a kill leaves, which the engine reclaims) are
// counted apart, by kind. A kill can also leave a record whose index entry
// was never written: a version of the killed transaction (garbage, which a
// sweep removes) or a row the engine's own metadata writes had stored when
// the process died. Validation counts both as index page errors. When index
// page errors are all there is, the database is swept and validated again;
// what remains must be index entries only, every row must still be readable
// and a backup restored from it (which rebuilds the indexes) must validate
// clean.
QString validar(const QString &banco, int *avisos = nullptr, QStringList *tipos = nullptr)
{
    static const QRegularExpression indice(QStringLiteral("^Number of index page errors : \\d+$"));
    const auto soIndices = [](const QStringList &erros) {
        return !erros.isEmpty() &&
               std::all_of(erros.cbegin(), erros.cend(), [](const QString &e) { return indice.match(e).hasMatch(); });
    };
    const QStringList erros = validacao(banco, avisos, tipos);
    if (!soIndices(erros))
        return erros.join(u'\n');
    int saida = 0;
    if (!gfix({QStringLiteral("-sweep"), banco}, &saida) || saida != 0)
        return erros.join(u'\n') + QStringLiteral("\nsweep failed");
    const QStringList restantes = validacao(banco, nullptr, nullptr);
    if (restantes.isEmpty()) {
        if (tipos)
            *tipos << QStringLiteral("dead versions swept (") + erros.join(QStringLiteral(", ")) + u')';
        return QString();
    }
    if (!soIndices(restantes))
        return restantes.join(u'\n');
    const QString copia = copiaRestaurada(banco);
    if (!copia.isEmpty())
        return restantes.join(u'\n') + u'\n' + copia;
    if (tipos)
        *tipos << QStringLiteral("metadata index entries missing, rebuilt by a restore (") +
                      restantes.join(QStringLiteral(", ")) + u')';
    return QString();
}

// What still depends on the load's temporary tables, for failure messages.
QString pendencias(const QString &banco)
{
    db::Database d = db::Database::attach(banco, testsupport::Owner, testsupport::OwnerPassword);
    QStringList out;
    for (const QVariantList &r : testsupport::rows(
             d, QStringLiteral("SELECT TRIM(RDB$DEPENDENT_NAME), RDB$DEPENDENT_TYPE, TRIM(RDB$DEPENDED_ON_NAME), "
                               "TRIM(RDB$FIELD_NAME) FROM RDB$DEPENDENCIES "
                               "WHERE RDB$DEPENDED_ON_NAME STARTING WITH 'TMP_'")))
        out << QStringLiteral("%1 (type %2) -> %3.%4").arg(r[0].toString(), r[1].toString(), r[2].toString(),
                                                           r[3].toString());
    return QStringLiteral("dependencies on temporary tables: ") + out.join(QStringLiteral("; "));
}

QMap<QString, int> contagens(const QString &banco, const QStringList &tabelas)
{
    db::Database d = db::Database::attach(banco, testsupport::Owner, testsupport::OwnerPassword);
    QMap<QString, int> m;
    for (const QString &t : tabelas)
        m[t] = testsupport::count(d, QLatin1Char('"') + t + QLatin1Char('"'));
    return m;
}

void copiarCarga(const QString &de, const QString &para)
{
    for (const QString &f : QDir(de).entryList(QDir::Files))
        QFile::copy(QDir(de).filePath(f), QDir(para).filePath(f));
}

// A generated catalogue, loaded into a source database and written as the
// distributor's external-table files.
class ImporterCrash : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        bool ok = false;
        double scale = qEnvironmentVariable("Q_IMPORTER_CRASH_SCALE").toDouble(&ok);
        if (!ok || scale <= 0)
            scale = 0.02;   // kept small: the suite runs it on every build
        dir = new testsupport::TempDir;
        const QString texto = dir->file(QStringLiteral("texto"));
        carga = dir->file(QStringLiteral("tbl"));
        QDir().mkpath(texto);
        QDir().mkpath(carga);
        catalogue::generate(texto, scale, 1);
        fonte = testsupport::copyReferenceDatabase(*dir, QStringLiteral("FONTE.FDB"));
        db::Database d = db::Database::attach(fonte, testsupport::Owner, testsupport::OwnerPassword);
        // The tables the catalogue filled are the ones the distributor sends.
        QStringList carregadas;
        for (const catalogue::TableLoad &t : catalogue::loadCatalogue(d, texto))
            if (t.result == 0 && t.lines > 0)
                carregadas << t.table;
        tabelas = new QStringList(importertest::escreverCarga(d, carregadas, carga));
        d.detach();
        esperado = new QMap<QString, int>(contagens(fonte, *tabelas));
        qint64 linhas = 0;
        for (const int n : *esperado)
            linhas += n;
        std::printf("catalogue scale %.2f: %lld rows in %lld load files\n", scale, static_cast<long long>(linhas),
                    static_cast<long long>(tabelas->size()));
    }
    static void TearDownTestSuite()
    {
        delete tabelas;
        delete esperado;
        delete dir;
    }

    static inline testsupport::TempDir *dir = nullptr;
    static inline QString carga;
    static inline QString fonte;
    static inline QStringList *tabelas = nullptr;
    static inline QMap<QString, int> *esperado = nullptr;
};

} // namespace

TEST_F(ImporterCrash, KilledAtRandomMomentsLeavesASoundDatabaseAndTheNextRunCompletes)
{
    ASSERT_FALSE(tabelas->isEmpty());
    const QString regras = QStringLiteral("QUILLOTRA.SQL");

    // An uninterrupted run: how long its load takes (until the log's last
    // load line; the program goes on to wait for and restart the main one).
    qint64 duracao = 0;
    {
        Instalacao inst;
        testsupport::TempDir d;
        const QString alvo = testsupport::copyReferenceDatabase(d);
        copiarCarga(carga, inst.retorno());
        QElapsedTimer t;
        t.start();
        QProcess *p = inst.iniciar(alvo, inst.retorno(), inst.retorno(regras), QStringLiteral("IMPCARGAEXTERNAL"));
        while (!p->waitForFinished(20) && t.elapsed() < 300000)
            if (duracao == 0 && inst.log().contains(QStringLiteral("[FIM DA IMPORTACAO]")))
                duracao = t.elapsed();
        ASSERT_EQ(p->state(), QProcess::NotRunning);
        ASSERT_EQ(p->exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(p->exitCode(), 0) << inst.log().toStdString();
        if (duracao == 0)
            duracao = t.elapsed();
        EXPECT_EQ(contagens(alvo, *tabelas), *esperado);
        int avisosLimpa = 0;
        EXPECT_EQ(validar(alvo, &avisosLimpa), QString());
        EXPECT_EQ(avisosLimpa, 0);
    }
    std::printf("uninterrupted load: %lld ms\n", static_cast<long long>(duracao));

    std::mt19937 gerador(15);
    std::uniform_int_distribution<qint64> momento(0, duracao);
    int interrompidas = 0;
    int completas = 0; // kills after the load had finished
    int avisos = 0;    // validation warnings after the kills
    for (int i = 0; i < 20; ++i) {
        const qint64 ms = momento(gerador);
        SCOPED_TRACE(QStringLiteral("kill %1 at %2 ms").arg(i).arg(ms).toStdString());
        Instalacao inst;
        testsupport::TempDir d;
        const QString alvo = testsupport::copyReferenceDatabase(d);
        copiarCarga(carga, inst.retorno());
        QProcess *p = inst.iniciar(alvo, inst.retorno(), inst.retorno(regras), QStringLiteral("IMPCARGAEXTERNAL"));
        QThread::msleep(static_cast<unsigned long>(ms));
        if (p->state() == QProcess::Running)
            ++interrompidas;
        p->kill(); // SIGKILL
        p->waitForFinished(30000);
        QStringList tiposKill;
        EXPECT_EQ(validar(alvo, &avisos, &tiposKill), QString());

        QElapsedTimer t;
        t.start();
        QFile::remove(inst.arquivo(QStringLiteral("reinicio.txt")));
        const bool restam = !importador::z8Base::listarArquivos(inst.retorno(), QStringLiteral(".TBL")).isEmpty();
        const int saida =
            inst.executar(alvo, inst.retorno(), inst.retorno(regras), QStringLiteral("IMPCARGAEXTERNAL"), 300000);
        if (!restam) {
            // The killed run had finished the load and removed its files: the gate ends the next one.
            ++completas;
            EXPECT_EQ(saida, 255);
            EXPECT_EQ(inst.reinicio(300), QByteArray());
        } else {
            EXPECT_EQ(saida, 0) << inst.log().toStdString() << pendencias(alvo).toStdString();
            EXPECT_EQ(inst.reinicio(), QByteArray("IMPCARGAEXTERNAL|0|\n"));
        }
        EXPECT_EQ(contagens(alvo, *tabelas), *esperado);
        int avisosDepois = 0;
        QStringList tipos;
        EXPECT_EQ(validar(alvo, &avisosDepois, &tipos), QString());
        std::printf("kill %2d at %5lld ms: %snext run %lld ms (exit %d)%s\n", i, static_cast<long long>(ms),
                    qPrintable(tiposKill.isEmpty() ? QString() : tiposKill.join(QStringLiteral(", ")) + QStringLiteral("; ")),
                    static_cast<long long>(t.elapsed()), saida,
                    tipos.isEmpty() ? "" : qPrintable(QStringLiteral("; then ") + tipos.join(QStringLiteral(", "))));
    }
    std::printf("%d of 20 kills landed while the importer ran, %d after the load had finished; "
                "%d validation warnings after the kills\n",
                interrompidas, completas, avisos);
    EXPECT_GE(interrompidas, 15);
}
