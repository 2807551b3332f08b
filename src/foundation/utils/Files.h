#pragma once

#include <QString>
#include <QStringList>

namespace Utils {

// Program folder, canonical, "/" separators, trailing "/".
QString pegaPath();

QString ConvertUnixFn2Dos(const QString &path);
QString ConvertDosFn2Unix(const QString &path);
// Canonical form of an existing folder, else empty.
QString LongToShortPath(const QString &folder);
// Canonical form of an existing folder, else the folder unchanged.
QString WinAPI_GetLongPathName(const QString &folder);

// Clears `list` and fills it with the full paths of the plain files of
// `folder` matching `mask` (Windows mask, case-insensitive), in sorted order.
// 0; -1 with the list cleared when the folder cannot be read.
int ListaArquivosDiretorio(const QString &folder, QStringList &list, const QString &mask);
// Copies, replacing the target; 0, -1 on failure.
int copiarArquivo(const QString &source, const QString &target);
// Copies every file of sourceFolder ending with `extension` into targetFolder
// (created when missing), never replacing an existing file.
void copiaArquivos(const QString &sourceFolder, const QString &targetFolder, const QString &extension);
// Deletes every file matching the path's mask; 0, or -1 after an "ERRO" box.
int ZapFiles(const QString &pathWithMask);
// Size in bytes; 0 after an "ERRO" box when it cannot be read.
qint64 TamanhoArquivo(const QString &file);

// Reads DATAATUCARGA and DATAATUPEDIDO of [QUILLOTRA] in folder/ARQDATAS.INI.
void getDatasImportarCargaTxt(QString &dataCarga, QString &dataPedido,
                              const QString &folder, const QString &programa);

// Version of a program or package from its embedded marker "z8VERSAO=a.b.c.d":
// "a.bb.cc" (".dd" when asked and the build is not 0); empty without a marker.
QString GetFileVersion(const QString &file, bool comBuild = false);
// "a.b.c.d" without leading zeros; empty without a marker.
QString GetFileVersionCompleta(const QString &file);

} // namespace Utils
