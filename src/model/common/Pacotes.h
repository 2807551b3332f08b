#pragma once

#include "foundation/utils/PackageAbi.h"

#include <QList>
#include <QString>

// The data-model packages linked into the process and their version markers,
// by package name: what the main program writes into the versions file.
namespace model {

struct Pacote
{
    QString nome;      // "_Usuarios"
    QString marcador;  // "z8VERSAO=1.30.2.11"
};

// Every registered package, sorted by name.
QList<Pacote> pacotes();
// The marker of a package (its "retornaVersao"); empty when not registered.
QString retornaVersao(const QString &pacote);

namespace detail {
// Registers at load time; a second registration of a name keeps the first.
struct RegistroPacote
{
    RegistroPacote(const char *nome, const char *marcador);
};
} // namespace detail

} // namespace model

// In one source file of each package:
//   Q_MODEL_PACKAGE("_Usuarios", "z8VERSAO=1.30.2.11")
// registers the package and defines its "retornaVersao" export.
#define Q_MODEL_PACKAGE(NOME, MARCADOR)                                                \
    Q_PACKAGE_VERSION(MARCADOR)                                                        \
    static const model::detail::RegistroPacote qModelPackageRegistro(NOME, qPackageVersionMarker);
