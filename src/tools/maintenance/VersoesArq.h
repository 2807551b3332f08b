#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// VersoesArq.txt: lines "<name>=<value>" ended by CR LF. The program updater
// writes the installation's groups; the main program appends the database
// version and its packages.
namespace maintenance {

inline constexpr char ArquivoVersoes[] = "VersoesArq.txt";

// Size in bytes; -1 when the file cannot be opened.
qint64 tamanhoArquivo(const QString &path);
// A text of the file's version information. Our programs and packages carry
// it as the marker "z8VERSAO=a.b.c.d": "FileVersion" and "ProductVersion"
// answer "a.b.c.d", "MajorVersion", "MinorVersion", "Release" and "Build"
// one number each, "FileName" the file's name; anything else is empty.
QString informacaoVersao(const QString &path, const QString &field);
// Keeps "0"-"9" and ".".
QString filtrarVersao(const QString &text);
// CRC-32 (zip polynomial) of every byte of the file as 8 upper-case
// hexadecimal digits; the CRC of no bytes when it cannot be read.
QString crc32Arquivo(const QString &path);

// The installation's lines, groups in their order: firebird.conf, Uninstall,
// packages, libraries, programs (binaries of the program table under their
// Windows names; the main program, the schema updater and the client setup
// left out), fonts, pictures, icons.
QStringList linhasVersoes(const QString &sistema, const QString &raiz);
// Writes the lines into <sistema>/VersoesArq.txt (replacing it). Throws
// std::runtime_error "Erro gerando arquivo de versões!\r\n<m>\r\nEntre em
// contato com o suporte técnico!".
void gerarArquivoVersoes(const QString &sistema, const QString &raiz);

struct VersaoPacote
{
    QString nome;      // "_Usuarios"
    QString marcador;  // "z8VERSAO=1.30.2.11"
};
// The main program's lines: "QUILLOTRADB.ZIP=<database version>", then each
// package by name as "<name>.bpl=<version>" (empty versions left out).
QStringList linhasPrograma(int versaoBanco, QList<VersaoPacote> pacotes);
// Appends them to an existing file; throws std::runtime_error (the file
// missing, no package, a write failure) with the main program's message.
void anexarVersoesPrograma(const QString &arquivo, int versaoBanco, const QList<VersaoPacote> &pacotes);

} // namespace maintenance
