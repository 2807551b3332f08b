// The package mechanism: errors as values, and values that outlive the package.
#include "foundation/utils/ProcessMaps.h"
#include "foundation/utils/ProgramFolder.h"
#include "foundation/utils/RecordingSink.h"

#include "core/Money.h"
#include "foundation/dataset/DataPacket.h"
#include "foundation/utils/Package.h"
#include "foundation/utils/PackageLoader.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Utils;
using core::Money;
using testsupport::isMapped;

namespace {

const QString kPackageDir = QStringLiteral(Q_TEST_PACKAGE_DIR);

void install(const QString &folder, const QString &package)
{
    QDir().mkpath(folder);
    const QString target = folder + u'/' + package + QStringLiteral(".Bpl");
    ASSERT_TRUE(QFile::copy(kPackageDir + u'/' + package + QStringLiteral(".Bpl"), target));
}

struct Outcome
{
    PackageStatus status;
    QString text;
    QVariant value;
};

Outcome call(const Package &p, const QString &exportName, const QVariant &in)
{
    Outcome o;
    PackageCall c;
    c.in = &in;
    c.outText = &o.text;
    c.out = &o.value;
    o.status = p.call(exportName, c);
    return o;
}

void expectMoney(const QVariant &v)
{
    ASSERT_EQ(v.metaType(), QMetaType::fromType<Money>());
    EXPECT_EQ(v.value<Money>(), Money::fromRaw(12345678));
}

void expectPacket(const QVariant &v)
{
    ASSERT_EQ(v.metaType(), QMetaType::fromType<ds::DataPacket>());
    const QVariant copy = v;   // copied and destroyed through the type's handling
    const ds::DataPacket p = copy.value<ds::DataPacket>();
    ASSERT_EQ(p.rowCount(), 2);
    ASSERT_EQ(p.fieldDefs().size(), 3);
    EXPECT_EQ(p.fieldDefs().at(1).name, QStringLiteral("VALOR"));
    EXPECT_EQ(p.row(0).asString("NOME"), QStringLiteral("Aspirina"));
    EXPECT_EQ(p.row(1).asMoney("VALOR"), Money::fromRaw(12345678));
}

} // namespace

class PackageMechanism : public ::testing::Test
{
protected:
    void SetUp() override
    {
        install(prog.root + QStringLiteral("bpl"), QStringLiteral("_TestPackage"));
        install(prog.root + QStringLiteral("bpl"), QStringLiteral("_TestPackageValues"));
        testsupport::writeFile(prog.root + QStringLiteral("bpl/_Falso.Bpl"), "nao sou biblioteca");
    }

    testsupport::ProgramFolder prog;
    testsupport::ScopedRecordingSink sink;
};

TEST_F(PackageMechanism, FailuresComeBackAsValues)
{
    const struct { const char *folder, *file; PackageFault fault; QString message; } cases[] = {
        {"..\\fora\\", "_TestPackage.Bpl", PackageFault::Refused,
         QStringLiteral("A pasta de módulos \"..\\fora\\\" não é uma subpasta da pasta do programa.")},
        {"bpl\\", "../_TestPackage.Bpl", PackageFault::Refused,
         QStringLiteral("O nome de módulo \"../_TestPackage.Bpl\" não é válido.")},
        {"bpl\\", "_Nada.Bpl", PackageFault::NotFound,
         QStringLiteral("O arquivo ") + prog.root + QStringLiteral("bpl/_Nada.Bpl não foi encontrado.")},
        {"bpl\\", "_Falso.Bpl", PackageFault::NotLoadable, QString()},
    };
    for (const auto &c : cases) {
        const Package p = Package::open(QString::fromUtf8(c.folder), QString::fromUtf8(c.file));
        EXPECT_FALSE(p.isOpen()) << c.file;
        EXPECT_EQ(p.status().fault, c.fault) << c.file;
        if (!c.message.isEmpty())
            EXPECT_EQ(p.status().message, c.message);
        else
            EXPECT_TRUE(p.status().message.contains(QStringLiteral("_Falso.Bpl"))) << p.status().message.toStdString();
    }

    const Package p = Package::open(QStringLiteral("bpl\\"), QStringLiteral("_testpackage.bpl"));
    ASSERT_TRUE(p.isOpen());
    EXPECT_TRUE(p.status().ok());
    EXPECT_TRUE(p.hasExport(QStringLiteral("IniciarProcesso2")));
    EXPECT_FALSE(p.hasExport(QStringLiteral("NaoExiste")));

    const Outcome echoed = call(p, QStringLiteral("IniciarProcesso2"), QVariant(QStringLiteral("abc")));
    EXPECT_TRUE(echoed.status.ok());
    EXPECT_EQ(echoed.text, QStringLiteral("2:abc"));
    const Outcome missing = call(p, QStringLiteral("NaoExiste"), QVariant());
    EXPECT_EQ(missing.status.fault, PackageFault::NoExport);
    const Outcome raised = call(p, QStringLiteral("FalharStd"), QVariant());
    EXPECT_EQ(raised.status.fault, PackageFault::Raised);
    EXPECT_EQ(raised.status.message, QStringLiteral("falha padrão"));
    EXPECT_TRUE(sink.shown.isEmpty());   // the mechanism shows nothing
}

TEST_F(PackageMechanism, TheHandleUnloadsThePackageOnce)
{
    const QString path = prog.root + QStringLiteral("bpl/_TestPackage.Bpl");
    {
        Package p = Package::open(QStringLiteral("bpl/"), QStringLiteral("_TestPackage.Bpl"));
        ASSERT_TRUE(p.isOpen());
        EXPECT_TRUE(isMapped(path));
        Package moved = std::move(p);
        EXPECT_FALSE(p.isOpen());
        Package adopted = Package::adopt(moved.release());
        EXPECT_FALSE(moved.isOpen());
        EXPECT_TRUE(adopted.isOpen());
        EXPECT_TRUE(isMapped(path));
    }
    EXPECT_FALSE(isMapped(path));

    Package p = Package::open(QStringLiteral("bpl/"), QStringLiteral("_TestPackage.Bpl"));
    EXPECT_TRUE(p.close().ok());
    EXPECT_FALSE(p.isOpen());
    EXPECT_FALSE(isMapped(path));
    EXPECT_TRUE(p.close().ok());   // closing twice does nothing
}

TEST_F(PackageMechanism, ValuesOfOurTypesOutliveThePackage)
{
    // The libraries that own the types registered them when they were loaded.
    EXPECT_TRUE(QMetaType::fromName("core::Money").isValid());
    EXPECT_TRUE(QMetaType::fromName("ds::DataPacket").isValid());

    const QString path = prog.root + QStringLiteral("bpl/_TestPackageValues.Bpl");
    for (const char *what : {"dinheiro", "pacote", "lista"}) {
        Outcome o;
        {
            const Package p = Package::open(QStringLiteral("bpl/"), QStringLiteral("_TestPackageValues.Bpl"));
            ASSERT_TRUE(p.isOpen());
            o = call(p, QStringLiteral("IniciarProcesso"), QVariant(QString::fromUtf8(what)));
            ASSERT_TRUE(o.status.ok()) << o.status.message.toStdString();
            ASSERT_TRUE(isMapped(path));
        }
        ASSERT_FALSE(isMapped(path)) << what << ": still loaded";
        if (o.value.metaType() == QMetaType::fromType<QVariantList>()) {
            const QVariantList list = o.value.toList();
            ASSERT_EQ(list.size(), 2);
            expectMoney(list.at(0));
            expectPacket(list.at(1));
        } else if (QByteArray(what) == "dinheiro") {
            expectMoney(o.value);
        } else {
            expectPacket(o.value);
        }
    }

    // The same through the unit's named functions.
    diretorioBpl = QStringLiteral("bpl\\");
    QVariant out;
    LoadBpl2(QStringLiteral("_TestPackageValues"), QVariant(QStringLiteral("lista")), out);
    unLoadBpl(QStringLiteral("_TestPackageValues"));
    EXPECT_FALSE(isMapped(path));
    const QVariantList list = out.toList();
    ASSERT_EQ(list.size(), 2);
    expectMoney(list.at(0));
    expectPacket(list.at(1));
}
