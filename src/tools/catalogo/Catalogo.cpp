/*
 * Builds the made-up data of a medicine distributor from a seed and a set of sizes, as text load
 * files or as external-table files. Gerador runs one method per group of tables; each takes its
 * own stream, fills Arquivo objects row by row and hands them to grava(). The process-wide flag
 * Arquivo::s_externa decides what a row becomes: a line of text for a file, or a whole row kept in
 * memory. gerar() takes the first path, while gerarExterna() sets the flag through
 * FormatosDaCarga, inserts the kept rows in a copied database and lets the engine write the files.
 */
#include "tools/catalogo/Catalogo.h"

#include "core/Money.h"
#include "core/RegionalFormat.h"
#include "core/Win1252.h"
#include "foundation/db/Database.h"
#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/load/Conversions.h"
#include "foundation/load/Layouts.h"
#include "foundation/load/OrdemImportacao.h"
#include "tools/catalogo/Aleatorio.h"
#include "importer/core/Importador.h"
#include "tools/catalogo/Nomes.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>
#include <stdexcept>
#include <vector>

namespace catalogo {

namespace {

// Wraps a plain array in a span with its length deduced. Aleatorio::um() needs this, because a
// template argument is not deduced through the conversion from array to span.
template<typename T, size_t N>
std::span<const T> lista(const T (&a)[N])
{
    return std::span<const T>(a, N);
}

QString s(const char16_t *t)
{
    return QString::fromUtf16(t);
}

// Field texts of a load line.
QString txt(const QString &v)
{
    // Fields are joined with bars and insere() splits the row at each bar again, so a bar inside a
    // text would shift the fields after it. There is no escape for either character, hence the
    // exception.
    if (v.contains(u'\'') || v.contains(u'|'))
        throw std::logic_error("a load text may hold neither a quote nor a bar");
    return u'\'' + v + u'\'';
}
QString num(qint64 v)
{
    return QString::number(v);
}
// A money value or percentage given in cents, with two decimals and ".".
QString din(qint64 centavos)
{
    // The value is kept in whole cents until here, so no binary fraction is involved: 925 gives
    // 9.25 and 10000 gives 100.00.
    return core::Money::fromCents(centavos).toString(2, u'.', QChar());
}
// Day, month and separators agree with the formats FormatosDaCarga sets, under which insere()
// later parses this text back. Change one and the other must follow.
QString dataHora(const QDateTime &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

// Written where a date field has no real date, such as the deactivation of an active product.
// produtos() also compares with it to tell whether a product is available.
const QDate SemData(1900, 1, 1);
// The fixed moment the data pretends to be loaded. Update times are counted back from it instead
// of from the clock, so they do not depend on the day the generator runs.
const QDateTime Carga(QDate(2024, 1, 31), QTime(23, 59, 59));

// A column of a table: its name and how its load-line field converts.
struct Coluna
{
    QString nome;
    load::Conversion conversao;
    bool opcional = false; // a blank field is NULL
};

// One table of the load. With a text load layout its rows are written as a
// load file (kind 0): the header line, then one line of the layout's fields
// per row. Rows may carry further fields after the layout's, for columns
// only the external-table load (kind 1) carries; tables without a layout
// carry only those. In kind 1 the whole rows are kept for the database.
class Arquivo
{
public:
    // A table with a text load layout; `extras` follow the layout's fields.
    Arquivo(const char *prefixo, const char *tabela, std::initializer_list<Coluna> extras = {})
        : m_prefixo(QString::fromLatin1(prefixo))
        , m_tabela(QString::fromLatin1(tabela))
        , m_layout(load::findLoadLayout(m_tabela))
    {
        // A misspelt table name stops the run here rather than producing a file without columns.
        if (!m_layout)
            throw std::logic_error(std::string("no load layout for ") + tabela);
        for (const load::LoadColumn &c : m_layout->columns)
            m_colunas.push_back({QString::fromLatin1(c.column), c.conversion, c.optional});
        // Taken before the extras are appended: it marks where the text fields end, and both the
        // header and linha() cut the row there.
        m_camposTexto = int(m_colunas.size());
        m_colunas.insert(m_colunas.end(), extras.begin(), extras.end());
        // The header needs the column names, so it comes after they are filled in. With s_externa
        // set it adds nothing.
        cabecalho();
    }
    // A table only the external-table load carries.
    Arquivo(const char *tabela, std::vector<Coluna> colunas)
        : m_tabela(QString::fromLatin1(tabela))
        , m_colunas(std::move(colunas))
    {
    }

    // Takes one row as ready-made field texts in the order of m_colunas. With s_externa set the
    // whole row is kept; otherwise the extras are cut off and the rest becomes a line of the file.
    // A table without a layout keeps nothing in text mode, though its row is still counted.
    void linha(const QStringList &campos)
    {
        // The count includes the extras in both modes, so callers pass the same row whichever way
        // the load goes, and insere() can rely on one field per column.
        if (campos.size() != qsizetype(m_colunas.size()))
            throw std::logic_error(("wrong field count for " + m_tabela).toStdString());
        if (s_externa)
            m_linhas << campos.join(u'|');
        else if (m_layout)
            acrescenta(QStringList(campos.mid(0, m_camposTexto)).join(u'|'));
        ++m_quantidade;
    }

    // Writes the collected bytes in one go and returns the bare file name, without the folder,
    // which is the form gera() sorts into load order.
    QString grava(const QString &pasta) const
    {
        const QString nome = m_prefixo + QLatin1StringView(SufixoArquivo);
        if (!core::writeFileAtomic(pasta + u'/' + nome, m_dados, 0644))
            throw std::runtime_error(("cannot write " + nome).toStdString());
        return nome;
    }

    bool temLayout() const { return m_layout != nullptr; }
    const QString &tabela() const { return m_tabela; }
    const std::vector<Coluna> &colunas() const { return m_colunas; }
    const QStringList &linhas() const { return m_linhas; }
    int quantidade() const { return m_quantidade; }

    // A time of the last change in the month before the load, fixed by the row.
    QDateTime atualizacao(Aleatorio &a) const { return Carga.addSecs(-a.entre64(60, 30LL * 86400)); }

    // Rows are kept whole for the external-table load instead of written as text.
    static inline bool s_externa = false;

private:
    // Names the text fields only. The extras stay out, since linha() does not write them to the
    // text file either.
    void cabecalho()
    {
        QStringList nomes;
        for (int i = 0; i < m_camposTexto; ++i)
            nomes << m_colunas[size_t(i)].nome;
        acrescenta(nomes.join(u'|'));
    }
    void acrescenta(const QString &l)
    {
        // With s_externa set the rows live in m_linhas, so no file content is built up beside
        // them.
        if (s_externa)
            return;
        // The conversion to Windows-1252 happens line by line, and lines end in CR LF whatever the
        // platform.
        m_dados += core::toWin1252(l);
        m_dados += "\r\n";
    }

    QString m_prefixo;
    QString m_tabela;
    // Null for a table that only the external-table load carries. Gerador::grava() then writes no
    // file for it.
    const load::LoadLayout *m_layout = nullptr;
    std::vector<Coluna> m_colunas;
    // The number of leading columns that belong to the text layout; the extras start at this
    // index. It stays 0 for a table without a layout.
    int m_camposTexto = 0;
    // The finished bytes of the text file, header included. It stays empty with s_externa set,
    // just as m_linhas stays empty without it.
    QByteArray m_dados;
    QStringList m_linhas;
    // Counts rows in both modes. gerarExterna() skips the tables where it is still 0.
    int m_quantidade = 0;
};

// Scales a size, rounds to the nearest whole number and then applies the floor. A base of 10 at
// scale 0.25 is 2.5 and rounds to 3; with minimo 5 the result is 5.
int escalado(int base, double escala, int minimo)
{
    return std::max(minimo, int(std::llround(double(base) * escala)));
}

// k distinct values of 1..n (k <= n), spread over the range.
std::vector<int> distintos(Aleatorio &a, int n, int k)
{
    // Asking for more values than exist gives all n of them instead of repeating any. n itself
    // must be at least 1, because the draw of inicio divides by the size of its range.
    k = std::min(k, n);
    int passo = 1;
    // A step with no common factor with n visits all n values before it returns to the start,
    // which is what keeps the results distinct. The loop ends because 1 is in the range and always
    // qualifies. For n = 1 the step stays 1.
    if (n > 1) {
        do
            passo = a.entre(1, n - 1);
        while (std::gcd(passo, n) != 1);
    }
    const int inicio = a.entre(0, n - 1);
    std::vector<int> v;
    v.reserve(size_t(k));
    // With n = 10, passo 3, inicio 8 and k = 4 the values are 9, 2, 5, 8. The product is taken in
    // 64 bits because i times passo can pass the range of int for large n.
    for (int i = 0; i < k; ++i)
        v.push_back(1 + int((qint64(inicio) + qint64(i) * passo) % n));
    return v;
}

// Appends the two modulo 11 check digits of a CNPJ to its twelve digits. The second digit is
// computed over thirteen digits, the first check digit among them, so the two calls cannot be
// swapped or merged.
QString digitosVerificadoresCnpj(const QString &doze)
{
    auto dv = [](const QString &base) {
        static const int pesos13[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        // One weight table serves both passes by aligning it to the right: twelve digits start at
        // weight 5, thirteen at weight 6. A base longer than thirteen would index before the
        // table.
        const int desloc = 13 - int(base.size());
        int soma = 0;
        for (int i = 0; i < base.size(); ++i)
            soma += base[i].digitValue() * pesos13[i + desloc];
        // For 100000000001 the first sum is 5 + 2 = 7, giving 11 - 7 = 4. The second is 6 + 3 + 8
        // = 17, remainder 6, giving 5. Remainders 0 and 1 give 0, as 11 or 10 would not fit in one
        // digit.
        const int r = soma % 11;
        return QChar(u'0' + (r < 2 ? 0 : 11 - r));
    };
    QString c = doze;
    c += dv(c);
    c += dv(c);
    return c;
}

QString cnpj(Aleatorio &a)
{
    // The lower bound keeps the root at eight digits, so that with the 0001 the text has the
    // twelve digits the check digits and the slices below count on.
    const QString raiz = QStringLiteral("%1").arg(a.entre(10000000, 99999999)) + QStringLiteral("0001");
    const QString c = digitosVerificadoresCnpj(raiz);
    return QStringLiteral("%1.%2.%3/%4-%5").arg(c.mid(0, 2), c.mid(2, 3), c.mid(5, 3), c.mid(8, 4), c.mid(12, 2));
}

// Makes a valid EAN-13 from the product number, so different products get different codes. The
// number is padded to nine digits; a longer one would lengthen the code past thirteen.
QString ean13(int produto)
{
    QString c = QStringLiteral("789%1").arg(produto, 9, 10, QLatin1Char('0'));
    int soma = 0;
    for (int i = 0; i < 12; ++i)
        soma += c[i].digitValue() * (i % 2 ? 3 : 1);
    // For product 1 the sum is 7 + 24 + 9 + 3 = 43 and the check digit 7. The outer modulo turns
    // the 10 of a sum ending in 0 into 0.
    c += QChar(u'0' + (10 - soma % 10) % 10);
    return c;
}

QString telefone(Aleatorio &a)
{
    // The last group is padded with zeros, so a draw of 7 reads 0007 and the number keeps its
    // length.
    return QStringLiteral("(%1) %2-%3").arg(a.entre(11, 99)).arg(a.entre(2000, 3999)).arg(a.entre(0, 9999), 4, 10,
                                                                                         QLatin1Char('0'));
}

// Decomposition splits an accented letter into the plain letter and a combining mark; dropping
// what is not ASCII then removes the mark alone, so "São" becomes "Sao". A character without an
// ASCII base vanishes altogether.
QString semAcentos(const QString &t)
{
    QString r;
    for (QChar c : t.normalized(QString::NormalizationForm_D)) {
        if (c.unicode() < 0x80)
            r += c;
    }
    return r;
}

QString nomePessoa(Aleatorio &a)
{
    return s(a.um(lista(nomes::nomesProprios))) + u' ' + s(a.um(lista(nomes::sobrenomes))) + u' '
        + s(a.um(lista(nomes::sobrenomes)));
}

QString corExibicao(Aleatorio &a)
{
    // Repeating an entry is how it gets its weight: the first value fills three of the seven
    // places and so comes up about three times in seven.
    static const char *const cores[] = {"00000000", "00000000", "00000000", "000000FF", "00008000", "00FF0000",
                                        "00800080"};
    return QString::fromLatin1(a.um(std::span<const char *const>(cores)));
}

// What later tables need to know about a product already written. produtos() fills one entry per
// product; kits() reads kit, while unidadeVenda() and produtosDaLista() read disponivel.
struct Produto
{
    int categoria;
    int laboratorio;
    int linha;
    bool kit;
    bool disponivel; // active, not deactivated, not removed
};

// A link between a customer and a branch, kept after its row is written. clienteFilialGrupoPreco()
// reuses the code, and precosCondicao() relies on the links of one customer standing together with
// the default branch first.
struct ClienteFilial
{
    int codigo;
    int cliente;
    int filial;
};

// Holds the sizes, the seed and what one table must know of another. Tables refer to each other by
// plain numbers running from 1, so a row may point to any number up to the size of the other
// table. A new table needs a stream number that no other method passes to fluxo(), or the two
// would draw the same sequence.
class Gerador
{
public:
    Gerador(const QString &pasta, const Tamanhos &t, quint64 semente) : m_pasta(pasta), m_t(t), m_semente(semente) {}

    // Writes or keeps all tables and returns the names of the text files. With s_externa set no
    // file is written, the list is empty and the rows are found in tabelas(). Call it once per
    // object, since the lists it fills are not cleared.
    QStringList gera()
    {
        QDir().mkpath(m_pasta);
        // Must come first: clientes() takes the default condition from these links, and
        // formasDeCompra(), clienteFormaDeCompra() and descontos() need the numbers of the
        // sub-conditions.
        ligacoesClientes();
        company();
        categorias();
        gruposPreco();
        filiais();
        laboratorios();
        prazoValidadeItem();
        codigos();
        similares();
        tiposFaturamento();
        tiposFormaDeCompra();
        representantes();
        usuario();
        formasDeCompra();
        clientes();
        filialTipoFaturamento();
        // Fills m_produtos, so it has to run before kits(), descontos() and unidadeVenda(), which
        // index that list.
        produtos();
        clienteFormaDeCompra();
        clienteTipoFaturamento();
        // Fills m_clienteFiliais for clienteFilialGrupoPreco() and precosCondicao(). Run later, it
        // would leave both looping over an empty list.
        clienteFilial();
        estoque();
        formaDeCompraTipoFaturamento();
        filialFormaDeCompra();
        kits();
        precos();
        descontos();
        prazos();
        clienteFilialGrupoPreco();
        alvaras();
        descontosPrazo();
        unidadeVenda();
        precosCondicao();
        // In the driver's order; the tables it does not visit last.
        QStringList ordenados;
        for (const load::EntradaOrdemImportacao &e : load::ordemImportacaoArquivos()) {
            for (const QString &f : std::as_const(m_arquivos)) {
                if (load::arquivoDaEntrada(f, e))
                    ordenados << f;
            }
        }
        for (const QString &f : std::as_const(m_arquivos)) {
            if (!ordenados.contains(f))
                ordenados << f;
        }
        return ordenados;
    }

private:
    // One stream per table, so that a table's rows do not depend on the tables written before it.
    Aleatorio fluxo(quint64 tabela) const { return Aleatorio(m_semente * 0x100000001B3ULL + tabela); }
    void grava(const Arquivo &a)
    {
        // The kept copy goes to gerarExterna(). In text mode a table without a layout, such as
        // UNIDADEVENDA or A910, is dropped here without an error.
        if (Arquivo::s_externa)
            m_tabelas.push_back(a);
        else if (a.temLayout())
            m_arquivos << a.grava(m_pasta);
    }

public:
    // Filled only when gera() ran with s_externa set.
    const std::vector<Arquivo> &tabelas() const { return m_tabelas; }

private:

    // The conditions of a customer (stream 16) and the sub-conditions of
    // every condition, numbered after the conditions; decided before any
    // table refers to them.
    void ligacoesClientes()
    {
        Aleatorio a = fluxo(16);
        // Customers count from 1, so entry 0 stays empty and the customer number is the index. The
        // list of sub-conditions is laid out the same way.
        m_condicoesCliente.assign(size_t(m_t.clientes) + 1, {});
        for (int c = 1; c <= m_t.clientes; ++c)
            m_condicoesCliente[size_t(c)] = distintos(a, m_t.formasDeCompra, a.entre(4, 16));
        m_subcondicoes.assign(size_t(m_t.formasDeCompra) + 1, {});
        // Odd conditions get two sub-conditions and even ones one, numbered on from the last
        // condition. With 10 conditions, condition 1 gets 11 and 12, condition 2 gets 13 and
        // condition 3 gets 14 and 15.
        int proximo = m_t.formasDeCompra;
        for (int i = 1; i <= m_t.formasDeCompra; ++i)
            for (int k = 0; k < 1 + i % 2; ++k)
                m_subcondicoes[size_t(i)].push_back(++proximo);
    }

    // The type follows from the number alone, so the methods that ask agree without sharing a
    // table: conditions 3, 13 and 23 have type 1. i starts at 1.
    static int tipoCondicao(int i)
    {
        static const int tipos[] = {2, 2, 1, 2, 4, 3, 0, 2, 5, 2};
        return tipos[(i - 1) % 10];
    }
    static QString codigoCondicao(int i) { return QStringLiteral("FC%1").arg(i, 3, 10, QLatin1Char('0')); }
    // The promotional conditions whose products may be split off an order.
    static const char16_t *promocional(int i)
    {
        // Numbers ending in 6 or 9 are promotional and the others give null, so callers use the
        // result both as a name and as a yes or no.
        return i % 10 == 6 ? u"NOX J" : i % 10 == 9 ? u"PELUVIA" : nullptr;
    }
    // The customer's default purchase mode: its first condition the order
    // screen lists that is not promotional.
    int condicaoPadrao(int c) const
    {
        // For the conditions 3, 6 and 8 the answer is 8, since 3 has type 1 and 6 is promotional.
        // If none fits, the first one serves, so the result is always a condition the customer
        // has. ligacoesClientes() must have run.
        const std::vector<int> &v = m_condicoesCliente[size_t(c)];
        for (int fc : v)
            if (tipoCondicao(fc) != 1 && !promocional(fc))
                return fc;
        return v.front();
    }
    // Gives 01, 02 or 03, the same three categories precosCondicao() writes to A911, so that each
    // customer's category has prices.
    static QString categoriaListaPreco(int c) { return QStringLiteral("0%1").arg(1 + c % 3); }
    // The products of the price lists by category: every fourth.
    static bool naListaPorCategoria(int p) { return p % 4 == 1; }

    void usuario()
    {
        // The user record of the pharmacy's registration.
        Aleatorio a = fluxo(29);
        Arquivo f("Usuario_D", "USUARIO");
        // The fields in braces are evaluated from left to right, and so are their random draws.
        // Adding or moving a draw changes the values after it in the same table, but not those of
        // tables with another stream.
        f.linha({num(1), txt(nomePessoa(a)), txt(QString()), num(1), dataHora(f.atualizacao(a)),
                 num(a.entre(1000, 9999)), num(1), num(0), txt(QStringLiteral("C:\\Quillotra\\Sistema\\Envio\\")),
                 txt(QStringLiteral("C:\\Quillotra\\Sistema\\Retorno\\"))});
        grava(f);
    }

    // The sale unit -1 the order screen writes on every item.
    void unidadeVenda()
    {
        Aleatorio a = fluxo(33);
        int produto = 1;
        // Takes the first available product. If none is available the loop stops at the last
        // product, which keeps the reference within the product table.
        while (produto < m_t.produtos && !m_produtos[size_t(produto)].disponivel)
            ++produto;
        using C = load::Conversion;
        Arquivo f("UNIDADEVENDA", {{QStringLiteral("CODUNIDADEVENDA"), C::Integer},
                                   {QStringLiteral("CODUNIDADEVENDAFORNEC"), C::Text},
                                   {QStringLiteral("CODPRODUTO"), C::Integer},
                                   {QStringLiteral("CODUNIDADEESTOQUE"), C::Integer},
                                   {QStringLiteral("FLAGUNIDADEPADRAO"), C::Integer},
                                   {QStringLiteral("FLAGINDICERELACAOVENDAESTOQUE"), C::Integer},
                                   {QStringLiteral("FATORESTOQUE"), C::Money},
                                   {QStringLiteral("QUANTIDADEUNIDADEVENDA"), C::Integer},
                                   {QStringLiteral("FATORPRECO"), C::Money},
                                   {QStringLiteral("DATAATUALIZACAO"), C::DateTime},
                                   {QStringLiteral("REMOVIDO"), C::Integer}});
        // The stock unit -1 is the same one produtos() writes on its rows.
        f.linha({num(-1), txt(QStringLiteral("-1")), num(produto), num(-1), num(0), num(0), din(10000), num(1), din(100),
                 dataHora(f.atualizacao(a)), num(0)});
        grava(f);
    }

    // Condition prices: by price-list category for every fourth product, by
    // the customer's state in the distributor's own states, by customer and
    // condition for some customers, by condition and states for every
    // condition.
    void precosCondicao()
    {
        Aleatorio a = fluxo(31);
        using C = load::Conversion;
        // The four tables differ in their keys alone; this adds the amount and the update time
        // that close each of them, in the order the rows below use.
        const auto colunas = [](std::initializer_list<Coluna> chaves) {
            std::vector<Coluna> v(chaves);
            v.push_back({QStringLiteral("MONTANTE"), C::Money});
            v.push_back({QStringLiteral("DATAATUALIZACAO"), C::DateTime});
            return v;
        };
        Arquivo a910("A910", colunas({{QStringLiteral("CODA910"), C::Integer}, {QStringLiteral("CODPRODUTO"), C::Integer},
                                      {QStringLiteral("ESTADOCLIENTE"), C::Text}}));
        Arquivo a911("A911", colunas({{QStringLiteral("CODA911"), C::Integer}, {QStringLiteral("CODPRODUTO"), C::Integer},
                                      {QStringLiteral("CTGLISTAPRECO"), C::Text}}));
        Arquivo a915("A915", colunas({{QStringLiteral("CODA915"), C::Integer}, {QStringLiteral("ESTADOFILIAL"), C::Text},
                                      {QStringLiteral("CODCLIENTE"), C::Integer}, {QStringLiteral("CODPRODUTO"), C::Integer},
                                      {QStringLiteral("CODFORMADECOMPRA"), C::Integer}}));
        Arquivo a916("A916", colunas({{QStringLiteral("CODA916"), C::Integer}, {QStringLiteral("ESTADOFILIAL"), C::Text},
                                      {QStringLiteral("ESTADOCLIENTE"), C::Text}, {QStringLiteral("CODPRODUTO"), C::Integer},
                                      {QStringLiteral("CODFORMADECOMPRA"), C::Integer}}));
        // Cost prices from R$ 1,00 to R$ 300,00, most of them low.
        const auto preco = [&] {
            // Six draws in ten land between 1.00 and 20.00, three between 20.00 and 80.00 and one
            // between 80.00 and 300.00.
            const int faixa = a.entre(1, 10);
            return faixa <= 6 ? a.entre(100, 2000) : faixa <= 9 ? a.entre(2000, 8000) : a.entre(8000, 30000);
        };
        // States are collected without repeats, since several cities can share one. A repeated
        // state would give two rows for the same product and state.
        QStringList estadosFiliais, estados;
        for (int fi = 1; fi <= m_t.filiais; ++fi) {
            const QString uf = s(lista(nomes::cidades)[size_t((fi - 1) % 22)].uf);
            if (!estadosFiliais.contains(uf))
                estadosFiliais << uf;
        }
        for (const nomes::Cidade &c : lista(nomes::cidades))
            if (!estados.contains(s(c.uf)))
                estados << s(c.uf);
        // The row code starts again at 1 for each of the four tables, as it is a key within its
        // own table.
        int cod = 0;
        for (int p = 1; p <= m_t.produtos; ++p) {
            if (!naListaPorCategoria(p))
                continue;
            // One base price per product, varied by category, so the three lists stay related:
            // 10.00 becomes 9.70 in category 02 and 10.40 in category 03.
            const int base = preco();
            static const int ajuste[] = {0, -3, 4};
            for (int k = 0; k < 3; ++k)
                a911.linha({num(++cod), num(p), txt(QStringLiteral("0%1").arg(k + 1)), din(base * (100 + ajuste[k]) / 100),
                            dataHora(a911.atualizacao(a))});
        }
        cod = 0;
        // Products 3, 23, 43 and so on leave remainder 3 when divided by 4, so none of them is
        // also in the price lists by category, which take remainder 1.
        for (int p = 3; p <= m_t.produtos; p += 20)
            for (const QString &uf : std::as_const(estadosFiliais))
                a910.linha({num(++cod), num(p), txt(uf), din(preco()), dataHora(a910.atualizacao(a))});
        cod = 0;
        int anterior = 0;
        for (const ClienteFilial &cf : m_clienteFiliais) {
            // One customer in twenty, at its default branch.
            if (cf.cliente % 20 != 7 || cf.cliente == anterior)
                continue;
            // Remembering the last customer is enough to skip its other branches, because
            // clienteFilial() pushes the links of one customer one after the other, default first.
            anterior = cf.cliente;
            const QString uf = s(lista(nomes::cidades)[size_t((cf.filial - 1) % 22)].uf);
            // The same condition clientes() writes as the customer's default, so these prices
            // apply to what the customer starts with.
            const int fc = condicaoPadrao(cf.cliente);
            for (int p : distintos(a, m_t.produtos, std::min(m_t.produtos, 30)))
                a915.linha({num(++cod), txt(uf), num(cf.cliente), num(p), num(fc), din(preco()),
                            dataHora(a915.atualizacao(a))});
        }
        cod = 0;
        for (int fc = 1; fc <= m_t.formasDeCompra; ++fc) {
            const QString uf = s(lista(nomes::cidades)[size_t(a.entre(0, m_t.filiais - 1) % 22)].uf);
            // distintos() counts from 1, hence the e - 1 below. With 30 products and two states
            // this makes 60 rows per condition.
            const std::vector<int> ufs = distintos(a, int(estados.size()), 2);
            for (int p : distintos(a, m_t.produtos, std::min(m_t.produtos, 30)))
                for (int e : ufs)
                    a916.linha({num(++cod), txt(uf), txt(estados[e - 1]), num(p), num(fc), din(preco()),
                                dataHora(a916.atualizacao(a))});
        }
        // Pointers are listed because an initializer list of Arquivo would copy each table with
        // all its rows.
        for (const Arquivo *f : {&a910, &a911, &a915, &a916})
            grava(*f);
    }

    void company()
    {
        Aleatorio a = fluxo(1);
        Arquivo f("Company", "COMPANY");
        f.linha({num(1), txt(QStringLiteral("DISTRIBUIDORA")), txt(QStringLiteral("2024/0001")),
                 txt(QStringLiteral("DISTRIBUIDORA DE MEDICAMENTOS SÃO JOSÉ LTDA")),
                 txt(QStringLiteral("RODOVIA DOS BANDEIRANTES KM 92")), txt(QStringLiteral("DISTRITO INDUSTRIAL")),
                 txt(QStringLiteral("CAMPINAS")), txt(QStringLiteral("SP")), txt(QStringLiteral("13054-700")),
                 txt(cnpj(a)), txt(QStringLiteral("244.123.456.119")), txt(QStringLiteral("DIST")),
                 txt(QStringLiteral("distribuidora.com.br")), txt(QStringLiteral("logo.bmp")), num(0), num(0),
                 txt(QString()), num(0), din(0), din(0), din(0), din(0), din(0), dataHora(f.atualizacao(a)), num(0),
                 txt(QStringLiteral("DST"))});
        grava(f);
    }

    void categorias()
    {
        Aleatorio a = fluxo(2);
        Arquivo f("Categoria_D", "CATEGORIA");
        const auto nomesCat = lista(nomes::categorias);
        for (int i = 1; i <= m_t.categorias; ++i) {
            // When there are more categories than names, the names start over with a number: the
            // first one after the end of the list gets " 2", so no name is repeated.
            QString nome = s(nomesCat[size_t((i - 1) % int(nomesCat.size()))]);
            if (i > int(nomesCat.size()))
                nome += QStringLiteral(" %1").arg((i - 1) / int(nomesCat.size()) + 1);
            // Only the first of the two names is cut, to 40 characters; the second carries the
            // full text.
            f.linha({num(i), txt(nome.left(40)), txt(nome), dataHora(f.atualizacao(a)), num(0),
                     txt(QStringLiteral("CAT%1").arg(i, 3, 10, QLatin1Char('0')))});
        }
        grava(f);
    }

    void gruposPreco()
    {
        Aleatorio a = fluxo(3);
        Arquivo f("GrupoPreco_D", "GRUPOPRECO");
        // The rates go round in this order, so a fifth group would get 18 again.
        static const int aliquotas[] = {18, 17, 12, 7};
        for (int i = 1; i <= m_t.gruposPreco; ++i)
            f.linha({num(i), txt(QStringLiteral("GP%1").arg(i)), num(aliquotas[(i - 1) % 4]), dataHora(f.atualizacao(a))});
        grava(f);
    }

    void filiais()
    {
        Aleatorio a = fluxo(4);
        Arquivo f("Filial_D", "FILIAL");
        const auto cid = lista(nomes::cidades);
        for (int i = 1; i <= m_t.filiais; ++i) {
            const nomes::Cidade &c = cid[size_t((i - 1) % int(cid.size()))];
            // Stock and price groups are dealt out in turn within 1 to their own sizes. estoque()
            // and precos() write rows for each of those groups, so no branch points to a group
            // without rows.
            f.linha({num(i), num(100 + i), txt(QStringLiteral("CD ") + s(c.nome)), txt(cnpj(a)), num(a.entre(1, 2)),
                     txt(nomePessoa(a).left(32)), txt(telefone(a)), txt(s(c.uf)), dataHora(f.atualizacao(a)),
                     num(a.chance(20) ? 1 : 0), num(1), num(1 + (i - 1) % m_t.gruposEstoque),
                     num(1 + (i - 1) % m_t.gruposPreco)});
        }
        grava(f);
    }

    void laboratorios()
    {
        Aleatorio a = fluxo(5);
        Arquivo f("Laboratorio_D", "LABORATORIO");
        for (int i = 1; i <= m_t.laboratorios; ++i) {
            QString nome;
            // The name is two or three drawn syllables; the kind of firm goes in front and the
            // legal form behind. Two laboratories may end up with the same name, but their codes
            // differ.
            const int n = a.entre(2, 3);
            for (int k = 0; k < n; ++k)
                nome += s(a.um(lista(nomes::silabas)));
            nome = s(a.um(lista(nomes::tiposLaboratorio))) + u' ' + nome + (a.chance(50) ? QStringLiteral(" LTDA")
                                                                                           : QStringLiteral(" S.A."));
            f.linha({num(i), txt(QStringLiteral("LAB%1").arg(i, 4, 10, QLatin1Char('0'))), txt(nome),
                     num(a.chance(2) ? 1 : 0), dataHora(f.atualizacao(a))});
        }
        grava(f);
    }

    void prazoValidadeItem()
    {
        Aleatorio a = fluxo(6);
        Arquivo f("PrazoValidadeItem_D", "PRAZOVALIDADEITEM");
        f.linha({num(1), num(1), num(180), num(90), num(365), num(90), num(365), num(120), dataHora(f.atualizacao(a))});
        grava(f);
    }

    void codigos()
    {
        Aleatorio a = fluxo(7);
        // Four small code tables share one shape and differ in names and texts. The position of a
        // text is its code, so a new text belongs at the end of its list.
        struct Tabela
        {
            const char *prefixo;
            const char *tabela;
            std::vector<const char16_t *> textos;
        };
        const Tabela tabelas[] = {
            {"StatusPedido_D", "STATUSPEDIDO",
             {u"Em digitação", u"Pronto para envio", u"Enviado", u"Recebido pelo distribuidor", u"Em separação",
              u"Faturado", u"Cancelado", u"Bloqueado por crédito"}},
            {"StatusRetorno_D", "STATUSRETORNO",
             {u"Atendido", u"Atendido parcialmente", u"Não atendido", u"Cancelado pelo distribuidor"}},
            {"StatusItemRetorno_D", "STATUSITEMRETORNO",
             {u"Atendido", u"Atendido parcialmente", u"Falta no estoque", u"Produto bloqueado", u"Produto não cadastrado",
              u"Quantidade acima do limite"}},
            {"TipoRetorno_D", "TIPORETORNO", {u"Confirmação do pedido", u"Nota fiscal", u"Cancelamento"}},
        };
        // The four tables draw from one stream in turn, so a text added to one shifts the update
        // times in the tables after it, though not their codes.
        for (const Tabela &t : tabelas) {
            Arquivo f(t.prefixo, t.tabela);
            for (size_t i = 0; i < t.textos.size(); ++i)
                f.linha({num(qint64(i) + 1), txt(s(t.textos[i])), dataHora(f.atualizacao(a))});
            grava(f);
        }
    }

    void similares()
    {
        Aleatorio a = fluxo(8);
        Arquivo f("Similar_D", "SIMILAR");
        // Group 0 has to exist as a row: produtos() writes 0 for the products that belong to no
        // group.
        f.linha({num(0), txt(QStringLiteral("Nenhum")), dataHora(f.atualizacao(a)), txt(QStringLiteral("0"))});
        for (int i = 1; i <= m_t.similares; ++i)
            f.linha({num(i), txt(descricaoSimilar(i)), dataHora(f.atualizacao(a)),
                     txt(QStringLiteral("SIM%1").arg(i, 5, 10, QLatin1Char('0')))});
        grava(f);
    }

    // A similar group is one substance, dose and form.
    static const nomes::Forma &formaDoGrupo(int g)
    {
        // The group number less one is read as digits: substance first, then form, then dose. With
        // 100 substances and 10 forms, group 1251 leaves 1250: substance 50, form 12 % 10 = 2,
        // dose 12 / 10 = 1.
        const int ns = int(std::size(nomes::substancias));
        return nomes::formas[size_t(((g - 1) / ns) % int(std::size(nomes::formas)))];
    }
    static QString descricaoSimilar(int g)
    {
        const int ns = int(std::size(nomes::substancias));
        const int nf = int(std::size(nomes::formas));
        // The doses are listed by type of form, so the form must be known before the dose can be
        // picked. Both go back to the start of their list when the group number runs past them.
        const nomes::Forma &f = formaDoGrupo(g);
        return s(nomes::substancias[size_t((g - 1) % ns)]) + u' ' + s(nomes::dosagens[f.tipo][((g - 1) / ns / nf) % 6])
            + u' ' + s(f.nome);
    }

    void tiposFaturamento()
    {
        Aleatorio a = fluxo(9);
        Arquivo f("TipoFaturamento_D", "TIPOFATURAMENTO");
        // -1, the "any" of the search tables, as the installation names it.
        f.linha({num(-1), txt(QStringLiteral("-1")), txt(QStringLiteral("SELECIONE UMA CLASSE DE CONDIÇÃO")),
                 txt(QString()), dataHora(QDateTime(SemData, QTime(0, 0))), dataHora(f.atualizacao(a))});
        // The first two are the classes under which products of promotional
        // conditions may be split into an order of their own.
        static const char16_t *const tipos[] = {u"FIXA", u"NEGOCIADA", u"VENDA PARA REDE",
                                                u"VENDA INTERESTADUAL", u"LICITAÇÃO", u"VENDA ESPECIAL"};
        for (int i = 1; i <= m_t.tiposFaturamento; ++i) {
            // One billing type was deactivated last year.
            const QDate desativacao = i == m_t.tiposFaturamento && i > 2 ? QDate(2023, 6, 30) : SemData;
            // The last type carries the deactivation date, but only when there are more than two,
            // so the first two classes stay active in any size.
            f.linha({num(i), txt(QStringLiteral("TF%1").arg(i)), txt(s(tipos[(i - 1) % 6])),
                     txt(QStringLiteral("1.0%1").arg(i % 10)), dataHora(QDateTime(desativacao, QTime(0, 0))),
                     dataHora(f.atualizacao(a))});
        }
        grava(f);
    }

    void tiposFormaDeCompra()
    {
        Aleatorio a = fluxo(10);
        Arquivo f("TipoFormadeCompra_D", "TIPOFORMADECOMPRA");
        static const char16_t *const tipos[] = {u"Nenhum", u"Padrão", u"Promoção global", u"Lista de produtos",
                                                u"Contrato", u"Sem desconto e sem prazo", u"Oferta de laboratório",
                                                u"Rede", u"Eletrônico"};
        // The codes run from -1, hence the k + 1 into the texts. tipoCondicao() gives 0 to 5, and
        // the two special rows of formasDeCompra() use -1, so each of those types has its row
        // here.
        for (int k = -1; k <= 7; ++k)
            f.linha({num(k), txt(QString::number(k)), txt(s(tipos[k + 1])), dataHora(f.atualizacao(a))});
        grava(f);
    }

    void representantes()
    {
        Aleatorio a = fluxo(11);
        Arquivo f("Representante_D", "REPRESENTANTE");
        for (int i = 1; i <= m_t.representantes; ++i) {
            const QString nome = nomePessoa(a);
            // Accents go first, then capitals, then spaces become dots, which leaves a local part
            // of plain ASCII letters and dots.
            const QString email = semAcentos(nome).toLower().replace(u' ', u'.') + QStringLiteral("@distribuidora.com.br");
            f.linha({num(i), txt(QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0'))), txt(nome), txt(telefone(a)),
                     txt(email), dataHora(f.atualizacao(a))});
        }
        grava(f);
    }

    void clientes()
    {
        Aleatorio a = fluxo(12);
        // Default purchase mode, price-list category and discount display
        // travel only in the external-table load.
        Arquivo f("Cliente_D", "CLIENTE",
                  {{QStringLiteral("CONDICAOPAGAMENTO"), load::Conversion::Integer},
                   {QStringLiteral("CATEGORIALISTAPRECO"), load::Conversion::Text},
                   {QStringLiteral("FLAGDESCONTO"), load::Conversion::Integer}});
        m_niveis.assign(size_t(m_t.clientes) + 1, 1);
        for (int i = 1; i <= m_t.clientes; ++i) {
            const nomes::Cidade &c = a.um(lista(nomes::cidades));
            const QString fantasia = s(a.um(lista(nomes::farmacias)));
            const QString razao = fantasia + u' ' + s(a.um(lista(nomes::sobrenomes))) + QStringLiteral(" LTDA ME");
            // The level is one of 1 to 3, the same levels for which descontos() and prazos() write
            // a row per product line.
            const int nivel = a.entre(1, 3);
            m_niveis[size_t(i)] = nivel;
            // One draw decides three fields together: two dates and a number. A customer without
            // it has SemData in both dates and an empty number, never a mixture.
            const bool psicotropico = a.chance(70);
            // Money is drawn in cents: 50 to 2000 times 10000 gives 5,000.00 to 200,000.00 in
            // steps of 100.00. The last three fields are the extras, in the order given to the
            // constructor above.
            f.linha({num(i), txt(QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0'))), txt(fantasia), txt(razao),
                     num(0), num(a.chance(3) ? 1 : 0), num(a.chance(80) ? 1 : 0), num(a.chance(50) ? 1 : 0),
                     txt(cnpj(a)), txt(QString::number(a.entre64(100000000000LL, 999999999999LL))),
                     txt(QString::number(a.entre(1000000, 9999999))), txt(s(a.um(lista(nomes::ruas)))),
                     txt(a.chance(30) ? QStringLiteral("LOJA %1").arg(a.entre(1, 20)) : QString()),
                     txt(QString::number(a.entre(1, 4999))), txt(s(c.nome)), txt(s(a.um(lista(nomes::bairros)))),
                     txt(QStringLiteral("%1-%2").arg(c.cep, 5, 10, QLatin1Char('0')).arg(a.entre(0, 999), 3, 10,
                                                                                          QLatin1Char('0'))),
                     txt(s(c.uf)), txt(telefone(a)), txt(QString()),
                     dataHora(QDateTime(psicotropico ? QDate(2024, 1, 1).addDays(a.entre(0, 700)) : SemData, QTime(0, 0))),
                     dataHora(QDateTime(psicotropico ? QDate(2024, 1, 1).addDays(a.entre(0, 700)) : SemData, QTime(0, 0))),
                     txt(psicotropico ? QStringLiteral("%1/%2").arg(a.entre(1000, 99999)).arg(2023) : QString()),
                     txt(QStringLiteral("VAREJO")), txt(QStringLiteral("FARMÁCIA E DROGARIA")),
                     din(a.entre64(50, 2000) * 10000), din(a.entre64(0, 500000) * 10), dataHora(f.atualizacao(a)),
                     num(1), num(a.entre(1, m_t.representantes)), num(a.chance(25) ? a.entre(1, 12) : 0), num(nivel),
                     num(a.chance(95) ? 1 : 0), num(a.chance(60) ? 1 : 0), num(0), num(condicaoPadrao(i)),
                     txt(categoriaListaPreco(i)), num(a.chance(60) ? 1 : 0)});
        }
        grava(f);
    }

    void formasDeCompra()
    {
        Aleatorio a = fluxo(13);
        // The discount display flag travels only in the external-table load.
        Arquivo f("FormadeCompra_D", "FORMADECOMPRA", {{QStringLiteral("FLAGDESCONTO"), load::Conversion::Integer}});
        const QString semData = dataHora(QDateTime(SemData, QTime(0, 0)));
        // The codes -1 and -2 are rows of their own for choices that are not real conditions. -1
        // is also what the search tables write for any purchase mode.
        f.linha({num(-1), txt(QStringLiteral("-1")), txt(QStringLiteral("SELECIONE UMA CONDIÇÃO DE PAGAMENTO")), num(-1),
                 num(0), num(0), txt(QString()), din(0), din(0), num(0), semData, semData, txt(QStringLiteral("00000000")),
                 din(0), din(0), num(0), dataHora(f.atualizacao(a)), num(0)});
        f.linha({num(-2), txt(QStringLiteral("-2")), txt(QStringLiteral("DIGITAR CONDIÇÃO")), num(-1), num(0), num(0),
                 txt(QString()), din(0), din(0), num(0), semData, semData, txt(QStringLiteral("00000000")), din(0), din(0),
                 num(0), dataHora(f.atualizacao(a)), num(0)});
        // Held back until all conditions are written, so the rows come out in ascending code
        // order, as the sub-conditions are numbered after the last condition.
        QList<QStringList> subcondicoes;
        for (int i = 1; i <= m_t.formasDeCompra; ++i) {
            const int tipo = tipoCondicao(i);
            const nomes::Cidade &destino = lista(nomes::cidades)[size_t(a.entre(0, m_t.filiais - 1) % 22)];
            const QString nome = promocional(i) ? s(promocional(i)) : s(a.um(lista(nomes::condicoes)));
            const QString descricao = nome + QStringLiteral(" %1 * CD ").arg(i) + s(destino.nome);
            // Most run without end; some end this year, one ended last year.
            QDate inicio = SemData, fim = SemData;
            // The multiples of 5 are tested first, so condition 85 runs to the end of 2024 or
            // later although it is also a multiple of 17. Condition 17 ended on 31/12/2023, before
            // the load date.
            if (i % 5 == 0) {
                inicio = QDate(2024, 1, 1);
                fim = QDate(2024, 12, 31).addYears(a.entre(0, 3));
            } else if (i % 17 == 0) {
                inicio = QDate(2023, 1, 1);
                fim = QDate(2023, 12, 31);
            }
            // Hundredths of a per cent: up to 30.00 and 10.00. The two later figures are capped
            // with std::min, so they never pass the maximum drawn here for the same row.
            const int maxCom = a.entre(0, 30) * 100, maxFin = a.entre(0, 10) * 100;
            // Kept in a variable because the sub-conditions start as copies of this row.
            const QStringList linha{num(i), txt(codigoCondicao(i)), txt(descricao), num(tipo),
                     num(a.entre(0, 4) * 30), num(a.entre(0, 2) * 30),
                     txt(tipo == 3 ? QStringLiteral("CT%1").arg(a.entre(100000, 999999)) : QString()), din(maxCom),
                     din(maxFin), num(a.entre(0, 1)), dataHora(QDateTime(inicio, QTime(0, 0))),
                     dataHora(QDateTime(fim, QTime(0, 0))), txt(corExibicao(a)), din(std::min(maxCom, a.entre(0, 10) * 50)),
                     din(std::min(maxFin, a.entre(0, 4) * 50)), num(a.chance(85) ? a.entre(1, 2) : 0),
                     dataHora(f.atualizacao(a)), num(i % 4 == 0 ? 2 : 3)};
            f.linha(linha);
            // Its sub-conditions "FCnnn_k" carry the discount lists of the
            // condition (its own product list for a list condition); the
            // order screen never lists them.
            int k = 0;
            for (int sub : m_subcondicoes[size_t(i)]) {
                // A sub-condition inherits type, validity and limits from its condition; just the
                // code, the short code, the description and the update time are its own.
                QStringList l = linha;
                l[0] = num(sub);
                l[1] = txt(codigoCondicao(i) + QStringLiteral("_%1").arg(++k));
                l[2] = txt(QStringLiteral("LISTA %1 ").arg(k) + descricao);
                // Index 16 is the update time in the row above. A field added before it there
                // means this index has to move as well.
                l[16] = dataHora(f.atualizacao(a));
                subcondicoes << l;
            }
        }
        for (const QStringList &l : std::as_const(subcondicoes))
            f.linha(l);
        grava(f);
    }

    void filialTipoFaturamento()
    {
        Aleatorio a = fluxo(14);
        Arquivo f("FilialTipoFaturamento_D", "FILIALTIPOFATURAMENTO");
        int cod = 0;
        for (int fi = 1; fi <= m_t.filiais; ++fi)
            for (int t = 1; t <= m_t.tiposFaturamento; ++t)
                if (t == 1 || a.chance(70))
                    f.linha({num(++cod), num(fi), num(t), dataHora(f.atualizacao(a))});
        grava(f);
    }

    void produtos()
    {
        Aleatorio a = fluxo(15);
        // Stock unit, sub-assortment group and PIS travel only in the
        // external-table load.
        Arquivo f("Produto_D", "PRODUTO",
                  {{QStringLiteral("CODUNIDADEESTOQUE"), load::Conversion::Integer},
                   {QStringLiteral("GRUPOSUBSORTIMENTO"), load::Conversion::Text},
                   {QStringLiteral("PIS"), load::Conversion::Text}});
        // Spreads the kits evenly. With 25 products and 10 kits the step is 2, and products 2, 4
        // and so on up to 20 are kits; the limit on i / passoKit keeps 22 and 24 out. The inner
        // max avoids dividing by zero when there are no kits.
        const int passoKit = std::max(1, m_t.produtos / std::max(1, m_t.kits));
        // Index 0 is a filler, so that the product number is the index.
        m_produtos.assign(size_t(m_t.produtos) + 1, Produto{});
        for (int i = 1; i <= m_t.produtos; ++i) {
            Produto &p = m_produtos[size_t(i)];
            p.categoria = a.entre(1, m_t.categorias);
            p.laboratorio = a.entre(1, m_t.laboratorios);
            p.linha = a.entre(1, m_t.linhas);
            p.kit = m_t.kits > 0 && i % passoKit == 0 && i / passoKit <= m_t.kits;
            // One product in five belongs to no group and carries 0. Its description is still
            // built from a drawn group, because the name needs a substance, dose and form.
            const int similar = a.chance(80) ? a.entre(1, m_t.similares) : 0;
            const int grupo = similar ? similar : a.entre(1, m_t.similares);
            QString descricao = descricaoSimilar(grupo) + u' ' + s(nomes::embalagens[formaDoGrupo(grupo).tipo][a.entre(0, 3)]);
            if (p.kit)
                descricao = QStringLiteral("KIT ") + descricao + QStringLiteral(" + BRINDE");
            // A few products are inactive, deactivated or removed.
            const int estado = a.chance(3) ? 0 : 1;
            const QDate desativacao = a.chance(2) ? QDate(2023, 1, 1).addDays(a.entre(0, 364)) : SemData;
            const int removido = a.chance(1) ? 1 : 0;
            // Repeats in one flag what the three columns of the row say. A further reason for a
            // product to be unavailable must be added here too, or lists would offer products that
            // cannot be sold.
            p.disponivel = estado == 1 && desativacao == SemData && removido == 0;
            // The last three fields are the extras. The stock unit -1 matches the row of
            // unidadeVenda(), and the sub-assortment group follows from the laboratory, so
            // products of one laboratory share it.
            f.linha({num(i), num(p.categoria), txt(descricao), txt(ean13(i)),
                     txt(QStringLiteral("%1").arg(100000 + i, 7, 10, QLatin1Char('0'))), num(p.linha),
                     dataHora(QDateTime(desativacao, QTime(0, 0))),
                     dataHora(QDateTime(QDate(2010, 1, 1).addDays(a.entre(0, 5000)), QTime(0, 0))), num(estado),
                     num(a.entre(0, 2)), din(a.entre(1, 250) * 5), num(p.laboratorio), num(similar), txt(corExibicao(a)),
                     num(p.kit ? 1 : 0), dataHora(f.atualizacao(a)), num(removido), num(-1),
                     txt(QStringLiteral("%1").arg(1 + p.laboratorio % 60, 6, 10, QLatin1Char('0'))),
                     txt(a.chance(70) ? QStringLiteral("S") : QStringLiteral("N"))});
        }
        grava(f);
    }

    void clienteFormaDeCompra()
    {
        // Stream 32, as stream 16 already decided which conditions a customer has. Here just the
        // update times are drawn.
        Aleatorio a = fluxo(32);
        Arquivo f("ClienteFormadeCompra_D", "CLIENTEFORMADECOMPRA");
        int cod = 0;
        // A customer has the sub-conditions of its conditions too.
        for (int c = 1; c <= m_t.clientes; ++c)
            for (int fc : m_condicoesCliente[size_t(c)]) {
                // A customer with conditions 1 and 2 gets five rows: condition 1 and its two
                // sub-conditions, then condition 2 and its single one.
                f.linha({num(++cod), num(c), num(fc), dataHora(f.atualizacao(a))});
                for (int sub : m_subcondicoes[size_t(fc)])
                    f.linha({num(++cod), num(c), num(sub), dataHora(f.atualizacao(a))});
            }
        grava(f);
    }

    void clienteTipoFaturamento()
    {
        Aleatorio a = fluxo(17);
        Arquivo f("ClienteTipoFaturamento_D", "CLIENTETIPOFATURAMENTO");
        int cod = 0;
        for (int c = 1; c <= m_t.clientes; ++c)
            for (int t : distintos(a, m_t.tiposFaturamento, a.entre(1, 4)))
                f.linha({num(++cod), num(c), num(t), dataHora(f.atualizacao(a))});
        grava(f);
    }

    void clienteFilial()
    {
        Aleatorio a = fluxo(18);
        Arquivo f("ClienteFilial_D", "CLIENTEFILIAL");
        int cod = 0;
        for (int c = 1; c <= m_t.clientes; ++c) {
            // distintos() starts at a random place, so the first branch drawn is a random one and
            // becomes the default. Exactly one branch per customer is marked.
            bool padrao = true;
            for (int fi : distintos(a, m_t.filiais, a.entre(1, 3))) {
                // The code is counted up here and reused in the row below, so the kept link and
                // the written row carry the same number.
                m_clienteFiliais.push_back({++cod, c, fi});
                f.linha({num(cod), num(c), num(fi), txt(QStringLiteral("C%1F%2").arg(c).arg(fi)),
                         dataHora(f.atualizacao(a)), num(padrao ? 1 : 0)});
                padrao = false;
            }
        }
        grava(f);
    }

    void estoque()
    {
        Aleatorio a = fluxo(19);
        Arquivo f("Estoque_D", "ESTOQUE");
        int cod = 0;
        for (int p = 1; p <= m_t.produtos; ++p) {
            for (int g = 1; g <= m_t.gruposEstoque; ++g) {
                // One draw sets both the flag and the quantity, so a product marked N has 0 units
                // and one marked S has at least 1.
                const bool falta = a.chance(8);
                f.linha({num(++cod), num(p), num(g), txt(falta ? QStringLiteral("N") : QStringLiteral("S")),
                         num(falta ? 0 : a.entre(1, 2400)), dataHora(f.atualizacao(a)),
                         txt(QStringLiteral("E%1G%2").arg(p).arg(g))});
            }
        }
        grava(f);
    }

    void formaDeCompraTipoFaturamento()
    {
        Aleatorio a = fluxo(20);
        // Only the conditions get rows here, one to three billing types each; sub-conditions have
        // none.
        Arquivo f("FormadeCompraTipoFaturamento_D", "FORMADECOMPRATIPOFATURAMENTO");
        int cod = 0;
        for (int fc = 1; fc <= m_t.formasDeCompra; ++fc)
            for (int t : distintos(a, m_t.tiposFaturamento, a.entre(1, 3)))
                f.linha({num(++cod), num(fc), num(t), dataHora(f.atualizacao(a))});
        grava(f);
    }

    void filialFormaDeCompra()
    {
        Aleatorio a = fluxo(21);
        Arquivo f("FilialFormadeCompra_D", "FILIALFORMADECOMPRA");
        int cod = 0;
        for (int fi = 1; fi <= m_t.filiais; ++fi)
            for (int fc = 1; fc <= m_t.formasDeCompra; ++fc)
                if (a.chance(80))
                    f.linha({num(++cod), num(fi), num(fc), dataHora(f.atualizacao(a))});
        grava(f);
    }

    void kits()
    {
        Aleatorio a = fluxo(22);
        Arquivo f("Kit_D", "KIT");
        int cod = 0;
        for (int p = 1; p <= m_t.produtos; ++p) {
            if (!m_produtos[size_t(p)].kit)
                continue;
            for (int c : distintos(a, m_t.produtos, a.entre(2, 4))) {
                // Kits never contain themselves or other kits. Since such draws are skipped and
                // not replaced, a kit may end up with fewer parts than drawn, or with none.
                if (c == p || m_produtos[size_t(c)].kit)
                    continue;
                // The code is raised in the first field and read again in the fourth, which works
                // because braces are evaluated from left to right.
                f.linha({num(++cod), num(c), num(p), txt(QStringLiteral("K%1").arg(cod)), num(a.entre(1, 3)),
                         din(a.entre(0, 20) * 50), dataHora(f.atualizacao(a))});
            }
        }
        grava(f);
    }

    void precos()
    {
        Aleatorio a = fluxo(23);
        Arquivo f("Preco_D", "PRECO");
        int cod = 0;
        static const int ajuste[] = {0, -2, 3, 5}; // per cent, by price group
        static const int pisCofins[] = {0, 0, 925, 1200};
        for (int p = 1; p <= m_t.produtos; ++p) {
            // Consumer prices from R$ 1,50 to R$ 450,00, most of them low.
            const int faixa = a.entre(1, 10);
            // The base is drawn once per product, in cents, and each price group varies it, so the
            // prices of one product stay close to each other.
            const qint64 base = faixa <= 6 ? a.entre(150, 3000) : faixa <= 9 ? a.entre(3000, 12000) : a.entre(12000, 45000);
            const int pis = pisCofins[a.entre(0, 3)];
            for (int g = 1; g <= m_t.gruposPreco; ++g) {
                // Whole cents, rounded down at each step. A base of 1000 in group 2 gives 980 for
                // sale, 686 for cost, and 940 and 658 as the former prices.
                const qint64 venda = base * (100 + ajuste[(g - 1) % 4]) / 100;
                const qint64 custo = venda * 70 / 100;
                const qint64 vendaAnterior = venda * 96 / 100;
                const qint64 custoAnterior = custo * 96 / 100;
                const bool alterado = a.chance(60);
                // The tax rate was drawn outside this loop and so is the same in all price groups.
                // The last field is blank for a price that was not altered.
                f.linha({num(++cod), din(venda), din(vendaAnterior), num(g), num(p), din(custo), din(custoAnterior),
                         din(pis), din(a.chance(30) ? a.entre(1, 30) * 50 : 0), dataHora(f.atualizacao(a)),
                         txt(QStringLiteral("P%1G%2").arg(p).arg(g)),
                         alterado ? dataHora(QDateTime(QDate(2023, 6, 1).addDays(a.entre(0, 240)), QTime(0, 0)))
                                  : QString()});
            }
        }
        grava(f);
    }

    // Search rows of a rule: one to three (billing type, purchase mode)
    // pairs, -1 standing for any.
    std::vector<std::pair<int, int>> pesquisas(Aleatorio &a)
    {
        std::vector<std::pair<int, int>> v;
        const int n = a.entre(1, 3);
        for (int k = 0; k < n; ++k) {
            const int tipo = a.chance(25) ? -1 : a.entre(1, m_t.tiposFaturamento);
            const int forma = a.chance(15) ? -1 : a.entre(1, m_t.formasDeCompra);
            // A pair drawn twice is dropped rather than drawn again, so the result may be shorter
            // than n, but it holds at least one pair.
            if (std::find(v.begin(), v.end(), std::pair(tipo, forma)) == v.end())
                v.emplace_back(tipo, forma);
        }
        return v;
    }

    // Writes the discount rules with their search rows and, by granularity, the rows of products,
    // categories, laboratories or product lines they apply to. The seven files are filled side by
    // side and saved at the end, because one rule adds rows to several of them. The counters run
    // on across all rules, as each is the key of its own table.
    void descontos()
    {
        Aleatorio a = fluxo(24);
        Arquivo desconto("Desconto_D", "DESCONTO");
        Arquivo item("ItemDesconto_D", "ITEMDESCONTO");
        Arquivo pesquisa("PesquisaDesconto_D", "PESQUISADESCONTO");
        Arquivo intervalo("IntervaloDescontoItem_D", "INTERVALODESCONTOITEM");
        Arquivo categoria("CategoriaDesconto_D", "CATEGORIADESCONTO");
        Arquivo laboratorio("LaboratorioDesconto_D", "LABORATORIODESCONTO");
        Arquivo linha("LinhaDesconto_D", "LINHADESCONTO");
        // Granularities in a fixed rotation: every one from 1 to 7.
        static const int granularidades[] = {2, 2, 2, 3, 5, 5, 4, 1, 6, 7};
        int codItem = 0, codPesquisa = 0, codIntervalo = 0, codCategoria = 0, codLaboratorio = 0, codLinha = 0;
        for (int d = 1; d <= m_t.descontos; ++d) {
            // With fewer than ten rules the rotation would leave some granularities out, so they
            // are simply counted through. comEscala() keeps at least seven rules for that reason
            // to hold.
            const int g = m_t.descontos >= 10 ? granularidades[(d - 1) % 10] : 1 + (d - 1) % 7;
            const bool geral = g == 1;
            // Only a rule of granularity 1 carries discounts itself. The others have 0 here and
            // keep their percentages in the rows written below.
            desconto.linha({num(d), num(a.entre(1, 100)), num(a.chance(30) ? a.entre(2, 20) : 0),
                            din(a.chance(30) ? a.entre(1, 40) * 5000 : 0), din(geral ? a.entre(1, 20) * 50 : 0),
                            din(geral && a.chance(40) ? a.entre(1, 6) * 50 : 0), num(g), dataHora(desconto.atualizacao(a)),
                            txt(QStringLiteral("D%1").arg(d, 5, 10, QLatin1Char('0')))});
            for (const auto &[tipo, forma] : pesquisas(a))
                pesquisa.linha({num(++codPesquisa), num(tipo), num(forma), num(d), dataHora(pesquisa.atualizacao(a))});
            switch (g) {
            case 2:
            case 3:
                for (int p : distintos(a, m_t.produtos, m_t.itensPorDesconto)) {
                    // The minimum quantity is drawn only for granularity 3; granularity 2 writes
                    // 0.
                    const int minima = g == 3 && a.chance(30) ? a.entre(2, 6) : 0;
                    item.linha({num(++codItem), num(d), num(p), num(a.chance(40) ? a.entre(2, 12) : 1),
                                din(a.entre(1, 60) * 50), din(a.chance(30) ? a.entre(1, 6) * 50 : 0),
                                dataHora(item.atualizacao(a)), num(minima)});
                    // The bands refer to codItem, the item row just written, so they have to
                    // follow it before the next item raises the counter.
                    if (g == 3) {
                        // Bands from 1, 6 and 12 units up, each with a larger discount.
                        static const int inicio[] = {1, 6, 12, 24};
                        const int bandas = a.entre(2, 4);
                        int pct = a.entre(1, 10) * 50;
                        for (int b = 0; b < bandas; ++b) {
                            // Starting at 2.00 per cent with a rise of 1.50, a product gets 2.00
                            // from 1 unit and 3.50 from 6 units. bandas is at most 4, the length
                            // of inicio.
                            intervalo.linha({dataHora(intervalo.atualizacao(a)), din(pct), din(b == bandas - 1 ? 100 : 0),
                                             num(codItem), num(++codIntervalo),
                                             txt(QStringLiteral("I%1").arg(codIntervalo)), num(inicio[b])});
                            // The rise is at least 0.50, so a larger quantity never gets a smaller
                            // discount.
                            pct += a.entre(1, 6) * 50;
                        }
                    }
                }
                break;
            case 4:
                for (int c : distintos(a, m_t.categorias, a.entre(1, 6)))
                    categoria.linha({num(++codCategoria), num(d), num(c), din(a.entre(1, 30) * 50),
                                     din(a.chance(30) ? a.entre(1, 6) * 50 : 0), num(a.entre(0, 5)),
                                     din(a.chance(30) ? a.entre(1, 20) * 5000 : 0), dataHora(categoria.atualizacao(a))});
                break;
            case 5:
                for (int l : distintos(a, m_t.laboratorios, a.entre(1, 12)))
                    laboratorio.linha({num(++codLaboratorio), num(d), num(l), din(a.entre(1, 30) * 50),
                                       din(a.chance(30) ? a.entre(1, 6) * 50 : 0), num(a.entre(0, 5)),
                                       din(a.chance(30) ? a.entre(1, 20) * 5000 : 0),
                                       dataHora(laboratorio.atualizacao(a))});
                break;
            case 6:
                // Each product line gets a row for all three customer levels. The nivel * 50
                // raises the range with the level, from 1.00 to 10.50 at level 1 and from 2.00 to
                // 11.50 at level 3, though single draws may still fall the other way.
                for (int l : distintos(a, m_t.linhas, a.entre(3, 12)))
                    for (int nivel = 1; nivel <= 3; ++nivel)
                        linha.linha({num(++codLinha), num(l), num(d), num(nivel), din(0),
                                     din(a.chance(30) ? a.entre(1, 6) * 50 : 0), din(a.entre(1, 20) * 50 + nivel * 50),
                                     num(a.entre(1, 4)), dataHora(linha.atualizacao(a))});
                break;
            default:
                // 1: the rule's own discount; 7: product groups, whose rows no
                // load layout carries.
                break;
            }
        }
        // The discount lists of the sub-conditions: the products, or for
        // some conditions the laboratories, of the condition's own list.
        Aleatorio b = fluxo(30);
        // These lists continue the rule numbers and the row counters of the loop above. They draw
        // from a stream of their own, so the number of rules changes their keys but not the drawn
        // percentages.
        int d = m_t.descontos;
        for (int fc = 1; fc <= m_t.formasDeCompra; ++fc) {
            for (int sub : m_subcondicoes[size_t(fc)]) {
                // The conditional binds last, so any of the three tests gives 2. Laboratories are
                // left for a sub-condition divisible by 3 whose condition is neither of type 2 nor
                // promotional: with 10 conditions, 15 of condition 3 gets them and 14 does not.
                const int g = tipoCondicao(fc) == 2 || promocional(fc) || sub % 3 ? 2 : 5;
                ++d;
                desconto.linha({num(d), num(b.entre(1, 100)), num(0), din(0), din(0), din(0), num(g),
                                dataHora(desconto.atualizacao(b)), txt(QStringLiteral("DL%1").arg(d, 5, 10, QLatin1Char('0')))});
                // The search row names the sub-condition itself and -1 for the billing type, so
                // the list applies under any billing type but to this sub-condition alone.
                pesquisa.linha({num(++codPesquisa), num(-1), num(sub), num(d), dataHora(pesquisa.atualizacao(b))});
                if (g == 2) {
                    // Products come from the price lists by category, not from the whole range as
                    // in the rules above.
                    for (int p : produtosDaLista(b))
                        item.linha({num(++codItem), num(d), num(p), num(1), din(b.entre(2, 30) * 100),
                                    din(b.chance(20) ? b.entre(1, 3) * 100 : 0), dataHora(item.atualizacao(b)), num(0)});
                } else {
                    for (int l : distintos(b, m_t.laboratorios, b.entre(2, 6)))
                        laboratorio.linha({num(++codLaboratorio), num(d), num(l), din(b.entre(2, 15) * 100), din(0), num(0),
                                           din(0), dataHora(laboratorio.atualizacao(b))});
                }
            }
        }
        for (const Arquivo *f : {&desconto, &item, &pesquisa, &intervalo, &categoria, &laboratorio, &linha})
            grava(*f);
    }

    // The products of a condition's own list: available ones of the price
    // lists by category, so that every customer finds them priced.
    std::vector<int> produtosDaLista(Aleatorio &a) const
    {
        // Counts the products with remainder 1 when divided by 4, rounding up: 20 products give 5,
        // namely 1, 5, 9, 13 and 17.
        const int n = (m_t.produtos + 3) / 4;
        std::vector<int> v;
        for (int j : distintos(a, n, std::min(n, m_t.itensPorListaCondicao))) {
            // Turns the position in that list into the product number: position 3 is product 9. It
            // has to agree with naListaPorCategoria(), or the products would lack those prices.
            const int p = 4 * (j - 1) + 1;
            // Unavailable products are left out without a replacement, so the list may be shorter
            // than asked for, or empty.
            if (m_produtos[size_t(p)].disponivel)
                v.push_back(p);
        }
        return v;
    }

    // A payment plan: the number of instalments, the days between them and the days before the
    // first one.
    struct Plano
    {
        int parcelas;
        int intervalo;
        int inicial;
    };
    Plano plano(Aleatorio &a)
    {
        const int parcelas = a.entre(1, 5);
        // A single instalment has no interval, so it is 0. Otherwise it is 15, 30 or 45 days. One
        // plan in ten starts at once, the others after one to four weeks.
        return {parcelas, parcelas > 1 ? a.entre(1, 3) * 15 : 0, a.chance(10) ? 0 : a.entre(1, 4) * 7};
    }

    // Built like descontos(): one row per rule, its search rows, then by granularity the rows it
    // applies to. The difference is that the rule always carries a plan, and the rows for
    // categories, laboratories and product lines draw a plan of their own.
    void prazos()
    {
        Aleatorio a = fluxo(25);
        Arquivo prazo("Prazo_D", "PRAZO");
        Arquivo item("ItemPrazo_D", "ITEMPRAZO");
        Arquivo pesquisa("PesquisaPrazo_D", "PESQUISAPRAZO");
        Arquivo intervalo("IntervaloItemPrazo_D", "INTERVALOITEMPRAZO");
        Arquivo categoria("CategoriaPrazo_D", "CATEGORIAPRAZO");
        Arquivo laboratorio("LaboratorioPrazo_D", "LABORATORIOPRAZO");
        Arquivo linha("LinhaPrazo_D", "LINHAPRAZO");
        static const int granularidades[] = {1, 2, 2, 3, 4, 5, 6, 1, 2, 4};
        int codItem = 0, codPesquisa = 0, codIntervalo = 0, codCategoria = 0, codLaboratorio = 0, codLinha = 0;
        for (int t = 1; t <= m_t.prazos; ++t) {
            // As with the discounts, fewer than ten rules count through the granularities 1 to 6
            // instead of following the rotation.
            const int g = m_t.prazos >= 10 ? granularidades[(t - 1) % 10] : 1 + (t - 1) % 6;
            const Plano pl = plano(a);
            const int tipo = a.entre(1, 2);
            // The day of instalment k, counted from 0, or 0 when the plan has fewer. Three
            // instalments every 30 days from day 14 give 44, 74, 0 and 0 for k = 1 to 4; day 14
            // itself is the plan's own field.
            auto dia = [&](int k) { return num(k < pl.parcelas ? pl.inicial + k * pl.intervalo : 0); };
            prazo.linha({num(t), num(pl.parcelas), num(pl.intervalo), num(pl.inicial), num(g),
                         dataHora(prazo.atualizacao(a)), num(tipo), txt(QStringLiteral("PZ%1").arg(t, 4, 10, QLatin1Char('0'))),
                         dia(1), dia(2), dia(3), dia(4)});
            for (const auto &[tf, fc] : pesquisas(a))
                pesquisa.linha({num(++codPesquisa), num(tf), num(fc), num(t), dataHora(pesquisa.atualizacao(a))});
            switch (g) {
            case 2:
            case 3:
                for (int p : distintos(a, m_t.produtos, m_t.itensPorPrazo)) {
                    // The days of a product are whole weeks, one to six. Its code is counted up
                    // first and then reused in the last field and in the bands below.
                    item.linha({num(++codItem), num(t), num(p), num(a.entre(1, 6) * 7), num(g == 3 && a.chance(30) ? 2 : 0),
                                num(a.entre(0, 3)), dataHora(item.atualizacao(a)), txt(QStringLiteral("IP%1").arg(codItem))});
                    if (g == 3) {
                        static const int inicio[] = {1, 10, 30};
                        // The days grow with the quantity by one or two weeks a band: for example
                        // 14 days from 1 unit, 21 from 10 and 35 from 30.
                        int dias = a.entre(1, 3) * 7;
                        for (int b = 0; b < 3; ++b) {
                            intervalo.linha({num(++codIntervalo), txt(QStringLiteral("IIP%1").arg(codIntervalo)),
                                             num(codItem), num(inicio[b]), num(dias), num(0),
                                             dataHora(intervalo.atualizacao(a))});
                            dias += a.entre(1, 2) * 7;
                        }
                    }
                }
                break;
            case 4:
                for (int c : distintos(a, m_t.categorias, a.entre(1, 6))) {
                    const Plano p = plano(a);
                    // The kind drawn for the rule is repeated on its rows, while instalments and
                    // days are the category's own.
                    categoria.linha({num(++codCategoria), num(c), num(t), num(p.intervalo), num(p.inicial), num(tipo),
                                     num(p.parcelas), dataHora(categoria.atualizacao(a))});
                }
                break;
            case 5:
                for (int l : distintos(a, m_t.laboratorios, a.entre(1, 12))) {
                    const Plano p = plano(a);
                    // The last plan fields stand in another order than in the category rows,
                    // instalments before kind. Each row must follow its own table's layout, as the
                    // field count alone would not reveal a swap.
                    laboratorio.linha({num(++codLaboratorio), num(l), num(t), num(p.intervalo), num(p.inicial),
                                       num(p.parcelas), num(tipo), dataHora(laboratorio.atualizacao(a))});
                }
                break;
            case 6:
                for (int l : distintos(a, m_t.linhas, a.entre(3, 12)))
                    for (int nivel = 1; nivel <= 3; ++nivel) {
                        // Drawn inside the loop over the levels, so each level of a line has a
                        // separate plan and nothing orders them by level.
                        const Plano p = plano(a);
                        linha.linha({num(++codLinha), num(l), num(t), num(nivel), num(p.parcelas), num(p.intervalo),
                                     num(p.inicial), num(tipo), dataHora(linha.atualizacao(a))});
                    }
                break;
            default:
                break;
            }
        }
        for (const Arquivo *f : {&prazo, &item, &pesquisa, &intervalo, &categoria, &laboratorio, &linha})
            grava(*f);
    }

    void clienteFilialGrupoPreco()
    {
        Aleatorio a = fluxo(26);
        Arquivo f("ClienteFilialGrupoPreco_D", "CLIENTEFILIALGRUPOPRECO");
        for (const ClienteFilial &cf : m_clienteFiliais)
            f.linha({num(cf.codigo), num(cf.codigo), num(a.entre(1, m_t.gruposPreco)), dataHora(f.atualizacao(a))});
        grava(f);
    }

    void alvaras()
    {
        Aleatorio a = fluxo(27);
        Arquivo f("Alvara_D", "ALVARA");
        int cod = 0;
        for (int c = 1; c <= m_t.clientes; ++c) {
            for (int k : distintos(a, int(std::size(nomes::alvaras)), a.entre(1, 3))) {
                // Due from two years ago to three years ahead: some have expired.
                const QDate vencimento = QDate(2022, 1, 1).addDays(a.entre(0, 5 * 365));
                // distintos() counts the kinds of licence from 1, hence k - 1. Because its values
                // differ, a customer never has two licences of one kind.
                f.linha({num(++cod), num(c), txt(s(nomes::alvaras[k - 1])), txt(QStringLiteral("AV%1").arg(cod)),
                         dataHora(QDateTime(vencimento, QTime(0, 0))), dataHora(f.atualizacao(a))});
            }
        }
        grava(f);
    }

    void descontosPrazo()
    {
        Aleatorio a = fluxo(28);
        Arquivo regra("DescontoPrazo_D", "DESCONTOPRAZO");
        Arquivo item("ItemDescontoPrazo_D", "ITEMDESCONTOPRAZO");
        Arquivo pesquisa("PesquisaDescontoPrazo_D", "PESQUISADESCONTOPRAZO");
        int codItem = 0, codPesquisa = 0;
        for (int r = 1; r <= m_t.descontosPrazo; ++r) {
            // Every third rule applies in general and the others by product. comEscala() keeps at
            // least three rules, so both kinds occur.
            const int g = r % 3 == 0 ? 1 : 2;
            const Plano pl = plano(a);
            regra.linha({num(r), txt(QStringLiteral("DP%1").arg(r)), din(a.entre(1, 20) * 50),
                         din(a.chance(40) ? a.entre(1, 6) * 50 : 0), num(pl.intervalo), num(pl.inicial),
                         num(a.entre(0, 5)), num(a.entre(1, 2)), num(pl.parcelas), din(a.chance(30) ? a.entre(1, 40) * 5000 : 0),
                         num(g), dataHora(regra.atualizacao(a)), num(a.entre(1, 100))});
            for (const auto &[tf, fc] : pesquisas(a))
                pesquisa.linha({num(++codPesquisa), num(tf), num(fc), num(r), dataHora(pesquisa.atualizacao(a))});
            // A general rule is complete with the row above and gets no item rows.
            if (g == 2) {
                for (int p : distintos(a, m_t.produtos, m_t.itensPorDescontoPrazo))
                    item.linha({num(++codItem), txt(QStringLiteral("IDP%1").arg(codItem)), num(r), num(0), num(p),
                                num(a.entre(1, 6)), dataHora(item.atualizacao(a)), din(a.chance(30) ? a.entre(1, 6) * 50 : 0),
                                din(a.entre(1, 40) * 50), num(a.entre(1, 6) * 7)});
            }
        }
        for (const Arquivo *f : {&regra, &item, &pesquisa})
            grava(*f);
    }

    QString m_pasta;
    Tamanhos m_t;
    quint64 m_semente;
    // Names of the text files written so far; stays empty with s_externa set, when m_tabelas is
    // filled instead.
    QStringList m_arquivos;
    std::vector<Arquivo> m_tabelas;
    std::vector<Produto> m_produtos;
    std::vector<int> m_niveis;
    // In the order of the written rows: grouped by customer, default branch first.
    std::vector<ClienteFilial> m_clienteFiliais;
    std::vector<std::vector<int>> m_condicoesCliente; // conditions of each customer (no sub-conditions)
    std::vector<std::vector<int>> m_subcondicoes;     // sub-conditions of each condition
};

} // namespace

Tamanhos Tamanhos::comEscala(double escala)
{
    Tamanhos t;
    // Written as a negation so that a NaN is refused too, as any comparison with it is false.
    if (!(escala > 0))
        throw std::invalid_argument("the scale must be above 0");
    // The third argument is the smallest size that still gives useful data at a tiny scale. Ten
    // conditions cover the whole rotation of types, seven discounts and six payment rules cover
    // each granularity once.
    t.produtos = escalado(t.produtos, escala, 20);
    t.categorias = escalado(t.categorias, escala, 4);
    t.laboratorios = escalado(t.laboratorios, escala, 5);
    t.similares = escalado(t.similares, escala, 3);
    t.filiais = escalado(t.filiais, escala, 2);
    t.formasDeCompra = escalado(t.formasDeCompra, escala, 10);
    t.clientes = escalado(t.clientes, escala, 5);
    t.representantes = escalado(t.representantes, escala, 2);
    t.descontos = escalado(t.descontos, escala, 7);
    t.prazos = escalado(t.prazos, escala, 6);
    t.descontosPrazo = escalado(t.descontosPrazo, escala, 3);
    t.kits = escalado(t.kits, escala, 2);
    // Rows per rule stay as they are, so that every table grows with the scale.
    t.itensPorDesconto = std::min(t.itensPorDesconto, t.produtos);
    // A rule lists a product once at most, so it cannot hold more items than there are products.
    t.itensPorPrazo = std::min(t.itensPorPrazo, t.produtos);
    t.itensPorDescontoPrazo = std::min(t.itensPorDescontoPrazo, t.produtos);
    return t;
}

// Writes the text load files and returns their names in load order. It expects Arquivo::s_externa
// to be false, which is its state outside a run of gerarExterna().
QStringList gerar(const QString &pasta, const Tamanhos &tamanhos, quint64 semente)
{
    return Gerador(pasta, tamanhos, semente).gera();
}

namespace {

// A field of a kept row as the value of its column: the text conversions of
// the load layouts, decimals with "." and dates as dd/MM/yyyy.
QVariant valorDoCampo(const Coluna &c, QString campo)
{
    // Undoes txt(): only the outer pair of quotes goes, so spaces inside a text survive. The size
    // test keeps a lone quote from counting as both.
    if (campo.size() >= 2 && campo.startsWith(u'\'') && campo.endsWith(u'\''))
        campo = campo.mid(1, campo.size() - 2);
    // Tested before the type, so a blank optional text becomes NULL, while a blank text in a
    // required column stays an empty text.
    if (c.opcional && campo.trimmed().isEmpty())
        return {};
    switch (c.conversao) {
    case load::Conversion::Text:
        return campo;
    case load::Conversion::Float:
        return campo.trimmed(); // the engine converts the decimal text exactly
    default:
        // The decimal point is passed in here, but dates are read by the process's regional
        // formats, so FormatosDaCarga has to be alive.
        return ds::toVariant(load::convert(c.conversao, campo, u'.'));
    }
}

// Puts the kept rows of one table in the database. The statement is prepared once and run for each
// row with new values.
void insere(db::Database &d, const Arquivo &arquivo)
{
    QStringList nomes, marcas;
    for (const Coluna &c : arquivo.colunas()) {
        nomes << u'"' + c.nome + u'"';
        marcas << QStringLiteral("?");
    }
    // The commit comes after the last row, so a row that throws leaves the table uncommitted.
    // Without a MATCHING clause Firebird finds the existing row by the primary key.
    db::Transaction tr(d);
    // Rows the database already holds (placeholders of the schema) take the load's values.
    db::Statement st(tr, QStringLiteral("UPDATE OR INSERT INTO \"%1\" (%2) VALUES (%3)")
                             .arg(arquivo.tabela(), nomes.join(u','), marcas.join(u',')));
    for (const QString &linha : arquivo.linhas()) {
        // Splitting at the bar is exact because txt() refuses texts that hold one, and linha() has
        // checked that there is one field per column.
        const QStringList campos = linha.split(u'|');
        for (qsizetype i = 0; i < campos.size(); ++i)
            st.bind(int(i), valorDoCampo(arquivo.colunas()[size_t(i)], campos[i]));
        st.execute();
    }
    tr.commit();
}

// Runs one statement in a transaction of its own. escreveExterna() depends on the commit: Firebird
// makes a created table usable only once the transaction that created it has committed.
void executa(db::Database &d, const QString &sql, const QVariantList &valores = {})
{
    db::Transaction tr(d);
    db::Statement st(tr, sql);
    for (qsizetype i = 0; i < valores.size(); ++i)
        st.bind(int(i), valores[i]);
    st.execute();
    tr.commit();
}

// The table's rows as the external file `arquivo`, through an external table
// laid out like the table.
void escreveExterna(db::Database &d, const QString &tabela, const QString &arquivo)
{
    // An old file has to go, since inserting in an external table adds to the end of its file. An
    // empty one is then created in its place.
    QFile::remove(arquivo);
    QFile vazio(arquivo);
    if (!vazio.open(QIODevice::WriteOnly))
        throw std::runtime_error(("cannot write " + arquivo).toStdString());
    vazio.close();
    // The name is the same for all tables, so only one can be exported at a time, and the table
    // must be removed before the next call.
    const QString tmp = QStringLiteral("TMP_ESCRITA");
    executa(d, QStringLiteral("EXECUTE PROCEDURE CRIATABELAEXTERNA(?, ?, ?)"), {tmp, tabela, arquivo});
    // Copies by column position, not by name, so the external table must have the same columns in
    // the same order.
    executa(d, QStringLiteral("INSERT INTO \"%1\" SELECT * FROM \"%2\"").arg(tmp, tabela));
    executa(d, QStringLiteral("EXECUTE PROCEDURE REMOVETABELATEMPORARIA(?)"), {tmp});
}

// The process's formats as the load driver sets them, for the time of a call.
class FormatosDaCarga
{
public:
    // The old formats are copied before the body changes them, as the reference below points to
    // the very object in use.
    FormatosDaCarga() : m_anterior(core::RegionalFormat::current())
    {
        core::RegionalFormat &f = core::RegionalFormat::current();
        f.decimalSeparator = u'.';
        f.dateSeparator = u'/';
        f.shortDateFormat = QStringLiteral("dd/MM/yyyy");
        // Both settings belong together for one run: the flag makes Arquivo keep whole rows, and
        // the formats let insere() read their dates back. Both are process-wide, so no text load
        // may run meanwhile.
        Arquivo::s_externa = true;
    }
    ~FormatosDaCarga()
    {
        // Runs on an exception as well, so a failed run does not leave the process with the load's
        // formats.
        core::RegionalFormat::current() = m_anterior;
        Arquivo::s_externa = false;
    }
    // A copy would restore the formats a second time, possibly while the first object is still in
    // use.
    FormatosDaCarga(const FormatosDaCarga &) = delete;
    FormatosDaCarga &operator=(const FormatosDaCarga &) = delete;

private:
    core::RegionalFormat m_anterior;
};

} // namespace

// Generates the rows in memory, inserts them in a copy of the database base and has the engine
// write one external file per table that got rows. Returns those table names in the importer's
// order. The filled database is kept under the name banco, or deleted if banco is empty. Failures
// are reported by exceptions.
QStringList gerarExterna(const QString &pasta, const Tamanhos &tamanhos, quint64 semente, const QString &base,
                         const QString &banco)
{
    // Declared first so that it is destroyed last: the flag must be set before gera() runs and the
    // formats must last through insere().
    const FormatosDaCarga formatos;
    Gerador gerador(pasta, tamanhos, semente);
    gerador.gera();
    QDir().mkpath(pasta);
    // Work goes on under another name, so the name banco is given only to a database that has been
    // filled completely.
    const QString trabalho = banco.isEmpty() ? pasta + QStringLiteral("/.catalogo.fdb") : banco + QStringLiteral(".part");
    // QFile::copy() does not overwrite, so a leftover of an interrupted run would make it fail.
    QFile::remove(trabalho);
    if (!QFile::copy(base, trabalho))
        throw std::runtime_error(("cannot copy the database " + base).toStdString());
    // The copy takes over the permissions of base, which may be read-only, and the engine has to
    // write to it.
    QFile::setPermissions(trabalho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QStringList escritas;
    try {
        db::Database d = db::Database::attach(trabalho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        // In the importer's order, which loads a table after those it refers to.
        std::vector<const Arquivo *> ordem;
        // The pointers refer to the generator's own list, which no longer grows after gera(), so
        // they stay valid to the end.
        for (const importador::LinhaMapa &m : importador::mapaTabelas())
            for (const Arquivo &a : gerador.tabelas())
                if (a.tabela() == m.tabela)
                    ordem.push_back(&a);
        // A table missing from the map would otherwise be left out silently. The comparison also
        // fails if the map names a table twice.
        if (ordem.size() != gerador.tabelas().size())
            throw std::logic_error("a table of the catalogue is not in the importer's map");
        // All tables are filled before any is exported. The export reads from the database, so a
        // file also holds rows that base already had in that table.
        for (const Arquivo *a : ordem)
            insere(d, *a);
        for (const Arquivo *a : ordem) {
            if (a->quantidade() == 0)
                continue;
            // The engine opens this file itself, so it is given an absolute path that does not
            // depend on a working folder.
            escreveExterna(d, a->tabela(), QDir(pasta).absoluteFilePath(QStringLiteral("TMP_") + a->tabela() + ".TBL"));
            escritas << a->tabela();
        }
        // Detached before the file is deleted or renamed below, so the engine no longer has it
        // open.
        d.detach();
    } catch (...) {
        // Only the working copy is cleared away. External files written before the failure stay in
        // the folder.
        QFile::remove(trabalho);
        throw;
    }
    if (banco.isEmpty()) {
        QFile::remove(trabalho);
    } else {
        // QFile::rename() does not replace an existing file, so the old database is removed first,
        // and only now that the new one is complete.
        QFile::remove(banco);
        if (!QFile::rename(trabalho, banco))
            throw std::runtime_error(("cannot write " + banco).toStdString());
    }
    return escritas;
}

} // namespace catalogo
