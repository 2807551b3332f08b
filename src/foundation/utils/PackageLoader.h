#pragma once

#include "foundation/utils/Erro.h"
#include "foundation/utils/Package.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace Utils {

// The unit's package functions, with their messages and exceptions, built on
// Package (which returns errors as values).

inline constexpr char VersaoUtils[] = "z8VERSAO=1.29.2.13";

struct PacoteCarregado
{
    QString nome;
    ModuleHandle handle = nullptr;
};
// Packages loaded by LoadBpl, in load order; one entry per load.
extern QList<PacoteCarregado> stlObj;

// Registered style: loads <program folder><diretorioBpl><name>.Bpl, registers
// it and calls its "IniciarProcesso" when present. Any failure is thrown as
// Erro("Erro na abertura do modulo\rMotivo: <msg>").
void LoadBpl(const QString &name);
void LoadBpl(const QString &name, const QVariant &parameter);
// As LoadBpl, calling "IniciarProcesso" with (in, out); errors not wrapped.
void LoadBpl2(const QString &name, const QVariant &in, QVariant &out);
// Loads the package only (no registration, no entry call), for packages whose
// forms others derive from; the caller owns the handle. A failure is thrown
// as Erro("Erro na abertura do modulo\rMotivo: <msg>").
ModuleHandle LoadBpl_inherit(const QString &name);
// Closes one registered load of the package (names compared without case);
// unknown names do nothing. Throws Erro("Ocorreu um erro na liberação do módulo").
void unLoadBpl(const QString &name);

// Handle style: <program folder><folder trimmed><name>.Bpl. Shows an "ERRO"
// box and returns nullptr when the file is missing, cannot be loaded, or the
// folder or name would leave the package folder.
ModuleHandle AbreBpl(const QString &name, const QString &folder);
// As AbreBpl, then calls "IniciarProcesso" with the text when the package
// exports it. A failure of that call closes the package again and is thrown
// as Erro("Erro na abertura do modulo\rMotivo: <msg>").
ModuleHandle AbreBpl(const QString &name, const QString &parameter, const QString &folder);
void fechardBpl(ModuleHandle handle);
// Calls the export with (parameter as text variant, result); a missing
// export leaves the result empty; handle nullptr leaves it untouched.
// A failure is thrown as Erro("Erro na abertura do modulo\rMotivo: <msg>\r").
void ExecutaBpl(ModuleHandle handle, const QString &parameter, const QString &exportName, QString &result);
void ExecutaBplVariant(ModuleHandle handle, const QVariant &parameter, const QString &exportName, QString &result);
// The integer result of an export such as "IniciarProcesso4" (called directly
// by address): nullopt when the handle is nullptr or the export is missing;
// a failure is thrown as Erro(<msg>).
std::optional<int> ExecutaBplInteiro(ModuleHandle handle, const QVariant &parameter, const QString &exportName);

// DIRETORIOBPL of the edition section of FERROLO.INI.
QString getDiretorioBPL();
// The version part of a package's marker ("1.29.2.13").
QString extraiVersao(const QString &fileName);
// "5.4.3.0" -> "5.04.03"; throws Erro when the version has no four numeric parts.
QString acertaVersao(const QString &version);

// Opens _ConfirmMessageScreen with "caption|header|question|line|..."; "sim" or "nao".
QString abrirTelaMensagemConfirmacao(const QString &text);
// Asks for a folder through _DirectoryScreen; a non-empty answer replaces `folder`.
QString retornaDiretorio(const QString &extension, QString &folder);

} // namespace Utils
