// The package mechanism: errors as values, and values that outlive the package's closing.
#include "foundation/utils/ProcessMaps.h"
#include "foundation/utils/ProgramFolder.h"
#include "foundation/utils/RecordingSink.h"

#include "core/IniFile.h"
#include "core/Money.h"
#include "foundation/dataset/DataPacket.h"
#include "foundation/utils/Package.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/PackageLoader.h"

#include <QCoreApplication>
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

// Holds what one call produced by value, so it can be read after the Package is closed.
struct Outcome
{
    PackageStatus status;
    QString text;
    QVariant value;
};

// Points a PackageCall at the argument and at the fields of the outcome, so the call's output
// lands straight in them. The pointers need to hold just while p.call runs. The integer result is
// not kept, which is why the counting lambda further down builds its own PackageCall.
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
    // The comparison is of the exact type, so a value that merely converts to Money fails. The raw
    // amount has to match the one _TestPackageValues hands out.
    ASSERT_EQ(v.metaType(), QMetaType::fromType<Money>());
    EXPECT_EQ(v.value<Money>(), Money::fromRaw(12345678));
}

// Expects the packet made by _TestPackageValues: two rows of three fields, with Aspirina in the
// first row and the same amount as expectMoney in the second. The size assertions come first, so a
// short packet ends the check before an index is used.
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
        // A text file with a package's name gives the NotLoadable case: it is found but cannot be
        // loaded.
        testsupport::writeFile(prog.root + QStringLiteral("bpl/_Falso.Bpl"), "nao sou biblioteca");
    }

    testsupport::ProgramFolder prog;
    testsupport::ScopedRecordingSink sink;
};

TEST_F(PackageMechanism, FailuresComeBackAsValues)
{
    // The rows cover the ways an opening can stop: folder refused, name refused, file absent, file
    // not a library. The empty message in the last row means the wording is not fixed, so the loop
    // looks for the file name in it instead.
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

    // The name differs in case from the installed _TestPackage.Bpl and still has to be found, even
    // where file names are case-sensitive.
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
    // The std::runtime_error must not cross the call: it comes back as Raised, with its what()
    // text as the message.
    const Outcome raised = call(p, QStringLiteral("FalharStd"), QVariant());
    EXPECT_EQ(raised.status.fault, PackageFault::Raised);
    EXPECT_EQ(raised.status.message, QStringLiteral("falha padrão"));
    EXPECT_TRUE(sink.shown.isEmpty());   // the mechanism shows nothing
}

TEST_F(PackageMechanism, ClosingGivesTheOpenUpAndKeepsTheObject)
{
    // The package's count of its calls.
    const auto count = [](const Package &p) {
        const QVariant in;
        QVariant out;
        QString text;
        PackageCall c;
        c.in = &in;
        c.outText = &text;
        c.out = &out;
        // A failed call gives -1, which the check for a positive first count rejects.
        return p.call(QStringLiteral("Contar"), c).ok() ? c.result : -1;
    };
    const QString path = prog.root + QStringLiteral("bpl/_TestPackageValues.Bpl");
    ModuleHandle first = nullptr;
    int before = 0;
    {
        Package p = Package::open(QStringLiteral("bpl/"), QStringLiteral("_TestPackageValues.Bpl"));
        ASSERT_TRUE(p.isOpen());
        first = p.handle();
        EXPECT_EQ(Package::openCount(path), 1);
        Package moved = std::move(p);
        // A moved-from Package must report closed, or its destructor would give the same open up
        // twice.
        EXPECT_FALSE(p.isOpen());
        // release hands over the raw handle without closing it and adopt takes it over without
        // opening again, so the count stays at 1 through the whole chain.
        Package adopted = Package::adopt(moved.release());
        EXPECT_FALSE(moved.isOpen());
        EXPECT_TRUE(adopted.isOpen());
        EXPECT_EQ(Package::openCount(path), 1);
        before = count(adopted);
        ASSERT_GT(before, 0);
    }
    // Three Package objects were destroyed at the end of the block, but just adopted still held
    // the handle, so one close brings the count from 1 to 0.
    EXPECT_EQ(Package::openCount(path), 0);
    EXPECT_TRUE(isMapped(path));   // closed, never unmapped

    // A reopen finds the same object, with its statics.
    Package p = Package::open(QStringLiteral("bpl/"), QStringLiteral("_TestPackageValues.Bpl"));
    EXPECT_EQ(p.handle(), first);
    // The counter lives in the package, which stayed mapped, so it continues instead of starting
    // over. Comparing with before avoids relying on a fixed start value.
    EXPECT_EQ(count(p), before + 1);
    EXPECT_TRUE(p.close().ok());
    EXPECT_FALSE(p.isOpen());
    EXPECT_EQ(Package::openCount(path), 0);
    EXPECT_TRUE(p.close().ok());   // closing twice does nothing
}

// What a package left in process-wide state past the entry's copies (a text
// literal, a variant of our type, a settings value) is read, copied and
// written after the package was closed.
TEST_F(PackageMechanism, WhatAPackageLeftBehindOutlivesItsClosing)
{
    // The package overwrites this process-wide setting, so its old value is kept and put back for
    // later tests.
    const QString saved = SHORTDATEFORMATCLIENTEVar;
    {
        const Package p = Package::open(QStringLiteral("bpl/"), QStringLiteral("_TestPackageValues.Bpl"));
        ASSERT_TRUE(p.isOpen());
        ASSERT_TRUE(call(p, QStringLiteral("Guardar"), QVariant()).status.ok());
    }
    // Unless the package is really closed, the reads below would prove nothing.
    ASSERT_EQ(Package::openCount(prog.root + QStringLiteral("bpl/_TestPackageValues.Bpl")), 0);

    const QString text = qApp->property("textoDoPacote").toString();
    EXPECT_EQ(text, QStringLiteral("literal guardado pelo pacote"));
    const QVariant value = qApp->property("valorDoPacote");
    expectMoney(value);
    const QVariant valueCopy = value;
    expectMoney(valueCopy);
    const QString setting = SHORTDATEFORMATCLIENTEVar;
    EXPECT_EQ(setting, QStringLiteral("dd/MM/yyyy"));

    // Written where the programs write them: a Windows-1252 settings file.
    const QString file = prog.root + QStringLiteral("FERROLO.INI");
    {
        // The block destroys the writing IniFile before a second one opens the same file to read
        // the values back.
        core::IniFile ini(file);
        ini.writeString(QStringLiteral("TESTE"), QStringLiteral("TEXTO"), text);
        ini.writeString(QStringLiteral("TESTE"), QStringLiteral("FORMATO"), SHORTDATEFORMATCLIENTEVar);
        ini.writeString(QStringLiteral("TESTE"), QStringLiteral("VALOR"), value.value<Money>().toString());
    }
    const core::IniFile ini(file);
    EXPECT_EQ(ini.readString(QStringLiteral("TESTE"), QStringLiteral("TEXTO")), text);
    EXPECT_EQ(ini.readString(QStringLiteral("TESTE"), QStringLiteral("FORMATO")), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(ini.readString(QStringLiteral("TESTE"), QStringLiteral("VALOR")), Money::fromRaw(12345678).toString());

    // And overwritten: the old values are released.
    SHORTDATEFORMATCLIENTEVar = saved;
    qApp->setProperty("textoDoPacote", QVariant());
    qApp->setProperty("valorDoPacote", QVariant());
    // setting and text are copies taken before the globals were overwritten, so they show that
    // text which came from the package stays readable after its other holders let go.
    EXPECT_EQ(setting + text, QStringLiteral("dd/MM/yyyyliteral guardado pelo pacote"));
}

TEST_F(PackageMechanism, ValuesOfOurTypesOutliveThePackage)
{
    // The libraries that own the types registered them when they were loaded.
    EXPECT_TRUE(QMetaType::fromName("core::Money").isValid());
    EXPECT_TRUE(QMetaType::fromName("ds::DataPacket").isValid());

    const QString path = prog.root + QStringLiteral("bpl/_TestPackageValues.Bpl");
    // Each word asks IniciarProcesso for one kind of value: a Money, a DataPacket, or a list
    // holding both in that order.
    for (const char *what : {"dinheiro", "pacote", "lista"}) {
        // Declared outside the block so that the value is checked, copied and destroyed after the
        // Package has closed.
        Outcome o;
        {
            const Package p = Package::open(QStringLiteral("bpl/"), QStringLiteral("_TestPackageValues.Bpl"));
            ASSERT_TRUE(p.isOpen());
            o = call(p, QStringLiteral("IniciarProcesso"), QVariant(QString::fromUtf8(what)));
            ASSERT_TRUE(o.status.ok()) << o.status.message.toStdString();
            ASSERT_TRUE(isMapped(path));
        }
        ASSERT_EQ(Package::openCount(path), 0) << what << ": still open";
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
    // LoadBpl2 left the package registered; unloading it first makes the checks on out run after
    // closing.
    unLoadBpl(QStringLiteral("_TestPackageValues"));
    EXPECT_EQ(Package::openCount(path), 0);
    const QVariantList list = out.toList();
    ASSERT_EQ(list.size(), 2);
    expectMoney(list.at(0));
    expectPacket(list.at(1));
}
