/*
 * Holds the window-free logic of the contact and about screens: reading the telephone list, sizing
 * and placing the windows, and checking addresses. The functions keep no state between calls, so
 * each can be used alone; the screens pass in sizes, texts or file paths and apply what comes
 * back. Bad input is reported by throwing Utils::Erro where there is nothing useful to show, while
 * a refused address yields an empty URL.
 */
#include "screens/contact/presenter/ContactPresenter.h"

#include "core/IniFile.h"
#include "core/Win1252.h"
#include "foundation/utils/Edition.h"
#include "foundation/utils/Erro.h"
#include "foundation/utils/PackageLoader.h"
#include "platform/Paths.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace screens {

QList<Contato> lerContatos(const QString &arquivo)
{
    QFile f(arquivo);
    if (arquivo.isEmpty() || !f.open(QIODevice::ReadOnly))
        throw Utils::Erro(QStringLiteral("Erro criando resultSet Fale Conosco"));
    const QString texto = core::fromWin1252(f.readAll());
    QList<Contato> lista;
    for (QString linha : texto.split(u'\n')) {
        // The split is at line feeds, so files with Windows line ends leave a carriage return that
        // would end up in the number.
        if (linha.endsWith(u'\r'))
            linha.chop(1);
        if (!linha.startsWith(QStringLiteral("TELEFONE")))
            continue;
        Contato c;
        c.uf = linha.mid(8, 2);
        // With '=' right after the state, "TELEFONESP=1234" gives uf "SP" and the number from
        // position 11. Otherwise three more characters and '=' come first, as in
        // "TELEFONESP001=1234", and the number starts at 14.
        if (linha.size() > 10 && linha.at(10) == u'=') {
            c.nome = Utils::getDescricaoUf(c.uf);
            c.telefone = linha.mid(11);
        } else {
            c.nome = Utils::getDescricaoUf(c.uf) + QStringLiteral(" - Interior");
            c.telefone = linha.mid(14);
        }
        lista.append(c);
    }
    // Stable, so rows with the same name keep their order in the file.
    std::stable_sort(lista.begin(), lista.end(), [](const Contato &a, const Contato &b) { return a.nome < b.nome; });
    return lista;
}

QString arquivoContatos()
{
    return platform::findFileCaseInsensitive(platform::programFolder(), QStringLiteral("Ferrolo.ini"));
}

// One dimension over its limit is enough: 801 by 500 gives group 10, form 11 and grid 9; 1025 by
// 500 gives 11, 13 and 9. Up to 800 by 600 the defaults of 8 stay.
FontesContato fontesContato(int largura, int altura)
{
    FontesContato f;
    if ((largura > 650 || altura > 485) && (largura > 800 || altura > 600)) {
        const bool grande = largura > 1024 || altura > 768;
        f.grupo = grande ? 11 : 10;
        f.form = grande ? 13 : 11;
        f.grade = 9;
    }
    return f;
}

// Leaves 10 pixels of the window's width to the frame around the grid: 640 gives 210 per column.
int larguraColunaContato(int largura)
{
    return (largura - 10) / 3;
}

PosicaoSobre posicaoSobre(const QString &janela)
{
    const QStringList partes = janela.split(u',');
    if (partes.size() != 4)
        throw Utils::Erro(QStringLiteral("'%1' não é uma posição de janela válida").arg(janela));
    int v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = Utils::StrToInt(partes.at(i));
    // The height comes before the width. For "100,50,600,800" the corner is 100 + (400 - 300) =
    // 200 and 50 + 300 - 165 = 185. A caller smaller than the panel gives a corner left of or
    // above its own.
    const int left = v[0], top = v[1], height = v[2], width = v[3];
    return {left + int(std::trunc(width / 2.0 - 300.0)), top + int(std::trunc(height / 2.0)) - 165};
}

QString textoVersao(const QString &versao)
{
    return QStringLiteral("Versão: ") + Utils::acertaVersao(versao);
}

EnderecosFabricante enderecosFabricante(const QString &arquivoIni)
{
    const core::IniFile ini(arquivoIni);
    return {ini.readString(QStringLiteral("QUILLOTRA"), QStringLiteral("SITEFABRICANTE")).trimmed(),
            ini.readString(QStringLiteral("QUILLOTRA"), QStringLiteral("EMAILFABRICANTE")).trimmed()};
}

QUrl enderecoPermitido(const QString &texto, bool email)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    if (email && !t.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
        t.prepend(QStringLiteral("mailto:"));
    const QUrl url(t, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    const bool web = esquema == u"http" || esquema == u"https";
    // A web address must also name a host, so "http:" alone is refused.
    if (!url.isValid() || (email ? esquema != u"mailto" : !web) || (web && url.host().isEmpty()))
        return {};
    static const QRegularExpression endereco(QStringLiteral("^[^@\\s/:]+@[^@\\s/:]+$"));
    if (esquema == u"mailto" && !endereco.match(url.path()).hasMatch())
        return {};
    return url;
}

} // namespace screens
