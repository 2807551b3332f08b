/*
 * Decides whether the importer opens its window at all. The entry routine reads the positional
 * arguments, turns the mode text into an enum value and, for the modes that need one, looks for
 * load files in the return folder. Failing either check leaves the window flag false and sets an
 * exit code instead. The window and the worker thread consult the mode predicates again later, so
 * a new mode has to be considered in each of them.
 */
#include "importer/app/Entrada.h"

#include "importer/core/ExitCodes.h"
#include "importer/core/Importador.h"
#include "platform/Paths.h"

#include <QDir>

#include <cstring>

namespace importerapp {

void ocultarSenha(int argc, char **argv)
{
    // Index 0 is the program, so the second argument is argv[2]. The terminator is kept and the
    // text stays a valid C string. Later readers of argv[2] get only asterisks, so the password
    // must be copied out before this runs.
    if (argc > 2 && argv[2])
        std::memset(argv[2], '*', std::strlen(argv[2]));
}

bool lerArgumentos(const QStringList &args, const QProcessEnvironment &env, Argumentos &out)
{
    if (args.size() != 6)
        return false;
    out.usuario = args[0].isEmpty() ? env.value(QStringLiteral("ISC_USER")) : args[0];
    out.senha = args[1].isEmpty() ? env.value(QStringLiteral("ISC_PASSWORD")) : args[1];
    out.banco = args[2];
    out.argumento4 = args[3];
    out.argumento5 = args[4];
    out.modo = args[5];
    return true;
}

Modo modoDe(const QString &modo)
{
    static const QList<QPair<QString, Modo>> table = {
        {QStringLiteral("IMPCARGAEXTERNAL"), Modo::CargaExterna},
        {QStringLiteral("IMPCARGA"), Modo::Carga},
        {QStringLiteral("EXPDUMP"), Modo::ExportarDump},
        {QStringLiteral("IMPDUMP"), Modo::ImportarDump},
        {QStringLiteral("APAGARBD"), Modo::ApagarBanco},
    };
    for (const auto &[name, value] : table)
        if (name == modo)
            return value;
    // An unknown, empty or differently cased name is not an error here; it surfaces later, when no
    // worker exists for it.
    return Modo::Outro;
}

bool reiniciaPrincipal(Modo modo) { return modo == Modo::CargaExterna || modo == Modo::Carga; }

bool esperaPrincipal(Modo modo) { return modo == Modo::CargaExterna; }

bool exigeArquivoCarga(Modo modo)
{
    // Written as exclusions, so an unrecognised mode needs a load file too.
    return modo != Modo::ExportarDump && modo != Modo::ImportarDump && modo != Modo::ApagarBanco;
}

QString pastaRetorno(const QString &programFolder)
{
    const QString found = platform::findFileCaseInsensitive(programFolder, QStringLiteral("Retorno"));
    return found.isEmpty() ? QDir(programFolder).filePath(QStringLiteral("Retorno")) : found;
}

int contarArquivosCarga(const QString &programFolder)
{
    const QString pasta = pastaRetorno(programFolder);
    qsizetype count = 0;
    for (const char *extension : {".TBL", ".FDB", ".atu"})
        count += importador::z8Base::listarArquivos(pasta, QString::fromLatin1(extension)).size();
    return static_cast<int>(count);
}

Inicio iniciar(const QStringList &args, const QProcessEnvironment &env, const QString &programFolder,
               Mensagens &mensagens)
{
    Inicio inicio;
    if (!lerArgumentos(args, env, inicio.argumentos)) {
        mensagens.mostrar({QStringLiteral("Parâmetros inválidos"),
                           QStringLiteral("Ocorreu um erro executando o z8 Importador de Carga."),
                           Caixa::Icone::Erro, false});
        inicio.codigoSaida = importador::codigo::Sucesso;
        return inicio;
    }
    if (exigeArquivoCarga(modoDe(inicio.argumentos.modo)) && contarArquivosCarga(programFolder) == 0) {
        inicio.codigoSaida = importador::codigo::SemArquivoDeCarga;
        return inicio;
    }
    inicio.abrirJanela = true;
    return inicio;
}

} // namespace importerapp
