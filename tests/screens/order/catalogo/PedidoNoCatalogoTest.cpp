// An order of each kind typed on the order screen's logic over the generated
// distributor catalogue, as a pharmacy has it after the full load and the
// first start: its own list, a condition price, a typed condition code, and
// products split into another condition. Each is priced, validated, finished
// and checked in PEDIDO and ITEMPEDIDO.
#include "app/VisaoFalsa.h"
#include "app/principal/Principal.h"
#include "control/productprices/PrecoProdutos.h"
#include "core/RegionalFormat.h"
#include "foundation/config/Configuracao.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/utils/Globals.h"
#include "platform/Paths.h"
#include "screens/order/presenter/TelaPedido.h"
#include "screens/order/presenter/VisaoFalsa.h"
#include "support/catalogo/Catalogue.h"
#include "support/db/TestDatabase.h"
#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using pedidotela::Controle;

// A customer with its default branch and the states and category its prices follow.
struct Cliente
{
    int codigo = 0;
    int filial = 0;
    QString estado, estadoFilial, categoria;
};

class PedidoNoCatalogo : public ::testing::Test
{
protected:
    // The fixture's database as the main program leaves it after its first
    // start: placeholder rows ensured and the price dictionary built.
    static void SetUpTestSuite()
    {
        dir = new testsupport::TempDir;
        programa = dir->file(QStringLiteral("prog/"));
        QDir().mkpath(programa);
        platform::setProgramFolderForTests(programa);
        testsupport::writeFile(programa + QStringLiteral("FERROLO.INI"), "[SORVANE]\r\nSUBMODEL=Q0005\r\n");
        Utils::CompanyStr = QStringLiteral("VANTORIM");
        DmQuillotra::instance().configure(catalogue::copyFixtureDatabase(dir->file(QStringLiteral("CATALOGO.FDB"))),
                                          testsupport::Owner, testsupport::OwnerPassword);
        ASSERT_TRUE(DmQuillotra::instance().connect()) << DmQuillotra::instance().errorText().toStdString();
        testsupport::MensagensFalsas mensagens;
        testsupport::VisaoFalsa janela;
        app::Principal principal(janela, {});
        principal.configuracao = Configuracao::Create();
        ASSERT_TRUE(principal.adicionarRegistrosDefault()) << principal.erroRegistrosDefault.toStdString();
        ASSERT_EQ(PrecoProduto().atualizaPrecoProdutoSAP(), 0);
        EXPECT_TRUE(mensagens.mostradas.isEmpty());
        DmQuillotra::instance().closeAllDataSets();
    }

    static void TearDownTestSuite()
    {
        DmQuillotra::instance().closeAllDataSets();
        DmQuillotra::instance().disconnect();
        platform::setProgramFolderForTests({});
        Utils::CompanyStr.clear();
        delete dir;
        dir = nullptr;
    }

    void TearDown() override
    {
        tela.reset();
        DmQuillotra::instance().closeAllDataSets();
    }

    db::Database banco() { return DmQuillotra::instance().database(); }
    QVariant escalar(const QString &sql, const QVariantMap &p = {}) { return testsupport::scalar(banco(), sql, p); }
    QList<QVariantList> linhas(const QString &sql, const QVariantMap &p = {}) { return testsupport::rows(banco(), sql, p); }

    Cliente cliente(int codigo)
    {
        const QList<QVariantList> r = linhas(
            "SELECT C.CODCLIENTE, CF.CODFILIAL, C.ESTADO, F.UF, C.CATEGORIALISTAPRECO FROM CLIENTE C"
            " JOIN CLIENTEFILIAL CF ON CF.CODCLIENTE = C.CODCLIENTE AND CF.FILIALPADRAO = 1"
            " JOIN FILIAL F ON F.CODFILIAL = CF.CODFILIAL WHERE C.CODCLIENTE = :C",
            {{"C", codigo}});
        if (r.isEmpty())
            return {};
        return {r[0][0].toInt(), r[0][1].toInt(), r[0][2].toString().trimmed(), r[0][3].toString().trimmed(),
                r[0][4].toString().trimmed()};
    }

    // The condition price of a product for the customer under a purchase
    // mode: A910, else A911, else A915, else A916; in cents, -1 when none.
    qint64 precoCondicao(const Cliente &c, int modo, int produto)
    {
        const QVariant v = escalar(
            "SELECT CAST(COALESCE("
            " (SELECT MONTANTE FROM A910 WHERE CODPRODUTO = :P AND UPPER(ESTADOCLIENTE) = UPPER(:UFC)),"
            " (SELECT MONTANTE FROM A911 WHERE CODPRODUTO = :P AND UPPER(CTGLISTAPRECO) = UPPER(:CAT)),"
            " (SELECT MONTANTE FROM A915 WHERE CODPRODUTO = :P AND UPPER(ESTADOFILIAL) = UPPER(:UFF)"
            "   AND CODCLIENTE = :C AND CODFORMADECOMPRA = :M),"
            " (SELECT MONTANTE FROM A916 WHERE CODPRODUTO = :P AND UPPER(ESTADOFILIAL) = UPPER(:UFF)"
            "   AND UPPER(ESTADOCLIENTE) = UPPER(:UFC) AND CODFORMADECOMPRA = :M)) * 100 AS BIGINT) FROM RDB$DATABASE",
            {{"P", produto}, {"UFC", c.estado}, {"CAT", c.categoria}, {"UFF", c.estadoFilial}, {"C", c.codigo},
             {"M", modo}});
        return v.isNull() ? -1 : v.toLongLong();
    }

    // A purchase mode M of the customer L.CODCLIENTE that the order screen
    // lists under the class T: current, not a sub-condition, of an active
    // billing type; `juntar` joins more tables, `onde` adds conditions.
    static QString modoListado(const QString &colunas, const QString &juntar, const QString &onde)
    {
        return QStringLiteral("SELECT FIRST 1 ") + colunas
            + QStringLiteral(
                   " FROM CLIENTEFORMADECOMPRA L JOIN FORMADECOMPRA M ON M.CODFORMADECOMPRA = L.CODFORMADECOMPRA"
                   " JOIN FORMADECOMPRATIPOFATURAMENTO MT ON MT.CODFORMADECOMPRA = M.CODFORMADECOMPRA"
                   " JOIN TIPOFATURAMENTO T ON T.CODTIPOFATURAMENTO = MT.CODTIPOFATURAMENTO"
                   " JOIN CLIENTE C ON C.CODCLIENTE = L.CODCLIENTE ")
            + juntar
            + QStringLiteral(
                   " WHERE M.CODFORMADECOMPRA > 0 AND M.CODFORMADECOMPRAFORNEC NOT CONTAINING '_'"
                   " AND M.CODTIPOFORMADECOMPRA <> 1"
                   " AND (M.DATAINICIAL <= CURRENT_DATE OR M.DATAINICIAL = '1900-01-01')"
                   " AND (M.DATAFINAL >= CURRENT_DATE OR M.DATAFINAL = '1900-01-01')"
                   " AND T.CODTIPOFATURAMENTO > 0 AND T.DATADESATIVACAO = '1900-01-01' AND ")
            + onde + QStringLiteral(" ORDER BY 1, 2, 3");
    }

    // A new order on the screen with the conditions chosen as a user does,
    // step by step down the lists.
    pedidotela::TelaPedido &abre(const Cliente &c, int classe, int modo)
    {
        tela = std::make_unique<pedidotela::TelaPedido>(visao, pacotes);
        pedidotela::TelaPedido &t = *tela;
        t.ativar();
        numeroAntes = escalar("SELECT NUMPROXPEDIDO FROM USUARIO").toInt();
        escolhe(Controle::Cliente, t.cdsCliente, "CODCLIENTE", c.codigo, t.clienteSel);
        escolhe(Controle::FilialDestino, t.cdsPromocao, "CODPROMOCAO", 1, t.destinoSel);
        escolhe(Controle::Filial, t.cdsFilial, "CODFILIAL", c.filial, t.filialSel);
        escolhe(Controle::ClasseCondicao, t.cdsTipoFaturamento, "CODTIPOFATURAMENTO", classe, t.classeSel);
        escolhe(Controle::CondicaoPagamento, t.cdsTV, "CODFORMADECOMPRA", modo, t.condicaoSel);
        t.entrarPesquisa();
        return t;
    }

    void escolhe(Controle combo, ds::DataSet &lista, const char *campo, int valor, int &escolhido)
    {
        if (escolhido == valor)
            return;
        ASSERT_TRUE(lista.locate(QString::fromLatin1(campo), ds::Value(qint64(valor)))) << campo << " " << valor;
        tela->escolhido(combo);
    }

    // Searches the product by its supplier code and types the quantity.
    void compra(int produto, int quantidade)
    {
        const QString fornec = escalar("SELECT CODPRODUTOFORNEC FROM PRODUTO WHERE CODPRODUTO = :P", {{"P", produto}})
                                   .toString()
                                   .trimmed();
        visao.setTexto(Controle::Pesquisa, fornec);
        tela->pesquisaEnter();
        ASSERT_TRUE(tela->cdsPrecoProduto.isActive()) << fornec.toStdString();
        ASSERT_TRUE(tela->cdsPrecoProduto.locate(QStringLiteral("CODPRODUTO"), ds::Value(qint64(produto))))
            << fornec.toStdString();
        tela->quantidadeDigitadaProdutos(QString::number(quantidade));
    }

    // F11, then F9: the order is finished and saved.
    void finaliza()
    {
        tela->F11();
        tela->F9();
        EXPECT_EQ(tela->flagEnviarPedido, 1);
        for (const auto &m : visao.mensagens)
            EXPECT_NE(m.tipo, QStringLiteral("ERRO")) << m.texto.toStdString();
        for (const QStringList &m : mensagens.mostradas)
            EXPECT_NE(m[0], QStringLiteral("ERRO")) << m[1].toStdString();
    }

    // The line value of `quantidade` units at `preco` cents less `desconto`
    // hundredths of a per cent, the unit price cut to whole cents.
    static qint64 linha(qint64 preco, qint64 desconto, int quantidade)
    {
        return preco * (10000 - desconto) / 10000 * quantidade;
    }

    // The stored order: its row and, for each item, the product, quantity,
    // line value and discount (cents) and the sale unit.
    struct Item
    {
        int produto, quantidade;
        qint64 preco, desconto;
        int unidade;
    };
    struct Gravado
    {
        int cliente = 0, filial = 0, classe = 0, modo = 0, status = 0, numero = 0;
        QString digitado;
        qint64 total = 0;
        QList<Item> itens;
    };
    Gravado gravado(int codPedido)
    {
        Gravado g;
        const QList<QVariantList> p = linhas(
            "SELECT CODCLIENTE, CODFILIAL, CODTIPOFATURAMENTO, CODFORMACOMPRA, CODSTATUSPEDIDO, NUMPEDIDO,"
            " FORMADECOMPRA, CAST(VALORTOTAL * 100 AS BIGINT) FROM PEDIDO WHERE CODPEDIDO = :P",
            {{"P", codPedido}});
        if (p.isEmpty())
            return g;
        g = {p[0][0].toInt(), p[0][1].toInt(), p[0][2].toInt(), p[0][3].toInt(), p[0][4].toInt(), p[0][5].toInt(),
             p[0][6].toString().trimmed(), p[0][7].toLongLong(), {}};
        for (const QVariantList &i : linhas("SELECT CODPRODUTO, QUANTIDADE, CAST(PRECO * 100 AS BIGINT),"
                                            " CAST(DESCONTO * 100 AS BIGINT), CODUNIDADEVENDA FROM ITEMPEDIDO"
                                            " WHERE CODPEDIDO = :P ORDER BY CODPRODUTO",
                                            {{"P", codPedido}}))
            g.itens << Item{i[0].toInt(), i[1].toInt(), i[2].toLongLong(), i[3].toLongLong(), i[4].toInt()};
        return g;
    }

    // Checks a stored order of the screen's customer and conditions whose
    // items are priced from the condition tables under `modoPreco`.
    void confere(const Gravado &g, const Cliente &c, int classe, int modoPreco, int numero,
                 const QList<std::pair<int, int>> &compras)
    {
        EXPECT_EQ(g.cliente, c.codigo);
        EXPECT_EQ(g.filial, c.filial);
        EXPECT_EQ(g.classe, classe);
        EXPECT_EQ(g.numero, numero);
        EXPECT_TRUE(g.status == 1 || (g.status >= 101 && g.status <= 104)) << g.status;
        ASSERT_EQ(g.itens.size(), compras.size());
        qint64 total = 0;
        for (qsizetype k = 0; k < compras.size(); ++k) {
            const Item &i = g.itens[k];
            EXPECT_EQ(i.produto, compras[k].first);
            EXPECT_EQ(i.quantidade, compras[k].second);
            EXPECT_EQ(i.unidade, -1);
            const qint64 preco = precoCondicao(c, modoPreco, i.produto);
            EXPECT_GT(preco, 0) << i.produto;
            EXPECT_EQ(i.preco, linha(preco, i.desconto, i.quantidade)) << i.produto;
            total += i.preco;
        }
        EXPECT_EQ(g.total, total);
    }

    int codPedido() const { return tela->cdsPedido.fieldByName(QStringLiteral("CODPEDIDO")).asInteger(); }

    static inline testsupport::TempDir *dir = nullptr;
    static inline QString programa;
    testsupport::MensagensFalsas mensagens;
    Configuracao::Ref configuracao;
    pedidotela::VisaoFalsa visao;
    pedidotela::PacotesFalsos pacotes;
    std::unique_ptr<pedidotela::TelaPedido> tela;
    int numeroAntes = 0;
};

// A list condition (purchase-mode type 2): choosing it lists the products
// of its sub-conditions' discount lists, each with its discount.
TEST_F(PedidoNoCatalogo, OwnListCondition)
{
    const QList<QVariantList> r = linhas(modoListado(QStringLiteral("L.CODCLIENTE, T.CODTIPOFATURAMENTO, M.CODFORMADECOMPRA"),
                                                     {}, QStringLiteral("M.CODTIPOFORMADECOMPRA = 2")));
    ASSERT_EQ(r.size(), 1);
    const Cliente c = cliente(r[0][0].toInt());
    const int classe = r[0][1].toInt(), modo = r[0][2].toInt();
    pedidotela::TelaPedido &t = abre(c, classe, modo);
    ASSERT_TRUE(t.listaPropria);
    ASSERT_TRUE(t.cdsPrecoProduto.isActive());
    ASSERT_GT(t.cdsPrecoProduto.recordCount(), 0);
    // Every product listed is on the list of a sub-condition of the mode.
    const QString fornec = escalar("SELECT CODFORMADECOMPRAFORNEC FROM FORMADECOMPRA WHERE CODFORMADECOMPRA = :M",
                                   {{"M", modo}}).toString().trimmed();
    for (int i = 0; i < t.cdsPrecoProduto.recordCount(); ++i) {
        const int p = int(t.cdsPrecoProduto.rowAt(i).asInteger(QStringLiteral("CODPRODUTO")));
        EXPECT_EQ(escalar("SELECT COUNT(*) FROM FORMADECOMPRA S JOIN PESQUISADESCONTO PD"
                          " ON PD.CODFORMADECOMPRA = S.CODFORMADECOMPRA"
                          " LEFT JOIN ITEMDESCONTO I ON I.CODDESCONTO = PD.CODDESCONTO AND I.CODPRODUTO = :P"
                          " LEFT JOIN LABORATORIODESCONTO LD ON LD.CODDESCONTO = PD.CODDESCONTO"
                          "  AND LD.CODLABORATORIO = (SELECT CODLABORATORIO FROM PRODUTO WHERE CODPRODUTO = :P)"
                          " WHERE S.CODFORMADECOMPRAFORNEC STARTING WITH :F || '_'"
                          " AND (I.CODITEMDESCONTO IS NOT NULL OR LD.CODLABORATORIODESCONTO IS NOT NULL)",
                          {{"P", p}, {"F", fornec}}).toInt() > 0, true) << p;
    }
    t.cdsPrecoProduto.first();
    const int produto = int(t.cdsPrecoProduto.current().asInteger(QStringLiteral("CODPRODUTO")));
    t.quantidadeDigitadaProdutos(QStringLiteral("4"));
    finaliza();

    const Gravado g = gravado(codPedido());
    EXPECT_EQ(g.modo, modo);
    confere(g, c, classe, modo, numeroAntes, {{produto, 4}});
    if (t.mostrarDesconto && !g.itens.isEmpty()) {
        EXPECT_GT(g.itens[0].desconto, 0);
    }
    EXPECT_EQ(escalar("SELECT NUMPROXPEDIDO FROM USUARIO").toInt(), numeroAntes + 1);
}

// A condition with prices of its own (A915: the customer under the mode),
// searched by the product's code among all the products of the condition.
TEST_F(PedidoNoCatalogo, ConditionPrice)
{
    const QList<QVariantList> r = linhas(modoListado(
        QStringLiteral("L.CODCLIENTE, T.CODTIPOFATURAMENTO, M.CODFORMADECOMPRA, A.CODPRODUTO"),
        QStringLiteral("JOIN A915 A ON A.CODCLIENTE = L.CODCLIENTE AND A.CODFORMADECOMPRA = M.CODFORMADECOMPRA"
                       " JOIN PRECOPRODUTO P ON P.CODPRODUTO = A.CODPRODUTO"),
        QStringLiteral("M.CODTIPOFORMADECOMPRA <> 2 AND M.DESCRICAO NOT CONTAINING 'NOX J'"
                       " AND M.DESCRICAO NOT CONTAINING 'PELUVIA'"
                       " AND NOT EXISTS (SELECT 1 FROM A910 WHERE A910.CODPRODUTO = A.CODPRODUTO"
                       "   AND A910.ESTADOCLIENTE = C.ESTADO)"
                       " AND NOT EXISTS (SELECT 1 FROM A911 WHERE A911.CODPRODUTO = A.CODPRODUTO"
                       "   AND A911.CTGLISTAPRECO = C.CATEGORIALISTAPRECO)")));
    ASSERT_EQ(r.size(), 1);
    const Cliente c = cliente(r[0][0].toInt());
    const int classe = r[0][1].toInt(), modo = r[0][2].toInt(), produto = r[0][3].toInt();
    abre(c, classe, modo);
    ASSERT_FALSE(tela->listaPropria);
    compra(produto, 3);
    finaliza();

    const Gravado g = gravado(codPedido());
    EXPECT_EQ(g.modo, modo);
    confere(g, c, classe, modo, numeroAntes, {{produto, 3}});
    EXPECT_EQ(precoCondicao(c, modo, produto),
              escalar("SELECT CAST(MONTANTE * 100 AS BIGINT) FROM A915 WHERE CODCLIENTE = :C AND CODPRODUTO = :P"
                      " AND CODFORMADECOMPRA = :M",
                      {{"C", c.codigo}, {"P", produto}, {"M", modo}}).toLongLong());
}

// A condition code typed by hand: products priced from the condition tables
// under the customer's default purchase mode; the order keeps the code.
TEST_F(PedidoNoCatalogo, TypedConditionCode)
{
    const QList<QVariantList> r = linhas(modoListado(QStringLiteral("L.CODCLIENTE, T.CODTIPOFATURAMENTO, 0"), {},
                                                     QStringLiteral("1 = 1")));
    ASSERT_EQ(r.size(), 1);
    const Cliente c = cliente(r[0][0].toInt());
    const int classe = r[0][1].toInt();
    // A product of the customer's price list by category.
    const int produto = escalar("SELECT MIN(A.CODPRODUTO) FROM A911 A JOIN PRECOPRODUTO P ON P.CODPRODUTO = A.CODPRODUTO"
                                " WHERE A.CTGLISTAPRECO = :CAT",
                                {{"CAT", c.categoria}}).toInt();
    ASSERT_GT(produto, 0);
    pedidotela::TelaPedido &t = abre(c, classe, -2);
    visao.setTexto(Controle::CondicaoDigitada, QStringLiteral("05"));
    t.condicaoDigitadaEnter();
    t.entrarPesquisa();
    compra(produto, 2);
    finaliza();

    const Gravado g = gravado(codPedido());
    EXPECT_EQ(g.modo, -1);
    EXPECT_EQ(g.digitado, QStringLiteral("Z005"));
    const int padrao = escalar("SELECT CONDICAOPAGAMENTO FROM CLIENTE WHERE CODCLIENTE = :C", {{"C", c.codigo}}).toInt();
    confere(g, c, classe, padrao, numeroAntes, {{produto, 2}});
}

// Under the class "FIXA" or "NEGOCIADA", a product that the customer also
// buys in a promotional condition ("NOX J", "PELUVIA") is split at F9 into a
// second order in that condition; the other product stays.
TEST_F(PedidoNoCatalogo, SplitIntoAnotherCondition)
{
    // A promotional condition of the customer whose sub-condition lists the product with a discount.
    const QString promocional = QStringLiteral(
        "FROM CLIENTEFORMADECOMPRA LP JOIN FORMADECOMPRA S ON S.CODFORMADECOMPRA = LP.CODFORMADECOMPRA"
        " JOIN PESQUISADESCONTO PD ON PD.CODFORMADECOMPRA = S.CODFORMADECOMPRA"
        " JOIN ITEMDESCONTO I ON I.CODDESCONTO = PD.CODDESCONTO AND I.DESCONTO > 0"
        " WHERE LP.CODCLIENTE = L.CODCLIENTE AND S.CODFORMADECOMPRAFORNEC CONTAINING '_'"
        " AND (S.DESCRICAO CONTAINING 'NOX J' OR S.DESCRICAO CONTAINING 'PELUVIA')");
    const QList<QVariantList> r = linhas(modoListado(
        QStringLiteral("L.CODCLIENTE, T.CODTIPOFATURAMENTO, M.CODFORMADECOMPRA"), {},
        QStringLiteral("T.DESCRICAO IN ('FIXA', 'NEGOCIADA') AND M.CODTIPOFORMADECOMPRA <> 2"
                       " AND M.DESCRICAO NOT CONTAINING 'NOX J' AND M.DESCRICAO NOT CONTAINING 'PELUVIA'"
                       " AND EXISTS (SELECT 1 ") + promocional + QStringLiteral(")")));
    ASSERT_EQ(r.size(), 1);
    const Cliente c = cliente(r[0][0].toInt());
    const int classe = r[0][1].toInt(), modo = r[0][2].toInt();
    const QVariantMap cp{{"C", c.codigo}, {"CAT", c.categoria}};
    const int emPromocao = escalar(QStringLiteral("SELECT MIN(I.CODPRODUTO) ") + QString(promocional).replace("L.CODCLIENTE", ":C")
                                       + QStringLiteral(" AND I.CODPRODUTO IN (SELECT CODPRODUTO FROM PRECOPRODUTO)"),
                                   {{"C", c.codigo}}).toInt();
    const int semPromocao = escalar(
        "SELECT MIN(A.CODPRODUTO) FROM A911 A JOIN PRECOPRODUTO P ON P.CODPRODUTO = A.CODPRODUTO"
        " WHERE A.CTGLISTAPRECO = :CAT AND NOT EXISTS (SELECT 1 " + QString(promocional).replace("L.CODCLIENTE", ":C")
            + " AND I.CODPRODUTO = A.CODPRODUTO)", cp).toInt();
    ASSERT_GT(emPromocao, 0);
    ASSERT_GT(semPromocao, 0);
    // The split's setting (default 1) as the installation's settings table holds it.
    configuracao->SEPARARPEDIDOS = 1;
    abre(c, classe, modo);
    tela->perguntarSeparacao = [](ds::DataSet &condicoes) { return condicoes.recordCount() > 0; };
    compra(semPromocao, 5);
    compra(emPromocao, 2);
    const int primeiro = codPedido();
    finaliza();
    EXPECT_TRUE(tela->_flagDividirPedido);

    const Gravado g1 = gravado(primeiro);
    EXPECT_EQ(g1.modo, modo);
    confere(g1, c, classe, modo, numeroAntes, {{semPromocao, 5}});
    const int segundo = escalar("SELECT CODPEDIDO FROM PEDIDO WHERE CODCLIENTE = :C AND NUMPEDIDO = :N",
                                {{"C", c.codigo}, {"N", numeroAntes + 1}}).toInt();
    ASSERT_GT(segundo, 0);
    const Gravado g2 = gravado(segundo);
    // The promotional condition, with the class it belongs to, that lists the product.
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM FORMADECOMPRA M JOIN FORMADECOMPRATIPOFATURAMENTO MT"
                                     " ON MT.CODFORMADECOMPRA = M.CODFORMADECOMPRA AND MT.CODTIPOFATURAMENTO = :T"
                                     " JOIN FORMADECOMPRA S ON S.CODFORMADECOMPRAFORNEC STARTING WITH"
                                     " M.CODFORMADECOMPRAFORNEC || '_' JOIN PESQUISADESCONTO PD"
                                     " ON PD.CODFORMADECOMPRA = S.CODFORMADECOMPRA JOIN ITEMDESCONTO I"
                                     " ON I.CODDESCONTO = PD.CODDESCONTO AND I.CODPRODUTO = :P"
                                     " WHERE M.CODFORMADECOMPRA = :M AND (M.DESCRICAO CONTAINING 'NOX J'"
                                     " OR M.DESCRICAO CONTAINING 'PELUVIA')"),
                      {{"T", g2.classe}, {"P", emPromocao}, {"M", g2.modo}}).toInt() > 0, true)
        << g2.modo;
    confere(g2, c, g2.classe, g2.modo, numeroAntes + 1, {{emPromocao, 2}});
    EXPECT_EQ(escalar("SELECT NUMPROXPEDIDO FROM USUARIO").toInt(), numeroAntes + 2);
}

} // namespace
