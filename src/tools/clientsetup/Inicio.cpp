/*
 * Turns the command line into checked switches, writes the start-up keys and collects the dial-up
 * keys the wizard needs. Control runs through iniciar, which stops at the first failing check,
 * shows its message and returns its exit code. File access goes through ArquivoConfiguracao, which
 * opens the file afresh in each call, so a later read sees an earlier write. Its undo list stays
 * off until registrar is called. iniciar doesn't call it, so the start-up keys aren't part of any
 * undo.
 */
#include "tools/clientsetup/Inicio.h"

#include "cipher/Criptografa.h"
#include "core/IniFile.h"
#include "foundation/utils/Messages.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace clientsetup {

namespace {

const QString Sorvane = QStringLiteral("SORVANE");

QString comSeparador(const QString &pasta)
{
    // Empty stays empty: adding a separator would turn "no folder" into the root folder.
    if (pasta.isEmpty() || pasta.endsWith(u'/') || pasta.endsWith(u'\\'))
        return pasta;
    return pasta + u'/';
}

// The installation keys of mode 2. The new layout (version 5 or later)
// puts everything below the Sistema sub-folder, as the installation is laid out.
void gravarInstalacao(ArquivoConfiguracao &ini, const Inicio &inicio, bool layoutNovo)
{
    const QString s = inicio.pastaCurta;
    // With s "/opt/app/", DIR1 becomes "/opt/app/Sistema/Envio/" in the new layout and
    // "/opt/app/Envio/" in the old one.
    const QString base = layoutNovo ? s + QStringLiteral("Sistema/") : s;
    const QString secao = inicio.secao();
    const QString arquivoErro = base + QStringLiteral("Retorno/SORVANEERRO.TXT");

    ini.gravar(Sorvane, QStringLiteral("ERRORFILENAME"), arquivoErro);
    if (layoutNovo)
        ini.gravar(secao, QStringLiteral("DIR0"), s);
    const char *const pastas[] = {"Envio/", "Retorno/", "Cadastro/", "Relat/", "Recebidos/"};
    // Keys are numbered from 1, so the order of the array is part of the file format: Envio/ is
    // DIR1 and Recebidos/ is DIR5.
    for (int i = 0; i < 5; ++i)
        ini.gravar(secao, QStringLiteral("DIR%1").arg(i + 1), base + QLatin1String(pastas[i]));
    // The communication client (FerroloW.exe on Windows) is the program Main here.
    ini.gravar(secao, QStringLiteral("DISCADOR_PRG"), base + QStringLiteral("Main"));
    ini.gravar(secao, QStringLiteral("DISCADOR_OPT"), QStringLiteral("-BLOQ -ERRO=") + arquivoErro);
    if (!layoutNovo)
        return;
    const Criptografa cifra;
    ini.gravar(secao, QStringLiteral("DATABASE"), cifra.Cifrar(base + QStringLiteral("DB/QUILLOTRA.FDB"), secao));
    for (const char *chave : {"DBANAME", "DATABASEPASSWORD"}) {
        // The value already in the file is replaced by its ciphered form under the same key. An
        // absent or empty one is written empty, without going through the cipher.
        const QString valor = ini.ler(secao, QLatin1String(chave));
        ini.gravar(secao, QLatin1String(chave), valor.isEmpty() ? QString() : cifra.Cifrar(valor, secao));
    }
}

} // namespace

QString tituloAplicacao()
{
    return QStringLiteral("ClientSetup");
}

Argumentos Argumentos::ler(const QStringList &argumentos)
{
    Argumentos a;
    for (const QString &arg : argumentos) {
        const QString minusculo = arg.toLower();
        // Matches the prefix on the lower-cased argument, then cuts the value at the same offset
        // from either spelling. "-DIR=C:\App" matches "-dir=", and its value "C:\App" comes from
        // the original argument.
        auto valor = [&](const char *prefixo, QString &destino, bool manterCaixa) {
            const QLatin1String p(prefixo);
            if (!minusculo.startsWith(p))
                return false;
            destino = (manterCaixa ? arg : minusculo).mid(p.size());
            return true;
        };
        if (minusculo == QLatin1String("-ferrolo"))
            a.modo = Modo::Ferrolo;
        else if (minusculo == QLatin1String("-quillotra"))
            a.modo = Modo::Quillotra;
        else if (valor("-cli=", a.empresa, false))
            a.empresa = a.empresa.toUpper();
        else if (valor("-dir=", a.diretorio, true))
            a.diretorio = comSeparador(a.diretorio);
        else if (valor("-ini=", a.ini, true) || valor("-wxp=", a.wxp, false) || valor("-ver=", a.versao, false))
            continue;
    }
    return a;
}

ArquivoConfiguracao::ArquivoConfiguracao(QString caminho) : m_caminho(std::move(caminho)) {}

QString ArquivoConfiguracao::ler(const QString &secao, const QString &chave, const QString &padrao) const
{
    return core::IniFile(m_caminho).readString(secao, chave, padrao);
}

int ArquivoConfiguracao::lerInteiro(const QString &secao, const QString &chave, int padrao) const
{
    return core::IniFile(m_caminho).readInteger(secao, chave, padrao);
}

void ArquivoConfiguracao::gravar(const QString &secao, const QString &chave, const QString &valor)
{
    core::IniFile ini(m_caminho);
    // The old value has to be read before the write replaces it. The entry joins the list only
    // after the write succeeded, so a failed write leaves nothing to undo.
    Anterior anterior{secao, chave, {}, false};
    if (m_registrando) {
        anterior.existia = ini.valueExists(secao, chave);
        anterior.valor = ini.readString(secao, chave);
    }
    if (!ini.writeString(secao, chave, valor))
        throw ErroGravacao(QStringLiteral("não foi possível gravar %1 em %2").arg(chave, m_caminho).toStdString());
    if (m_registrando)
        m_anteriores.append(anterior);
}

void ArquivoConfiguracao::registrar()
{
    // Clearing the list makes this call the new restore point; earlier writes can no longer be
    // undone.
    m_registrando = true;
    m_anteriores.clear();
}

void ArquivoConfiguracao::desfazer()
{
    core::IniFile ini(m_caminho);
    // Newest first, because a key may have been written more than once. For A, then B, then C the
    // list holds A and B; going backwards writes B and then A, which leaves the oldest value.
    for (auto it = m_anteriores.crbegin(); it != m_anteriores.crend(); ++it) {
        // A key that was absent is deleted rather than left behind with an empty value.
        if (it->existia)
            ini.writeString(it->secao, it->chave, it->valor);
        else
            ini.deleteKey(it->secao, it->chave);
    }
    m_anteriores.clear();
}

QString caminhoNativo(const QString &caminho)
{
    // Empty is returned as it is, so callers can still recognise a missing path.
    return caminho.isEmpty() ? QString() : platform::toNative(caminho, QDir::currentPath());
}

QString mensagemSaida(int codigo, const QString &detalhe)
{
    switch (codigo) {
    case ErroIni:
        return QStringLiteral("Erro: abrindo arquivo INI: ") + detalhe;
    case SemNomeDialup:
        return QStringLiteral("Erro: o nome da rede dial-up não foi especificado");
    case SemTelefone:
        return QStringLiteral("Erro: o telefone da rede dial-up não foi especificado");
    case IniAusente:
        return QStringLiteral("Erro: arquivo INI ") + detalhe + QStringLiteral(" não encontrado");
    case SemEmpresa:
        return QStringLiteral("Erro: a empresa não foi especificada");
    case SemDiretorio:
        return QStringLiteral("Erro: o diretório de instalação não foi especificado");
    case ErroDispositivos:
        return QStringLiteral("Erro recuperando a lista de dispositivos do sistema, certifique-se de que a rede "
                              "dial-up está corretamente instalada.");
    case SemPrograma:
        return QStringLiteral("Erro: o programa não foi especificado");
    default:
        return {};
    }
}

int iniciar(const Argumentos &args, Inicio &inicio)
{
    // Shows the error box and hands the code back, so each check can leave with a single return.
    auto sair = [](int codigo, const QString &detalhe = {}) {
        Utils::ExibeMsg(QStringLiteral("ERRO"), mensagemSaida(codigo, detalhe), tituloAplicacao());
        return codigo;
    };
    if (args.modo == Modo::Nenhum)
        return sair(SemPrograma);
    if (args.empresa.isEmpty())
        return sair(SemEmpresa);
    if (args.diretorio.isEmpty())
        return sair(SemDiretorio);
    // The converted path is used for access, while the message shows the path as it was typed.
    const QString arquivo = caminhoNativo(args.ini);
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile())
        return sair(IniAusente, args.ini);

    // Reached only when the switches passed, so the earlier exits leave the caller's object
    // untouched. From here nothing of its former content survives.
    inicio = Inicio{};
    inicio.args = args;
    inicio.pastaCurta = comSeparador(platform::shortPath(caminhoNativo(args.diretorio)));
    ArquivoConfiguracao ini(arquivo);
    try {
        // Only the first character of the version counts: "5.10" selects the new layout and "4.90"
        // the old one. An empty version gives a null character, which lies below '0' and is
        // refused like a letter, before any key is written.
        const QChar primeiro = args.versao.isEmpty() ? QChar() : args.versao.at(0);
        if (primeiro < u'0' || primeiro > u'9')
            throw std::invalid_argument(QStringLiteral("'%1' não é um valor inteiro válido").arg(args.versao.left(1)).toStdString());
        // Written in both modes. Quillotra then replaces the empty value with the real error file
        // name.
        ini.gravar(Sorvane, QStringLiteral("ERRORFILENAME"), QString());
        if (args.modo == Modo::Quillotra)
            gravarInstalacao(ini, inicio, primeiro >= u'5');
        const QString secao = inicio.secao();
        inicio.dialupName = ini.ler(secao, QStringLiteral("DIALUPNAME"));
        inicio.phone = ini.ler(secao, QStringLiteral("PHONE"));
        inicio.dialupScript = ini.ler(secao, QStringLiteral("DIALUPSCRIPT"));
        inicio.rasLogin = ini.ler(secao, QStringLiteral("RASLOGIN"));
        // Refused versions and failed writes both arrive here as standard exceptions and end as
        // ErroIni, with their text as the detail.
        inicio.rasPassword = ini.ler(secao, QStringLiteral("RASPASSWORD"));
    } catch (const std::exception &e) {
        return sair(ErroIni, QString::fromStdString(e.what()));
    }
    // These two checks need the values just read, so the start-up keys are already in the file
    // when they fail.
    if (inicio.dialupName.isEmpty())
        return sair(SemNomeDialup);
    if (inicio.phone.isEmpty())
        return sair(SemTelefone);
    return Concluido;
}

} // namespace clientsetup
