/*
 * Applies the text rules for fixed-width order lines: a line's length is tested against its
 * record, a field is cut out by position, its fill is stripped and its characters are checked.
 * Dates, times, log descriptions and file extensions are likewise derived from plain strings. The
 * functions share no state; verificaValor expects the value at full field width, as cortaCampo
 * cuts it, with the fill still on.
 */
#include "exchange/orderimport/RegrasArquivoPedido.h"

#include "core/Win1252.h"
#include "foundation/utils/Text.h"

namespace orderimport {

bool validarTamanho(int tamanho, int minimo, int maximo, int total)
{
    if (minimo <= 0)
        return tamanho == total;
    return minimo <= tamanho && tamanho <= maximo;
}

int verificaValor(const FormaCampo &forma, const QString &valor, int formato, QString &conteudo)
{
    // A field cut short by the end of the line fails here with 3; code 1 is left for a
    // tamanhoTotal of 0.
    if (valor.size() != forma.tamanhoTotal)
        return 3;
    if (valor.isEmpty())
        return 1;
    const QString limpo = Utils::RemoverZeros(valor, forma.alinhamento, forma.complemento);
    if (formato == 1) {
        for (const QChar c : limpo) {
            const bool digito = c >= u'0' && c <= u'9';
            const bool separador = forma.casasDecimais != 0 && (c == u',' || c == u'.');
            if (!digito && !separador)
                return 2;
        }
    }
    // Set only on acceptance; with any other code the caller's text stays as it was.
    conteudo = limpo;
    return 0;
}

QString cortaCampo(const QString &linha, int posicaoInicial, int tamanhoTotal)
{
    // mid() would take a negative length as "the rest of the line".
    if (tamanhoTotal <= 0)
        return {};
    return linha.mid(qMax(posicaoInicial, 1) - 1, tamanhoTotal);
}

namespace {

void distribui(const QString &formato, const QString &valor, QChar a, QChar b, QChar c, QString partes[3])
{
    const QString f = formato.toLower();
    // Stops at the shorter of the two texts: "hhmmss" with "143059" gives "14" and "30", and
    // montaHora drops the seconds.
    for (qsizetype i = 0; i < valor.size() && i < f.size(); ++i) {
        if (f[i] == a)
            partes[0] += valor[i];
        else if (f[i] == b)
            partes[1] += valor[i];
        else if (f[i] == c)
            partes[2] += valor[i];
    }
}

} // namespace

QString montaData(const QString &formato, const QString &valor)
{
    QString partes[3];
    distribui(formato, valor, u'd', u'm', u'a', partes);
    return partes[0] + u'/' + partes[1] + u'/' + partes[2];
}

QString montaHora(const QString &formato, const QString &valor)
{
    QString partes[3];
    distribui(formato, valor, u'h', u'm', QChar(0), partes);
    return partes[0] + u':' + partes[1];
}

namespace {

// A text written in UTF-8 and read back one byte a character.
QString comoUtf8(const char *utf8)
{
    return core::fromWin1252(QByteArray(utf8));
}

} // namespace

QString limpaDescricao(const QString &descricao)
{
    // Pairs run in order, so "çõ" must precede "ç": otherwise its first half would already be
    // replaced and the pair would no longer match.
    static const std::pair<QString, QString> trocas[] = {
        {comoUtf8("\xC3\xAA"), QStringLiteral("e")},                  // ê
        {comoUtf8("\xC3\xB3"), QStringLiteral("o")},                  // ó
        {comoUtf8("\xC3\xA7\xC3\xB5"), QStringLiteral("\u00E7o")},    // çõ
        {comoUtf8("\xC3\xA7"), QStringLiteral("\u00E7")},             // ç
        {comoUtf8("\xC3\xA9"), QStringLiteral("e")},                  // é
        {comoUtf8("\xC3\xBA"), QStringLiteral("u")},                  // ú
    };
    QString s = descricao;
    for (const auto &[de, para] : trocas)
        s.replace(de, para);
    return s.trimmed();
}

QString extensao(const QString &arquivo)
{
    // A dot before the last separator belongs to a folder, so "a.b/c" has no extension.
    const qsizetype barra = qMax(arquivo.lastIndexOf(u'/'), arquivo.lastIndexOf(u'\\'));
    const qsizetype ponto = arquivo.lastIndexOf(u'.');
    return ponto > barra ? arquivo.mid(ponto) : QString();
}

} // namespace orderimport
