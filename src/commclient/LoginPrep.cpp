#include "commclient/LoginPrep.h"

#include "cipher/Criptografa.h"
#include "commclient/FileCommands.h"
#include "commclient/Tokenizer.h"
#include "commclient/ZipCommands.h"
#include "core/Win1252.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace commclient {

QString localProgramName(const QString &wireName)
{
    static const QList<QPair<QString, QString>> table = {
        {QStringLiteral("Main.exe"), QStringLiteral("Main")},
        {QStringLiteral("FerroloW.exe"), QStringLiteral("FerroloW")},
        {QStringLiteral("Init.exe"), QStringLiteral("Init")},
        {QStringLiteral("Quillotra.exe"), QStringLiteral("Quillotra")},
        {QStringLiteral("restaurador.exe"), QStringLiteral("Restaurador")},
    };
    for (const auto &[wire, local] : table)
        if (wire.compare(wireName, Qt::CaseInsensitive) == 0)
            return local;
    return wireName;
}

QString slashFolder(const QString &path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    while (p.contains(QLatin1String("//")))
        p.replace(QLatin1String("//"), QLatin1String("/"));
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}

bool isMasterUser(const QString &company, const QString &loginCode)
{
    return company.compare(QLatin1String("SORVANENET"), Qt::CaseInsensitive) == 0
        && loginCode.contains(QLatin1String("MESTRE"), Qt::CaseInsensitive);
}

QString companyPrefix(const QString &loginCode)
{
    if (loginCode.compare(QLatin1String("TOLMESTRE"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("tolmarin");
    return loginCode.left(3);
}

QString userArchivePath(const QString &uploadFolder, const QString &loginCode, bool master)
{
    return master ? uploadFolder + loginCode.left(8) + QStringLiteral(".zip")
                  : uploadFolder + loginCode.left(7) + QStringLiteral("u.zip");
}

namespace {

QString decipher(const QString &text, const QString &key)
{
    if (text.isEmpty())
        return {};
    QString plain = Criptografa().Decifrar(text, key);
    const qsizetype nul = plain.indexOf(QChar(0));
    if (nul >= 0)
        plain.truncate(nul);
    return plain;
}

QString blankWarning(int count, const QString &label)
{
    return QStringLiteral("Foram encontrados ") + QString::number(count)
        + QStringLiteral(" caracteres de espaço no campo: ") + label + QStringLiteral(". \r\n")
        + QStringLiteral("E os mesmos foram já removidos.\r\n") + QStringLiteral("Agora o campo ") + label
        + QStringLiteral(" está correto.");
}

bool allDigits(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

// Names LISTA would give for one path (files or a mask), without the leading blank.
QString listNames(ClientContext &ctx, const QStringList &tokens, bool masks)
{
    const QString saved = ctx.fields.listing;
    ctx.fields.listing.clear();
    filecmd::LISTA(ctx, tokens, masks);
    const QString names = ctx.fields.listing;
    ctx.fields.listing = saved;
    return names;
}

QString cleanList(QString s)
{
    s.replace(QLatin1String(",,"), QLatin1String(","));
    if (s.endsWith(u','))
        s.chop(1);
    return s;
}

} // namespace

void takeLogin(ClientContext &ctx, QString &code, QString &password)
{
    bool fromFile = false, enciphered = false;
    if (ctx.userIdGiven) {
        code = ctx.switchUserId;
        password = ctx.switchPassword;
    } else {
        fromFile = true;
        const QString rawLogin = ctx.read(ctx.company, QStringLiteral("LOGIN"));
        const QString rawPassword = ctx.read(ctx.company, QStringLiteral("PASSWORD"));
        if (rawLogin.size() == 35) {
            bool ok = rawLogin.startsWith(QLatin1String("138"));
            if (ok) {
                try {
                    code = decipher(rawLogin.right(32), ctx.company);
                    password = decipher(rawPassword, ctx.company);
                } catch (const std::exception &) {
                    ok = false;
                }
            }
            if (!ok) {
                ctx.notify(Ui::Kind::Warning,
                           QStringLiteral("O \"código de usuário\" criptografado esta no formato incorreto.\r\n"
                                          "Favor configurar novamente!"));
                code.clear();
                password.clear();
                return;
            }
            enciphered = true;
        } else {
            code = rawLogin;
            password = rawPassword;
        }
    }
    int n = 0;
    code = removeBlanks(code, &n);
    if (n > 0) {
        ctx.notify(Ui::Kind::Warning, blankWarning(n, QStringLiteral("Login")));
        if (fromFile)
            ctx.write(ctx.company, QStringLiteral("LOGIN"),
                      enciphered ? QStringLiteral("138") + Criptografa().Cifrar(code, ctx.company) : code);
    }
    password = removeBlanks(password, &n);
    if (n > 0) {
        ctx.notify(Ui::Kind::Warning, blankWarning(n, QStringLiteral("Senha")));
        if (fromFile)
            ctx.write(ctx.company, QStringLiteral("PASSWORD"),
                      enciphered ? Criptografa().Cifrar(password, ctx.company) : password);
    }
}

int checkLockFile(ClientContext &ctx, const QString &uploadFolder, const QString &userArchive)
{
    if (ctx.execDelphi)
        return 0;
    const QString path = uploadFolder + QStringLiteral("TIMEFERROLO.txt");
    const QFileInfo fi(path);
    if (fi.exists() || fi.isSymLink()) {
        const qint64 age = fi.lastModified().msecsTo(QDateTime::currentDateTime());
        if (age < ctx.timings.lockStaleMs)
            return 1;
        QFile::remove(path);
        if (QFileInfo::exists(userArchive))
            QFile::remove(userArchive);
        return 10;
    }
    // Created exclusively: of two runs racing here only one gets the lock.
    QFile f;
    if (!openRegularFile(f, path, QIODevice::WriteOnly | QIODevice::NewOnly))
        return 1;
    f.close();
    ctx.lockPath = path;
    ctx.lockOurs = true;
    return 0;
}

namespace {

struct Sellers
{
    QStringList masks;
    bool ardirret = false;
};

Sellers collectSellers(ClientContext &ctx, const QString &listFile, const QString &prefix, int &code)
{
    Sellers s;
    const QString ardirret = ctx.uploadFolder + QStringLiteral("ARDIRRET.txt");
    auto text = [&] {
        QString t;
        for (const QString &m : s.masks)
            t += u' ' + m;
        if (s.ardirret)
            t += QStringLiteral(" ARDIRRET.txt");
        return t;
    };
    if (!listFile.isEmpty()) {
        // The option can be rewritten by the server: the list is read only inside the jail.
        const QString local = ctx.jail.existing(listFile, ctx.programFolder);
        const auto lines = !local.isEmpty() && QFileInfo(local).isFile() ? core::readWin1252Lines(local)
                                                                          : std::nullopt;
        if (lines) {
            ctx.logLine(QStringLiteral("Arquivo com Lista de Vendedores:") + listFile);
            for (const QString &line : *lines) {
                if (line.compare(QLatin1String("GENERICO"), Qt::CaseInsensitive) != 0) {
                    const QString first = line.left(prefix.size());
                    if (first.compare(prefix, Qt::CaseInsensitive) != 0) {
                        const QString m = QStringLiteral("Foi encontrado erro na lista de usuários.\r\nO código\"")
                            + line + QStringLiteral("\" está com o prefixo \"") + first
                            + QStringLiteral("\" diferente do padrão da empresa \"") + prefix
                            + QStringLiteral("\".\r\nA pasta \"") + line
                            + QStringLiteral("\" não será compactada na carga do usuário.");
                        ctx.notify(Ui::Kind::Warning, m);
                        continue;
                    }
                    if (!allDigits(line.mid(prefix.size()))) {
                        ctx.notify(Ui::Kind::Warning,
                                   QStringLiteral("Foi encontrado erro na lista de usuários.\r\nO código\"") + line
                                       + QStringLiteral("\" não está com o código do usuário após o prefixo \"")
                                       + first + QStringLiteral("\".\r\nA pasta \"") + line
                                       + QStringLiteral("\" não será compactada na carga."),
                                   {},
                                   QStringLiteral("Foi encontrado erro na lista de usuários.\r\nO código\"") + line
                                       + QStringLiteral("\" contém com letras após o prefixo da empresa.\r\nA pasta \"")
                                       + line + QStringLiteral("\" não será compactada na carga."));
                        continue;
                    }
                }
                s.masks << line + QStringLiteral("/*.*");
            }
            s.ardirret = QFileInfo::exists(ardirret);
            ctx.logLine(QStringLiteral("Lista de Vendedores do Arquivo: ") + text());
        } else {
            ctx.notify(Ui::Kind::Warning,
                       QStringLiteral("Um arquivo de Lista de Vendedores foi passado mas o arquivo não foi "
                                      "encontrado.\r\n")
                           + listFile,
                       {},
                       QStringLiteral("Um arquivo de Lista de Vendedores foi passado mas o arquivo nao foi encontrado.")
                           + listFile);
            code = 11;
        }
    }
    if ((listFile.isEmpty() || s.masks.isEmpty()) && code == 0) {
        s = {};
        const QStringList entries = QDir(ctx.uploadFolder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks,
                                                                      QDir::Name | QDir::IgnoreCase);
        for (const QString &name : entries) {
            ctx.heartbeat();
            if (name == u"." || name == u"..") {
                ctx.logLine((prefix == u"tolmarin" ? QStringLiteral("Diretorio Ignorado  ")
                                                    : QStringLiteral("Diretorio Ignorado:"))
                            + name);
                continue;
            }
            const bool seller = (name.left(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0
                                 && allDigits(name.mid(prefix.size())))
                || name.compare(QLatin1String("GENERICO"), Qt::CaseInsensitive) == 0;
            if (seller)
                s.masks << name + QStringLiteral("/*.*");
            else
                ctx.logLine(QStringLiteral("Diretorio Ignorado, nao contem o prefixo da empresa no nome do diretorio, "
                                           "ou esta fora do pradrao prefixo + numero.")
                            + name);
        }
        s.ardirret = QFileInfo::exists(ardirret);
        ctx.logLine(QStringLiteral("Lista de Vendedores Gerada: ") + text());
    }
    return s;
}

void showPrepMessage(ClientContext &ctx, int code, const QString &up, const QString &down, const QString &exe,
                     const QString &archive)
{
    const QString crlf = QStringLiteral("\r\n");
    QString dialog, log;
    Ui::Kind kind = (code >= 2 && code <= 9) ? Ui::Kind::Warning : Ui::Kind::Information;
    switch (code) {
    case 1:
        dialog = QStringLiteral("Verificar se existe outro Ferrolo sendo executado.\r\nFavor aguardar o término da "
                                "outra conexão, e conecte novamente.");
        break;
    case 2:
        dialog = QStringLiteral("Diretório de Upload configurado não foi encontrado: ") + up;
        break;
    case 3:
        dialog = QStringLiteral("Diretório de Download configurado não foi encontrado: ") + down;
        break;
    case 4:
        dialog = QStringLiteral("Diretório de Executável não foi encontrado: ") + exe;
        break;
    case 5:
        dialog = QStringLiteral("Diretórios de Upload e Download configurados não foram encontrados:\r\nDir Upload: ")
            + up + crlf + QStringLiteral("Dir Download: ") + down;
        log = QStringLiteral("Diretórios de Upload e Download configurados não foram encontrados:\r\nUpload ") + up
            + crlf + QStringLiteral("Download ") + down;
        break;
    case 6:
        dialog = QStringLiteral("Diretórios de Upload configurado e Executável não foram encontrados:\r\nDir Upload: ")
            + up + crlf + QStringLiteral("Dir Executável: ") + exe;
        log = QStringLiteral("Diretórios de Upload configurado e Executável não foram encontrados:\r\nUpload ") + up
            + crlf + QStringLiteral("Executável ") + exe;
        break;
    case 7:
        dialog = QStringLiteral("Diretórios de Download configurados e Executável não foram encontrados:\r\n"
                                "Dir Download: ")
            + down + crlf + QStringLiteral("Dir Executável: ") + exe;
        log = QStringLiteral("Diretórios de Download configurados e Executável não foram encontrados:\r\nDownload ")
            + down + crlf + QStringLiteral("Executável ") + exe;
        break;
    case 9:
        dialog = QStringLiteral("Diretórios de Upload, Download configurados e Executável não foram encontrados:\r\n"
                                "Dir Upload: ")
            + up + crlf + QStringLiteral("Dir Download: ") + down + crlf + QStringLiteral("Dir Executável: ") + exe;
        log = QStringLiteral("Diretórios de Upload, Download configurados e Executável não foram encontrados:\r\n"
                             "Upload ")
            + up + crlf + QStringLiteral("Download ") + down + crlf + QStringLiteral("Executável ") + exe;
        break;
    case 10:
        dialog = QStringLiteral("Verificar se existe outro processo do Ferrolo sendo executado.\r\nO arquivo ") + up
            + QStringLiteral("TIMEFERROLO.txt não é atualizado a mais de 10 minutos.") + crlf
            + QStringLiteral("Favor fechar o outro processo e conectar novamente.");
        break;
    case 11:
        dialog = QStringLiteral("O parâmetro com a Lista de Vendedores foi passado mas o arquivo não foi encontrado.");
        break;
    case 12:
        dialog = QStringLiteral("Não foi possível apagar o arquivo ") + archive + crlf
            + QStringLiteral(" Verificar se existe outro Ferrolo sendo executado.") + crlf
            + QStringLiteral("Favor aguardar o término da outra conexão e conecte novamente.");
        break;
    case 13:
        dialog = QStringLiteral("O código do usuário não foi encontrado.\r\nFavor conferir as configurações do "
                                "Ferrolo e tentar conectar novamente.");
        break;
    default:
        return;
    }
    ctx.notify(kind, dialog, {}, log);
}

} // namespace

int prepareLogin(ClientContext &ctx)
{
    int code = 0;
    const QString upRaw = ctx.read(ctx.company, QStringLiteral("DIR1"));
    const QString downRaw = ctx.read(ctx.company, QStringLiteral("DIR2"));
    const QString up = slashFolder(upRaw);
    const QString down = slashFolder(downRaw);
    const QString exe = ctx.programFolder;
    auto shortFolder = [&](const QString &raw) {
        if (raw.isEmpty())
            return QString();
        const QString local = PathJail::toLocal(raw, ctx.programFolder);
        const QFileInfo fi(local);
        return fi.isDir() ? slashFolder(fi.canonicalFilePath()) : QString();
    };
    ctx.uploadFolder = shortFolder(upRaw);
    ctx.downloadFolder = shortFolder(downRaw);
    if (ctx.uploadFolder.isEmpty())
        code += 2;
    if (ctx.downloadFolder.isEmpty())
        code += 3;

    QString login, password;
    bool master = false;
    QString archive;
    if (code == 0) {
        ctx.fields.folders = QStringLiteral("ECHODIR=") + ctx.uploadFolder + u',' + ctx.downloadFolder + u','
            + slashFolder(ctx.programFolder);
        ctx.fields.folderInfo = QStringLiteral("GETDIRINFO=");
        ctx.prepCode = 0;
        filecmd::GETDIRINFO(ctx, {QStringLiteral("222"), QStringLiteral("GETDIRINFO"), ctx.uploadFolder,
                                  ctx.downloadFolder, ctx.programFolder});
        code += ctx.prepCode;

        takeLogin(ctx, login, password);
        if (login.isEmpty())
            code = 13;
        master = isMasterUser(ctx.company, login);
        archive = userArchivePath(ctx.uploadFolder, login, master);

        const int lock = checkLockFile(ctx, ctx.uploadFolder, archive);
        if (lock != 0) {
            code = lock;
        } else if (QFileInfo::exists(archive) || QFileInfo(archive).isSymLink()) {
            if (!QFile::remove(archive))
                code = 12;
            else
                ctx.heartbeat();
        }
    }

    if (code == 0) {
        static const char *const versionKeys[][2] = {
            {"VERSAO", "VERSAOQUILLOTRA"},          {"BANCO", "VERSAOBANCOQUILLOTRA"},
            {"BRANCH", "VERSAOBRANCHBANCO"},        {"ATUALIZADOR", "VERSAOATUALIZADOR"},
            {"RESTAURADOR", "VERSAORESTAURADOR"},   {"SCHEMAUPDATER", "VERSAOSCHEMAUPDATER"},
            {"FLAGATUALIZACAO", "FLAGATUALIZACAO"},
        };
        QStringList versions;
        for (const auto &k : versionKeys)
            versions << QLatin1String(k[1]) + u'='
                    + ctx.read(QStringLiteral("QUILLOTRA"), QLatin1String(k[0]));
        ctx.fields.versions = versions.join(u' ');
        ctx.fields.loadDate = QStringLiteral("DATAATUCARGA=") + ctx.read(ctx.company, QStringLiteral("DATAATUCARGA"));
        ctx.fields.orderDate = QStringLiteral("DATAATUPEDIDO=") + ctx.read(ctx.company, QStringLiteral("DATAATUPEDIDO"));

        static const char *const programs[] = {"Main.exe", "FerroloW.exe", "Init.exe", "Quillotra.exe"};
        ctx.fields.programFiles.clear();
        for (const char *p : programs) {
            const QString wire = QLatin1String(p);
            ctx.fields.programFiles += (ctx.fields.programFiles.isEmpty() ? QString() : QStringLiteral(" ")) + wire + u'=';
            const QString local = platform::findFileCaseInsensitive(ctx.programFolder, localProgramName(wire));
            if (!local.isEmpty())
                filecmd::appendProgramFileInfo(ctx, local, wire);
        }

        ctx.heartbeat();
        ctx.fields.returnsList = QStringLiteral("DIRRETORNO=ARDIRRET.txt");
        const QString returned = cleanList(
            listNames(ctx, {QStringLiteral("222"), QStringLiteral("LISTA"), ctx.downloadFolder}, false));
        core::writeFileAtomic(ctx.uploadFolder + QStringLiteral("ARDIRRET.txt"), core::toWin1252(returned));

        ctx.heartbeat();
        ctx.logLine(QStringLiteral("Parametros passados ao comando OPTIONS:") + ctx.options);
        bool responseMode = false;
        QString sellerList;
        const QStringList parts = splitOptions(ctx.options);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QString p = parts.at(i).trimmed();
            if (p.compare(QLatin1String("OPERACAO=RETORNO"), Qt::CaseInsensitive) == 0) {
                responseMode = true;
                break;
            }
            if ((p.compare(QLatin1String("OPERACAO=PEDIDO"), Qt::CaseInsensitive) == 0
                 || p.compare(QLatin1String("OPERACAO=SOPEDIDO"), Qt::CaseInsensitive) == 0)
                && i + 1 < parts.size() && parts.at(i + 1).contains(QLatin1String("LISTAUSUARIOS="), Qt::CaseInsensitive)) {
                sellerList = parts.at(i + 1).mid(14);
                ctx.logLine(QStringLiteral("Achou parametro com o caminho da Lista de Vendedores:") + sellerList);
                break;
            }
        }

        const bool sorvanenet = ctx.company.compare(QLatin1String("SORVANENET"), Qt::CaseInsensitive) == 0;
        const QString archiveName = QFileInfo(archive).fileName();
        auto addArchiveInfo = [&] {
            ctx.heartbeat();
            ctx.fields.programFiles += u' ' + archiveName + u'=';
            filecmd::appendProgramFileInfo(ctx, archive, archiveName);
            ctx.heartbeat();
        };
        QString mask;
        if (!responseMode && !master) {
            mask = ctx.read(ctx.company, QStringLiteral("MASKPED"),
                            sorvanenet ? QStringLiteral("*.*") : login + QStringLiteral(".ped"));
            if (mask.isEmpty())
                mask = sorvanenet ? QStringLiteral("*.*") : login + QStringLiteral(".ped");
            ctx.fields.orderMask = QStringLiteral("MASKPED=") + mask;
            const QStringList tokens{QStringLiteral("222"), QStringLiteral("ZIPFILE"), archive, ctx.uploadFolder + mask};
            ctx.logLine(QStringLiteral("Comando ZIP:") + tokens.join(u' '));
            if (zipcmd::zip(ctx, tokens, zipcmd::Kind::ZipFile) == zipcmd::Outcome::FatalOpen)
                return -1;
            addArchiveInfo();
        } else if (!responseMode) {
            const Sellers sellers = collectSellers(ctx, sellerList, companyPrefix(login), code);
            if (code != 0 || sellers.masks.isEmpty()) {
                const QString m = QStringLiteral("Não foi possível identificar a Lista de Vendedores, favor conferir as "
                                                 "configurações.\r\nE tentar conectar novamente.");
                ctx.notify(Ui::Kind::Error, m, {}, oneLine(m));
                if (code == 0)
                    code = 11;
            } else {
                QStringList tokens{QStringLiteral("222"), QStringLiteral("ZIPFILE2"), archive, ctx.uploadFolder};
                tokens << sellers.masks;
                if (sellers.ardirret)
                    tokens << QStringLiteral("ARDIRRET.txt");
                ctx.logLine(QStringLiteral("Comando ZIP:") + tokens.join(u' '));
                if (zipcmd::zip(ctx, tokens, zipcmd::Kind::ZipFile2) == zipcmd::Outcome::FatalOpen)
                    return -1;
                addArchiveInfo();
            }
        }
        if (!responseMode && code == 0) {
            ctx.heartbeat();
            ctx.fields.listing = QStringLiteral("LISTA=");
            ctx.fields.ignoredListing = QStringLiteral("LISTAIG=");
            if (sorvanenet)
                filecmd::LISTA(ctx, {QStringLiteral("222"), QStringLiteral("LISTA"), ctx.uploadFolder}, false);
            else
                filecmd::LISTA(ctx, {QStringLiteral("222"), QStringLiteral("LISTAMASK"), ctx.uploadFolder + mask}, true);
            ctx.fields.listing = cleanList(ctx.fields.listing);
            ctx.heartbeat();
        }
        if (responseMode) {
            ctx.fields.orderMask = QStringLiteral("MASKPED=");
            ctx.fields.listing = QStringLiteral("LISTA=");
            ctx.fields.ignoredListing = QStringLiteral("LISTAIG=");
            ctx.fields.returnsList = QStringLiteral("DIRRETORNO=");
        }
        if (code == 0) {
            const QString versionFile = platform::findFileCaseInsensitive(ctx.programFolder, QStringLiteral("VersoesArq.txt"));
            if (!versionFile.isEmpty()) {
                const auto lines = core::readWin1252Lines(versionFile);
                if (lines) {
                    for (const QString &l : *lines)
                        ctx.fields.versionLines += u' ' + l;
                } else {
                    ctx.fields.versionLines = QStringLiteral(" ArquivosVersao=ERRO:Ao_ler_o_arquivo_de_versoes.");
                }
            }
        }
    }
    if (code >= 1)
        showPrepMessage(ctx, code, up, down, exe, archive);
    return code;
}

QString loginOkLine(const ClientContext &ctx, const QString &code, const QString &password,
                    const QString &serverAddress, int serverIndex, int tcpConnections)
{
    const LoginFields &f = ctx.fields;
    return QStringLiteral("LOGINOK ") + code + u' ' + password + u' ' + QLatin1String(ClientVersion)
        + QStringLiteral(" W32 D PLATAFORMA=6 RECURSOS=")
        + QStringLiteral("0:1;1:4;2:4;3:1;5:3;6:1;7:1;8:5;9:3;10:3;11:2;12:2;13:4;14:2;15:2;16:1;17:3;22:2;24:1;25:1;"
                         "26:2;30:2;31:1;49:4")
        + QStringLiteral(" SERVERIP=") + serverAddress + QStringLiteral(" SERVERIPIDX=") + QString::number(serverIndex)
        + QStringLiteral(" OPTIONS=") + ctx.options + u' ' + f.folders + u' ' + f.programFiles + u' ' + f.listing + u' '
        + f.ignoredListing + u' ' + f.folderInfo + u' ' + f.versions + u' ' + f.returnsList + u' ' + f.orderMask
        + QStringLiteral(" CONTCP=") + QString::number(tcpConnections) + u' ' + f.loadDate + u' ' + f.orderDate
        + f.versionLines + QStringLiteral(" TELEFONE=") + ctx.read(ctx.company, QStringLiteral("PHONE"))
        + QStringLiteral("\r\n");
}

} // namespace commclient
