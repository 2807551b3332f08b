/*
 * Holds the catalogue of configuration keys and the rules that turn their stored text into numbers
 * and back. Each row ties a key to its store, value type, default text, flags and the member of
 * Configuracao that holds the value, so settings can be handled by walking the rows instead of
 * naming them one by one. One function gives the section name of a store. Integers are parsed by a
 * strict function, and a tolerant one built on it puts 0 in place of bad text. The day list of
 * INTERVALODIACARGA has its own reader and writer, the reader using the tolerant form.
 */
#include "foundation/config/ChavesConfiguracao.h"

#include <QRegularExpression>

#include <limits>

namespace config {

// Built once, on the first call. The last entry of a row is a pointer to member: it says which
// field to use and needs a Configuracao object to reach the value, so a new setting takes both a
// member there and a row here. Defaults are text for the numeric types too, "0,1,4" for the list.
// Flags are bits joined with |, and 0 means none. Keep odd key spellings such as
// CORPROGRESSSOIMPORTARPEDIDO, since a corrected name would no longer match a value stored under
// the old one. AposPacotes stands on the last of the six PACOTES_ rows; check what reads it before
// moving them.
const std::vector<Chave> &chaves()
{
    // Key, store, type, default, flags ("W" = Gravada), value.
    static const std::vector<Chave> tabela = {
        // table CONFIGURACAO
        {"TIPOPROGRAMA", Armazem::Tabela, Tipo::Inteiro, "0", 0, &Configuracao::TIPOPROGRAMA},
        {"COMPACTAR", Armazem::Tabela, Tipo::Texto, "", Gravada, &Configuracao::COMPACTAR},
        {"ATUALIZARPRECOS", Armazem::Tabela, Tipo::Texto, "", Gravada, &Configuracao::ATUALIZARPRECOS},
        {"EXIBIRALAVARA", Armazem::Tabela, Tipo::Texto, "", Gravada, &Configuracao::EXIBIRALAVARA},
        {"PEDIDOSIMPORTADOS", Armazem::Tabela, Tipo::Texto, "", Gravada, &Configuracao::PEDIDOSIMPORTADOS},
        {"ENVIARPEDIDO", Armazem::Tabela, Tipo::Texto, "", Gravada, &Configuracao::ENVIARPEDIDO},
        {"DATAULTIMACOMPACTACAO", Armazem::Tabela, Tipo::Texto, "", Gravada, &Configuracao::DATAULTIMACOMPACTACAO},
        {"DATAVESPERCLUBE", Armazem::Tabela, Tipo::Texto, "", Gravada, &Configuracao::DATAVESPERCLUBE},
        {"DATAULTIMAMANUTENCAO", Armazem::Tabela, Tipo::Texto, "", Gravada, &Configuracao::DATAULTIMAMANUTENCAO},
        {"DATAULTIMAVERIFICACAO", Armazem::Tabela, Tipo::Texto, "", Gravada, &Configuracao::DATAULTIMAVERIFICACAO},
        {"SITUACAOFINANCEIRA", Armazem::Tabela, Tipo::Texto, "", 0, &Configuracao::SITUACAOFINANCEIRA},
        {"LANCAMENTOS", Armazem::Tabela, Tipo::Texto, "", 0, &Configuracao::LANCAMENTOS},
        {"VESPERCLUBE", Armazem::Tabela, Tipo::Texto, "", 0, &Configuracao::VESPERCLUBE},
        {"FILIAL", Armazem::Tabela, Tipo::Inteiro, "0", Gravada, &Configuracao::FILIAL},
        {"CLIENTE", Armazem::Tabela, Tipo::Inteiro, "0", Gravada, &Configuracao::CLIENTE},
        {"EXIBIRPRODUTOSPROMOCAO", Armazem::Tabela, Tipo::Inteiro, "0", Gravada, &Configuracao::EXIBIRPRODUTOSPROMOCAO},
        {"DESCONTOPRAZOUNICO", Armazem::Tabela, Tipo::Inteiro, "0", 0, &Configuracao::DESCONTOPRAZOUNICO},
        {"BLOCKSIZE", Armazem::Tabela, Tipo::Inteiro, "1", 0, &Configuracao::BLOCKSIZE},
        {"PROGRAMAEXTERNO", Armazem::Tabela, Tipo::Inteiro, "0", Gravada, &Configuracao::PROGRAMAEXTERNO},
        {"DATAATUCARGA", Armazem::Tabela, Tipo::Texto, "", Gravada, &Configuracao::DATAATUCARGA},
        {"DATAATUPEDIDO", Armazem::Tabela, Tipo::Texto, "", Gravada, &Configuracao::DATAATUPEDIDO},
        {"ERROCONEXAOPEDIDO", Armazem::Tabela, Tipo::Inteiro, "0", Gravada, &Configuracao::ERROCONEXAOPEDIDO},
        {"EXIBIRTELAIMPORTACAO", Armazem::Tabela, Tipo::Texto, "", Gravada, &Configuracao::EXIBIRTELAIMPORTACAO},
        {"RETORNOAUTOMATICO", Armazem::Tabela, Tipo::Texto, "", Gravada, &Configuracao::RETORNOAUTOMATICO},
        {"TEMPOEXIBICAOTELAIMPORTACAO", Armazem::Tabela, Tipo::Inteiro, "0", Gravada, &Configuracao::TEMPOEXIBICAOTELAIMPORTACAO},
        {"INTERVALORETORNOAUTOMATICO", Armazem::Tabela, Tipo::Inteiro, "0", Gravada, &Configuracao::INTERVALORETORNOAUTOMATICO},
        {"MINIMORETORNOAUTOMATICO", Armazem::Tabela, Tipo::Inteiro, "0", Gravada, &Configuracao::MINIMORETORNOAUTOMATICO},
        {"MAXIMORETORNOAUTOMATICO", Armazem::Tabela, Tipo::Inteiro, "0", Gravada, &Configuracao::MAXIMORETORNOAUTOMATICO},
        {"CORMENSAGEMIMPORTARPEDIDO", Armazem::Tabela, Tipo::Texto, "$00000000", 0, &Configuracao::CORMENSAGEMIMPORTARPEDIDO},
        {"CORPROGRESSSOIMPORTARPEDIDO", Armazem::Tabela, Tipo::Texto, "$00000000", 0, &Configuracao::CORPROGRESSSOIMPORTARPEDIDO},
        {"DECIMALSEPARATORCLIENTE", Armazem::Tabela, Tipo::Texto, "", Gravada, &Configuracao::DECIMALSEPARATORCLIENTE},
        {"THOUSANDERSEPARATORCLIENTE", Armazem::Tabela, Tipo::Texto, "", Gravada, &Configuracao::THOUSANDERSEPARATORCLIENTE},
        {"DATESEPARATORCLIENTE", Armazem::Tabela, Tipo::Texto, "", Gravada, &Configuracao::DATESEPARATORCLIENTE},
        {"SHORTDATEFORMATCLIENTE", Armazem::Tabela, Tipo::Texto, "", Gravada, &Configuracao::SHORTDATEFORMATCLIENTE},
        {"LOGIN", Armazem::Tabela, Tipo::Login, "0", Gravada, &Configuracao::LOGIN},
        {"PASSWORD", Armazem::Tabela, Tipo::Senha, "", Gravada, &Configuracao::PASSWORD},
        {"SUBEMPRESA", Armazem::Tabela, Tipo::Texto, "", Cifrada, &Configuracao::SUBEMPRESA},
        {"TIPOFATURAMENTOQUILLOTRA", Armazem::Tabela, Tipo::Inteiro, "-1", Gravada, &Configuracao::TIPOFATURAMENTOQUILLOTRA},
        {"FORMADECOMPRA", Armazem::Tabela, Tipo::Inteiro, "-1", Gravada, &Configuracao::FORMADECOMPRA},
        {"CODLAYOUT", Armazem::Tabela, Tipo::Inteiro, "0", Gravada, &Configuracao::CODLAYOUT},
        {"INFORMACAOCOMERCIALPARATODOSARQUIVOS", Armazem::Tabela, Tipo::Inteiro, "0", Gravada, &Configuracao::INFORMACAOCOMERCIALPARATODOSARQUIVOS},
        {"TIPOIMPORTACAO", Armazem::Tabela, Tipo::Inteiro, "0", Gravada, &Configuracao::TIPOIMPORTACAO},
        {"TIPOFATURAMENTOTEXTUAL", Armazem::Tabela, Tipo::Texto, "", Gravada, &Configuracao::TIPOFATURAMENTOTEXTUAL},
        {"FORMADECOMPRATEXTUAL", Armazem::Tabela, Tipo::Texto, "", Gravada, &Configuracao::FORMADECOMPRATEXTUAL},
        {"ULTIMODIRETORIOSELECIONADO", Armazem::Tabela, Tipo::Texto, "", Gravada, &Configuracao::ULTIMODIRETORIOSELECIONADO},
        {"LERCLIENTEDOARQUIVO", Armazem::Tabela, Tipo::Inteiro, "0", Gravada, &Configuracao::LERCLIENTEDOARQUIVO},
        {"LERTVARQUIVO", Armazem::Tabela, Tipo::Inteiro, "0", Gravada, &Configuracao::LERTVARQUIVO},
        {"ULTIMOFILTROARQUIVOIMPORTACAO", Armazem::Tabela, Tipo::Texto, "", Gravada, &Configuracao::ULTIMOFILTROARQUIVOIMPORTACAO},
        {"IGNORARINFORMACOESCADASTRADAS", Armazem::Tabela, Tipo::Inteiro, "0", Gravada, &Configuracao::IGNORARINFORMACOESCADASTRADAS},
        {"BACKUPBD", Armazem::Tabela, Tipo::Inteiro, "0", Gravada, &Configuracao::BACKUPBD},
        {"REFAZERPRECOPRODUTO", Armazem::Tabela, Tipo::Inteiro, "0", Gravada, &Configuracao::REFAZERPRECOPRODUTO},
        {"MOSTRARMENSAGEMVALIDACAO", Armazem::Tabela, Tipo::Texto, "S", Gravada, &Configuracao::MOSTRARMENSAGEMVALIDACAO},
        {"SALVARPEDIDOEDICAO", Armazem::Tabela, Tipo::Inteiro, "1", Gravada, &Configuracao::SALVARPEDIDOEDICAO},
        {"APAGARBANCOATUALIZACAOAUTOMATICA", Armazem::Tabela, Tipo::Inteiro, "0", Gravada, &Configuracao::APAGARBANCOATUALIZACAOAUTOMATICA},
        {"NIVELLEITURABANCO", Armazem::Tabela, Tipo::Inteiro, "1", Gravada, &Configuracao::NIVELLEITURABANCO},
        {"PRIMEIRABUSCA", Armazem::Tabela, Tipo::Inteiro, "100", Gravada, &Configuracao::PRIMEIRABUSCA},
        {"DEMAISBUSCAS", Armazem::Tabela, Tipo::Inteiro, "100", Gravada, &Configuracao::DEMAISBUSCAS},
        {"SEPARARPEDIDOS", Armazem::Tabela, Tipo::Inteiro, "1", Gravada, &Configuracao::SEPARARPEDIDOS},
        {"DATAARQUIVONOTAS", Armazem::Tabela, Tipo::Texto, "", Gravada, &Configuracao::DATAARQUIVONOTAS},
        {"DATAARQUIVOESPELHO", Armazem::Tabela, Tipo::Texto, "", Gravada, &Configuracao::DATAARQUIVOESPELHO},
        {"MINIMOBUSCAPRODUTOS", Armazem::Tabela, Tipo::Inteiro, "0", 0, &Configuracao::MINIMOBUSCAPRODUTOS},
        {"INTERVALODIACARGA", Armazem::Tabela, Tipo::ListaInteiros, "0,1,4", Gravada, &Configuracao::INTERVALODIACARGA},
        // Sorvane
        {"SUBMODEL", Armazem::Sorvane, Tipo::Texto, "-", SoNaCriacao, &Configuracao::SUBMODEL},
        {"ERRORFILENAME", Armazem::Sorvane, Tipo::Texto, "", Gravada, &Configuracao::ERRORFILENAME},
        // Runtime
        {"OPTIONS", Armazem::Runtime, Tipo::Texto, "", Gravada, &Configuracao::OPTIONS},
        // Edicao
        {"DATAATUCARGATMP", Armazem::Edicao, Tipo::Texto, "", Gravada, &Configuracao::DATAATUCARGATMP},
        {"DATAATUPEDIDOTMP", Armazem::Edicao, Tipo::Texto, "", Gravada, &Configuracao::DATAATUPEDIDOTMP},
        {"DIRETORIOBPL", Armazem::Edicao, Tipo::Texto, "", 0, &Configuracao::DIRETORIOBPL},
        {"ERROIMPORTANDOCARGABINARIO", Armazem::Edicao, Tipo::Inteiro, "0", Gravada, &Configuracao::ERROIMPORTANDOCARGABINARIO},
        {"ERROIMPORTANDOCARGA", Armazem::Edicao, Tipo::Inteiro, "0", Gravada, &Configuracao::ERROIMPORTANDOCARGA},
        {"APAGARDB", Armazem::Edicao, Tipo::Texto, "0", Gravada, &Configuracao::APAGARDB},
        {"NUMDIASUSUARIODESATUALIZADO", Armazem::Edicao, Tipo::InteiroIni, "0", 0, &Configuracao::NUMDIASUSUARIODESATUALIZADO},
        {"ARMAZENARCONFIGURACAOREGIONAL", Armazem::Edicao, Tipo::Inteiro, "0", 0, &Configuracao::ARMAZENARCONFIGURACAOREGIONAL},
        {"PACOTES_ALTO_PRIMEIRABUSCA", Armazem::Edicao, Tipo::Inteiro, "500", 0, &Configuracao::PACOTES_ALTO_PRIMEIRABUSCA},
        {"PACOTES_ALTO_DEMAISBUSCAS", Armazem::Edicao, Tipo::Inteiro, "200", 0, &Configuracao::PACOTES_ALTO_DEMAISBUSCAS},
        {"PACOTES_MEDIO_PRIMEIRABUSCA", Armazem::Edicao, Tipo::Inteiro, "100", 0, &Configuracao::PACOTES_MEDIO_PRIMEIRABUSCA},
        {"PACOTES_MEDIO_DEMAISBUSCAS", Armazem::Edicao, Tipo::Inteiro, "100", 0, &Configuracao::PACOTES_MEDIO_DEMAISBUSCAS},
        {"PACOTES_BAIXO_PRIMEIRABUSCA", Armazem::Edicao, Tipo::Inteiro, "50", 0, &Configuracao::PACOTES_BAIXO_PRIMEIRABUSCA},
        {"PACOTES_BAIXO_DEMAISBUSCAS", Armazem::Edicao, Tipo::Inteiro, "10", AposPacotes, &Configuracao::PACOTES_BAIXO_DEMAISBUSCAS},
        {"DATABASE", Armazem::Edicao, Tipo::Texto, "", Cifrada, &Configuracao::DATABASE},
        {"DATABASEPASSWORD", Armazem::Edicao, Tipo::Texto, "", Cifrada, &Configuracao::DATABASEPASSWORD},
        {"DBANAME", Armazem::Edicao, Tipo::Texto, "", Cifrada, &Configuracao::DBANAME},
        {"GRAVARARQUIVOVERSOES", Armazem::Edicao, Tipo::Texto, "SIM", Gravada | Maiusculas, &Configuracao::GRAVARARQUIVOVERSOES},
        {"MASKPED", Armazem::Edicao, Tipo::Texto, "", Gravada, &Configuracao::MASKPED},
        {"DISCADOR_PRG", Armazem::Edicao, Tipo::Texto, "", Gravada, &Configuracao::DISCADOR_PRG},
        {"DISCADOR_OPT", Armazem::Edicao, Tipo::Texto, "", Gravada, &Configuracao::DISCADOR_OPT},
        {"ACCESSMODE", Armazem::Edicao, Tipo::Inteiro, "0", Gravada, &Configuracao::ACCESSMODE},
        {"SERVERIP", Armazem::Edicao, Tipo::Texto, "", Gravada, &Configuracao::SERVERIP},
        {"PHONE", Armazem::Edicao, Tipo::Texto, "", Gravada, &Configuracao::PHONE},
        {"PABX", Armazem::Edicao, Tipo::Texto, "", Gravada, &Configuracao::PABX},
        {"DIALUPNAME", Armazem::Edicao, Tipo::Texto, "", Gravada, &Configuracao::DIALUPNAME},
        {"RASLOGIN", Armazem::Edicao, Tipo::Texto, "", Gravada, &Configuracao::RASLOGIN},
        {"RASPASSWORD", Armazem::Edicao, Tipo::Texto, "", Gravada, &Configuracao::RASPASSWORD},
        {"CRIPTRASLOGIN", Armazem::Edicao, Tipo::Texto, "", Gravada, &Configuracao::CRIPTRASLOGIN},
        {"CRIPTRASPASSWORD", Armazem::Edicao, Tipo::Texto, "", Gravada, &Configuracao::CRIPTRASPASSWORD},
        {"DIR1", Armazem::Edicao, Tipo::Texto, "", 0, &Configuracao::DIR1},
        {"DIR2", Armazem::Edicao, Tipo::Texto, "", 0, &Configuracao::DIR2},
        {"DIR3", Armazem::Edicao, Tipo::Texto, "", Gravada, &Configuracao::DIR3},
        {"DIR4", Armazem::Edicao, Tipo::Texto, "", Gravada, &Configuracao::DIR4},
        {"ATUALIZACAOAUTOMATICA", Armazem::Edicao, Tipo::InteiroIni, "0", Gravada, &Configuracao::ATUALIZACAOAUTOMATICA},
        // Quillotra
        {"VERSAO", Armazem::Quillotra, Tipo::Texto, "", Gravada, &Configuracao::VERSAO},
        {"BANCO", Armazem::Quillotra, Tipo::Texto, "", Gravada, &Configuracao::BANCO},
        {"BRANCH", Armazem::Quillotra, Tipo::Texto, "", Gravada, &Configuracao::BRANCH},
        {"ATUALIZADOR", Armazem::Quillotra, Tipo::Texto, "", Gravada, &Configuracao::ATUALIZADOR},
        {"RESTAURADOR", Armazem::Quillotra, Tipo::Texto, "", Gravada, &Configuracao::RESTAURADOR},
        {"SCHEMAUPDATER", Armazem::Quillotra, Tipo::Texto, "", Gravada, &Configuracao::SCHEMAUPDATER},
        {"FLAGATAULIZACAOBANCO", Armazem::Quillotra, Tipo::Texto, "NAO", Gravada, &Configuracao::FLAGATAULIZACAOBANCO},
    };
    // The reference stays valid until the program ends, as the table is static, and being const it
    // lets callers read the rows but not alter them.
    return tabela;
}

// Only the Edicao section varies, so the caller supplies its name; for Sorvane, Runtime and
// Quillotra that argument is ignored.
QString secao(Armazem armazem, const QString &secaoEdicao)
{
    // Without a default label, a compiler that checks switches over enums can warn when a new
    // store has no case.
    switch (armazem) {
    case Armazem::Sorvane: return QStringLiteral("SORVANE");
    case Armazem::Runtime: return QStringLiteral("RUNTIME");
    case Armazem::Edicao: return secaoEdicao;
    case Armazem::Quillotra: return QStringLiteral("QUILLOTRA");
    // These keys live in the table CONFIGURACAO, which has no section. The case falls out to the
    // last return and yields the same name as Edicao, so callers should tell this store apart
    // before asking for a section.
    case Armazem::Tabela: break;
    }
    return secaoEdicao;
}

// Accepts blanks around the text, one optional sign, and decimal or hexadecimal digits whose value
// fits 32 bits; anything else gives nullopt. So " -12 " is -12 and "$FF" is 255, while "12a" and
// an empty text have no value.
std::optional<int> inteiroEstrito(const QString &texto)
{
    QString t = texto.trimmed();
    bool negativo = false;
    // The sign comes off before the prefix is looked for, so "-$10" is read as -16. The digits are
    // then converted as an unsigned magnitude, which leaves room for 2147483648, one more than a
    // positive int can hold.
    if (!t.isEmpty() && (t[0] == u'-' || t[0] == u'+')) {
        negativo = t[0] == u'-';
        t.remove(0, 1);
    }
    int base = 10;
    // Both "$" and "0x", in either case of the x, mark hexadecimal. A prefix with no digits after
    // it leaves an empty text, refused below.
    if (t.startsWith(u'$')) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    // The conversion below would itself skip leading blanks and take a sign, so "+-5", "- 5" and
    // "$ 1F" have to be stopped here. The empty test comes first because an empty string has no
    // t[0]. Letters may pass, since hexadecimal can start with A to F; one that does not suit the
    // base is refused by the conversion.
    if (t.isEmpty() || !t[0].isLetterOrNumber())   // no second sign, no inner blank
        return std::nullopt;
    bool ok = false;
    // The base is given outright, so a leading zero does not mean octal: "010" is 10. ok is false
    // for a wrong digit anywhere in the text and for a value beyond 64 bits.
    const qulonglong v = t.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    if (base == 16) {
        // Hexadecimal is limited by width, not by the int range: eight F digits pass, and
        // $100000000 is refused.
        if (v > 0xFFFFFFFFULL)
            return std::nullopt;
        // The 32 bits are taken as a signed pattern, so $FFFFFFFF becomes -1, although the same
        // number written in decimal is refused.
        const int i = int(quint32(v));
        return negativo ? -i : i;
    }
    const qlonglong r = negativo ? -qlonglong(v) : qlonglong(v);
    // Two limits are needed because the negative range reaches one further. "2147483648" passes
    // the first test and fails the second, while "-2147483648" passes both. A magnitude of
    // 2147483649 fails the first test with either sign.
    if (v > 2147483648ULL || r > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(r);
}

// Malformed, empty and out-of-range text all become 0, so a caller that must tell a stored 0 from
// bad text needs inteiroEstrito.
int inteiroTolerante(const QString &texto)
{
    return inteiroEstrito(texto).value_or(0);
}

// Only builds the message; reporting or raising it is left to the caller. The text is quoted
// untrimmed, so stray blanks show between the quotes.
QString erroInteiro(const QString &texto)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(texto);
}

QList<int> lerIntervaloDiaCarga(const QString &texto)
{
    QString t = texto;
    // Removes blanks inside numbers too, not just around the commas: "1 0, 2" is read as 10 and 2.
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    // The comma is what marks a text as a list, so a lone "3" also gives the default. These three
    // numbers repeat the table's default "0,1,4" for INTERVALODIACARGA; change both together.
    if (t.isEmpty() || !t.contains(u','))
        return {0, 1, 4};
    QList<int> dias;
    // split keeps empty parts and a bad item becomes 0, so "1,,x" gives 1, 0, 0. There is one
    // entry more than there are commas, and order and duplicates are kept.
    for (const QString &item : t.split(u','))
        dias << inteiroTolerante(item);
    return dias;
}

// Writes the form lerIntervaloDiaCarga reads: 0, 1 and 4 become "0,1,4". Two or more numbers come
// back unchanged. An empty list or a single number produces no comma, and the reader answers that
// with its default list.
QString gravarIntervaloDiaCarga(const QList<int> &dias)
{
    QStringList textos;
    for (int d : dias)
        textos << QString::number(d);
    return textos.join(u',');
}

} // namespace config
