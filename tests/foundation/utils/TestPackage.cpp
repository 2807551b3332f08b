// A package for the loader's tests: echoes its argument through every entry form.
#include "foundation/utils/Messages.h"
#include "foundation/utils/PackageAbi.h"

#include <QCoreApplication>

#include <stdexcept>

Q_PACKAGE_VERSION("z8VERSAO=1.5.2.11")

// Registered-style entry: remembers its argument where the test can see it.
Q_PACKAGE_ENTRY(IniciarProcesso)
{
    qApp->setProperty("testPackageIn", *call.in);
    const QString in = call.in->toString();
    if (in == u"falhar")
        throw Utils::Erro(QStringLiteral("falhou de propósito"));
    *call.outText = QStringLiteral("eco:") + in;
    *call.out = QVariant(in + u'!');
}

Q_PACKAGE_ENTRY(IniciarProcesso2)
{
    *call.outText = QStringLiteral("2:") + call.in->toString();
}

Q_PACKAGE_ENTRY(IniciarProcesso4)
{
    call.result = call.in->toInt() * 2;
}

Q_PACKAGE_ENTRY(IniciarProcesso5)
{
    *call.outText = QString::number(call.in->toInt() * 2);
}

Q_PACKAGE_ENTRY(FalharStd)
{
    throw std::runtime_error("falha padrão");
}

Q_PACKAGE_ENTRY(FalharDesconhecido)
{
    throw 42;
}

// Texts that live in the package's own memory.
Q_PACKAGE_ENTRY(Literal)
{
    *call.outText = QStringLiteral("literal do pacote");
    if (call.in->toString() == u"falhar")
        throw Utils::Erro(QStringLiteral("erro literal do pacote"));
}

Q_PACKAGE_ENTRY(Mensagem)
{
    Utils::ExibeMsg(QStringLiteral("AVIS"), QStringLiteral("mensagem do pacote"), QStringLiteral("Pacote"));
}
