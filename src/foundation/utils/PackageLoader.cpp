#include "foundation/utils/PackageLoader.h"

#include "core/ErrorText.h"
#include "core/IniFile.h"
#include "foundation/utils/Edition.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "foundation/utils/Text.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QRegularExpression>

#include <dlfcn.h>

namespace Utils {

QList<PacoteCarregado> stlObj;

namespace {

const QString kCRLF = QStringLiteral("\r\n");

struct PackagePath
{
    QString path;     // where the file is (or would be)
    QString refusal;  // why the folder or name was refused
};

bool leavesFolder(const QString &relative)
{
    return relative.split(u'/').contains(QStringLiteral(".."));
}

// program folder + trimmed folder + file name, kept inside the program folder.
PackagePath packagePath(const QString &folder, const QString &fileName)
{
    PackagePath p;
    const QString f = folder.trimmed().replace(u'\\', u'/');
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (f.startsWith(u'/') || f.contains(drive) || leavesFolder(f)) {
        p.refusal = QStringLiteral("A pasta de módulos \"") + folder.trimmed()
            + QStringLiteral("\" não é uma subpasta da pasta do programa.");
        return p;
    }
    if (fileName.isEmpty() || fileName.contains(u'/') || fileName.contains(u'\\') || fileName == u".."
        || fileName == u".") {
        p.refusal = QStringLiteral("O nome de módulo \"") + fileName + QStringLiteral("\" não é válido.");
        return p;
    }
    const QString relative = f + fileName;
    const QString found = platform::findFileCaseInsensitive(platform::programFolder(), relative);
    p.path = found.isEmpty() ? platform::programFolder() + relative : found;
    return p;
}

QString packageFolder()
{
    return diretorioBpl.trimmed().isEmpty() ? QString() : diretorioBpl;
}

// Objects a package scheduled with deleteLater go before its code does.
void flushDeferredDeletes()
{
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString dlError()
{
    const char *e = dlerror();
    return e ? QString::fromLocal8Bit(e) : QStringLiteral("erro desconhecido");
}

// Loads a package file; nullptr with the reason in `error`.
ModuleHandle openModule(const PackagePath &p, QString &error)
{
    if (!p.refusal.isEmpty()) {
        error = p.refusal;
        return nullptr;
    }
    if (!QFileInfo(p.path).isFile()) {
        error = QStringLiteral("O arquivo ") + p.path + QStringLiteral(" não foi encontrado.");
        return nullptr;
    }
    ModuleHandle h = dlopen(QFile::encodeName(p.path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!h)
        error = dlError();
    return h;
}

bool closeModule(ModuleHandle h)
{
    flushDeferredDeletes();
    return dlclose(h) == 0;
}

PackageEntry entry(ModuleHandle h, const QString &exportName)
{
    return reinterpret_cast<PackageEntry>(dlsym(h, exportName.toLatin1().constData()));
}

// Calls an export; false when it is missing. A failure is thrown as Erro(<msg>).
bool callEntry(ModuleHandle h, const QString &exportName, PackageCall &call)
{
    const PackageEntry fn = entry(h, exportName);
    if (!fn)
        return false;
    fn(&call);
    if (call.failed)
        throw Erro(call.error);
    return true;
}

Erro wrapped(const QString &message)
{
    return Erro(QStringLiteral("Erro na abertura do modulo\rMotivo: ") + message);
}

// Loads and registers the package, then calls "IniciarProcesso" (in, out).
void loadRegistered(const QString &name, const QVariant &in, QVariant *out)
{
    QString error;
    const ModuleHandle h = openModule(packagePath(packageFolder(), name + QStringLiteral(".Bpl")), error);
    if (!h)
        throw Erro(error);
    stlObj.append({name, h});
    QString text;
    QVariant unused;
    PackageCall call;
    call.in = &in;
    call.outText = &text;
    call.out = out ? out : &unused;
    callEntry(h, QStringLiteral("IniciarProcesso"), call);
}

void loadWrapped(const QString &name, const QVariant &in)
{
    try {
        loadRegistered(name, in, nullptr);
    } catch (const std::exception &e) {
        throw wrapped(core::errorText(e));
    }
}

void closeOrThrow(ModuleHandle h)
{
    if (!closeModule(h))
        throw Erro(QStringLiteral("Ocorreu um erro na liberação do módulo"));
}

// Runs `body` with the package open and closes it afterwards, whatever happens.
template <typename Body>
void withPackage(ModuleHandle h, Body body)
{
    try {
        body();
    } catch (...) {
        closeModule(h);
        throw;
    }
    closeOrThrow(h);
}

} // namespace

void LoadBpl(const QString &name)
{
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

void unLoadBpl(const QString &name)
{
    for (qsizetype i = 0; i < stlObj.size(); ++i) {
        if (stlObj.at(i).nome.compare(name, Qt::CaseInsensitive) == 0) {
            const ModuleHandle h = stlObj.takeAt(i).handle;
            closeOrThrow(h);
            return;
        }
    }
}

ModuleHandle AbreBpl(const QString &name, const QString &folder)
{
    const QString caption = QStringLiteral("Erro");
    const QString support = QStringLiteral("Favor entrar em contato com o suporte técnico.");
    const PackagePath p = packagePath(folder, name + QStringLiteral(".Bpl"));
    if (!p.refusal.isEmpty()) {
        ExibeMsg(QStringLiteral("ERRO"), p.refusal + kCRLF + support, caption);
        return nullptr;
    }
    if (!QFileInfo(p.path).isFile()) {
        ExibeMsg(QStringLiteral("ERRO"),
                 QStringLiteral("O arquivo ") + p.path + QStringLiteral(" não foi encontrado.") + kCRLF + support,
                 caption);
        return nullptr;
    }
    QString error;
    const ModuleHandle h = openModule(p, error);
    if (!h)
        ExibeMsg(QStringLiteral("ERRO"),
                 QStringLiteral("Ocorreu um erro na abertura do arquivo ") + p.path + kCRLF + support, caption);
    return h;
}

void fechardBpl(ModuleHandle handle)
{
    if (handle)
        closeOrThrow(handle);
}

void ExecutaBplVariant(ModuleHandle handle, const QVariant &parameter, const QString &exportName, QString &result)
{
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
    if (!callEntry(handle, exportName, call))
        return std::nullopt;
    return call.result;
}

QString getDiretorioBPL()
{
    if (CompanyStr.isEmpty())
        prepareCompanyStr();
    return core::IniFile(arquivoFerroloIni()).readString(CompanyStr, QStringLiteral("DIRETORIOBPL"));
}

QString extraiVersao(const QString &fileName)
{
    const QString contact = QStringLiteral("Entre em contato com o suporte técnico!");
    QString error;
    const ModuleHandle h = openModule(packagePath(packageFolder(), fileName), error);
    if (!h) {
        const QString text = error + kCRLF + contact;
        ExibeMsg(QStringLiteral("ERRO"), text, QStringLiteral("Atenção"));
        throw Erro(text);
    }

    QString result;
    withPackage(h, [&] {
        QString marker;
        QVariant in, unused;
        PackageCall call;
        call.in = &in;
        call.outText = &marker;
        call.out = &unused;
        bool found = false;
        try {
            found = callEntry(h, QStringLiteral("retornaVersao"), call);
        } catch (const Erro &e) {
            throw Erro(QStringLiteral("Erro na abertura do modulo: ") + e.message() + kCRLF + contact);
        }
        if (found)
            result = marker.toUpper().remove(QStringLiteral("Z8VERSAO="));
        else
            ExibeMsg(QStringLiteral("ERRO"),
                     QStringLiteral("Não foi possível pegar a versão do Módulo \r\n") + contact + fileName,
                     QStringLiteral("Atenção"));
        if (QString(result).remove(u' ').isEmpty())
            ExibeMsg(QStringLiteral("ERRO"),
                     QStringLiteral("Não foi encontrada a versão do módulo ") + fileName + kCRLF + contact,
                     QStringLiteral("Atenção"));
    });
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
    try {
        const ModuleHandle h = AbreBpl(QStringLiteral("_ConfirmMessageScreen"), getDiretorioBPL());
        if (h)
            withPackage(h, [&] { ExecutaBpl(h, text, QStringLiteral("IniciarProcesso"), answer); });
    } catch (...) {
        return QStringLiteral("nao");
    }
    return answer == u"sim" ? answer : QStringLiteral("nao");
}

QString retornaDiretorio(const QString &extension, QString &folder)
{
    QString request = QStringLiteral("EXTENSAO=") + extension;
    if (!folder.isEmpty() && QFileInfo(platform::toNative(folder)).isDir())
        request += kCRLF + QStringLiteral("DIRETORIO=") + folder;
    QString answer;
    const ModuleHandle h = AbreBpl(QStringLiteral("_DirectoryScreen"), getDiretorioBPL());
    if (!h)
        return {};
    withPackage(h, [&] { ExecutaBpl(h, request, QStringLiteral("IniciarProcesso"), answer); });
    if (!answer.isEmpty())
        folder = answer;
    return answer;
}

} // namespace Utils
