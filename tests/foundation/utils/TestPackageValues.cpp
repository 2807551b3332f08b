// A package for the loader's tests: returns and leaves values of the project's own types.
#include "core/Money.h"
#include "foundation/dataset/DataSet.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/PackageAbi.h"

#include <QCoreApplication>

#include <memory>

namespace {

// Texts from the heap: what a package returns never points into its own memory.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Made with std::make_shared on purpose: the standard library's code in a
// package would keep it loaded for good (GNU unique symbols) unless the
// package is built without them.
ds::DataPacket packet()
{
    const auto set = std::make_shared<ds::DataSet>(QList<ds::FieldDef>{{text("CODIGO"), ds::FieldType::Integer},
                                                                       {text("VALOR"), ds::FieldType::Money},
                                                                       {text("NOME"), ds::FieldType::Text, 30}});
    set->open();
    set->appendRecord({ds::Value(qint64(1)), ds::Value(core::Money::fromRaw(15000)), ds::Value(text("Aspirina"))});
    set->appendRecord({ds::Value(qint64(2)), ds::Value(core::Money::fromRaw(12345678)), ds::Value(text("Dipirona"))});
    return set->data();
}

} // namespace

Q_PACKAGE_ENTRY(IniciarProcesso)
{
    const QString in = call.in->toString();
    const QVariant money = QVariant::fromValue(core::Money::fromRaw(12345678));
    const QVariant data = QVariant::fromValue(packet());
    if (in == u"dinheiro")
        *call.out = money;
    else if (in == u"pacote")
        *call.out = data;
    else
        *call.out = QVariantList{money, data};
}

// Leaves values in process-wide state, past the entry's copies: a text
// literal, a variant of one of our types and a settings value, all made here.
Q_PACKAGE_ENTRY(Guardar)
{
    qApp->setProperty("textoDoPacote", QStringLiteral("literal guardado pelo pacote"));
    qApp->setProperty("valorDoPacote", QVariant::fromValue(core::Money::fromRaw(12345678)));
    Utils::SHORTDATEFORMATCLIENTEVar = QStringLiteral("dd/MM/yyyy");
}

// Counts its calls: the count lives as long as the package does.
Q_PACKAGE_ENTRY(Contar)
{
    static int calls = 0;
    call.result = ++calls;
}
