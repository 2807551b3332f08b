/*
 * Opens packages, calls their exports by name and closes them, turning the status values of
 * Package into thrown Erro or message boxes. A handle takes one of two ways: LoadBpl and LoadBpl2
 * file it in stlObj, from which unLoadBpl takes it back, while AbreBpl and LoadBpl_inherit hand it
 * to the caller, who passes it to the ExecutaBpl functions and at last to fechardBpl. Export calls
 * go through callEntry with a PackageCall that only points at the variables for input and output,
 * so these must outlive the call.
 */
#include "foundation/utils/PackageLoader.h"

#include "core/ErrorText.h"
#include "core/IniFile.h"
#include "foundation/utils/Edition.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "foundation/utils/Text.h"
#include "platform/Paths.h"

#include <QFileInfo>

namespace Utils {

QList<PacoteCarregado> stlObj;

namespace {

const QString kCRLF = QStringLiteral("\r\n");

QString packageFolder()
{
    // A value made of blanks alone counts as no folder; any other value goes on untrimmed.
    return diretorioBpl.trimmed().isEmpty() ? QString() : diretorioBpl;
}

// Calls an export; false when it is missing. A failure is thrown as Erro(<msg>).
bool callEntry(ModuleHandle h, const QString &exportName, PackageCall &call)
{
    const PackageStatus status = Package::call(h, exportName, call);
    // Tested before ok() so that a missing export is an ordinary answer: loadRegistered and
    // ExecutaBplVariant ignore it, ExecutaBplInteiro turns it into nullopt.
    if (status.fault == PackageFault::NoExport)
        return false;
    if (!status.ok())
        throw Erro(status.message);
    return true;
}

Erro wrapped(const QString &message)
{
    return Erro(QStringLiteral("Erro na abertura do modulo\rMotivo: ") + message);
}

// Loads and registers the package, then calls "IniciarProcesso" (in, out).
void loadRegistered(const QString &name, const QVariant &in, QVariant *out)
{
    Package package = Package::open(packageFolder(), name + QStringLiteral(".Bpl"));
    if (!package.isOpen())
        throw Erro(package.status().message);
    // From here stlObj holds the handle and `package` no longer closes it. Registering before the
    // call means that a package whose IniciarProcesso throws stays loaded and listed, where
    // unLoadBpl can still find it.
    const ModuleHandle h = package.release();
    stlObj.append({name, h});
    QString text;
    QVariant unused;
    PackageCall call;
    call.in = &in;
    call.outText = &text;
    // LoadBpl passes nullptr for `out`; the export's output then lands in `unused` and is dropped.
    call.out = out ? out : &unused;
    callEntry(h, QStringLiteral("IniciarProcesso"), call);
}

void loadWrapped(const QString &name, const QVariant &in)
{
    // Whatever std::exception comes out, the caller gets an Erro with the prefix; the original
    // type is lost and only its text survives.
    try {
        loadRegistered(name, in, nullptr);
    } catch (const std::exception &e) {
        throw wrapped(core::errorText(e));
    }
}

void closeOrThrow(Package &package)
{
    // Closing explicitly makes the status available; a close left to the destructor could not
    // report its failure to the caller.
    if (!package.close().ok())
        throw Erro(QStringLiteral("Ocorreu um erro na liberação do módulo"));
}

} // namespace

void LoadBpl(const QString &name)
{
    // The export receives a valid variant of text type holding a null string, not an invalid
    // variant.
    loadWrapped(name, QVariant(QString()));
}

void LoadBpl(const QString &name, const QVariant &parameter)
{
    loadWrapped(name, parameter);
}

void LoadBpl2(const QString &name, const QVariant &in, QVariant &out)
{
    loadRegistered(name, in, &out);
}

ModuleHandle LoadBpl_inherit(const QString &name)
{
    Package package = Package::open(packageFolder(), name + QStringLiteral(".Bpl"));
    if (!package.isOpen())
        throw wrapped(package.status().message);
    // Without release() the module would be closed again on return and the caller would get a dead
    // handle.
    return package.release();
}

void unLoadBpl(const QString &name)
{
    // Takes the oldest load of that name and stops, so a package loaded twice needs two calls. The
    // entry leaves the list before the close is tried, so it is gone even when closeOrThrow
    // throws.
    for (qsizetype i = 0; i < stlObj.size(); ++i) {
        if (stlObj.at(i).nome.compare(name, Qt::CaseInsensitive) == 0) {
            Package package = Package::adopt(stlObj.takeAt(i).handle);
            closeOrThrow(package);
            return;
        }
    }
}

ModuleHandle AbreBpl(const QString &name, const QString &folder)
{
    Package package = Package::open(folder, name + QStringLiteral(".Bpl"));
    if (package.isOpen())
        return package.release();
    const QString support = QStringLiteral("Favor entrar em contato com o suporte técnico.");
    // Only NotLoadable gets a text built here, with the full path; for other faults the message of
    // Package is shown as it is.
    const QString reason = package.status().fault == PackageFault::NotLoadable
        ? QStringLiteral("Ocorreu um erro na abertura do arquivo ") + package.path()
        : package.status().message;
    ExibeMsg(QStringLiteral("ERRO"), reason + kCRLF + support, QStringLiteral("Erro"));
    return nullptr;
}

ModuleHandle AbreBpl(const QString &name, const QString &parameter, const QString &folder)
{
    // On failure the two-argument overload has already shown its box, so nullptr is passed on
    // without a second message.
    Package package = Package::adopt(AbreBpl(name, folder));
    if (!package.isOpen())
        return nullptr;
    const QVariant in(parameter);
    QString text;
    QVariant unused;
    PackageCall call;
    call.in = &in;
    call.outText = &text;
    call.out = &unused;
    try {
        callEntry(package.handle(), QStringLiteral("IniciarProcesso"), call);
    } catch (const Erro &e) {
        throw wrapped(e.message());   // the package is closed on the way out
    }
    return package.release();
}

void fechardBpl(ModuleHandle handle)
{
    // Adopting takes the handle over from the caller, who must not use it after this call.
    Package package = Package::adopt(handle);
    closeOrThrow(package);
}

void ExecutaBplVariant(ModuleHandle handle, const QVariant &parameter, const QString &exportName, QString &result)
{
    // Comes before clear(), so that a null handle keeps the caller's text, which
    // abrirTelaMensagemConfirmacao presets.
    if (!handle)
        return;
    result.clear();
    QVariant unused;
    PackageCall call;
    call.in = &parameter;
    call.outText = &result;
    call.out = &unused;
    try {
        callEntry(handle, exportName, call);
    } catch (const Erro &e) {
        // Unlike wrapped(), this text ends in a carriage return, so the two cannot be exchanged
        // without changing the message.
        throw Erro(QStringLiteral("Erro na abertura do modulo\rMotivo: ") + e.message() + u'\r');
    }
}

void ExecutaBpl(ModuleHandle handle, const QString &parameter, const QString &exportName, QString &result)
{
    ExecutaBplVariant(handle, QVariant(parameter), exportName, result);
}

std::optional<int> ExecutaBplInteiro(ModuleHandle handle, const QVariant &parameter, const QString &exportName)
{
    if (!handle)
        return std::nullopt;
    QString text;
    QVariant unused;
    PackageCall call;
    call.in = &parameter;
    call.outText = &text;
    call.out = &unused;
    // nullopt keeps a missing export apart from one that returned 0. An Erro from callEntry passes
    // through without a prefix.
    if (!callEntry(handle, exportName, call))
        return std::nullopt;
    return call.result;
}

QString getDiretorioBPL()
{
    // CompanyStr names the INI section, so it has to be filled before the read; when it is already
    // set, the preparation is skipped.
    if (CompanyStr.isEmpty())
        prepareCompanyStr();
    return core::IniFile(arquivoFerroloIni()).readString(CompanyStr, QStringLiteral("DIRETORIOBPL"));
}

QString extraiVersao(const QString &fileName)
{
    const QString contact = QStringLiteral("Entre em contato com o suporte técnico!");
    // `fileName` must carry its extension, since none is appended here as the loading functions
    // do.
    Package package = Package::open(packageFolder(), fileName);
    if (!package.isOpen()) {
        const QString text = package.status().message + kCRLF + contact;
        ExibeMsg(QStringLiteral("ERRO"), text, QStringLiteral("Atenção"));
        throw Erro(text);
    }

    QString marker;
    QVariant in, unused;
    PackageCall call;
    call.in = &in;
    call.outText = &marker;
    call.out = &unused;
    bool found = false;
    try {
        found = callEntry(package.handle(), QStringLiteral("retornaVersao"), call);
    } catch (const Erro &e) {
        throw Erro(QStringLiteral("Erro na abertura do modulo: ") + e.message() + kCRLF + contact);
    }
    QString result;
    if (found)
        result = marker.toUpper().remove(QStringLiteral("Z8VERSAO="));
    else
        ExibeMsg(QStringLiteral("ERRO"),
                 QStringLiteral("Não foi possível pegar a versão do Módulo \r\n") + contact + fileName,
                 QStringLiteral("Atenção"));
    // Blanks are removed from a copy, as remove() works in place and `result` is returned
    // unchanged.
    if (QString(result).remove(u' ').isEmpty())
        ExibeMsg(QStringLiteral("ERRO"),
                 QStringLiteral("Não foi encontrada a versão do módulo ") + fileName + kCRLF + contact,
                 QStringLiteral("Atenção"));
    closeOrThrow(package);
    return result;
}

QString acertaVersao(const QString &version)
{
    const QStringList parts = version.split(u'.');
    int n[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        if (i < parts.size())
            n[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            throw Erro(u'\'' + version + QStringLiteral("' não é uma versão válida"));
    }
    return QString::number(n[0]) + u'.' + StrZero(n[1], 2) + u'.' + StrZero(n[2], 2);
}

QString abrirTelaMensagemConfirmacao(const QString &text)
{
    QString answer = QStringLiteral("nao");
    // Anything thrown in here, even by the close after a "sim", ends as "nao", so an error can
    // never count as consent.
    try {
        Package package = Package::adopt(AbreBpl(QStringLiteral("_ConfirmMessageScreen"), getDiretorioBPL()));
        if (package.isOpen()) {
            ExecutaBpl(package.handle(), text, QStringLiteral("IniciarProcesso"), answer);
            closeOrThrow(package);
        }
    } catch (...) {
        return QStringLiteral("nao");
    }
    // The call clears `answer` first, so a missing export leaves it empty; only the exact text
    // "sim" confirms.
    return answer == u"sim" ? answer : QStringLiteral("nao");
}

QString retornaDiretorio(const QString &extension, QString &folder)
{
    QString request = QStringLiteral("EXTENSAO=") + extension;
    // The start folder is sent only when it exists on disk. The check uses the native form of the
    // path, but the request carries the caller's own spelling, on a second line after EXTENSAO.
    if (!folder.isEmpty() && QFileInfo(platform::toNative(folder)).isDir())
        request += kCRLF + QStringLiteral("DIRETORIO=") + folder;
    QString answer;
    Package package = Package::adopt(AbreBpl(QStringLiteral("_DirectoryScreen"), getDiretorioBPL()));
    if (!package.isOpen())
        return {};
    ExecutaBpl(package.handle(), request, QStringLiteral("IniciarProcesso"), answer);
    closeOrThrow(package);
    // An empty answer keeps the caller's folder, and the empty return value tells that nothing was
    // chosen.
    if (!answer.isEmpty())
        folder = answer;
    return answer;
}

} // namespace Utils
