// Purchase modes, billing types and purchase-mode kinds.
#include "Cenario.h"

#include "model/billingtypes/TipoFaturamentos.h"
#include "model/purchasemodes/FormasDeCompra.h"
#include "model/purchasemodetypes/TipoFormasdeCompras.h"

#include <functional>
#include <memory>

namespace {

using clientestest::Cenario;

// One load case. Its entity comes from a factory, so each pass of the loop loads through a fresh
// object that carries nothing over from the table before.
struct Carga
{
    // Serves twice: with "_D" appended it names the load file, and on its own it labels the
    // failures of the case.
    const char *tabela;
    std::function<std::unique_ptr<EntidadeGenerica>()> novo;
    QStringList linhas;
    QString consulta;          // the stored rows, as text
    // One string per stored row, in the form texto builds: columns in the order of consulta,
    // joined with '|', a NULL written as <null>.
    QStringList esperado;
};

class FormasDeCompra : public Cenario
{
protected:
    // Turns a result set into strings shaped like load lines, so a stored row can be compared with
    // the line it came from. The rows keep the order the query gives them. The queries passed here
    // have no ORDER BY and expect a single row; one that returns more needs a sort to be compared
    // reliably.
    QStringList texto(const QString &sql)
    {
        QStringList out;
        for (const QVariantList &l : testsupport::rows(banco(), sql)) {
            QStringList campos;
            // NULL gets a mark of its own because a plain conversion would make it look the same
            // as an empty text.
            for (const QVariant &v : l)
                campos << (v.isNull() ? QStringLiteral("<null>") : ds::toText(ds::fromVariant(v)));
            out << campos.join(u'|');
        }
        return out;
    }

    // Customer 1 and branch 3 may use modes linked to them and to type 5.
    void condicoes()
    {
        // These are the parent rows that liga refers to. Type 6 exists so that a mode can be
        // linked to a billing type other than the one a test asks for.
        cliente(1, QStringLiteral("Um"));
        filial(3, QStringLiteral("Tres"));
        tipo(5, QStringLiteral("Cinco"));
        tipo(6, QStringLiteral("Seis"));
    }
    // Key of the latest liga call, used in all three link tables. GoogleTest builds a new fixture
    // for each test, so it starts again at 0 every time.
    int n = 0;
    // Links a mode to a customer, a branch and a billing type, one row in each table. liga(33, 1,
    // 3, 6) as the fourth call writes key 4 three times: customer 1 with mode 33, branch 3 with
    // mode 33, mode 33 with type 6. A repeated customer or branch link needs a direct ligar call
    // with a key outside this counter's run.
    void liga(int forma, int cliente = 1, int filial = 3, int tipoFat = 5)
    {
        ++n;
        ligar(QStringLiteral("CLIENTEFORMADECOMPRA"), QStringLiteral("CODCLIENTEFORMADECOMPRA"), n,
              QStringLiteral("CODCLIENTE"), cliente, QStringLiteral("CODFORMADECOMPRA"), forma);
        ligar(QStringLiteral("FILIALFORMADECOMPRA"), QStringLiteral("CODFILIALFORMADECOMPRA"), n,
              QStringLiteral("CODFILIAL"), filial, QStringLiteral("CODFORMADECOMPRA"), forma);
        ligar(QStringLiteral("FORMADECOMPRATIPOFATURAMENTO"), QStringLiteral("CODFORMADECOMPRATIPOFAT"), n,
              QStringLiteral("CODFORMADECOMPRA"), forma, QStringLiteral("CODTIPOFATURAMENTO"), tipoFat);
    }
    // Opens the packet in a data set of its own, so reading it does not move the cursor of the
    // object under test. The texts come out in packet order, which lets the expectations check the
    // sorting as well. A QVariant that holds no packet converts to a default-built one.
    QStringList descricoes(const QVariant &pacote, const QString &coluna = QStringLiteral("DESCRICAO"))
    {
        const ds::DataPacket p = pacote.value<ds::DataPacket>();
        ds::DataSet cds;
        cds.setData(p);
        QStringList out;
        for (int i = 0; i < cds.recordCount(); ++i)
            out << cds.rowAt(i).asString(coluna);
        return out;
    }
};

// Loads one line per table and compares the stored columns with it. The mode line has 18 fields:
// the last one, "sobra", is past the layout and is ignored, and the date before it is not among
// the columns read back. FLAGDESCONTO has no field in the line and is stored as 0.
TEST_F(FormasDeCompra, LoadFilesThroughImportaCarga)
{
    // The coefficient "1,05" goes in and comes back with its comma although the separator is set
    // to "." below, so it is not read the way the currency fields are.
    const std::vector<Carga> cargas = {
        {"FORMADECOMPRA", [] { return std::make_unique<FormadeCompra>(); },
         {QStringLiteral("7|F7|A prazo * LOJA|2|30|60|segredo|10.5|3|1|01/02/2024|01/01/1900|FF00FF00|1.25|0.5|1|01/03/2024 10:00:00|sobra")},
         QStringLiteral("SELECT CODFORMADECOMPRA, CODFORMADECOMPRAFORNEC, DESCRICAO, CODTIPOFORMADECOMPRA, PRAZOMAXIMOCOMERCIAL,"
                        " PRAZOMAXIMOFINANCEIRO, SENHACONTRATO, DESCONTOMAXCOMERCIAL, DESCONTOMAXFINANCEIRO, FILTROPRODUTOS,"
                        " DATAINICIAL, DATAFINAL, COREXIBICAO, DESCONTOPADRAOCOMERCIAL, DESCONTOPADRAOFINANCEIRO, TIPODESCONTO,"
                        " FLAGDESCONTO FROM FORMADECOMPRA"),
         {QStringLiteral("7|F7|A prazo * LOJA|2|30|60|segredo|10.5|3|1|01/02/2024|01/01/1900|FF00FF00|1.25|0.5|1|0")}},
        {"TIPOFORMADECOMPRA", [] { return std::make_unique<TipoFormadeCompra>(); },
         {QStringLiteral("4|K4|Sem listas|01/03/2024")},
         QStringLiteral("SELECT CODTIPOFORMADECOMPRA, CODTIPOFORMADECOMPRAFORNEC, DESCRICAO FROM TIPOFORMADECOMPRA"),
         {QStringLiteral("4|K4|Sem listas")}},
        {"TIPOFATURAMENTO", [] { return std::make_unique<TipoFaturamento>(); },
         {QStringLiteral("5|T5|Boleto|1,05|01/01/1900|01/03/2024")},
         QStringLiteral("SELECT CODTIPOFATURAMENTO, CODTIPOFATURAMENTOFORNEC, DESCRICAO, COEFICIENTEAUMENTO, DATADESATIVACAO"
                        " FROM TIPOFATURAMENTO"),
         {QStringLiteral("5|T5|Boleto|1,05|01/01/1900")}},
    };
    // Must come before the loop: the mode line writes its amounts as 10.5, 1.25 and 0.5, and an
    // amount that does not fit the separator makes the load return -1.
    core::RegionalFormat::current().decimalSeparator = u'.';   // as the load driver sets it
    for (const Carga &c : cargas) {
        SCOPED_TRACE(c.tabela);
        auto e = c.novo();
        // Stops the test on a failed load and prints the import log, since comparing the rows
        // would then only add noise.
        ASSERT_EQ(importa(*e, arquivoCarga(QLatin1String(c.tabela) + QStringLiteral("_D"), c.linhas)), 0)
            << logImportacao().toStdString();
        EXPECT_EQ(texto(c.consulta), c.esperado);
    }
    // A mode whose DATAFINAL is 01/01/1900 never expires.
    FormadeCompra f;
    // Returns 1 when the mode is found and copies its row into the object, which is what the
    // getters below read.
    EXPECT_EQ(f.dadosFormadeCompra(7), 1);
    // The fourth field of the line, 2, comes back as this enumerator.
    EXPECT_EQ(f.getTipoFormaDeCompra(), tfcListaProdutos);
    // The first argument is the amount without its point and the second the number of decimals:
    // 1050 with 2 decimals is 10.50, equal to the 10.5 of the line.
    EXPECT_EQ(f.getDescontoMaxComercial(), core::Money::fromScaled(1050, 2));
    EXPECT_EQ(f.getSenhaContrato(), QStringLiteral("segredo"));
}

// Currency fields follow the process's separator: the load driver sets "."
// for its run; a process left at "," reads "10,5".
TEST_F(FormasDeCompra, CurrencyFieldsFollowTheDecimalSeparator)
{
    // Two amounts that match their separator and one that does not. A comma under "." has to be
    // refused with -1, not read as some other number.
    const struct
    {
        QChar separador;
        QString valor;
        int resultado;
    } casos[] = {{u'.', QStringLiteral("10.5"), 0}, {u',', QStringLiteral("10,5"), 0}, {u'.', QStringLiteral("10,5"), -1}};
    int cod = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor.toStdString() + " with " + QString(c.separador).toStdString());
        core::RegionalFormat::current().decimalSeparator = c.separador;
        // The rows of earlier cases stay in the table until the test ends, so each case needs a
        // key of its own.
        ++cod;
        FormadeCompra f;
        // %1 is the key and %2 the maximum commercial discount. The other amounts are a bare 0,
        // which reads the same under both separators, so the result depends on this one field.
        const int r = importa(f, arquivoCarga(QStringLiteral("FORMADECOMPRA_D"),
                                              {QStringLiteral("%1|F|X|2|0|0||%2|0|0|01/01/1900|01/01/1900||0|0|1|01/03/2024")
                                                   .arg(cod)
                                                   .arg(c.valor)}));
        EXPECT_EQ(r, c.resultado);
        // A refused line leaves no row to look up, so the amount is checked only for the two loads
        // that succeed. 105 with 1 decimal is 10.5 in both, whichever separator was used to write
        // it.
        if (c.resultado == 0) {
            f.dadosFormadeCompra(cod);
            EXPECT_EQ(f.getDescontoMaxComercial(), core::Money::fromScaled(105, 1));
        }
    }
}

// The word "dois" sits in the fourth field, the kind code. One field that cannot be read refuses
// the whole line: the load returns -1 and the table stays empty.
TEST_F(FormasDeCompra, ANonNumericKindRejectsTheModeLine)
{
    FormadeCompra f;
    EXPECT_EQ(importa(f, arquivoCarga(QStringLiteral("FORMADECOMPRA_D"),
                                      {QStringLiteral("8|F8|X|dois|0|0||0|0|0|01/01/1900|01/01/1900||0|0|1|01/03/2024")})),
              -1);
    EXPECT_EQ(contar(QStringLiteral("FORMADECOMPRA")), 0);
}

// The look-up by code ignores the start date and tests only the end: 10 starts tomorrow and is
// found, 12 ends today and is found, 11 ended yesterday and is not. The placeholders -1 and -2 are
// found whatever their dates.
TEST_F(FormasDeCompra, SingleModeLookUpFindsEveryUnexpiredMode)
{
    // 1900-01-01 is the value these tables use for a date that is not set.
    const QDate ontem = hoje().addDays(-1), amanha = hoje().addDays(1), vazia(1900, 1, 1);
    // The dates contradict each other on purpose, starting tomorrow and ending yesterday, so no
    // date rule could let this row through.
    forma(-1, QStringLiteral("SELECIONE UMA CONDIÇÃO DE PAGAMENTO"), -1, amanha, ontem);
    forma(-2, QStringLiteral("DIGITAR CONDIÇÃO"), -1, ontem, ontem);
    forma(10, QStringLiteral("Futura"), 2, amanha, vazia);
    forma(11, QStringLiteral("Vencida"), 2, vazia, ontem);
    forma(12, QStringLiteral("Hoje"), 2, vazia, hoje());
    // Kind 9 matches no enumerator, which the check on the object's kind further down relies on.
    forma(13, QStringLiteral("Sem datas"), 9, vazia, vazia);
    FormadeCompra f;
    // The order matters: 13 must be the last one found, after 12, because the checks below look at
    // what these two leave in the object.
    for (int cod : {-1, -2, 10, 12, 13})
        EXPECT_EQ(f.dadosFormadeCompra(cod), 1) << cod;
    EXPECT_EQ(f.dadosFormadeCompra(11), -1);
    EXPECT_EQ(f.getCodFormadeCompra(), 13);   // a miss leaves the object as it was
    EXPECT_EQ(int(f.getTipoFormaDeCompra()), int(tfcListaProdutos));   // kind 9 is no kind: 12's stays
    // Building the object with a code also looks the mode up, so its fields are filled without a
    // further call.
    FormadeCompra porCodigo(10);
    EXPECT_EQ(porCodigo.getDescricao(), QStringLiteral("Futura"));
    EXPECT_EQ(porCodigo.getDataAtualizacao().date(), hoje());

    // Lists every unexpired mode except the one given and returns how many there are. The first
    // row is copied into the object at once, which is why the code below is -2.
    EXPECT_EQ(f.recuperarFormadeCompraDiferente(10), 4);   // -2, -1, 12, 13
    EXPECT_EQ(f.getCodFormadeCompra(), -2);
    EXPECT_EQ(f.quantidadeFormadeCompras(), 4);
    // The moves copy the row they reach and return its position counted from one: 2 after one
    // step, 1 back at the start.
    EXPECT_EQ(f.proxima(), 2);
    EXPECT_EQ(f.getCodFormadeCompra(), -1);
    EXPECT_EQ(f.primeira(), 1);
    // The beginning of the text is enough: "Hoj" finds "Hoje". This only moves the cursor; the
    // call without an argument that follows copies the row under it into the object.
    EXPECT_TRUE(f.localizaFormadeCompra(QStringLiteral("DESCRICAO"), QStringLiteral("Hoj")));
    f.dadosFormadeCompra();
    EXPECT_EQ(f.getCodFormadeCompra(), 12);
    EXPECT_FALSE(f.localizaFormadeCompra(QStringLiteral("DESCRICAO"), QStringLiteral("Nada")));
    // Current and not global: 12, and 13 without dates; not 10 (not started).
    EXPECT_EQ(f.ListarFormadeCompraNaoGlobais(), 2);

    // 11 only: the placeholders never expire, whatever their dates.
    EXPECT_EQ(f.removerFormasdeCompraVencidas(), 1);
    // Read straight from the table, so the removal is checked in the database and not in a list
    // the object holds.
    EXPECT_EQ(testsupport::column(banco(), QStringLiteral("SELECT CODFORMADECOMPRA FROM FORMADECOMPRA ORDER BY 1")),
              (QStringList{QStringLiteral("-2"), QStringLiteral("-1"), QStringLiteral("10"), QStringLiteral("12"),
                           QStringLiteral("13")}));
}

// Searches for one mode by its description. Mode 20 has the lowest code and starts with the name,
// yet it is not the one returned, so text after the name rules a row out.
TEST_F(FormasDeCompra, QuorvelMixFlagAndDescription)
{
    forma(20, QStringLiteral("QuorvelMix extra"));
    // The last argument sets further columns by name, here the discount flag that is read back
    // below.
    forma(21, QStringLiteral("QUORVEL MIX"), 2, QDate(1900, 1, 1), QDate(1900, 1, 1), {{QStringLiteral("FLAGDESCONTO"), 3}});
    forma(22, QStringLiteral("quorvelmix"));
    forma(23, QStringLiteral("Vencida"), 2, QDate(1900, 1, 1), hoje().addDays(-3), {{QStringLiteral("FLAGDESCONTO"), 2}});
    FormadeCompra f;
    EXPECT_EQ(f.codigoQuorvelMix(), 21);
    // The flag is read by code alone. An unknown code gives 0, which a caller cannot tell from a
    // mode whose flag is 0.
    EXPECT_EQ(f.getFlagDesconto(21), 3);
    EXPECT_EQ(f.getFlagDesconto(23), 2);   // expired or not
    EXPECT_EQ(f.getFlagDesconto(99), 0);
    // The description is also found for an expired mode. An unknown code gives a packet without
    // rows.
    EXPECT_EQ(descricoes(f.retornaDescricaoFormadeCompra(23)), QStringList{QStringLiteral("Vencida")});
    EXPECT_TRUE(descricoes(f.retornaDescricaoFormadeCompra(99)).isEmpty());
    // Modes 21 and 22 go together, so the -1 that follows proves that 20 does not match but says
    // nothing about 22 on its own.
    testsupport::exec(banco(), QStringLiteral("DELETE FROM FORMADECOMPRA WHERE CODFORMADECOMPRA IN (21, 22)"));
    EXPECT_EQ(f.codigoQuorvelMix(), -1);
}

// A mode is offered when customer, branch and billing type are all linked to it and it has not
// expired. The list arguments run branch, customer, type, while liga takes the customer before the
// branch.
TEST_F(FormasDeCompra, ModesOfferedToACustomerAtABranch)
{
    condicoes();
    forma(30, QStringLiteral("Boleto 30 dias"));
    forma(31, QStringLiteral("Promo * LOJA SUL "));
    // Holds the destination without the asterisk that 31 has; the list by destination must return
    // both.
    forma(32, QStringLiteral("Contrato LOJA SUL"));
    forma(33, QStringLiteral("Outro tipo"));
    // Linked like the others but ended yesterday, so no count below includes it.
    forma(34, QStringLiteral("Vencida"), 2, QDate(1900, 1, 1), hoje().addDays(-1));
    // Contains both SQL wildcards, "_" and "%", for the checks that the destination is compared
    // literally.
    forma(35, QStringLiteral("Cem_por_cento 100%"));
    liga(30);
    // Key 99 stays clear of the keys liga hands out.
    ligar(QStringLiteral("CLIENTEFORMADECOMPRA"), QStringLiteral("CODCLIENTEFORMADECOMPRA"), 99,
          QStringLiteral("CODCLIENTE"), 1, QStringLiteral("CODFORMADECOMPRA"), 30);   // linked twice: listed twice
    liga(31);
    liga(32);
    liga(33, 1, 3, 6);   // another billing type only
    liga(34);
    liga(35);
    FormadeCompra f;
    // Five rows: 30 twice through its two customer links, then 31, 32 and 35. Mode 33 is tied to
    // type 6 only and 34 has expired. They come sorted by description.
    EXPECT_EQ(f.listaPromocoes(3, 1, 5), 5);
    EXPECT_EQ(descricoes(f.getDataListaPromocoesVantorim()),
              (QStringList{QStringLiteral("Boleto 30 dias"), QStringLiteral("Boleto 30 dias"),
                           QStringLiteral("Cem_por_cento 100%"), QStringLiteral("Contrato LOJA SUL"),
                           QStringLiteral("Promo * LOJA SUL ")}));
    EXPECT_EQ(f.listaPromocoesPorFilialDestino(3, 1, 5, QStringLiteral("LOJA SUL")), 2);
    EXPECT_EQ(descricoes(f.getDataListaPorFilialDestino()),
              (QStringList{QStringLiteral("Contrato LOJA SUL"), QStringLiteral("Promo * LOJA SUL ")}));
    EXPECT_EQ(f.listaPromocoesPorFilialDestino(3, 1, 5, QString()), 5);   // an empty destination keeps every mode
    // The destination is a text, not a pattern.
    EXPECT_EQ(f.listaPromocoesPorFilialDestino(3, 1, 5, QStringLiteral("0%")), 1);
    // As a pattern "_UL" would match the "SUL" of 31 and 32 and give 2. As text it occurs nowhere,
    // and an empty list is reported as -1. In the same way "0%" finds only "100%", not the 0 in
    // "Boleto 30 dias".
    EXPECT_EQ(f.listaPromocoesPorFilialDestino(3, 1, 5, QStringLiteral("_UL")), -1);
    EXPECT_EQ(f.listaPromocoesPorFilialDestino(3, 2, 5, QString()), -1);
    // The five rows above plus 33; the expired 34 stays out here too.
    EXPECT_EQ(f.listaPromocoesPorClienteFilial(3, 1), 6);   // no billing type: 33 too

    // A deactivated billing type offers nothing; deactivated today counts.
    testsupport::exec(banco(), QStringLiteral("UPDATE TIPOFATURAMENTO SET DATADESATIVACAO = CURRENT_DATE"
                                              " WHERE CODTIPOFATURAMENTO = 5"));
    // All five rows depended on type 5, so changing that one row empties the list, reported as -1
    // and not 0.
    EXPECT_EQ(f.listaPromocoes(3, 1, 5), -1);
}

// This list takes customer and billing type but no branch, and hands its count back through the
// last argument.
TEST_F(FormasDeCompra, VantorimPaymentConditionsHaveNoBranchRule)
{
    condicoes();
    forma(40, QStringLiteral("0001 Boleto"));
    // Linked exactly like 40. Besides its texts it differs in the supplier code R_1, and the list
    // leaves it out.
    forma(41, QStringLiteral("0002 A vista"), 2, QDate(1900, 1, 1), QDate(1900, 1, 1),
          {{QStringLiteral("CODFORMADECOMPRAFORNEC"), QStringLiteral("R_1")}});
    liga(40, 1, 3);
    liga(41, 1, 3);
    // Without any branch link listaPromocoes would offer nothing; mode 40 must still appear here.
    testsupport::exec(banco(), QStringLiteral("DELETE FROM FILIALFORMADECOMPRA"));
    FormadeCompra f;
    int quantidade = 0;
    const QVariant pacote = f.listaPromocoesVantorimSAP(1, 5, quantidade);
    EXPECT_EQ(quantidade, 1);
    // The sort number is cut from the text: "0001 Boleto" becomes "Boleto" in this column.
    EXPECT_EQ(descricoes(pacote, QStringLiteral("DESCRICAO_ORDER")), QStringList{QStringLiteral("Boleto")});
    // Customer 2 has no links. The count is overwritten with -1, so the 1 of the earlier call does
    // not linger.
    f.listaPromocoesVantorimSAP(2, 5, quantidade);
    EXPECT_EQ(quantidade, -1);
}

// Follows the derived table from empty to filled. While it is empty the list for a customer and
// branch falls back to the placeholder; once the procedure has filled it, the real modes take
// over.
TEST_F(FormasDeCompra, ModesOfTheDerivedTableAndGlobalLinks)
{
    condicoes();
    forma(-1, QStringLiteral("SELECIONE"), -1);
    forma(50, QStringLiteral("Global"), 1);
    forma(51, QStringLiteral("Sem listas"), 4);
    liga(50);
    liga(51);
    FormadeCompra f;
    // Mode 50 is of kind 1, the global one, and is linked to type 5 only, hence 1 for type 5 and 0
    // for type 6.
    EXPECT_EQ(f.existeFormadeCompraGlobalporTipoFaturamento(50, 5), 1);
    EXPECT_EQ(f.existeFormadeCompraGlobalporTipoFaturamento(50, 6), 0);
    EXPECT_EQ(f.recuperarListaFormadeCompraGlobal(), 1);
    EXPECT_EQ(f.getCodFormadeCompra(), 50);
    EXPECT_EQ(f.ListarFormadeFaturamentoPorTipoContrato(5), 1);   // 51: not global

    EXPECT_EQ(f.exibirTipoFormadeCompraClienteFilialOperador(-1, 3), 0);
    EXPECT_EQ(f.verificaClienteFilialFCompraTFat(), 0);
    EXPECT_EQ(f.exibirTipoFormadeCompraClienteFilialOperador(1, 3), 1);   // the placeholder
    EXPECT_EQ(f.getCodFormadeCompra(), -1);
    EXPECT_EQ(f.ListarFormadeCompraNaoGlobaisPorCondicaoComercial(5), -1);   // nothing while the table is empty

    testsupport::exec(banco(), QStringLiteral("EXECUTE PROCEDURE ATUALIZARCLIENTEFILIALFCOMPRATF('ClienteFilialFCompraTFat')"));
    EXPECT_EQ(f.verificaClienteFilialFCompraTFat(), 0);   // no CLIENTEFILIAL / CLIENTETIPOFATURAMENTO rows yet
    // The customer-branch pair, the customer's billing type and the branch's billing type are
    // added before the procedure runs again. With them the count goes from 0 to 2, modes 50 and
    // 51.
    clienteFilial(1, 1, 3, 1);
    ligar(QStringLiteral("CLIENTETIPOFATURAMENTO"), QStringLiteral("CODCLIENTETIPOFATURAMENTO"), 1,
          QStringLiteral("CODCLIENTE"), 1, QStringLiteral("CODTIPOFATURAMENTO"), 5);
    ligar(QStringLiteral("FILIALTIPOFATURAMENTO"), QStringLiteral("CODFILIALTIPOFATURAMENTO"), 1,
          QStringLiteral("CODFILIAL"), 3, QStringLiteral("CODTIPOFATURAMENTO"), 5);
    testsupport::exec(banco(), QStringLiteral("EXECUTE PROCEDURE ATUALIZARCLIENTEFILIALFCOMPRATF('ClienteFilialFCompraTFat')"));
    EXPECT_EQ(f.verificaClienteFilialFCompraTFat(), 2);
    EXPECT_EQ(f.exibirTipoFormadeCompraClienteFilialOperador(1, 3), 1);   // 51: kind 4 with a discount
    EXPECT_EQ(descricoes(f.getDataDistinctFormaDeCompra()), QStringList{QStringLiteral("Sem listas")});
    EXPECT_EQ(f.ListarFormadeCompraNaoGlobaisPorCondicaoComercial(5), 1);   // 51; -1 is not linked
    // The check that follows takes type, customer and branch but no mode: it tests the mode held
    // by the object, so 51 has to be loaded first.
    f.dadosFormadeCompra(51);
    EXPECT_EQ(f.verificaFormadeCompraTipoFaturamento(5, 1, 3), 1);
    EXPECT_EQ(f.verificaFormadeCompraTipoFaturamento(6, 1, 3), 0);
}

// Creates the placeholder rows in an empty database: first the kind -1, then a mode of that kind.
TEST_F(FormasDeCompra, PlaceholdersWrittenByTheStartUp)
{
    FormadeCompra f;
    // Despite the question in its name this call also writes: on an empty table it stores the kind
    // -1, "Nenhum". The second call must not add another row.
    EXPECT_EQ(f.existeTipoFormadeCompra(0), 0);
    EXPECT_EQ(f.existeTipoFormadeCompra(0), 0);   // once only
    EXPECT_EQ(texto(QStringLiteral("SELECT CODTIPOFORMADECOMPRA, DESCRICAO, CODTIPOFORMADECOMPRAFORNEC FROM TIPOFORMADECOMPRA")),
              QStringList{QStringLiteral("-1|Nenhum|-1")});
    EXPECT_EQ(descricoes(f.getDataTipoFormaDeCompra()), QStringList{QStringLiteral("Nenhum")});

    // The look-up finds nothing and is made only for the list it opens. A different object, novo,
    // does the adding afterwards.
    EXPECT_EQ(f.dadosFormadeCompra(-2), -1);   // opens the main list
    // Built from a kind instead of a code. The enumerator is stored as -1, the key of the kind row
    // written above.
    FormadeCompra novo(tfcSentinela);
    novo.setCodFormadeCompra(-2);
    novo.setCodFormadeCompraFornec(QStringLiteral("-2"));
    novo.setDescricao(QStringLiteral("DIGITAR CONDIÇÃO"));
    novo.setDataInicial(QDate(1900, 1, 1));
    novo.setDataFinal(QDate(1900, 1, 1));
    EXPECT_EQ(novo.adicionarFormadeCompra(), 0);
    EXPECT_EQ(novo.adicionarFormadeCompra(), -1);   // the key exists
    EXPECT_EQ(texto(QStringLiteral("SELECT CODTIPOFORMADECOMPRA, FLAGDESCONTO FROM FORMADECOMPRA")),
              QStringList{QStringLiteral("-1|0")});
    // Gives 0 although f has loaded no row and novo carries mode -2, so it must not be used to
    // tell modes apart.
    EXPECT_EQ(FormadeCompra::compare(&f, &novo), 0);
    // Only the result 0 is checked here and in the next call; the test does not look at whether
    // the table changed.
    EXPECT_EQ(f.removerFormadeCompra(), 0);
    EXPECT_EQ(f.atualizarFormadeCompra(), 0);
}

// Two rules are at work. By the general one a type is active with no date or an old empty one, or
// with a date after today: 5, 6, 8 and 9. The simple list drops 8 but keeps the placeholder -1
// whatever its date: -1, 5, 6 and 9.
TEST_F(FormasDeCompra, BillingTypeLists)
{
    tipo(-1, QStringLiteral("SELECIONE UMA CLASSE DE CONDIÇÃO"), QDate(2000, 1, 1));   // kept by the simple list
    tipo(5, QStringLiteral("Cinco"));
    tipo(6, QStringLiteral("Seis"), hoje().addDays(10));
    tipo(7, QStringLiteral("Desativado hoje"), hoje());
    tipo(8, QStringLiteral("Antigo"), QDate(1800, 1, 1));   // active by the rule, not by the simple list
    tipo(9, QStringLiteral("Sem data"), QVariant());   // NULL: no date, active everywhere
    TipoFaturamento t;
    EXPECT_EQ(t.exibirTipoFaturamento(), 4);
    EXPECT_EQ(t.getCodTipoFaturamento(), -1);
    // Type 7 is switched off today and already counts as inactive; 6 has ten days left and is
    // found.
    EXPECT_EQ(t.recuperarTipoFaturamento(7), -1);
    EXPECT_EQ(t.recuperarTipoFaturamento(6), 1);
    EXPECT_EQ(t.getDataDesativacao(), hoje().addDays(10));
    EXPECT_EQ(TipoFaturamento(5).getDescricao(), QStringLiteral("Cinco"));
    EXPECT_EQ(t.RecuperarTipoFaturamentoDiferente(5), 3);   // -1, 6 and 9
    EXPECT_EQ(t.RecuperarTipoFaturamentoDiferente(-1), 3);  // 5, 6 and 9
    EXPECT_EQ(t.quantidadeTipoFaturamento(), 4);            // 5, 6, 8, 9
    EXPECT_EQ(t.getData(2).value<ds::DataPacket>().recordCount(), 1);

    // Either code -1: every active type; real codes: nothing while a link table is empty.
    EXPECT_EQ(t.exibirTipoFaturamentoClienteFilial(-1, 3), 4);
    cliente(1, QStringLiteral("Um"));
    filial(3, QStringLiteral("Tres"));
    EXPECT_EQ(t.exibirTipoFaturamentoClienteFilial(1, 3), -1);
    EXPECT_EQ(t.BuscarTipoFaturamentoTelaConsultas(), 0);
    // The type code doubles as the link key, which keeps the keys distinct. The branch link table
    // is still empty after this loop, so the list remains at -1.
    for (int tf : {5, 6, 7})
        ligar(QStringLiteral("CLIENTETIPOFATURAMENTO"), QStringLiteral("CODCLIENTETIPOFATURAMENTO"), tf,
              QStringLiteral("CODCLIENTE"), 1, QStringLiteral("CODTIPOFATURAMENTO"), tf);
    EXPECT_EQ(t.exibirTipoFaturamentoClienteFilial(1, 3), -1);
    for (int tf : {5, 7})
        ligar(QStringLiteral("FILIALTIPOFATURAMENTO"), QStringLiteral("CODFILIALTIPOFATURAMENTO"), tf,
              QStringLiteral("CODFILIAL"), 3, QStringLiteral("CODTIPOFATURAMENTO"), tf);
    // Only 5 passes: 6 has no branch link and 7 is linked on both sides but inactive. The
    // placeholder is added in front, and passing false leaves it out.
    EXPECT_EQ(t.exibirTipoFaturamentoClienteFilial(1, 3), 2);   // -1 and 5
    EXPECT_EQ(t.getCodTipoFaturamento(), -1);
    EXPECT_EQ(t.exibirTipoFaturamentoClienteFilial(1, 3, false), 1);
    EXPECT_EQ(t.getCodTipoFaturamento(), 5);
    // Type 6 has no branch link and would be missing otherwise; naming it brings it in, this time
    // without the placeholder.
    EXPECT_EQ(t.exibirTipoFaturamentoClienteFilial(1, 3, 6), 2);   // 5 and 6
    EXPECT_EQ(t.buscarTipoFaturamentoPorClienteFilial(1, 3), 2);
    EXPECT_EQ(t.BuscarTipoFaturamentoTelaConsultas(), 1);
    EXPECT_EQ(descricoes(t.getData()), QStringList{QStringLiteral("Cinco")});   // the only open list

    forma(30, QStringLiteral("Boleto"));
    ligar(QStringLiteral("FORMADECOMPRATIPOFATURAMENTO"), QStringLiteral("CODFORMADECOMPRATIPOFAT"), 1,
          QStringLiteral("CODFORMADECOMPRA"), 30, QStringLiteral("CODTIPOFATURAMENTO"), 6);
    ligar(QStringLiteral("FORMADECOMPRATIPOFATURAMENTO"), QStringLiteral("CODFORMADECOMPRATIPOFAT"), 2,
          QStringLiteral("CODFORMADECOMPRA"), 30, QStringLiteral("CODTIPOFATURAMENTO"), 7);
    // Mode 30 is linked to 6 and 7, but 7 is inactive; the placeholder makes the second row.
    EXPECT_EQ(t.exibirTipoFaturamentoPorFormadeCompra(30), 2);   // -1 and 6
    EXPECT_EQ(t.TipoFaturamentoContratoOperador(31), 1);        // -1 alone
    // No active type is linked to customer, branch and mode at once: 5 lacks the mode, 6 the
    // branch, and 7 is inactive.
    EXPECT_EQ(t.exibirTipoFaturamentoPorClienteFilialFormadeCompra(1, 3, 30), 1);
    // A list number that has no list gives an invalid QVariant, not an empty packet.
    EXPECT_FALSE(t.getData(7).isValid());
}

// The first add returns -1 because no list is open. The look-up finds nothing but opens the list
// and leaves the fields as they were set, so the same add then succeeds.
TEST_F(FormasDeCompra, AddingABillingTypeNeedsTheSimpleListOpen)
{
    TipoFaturamento t;
    t.setCodTipoFaturamento(-1);
    t.setcodTipofaturamentoFornec(QStringLiteral("-1"));
    t.setDescricao(QStringLiteral("SELECIONE UMA CLASSE DE CONDIÇÃO"));
    t.setDataDesativacao(QDate(1900, 1, 1));
    EXPECT_EQ(t.adicionarTipoFaturamento(), -1);
    EXPECT_EQ(t.recuperarTipoFaturamento(-1), -1);
    EXPECT_EQ(t.adicionarTipoFaturamento(), 0);
    EXPECT_EQ(t.recuperarTipoFaturamento(-1), 1);
    // With a single row there is nowhere to move, and the result is 0.
    EXPECT_EQ(t.proximo(), 0);
    EXPECT_EQ(t.getClientDataSet()->recordCount(), 1);
}

// Unlike the lists of modes and billing types, the look-ups here report an empty result as 0.
// Adding and changing reach the database at once, while removing waits for applyUpdate.
TEST_F(FormasDeCompra, PurchaseModeKinds)
{
    TipoFormadeCompra k;
    EXPECT_EQ(k.recuperaTipoFormaCompra(), 0);
    EXPECT_EQ(k.buscaProximaChave(), 0);
    EXPECT_EQ(k.quantidadeTipoFormaCompra(), 0);
    k.setCodTipoFormadeCompra(4);
    k.setDescricao(QStringLiteral("Sem listas"));
    k.setDataAtualizacao(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(k.adicionarTipoFormasdeCompras(), 0);
    EXPECT_EQ(k.adicionarTipoFormasdeCompras(), -1);   // refused: the key exists
    // Only the code changes; the other fields stay set from the first add and are stored again
    // under key 2.
    k.setCodTipoFormadeCompra(2);
    EXPECT_EQ(k.adicionarTipoFormasdeCompras(), 0);
    EXPECT_EQ(k.quantidadeTipoFormaCompra(), 2);
    // The highest key plus one: 4 + 1 = 5, although 2 was added last. An empty table gave 0 above.
    EXPECT_EQ(k.buscaProximaChave(), 5);
    EXPECT_EQ(k.recuperaTipoFormaCompra(9), 0);
    // Brings key 4 back into the object, which held 2 after the second add, so the change below
    // goes to row 4.
    EXPECT_EQ(k.recuperaTipoFormaCompra(4), 1);
    k.setDescricao(QStringLiteral("Nova"));
    EXPECT_EQ(k.alterarTipoFormasdeCompras(), 0);
    EXPECT_EQ(testsupport::scalar(banco(), QStringLiteral("SELECT DESCRICAO FROM TIPOFORMADECOMPRA"
                                                          " WHERE CODTIPOFORMADECOMPRA = 4")).toString(),
              QStringLiteral("Nova"));
    // Opens the full list again after the look-up of a single key, so that row 2 is there to be
    // removed.
    EXPECT_EQ(k.recuperaTipoFormaCompra(), 2);
    EXPECT_EQ(k.removerTipoFormasdeCompras(9), -1);
    EXPECT_EQ(k.removerTipoFormasdeCompras(2), 0);
    EXPECT_EQ(k.quantidadeTipoFormaCompra(), 2);   // in memory until applied
    EXPECT_EQ(k.applyUpdate(), 0);
    EXPECT_EQ(k.quantidadeTipoFormaCompra(), 1);
}

} // namespace
