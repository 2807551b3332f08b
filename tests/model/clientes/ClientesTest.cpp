// Customers, branches, customer-branch links and the customer facade.
#include "Cenario.h"

#include "model/clientes/Clientes.h"
#include "model/customerbranches/ClientesFiliais.h"
#include "model/customercontroller/controladorCliente.h"
#include "model/filiais/Filiais.h"

#include <functional>
#include <memory>

namespace {

using clientestest::Cenario;

// Unpacks a packet into plain lists, one per row, with the values in the order of colunas, ready
// for EXPECT_EQ. An empty packet gives an empty list.
QList<QVariantList> linhas(const QVariant &pacote, const QStringList &colunas)
{
    // A local data set keeps the check independent of the module, whose own set may already be
    // closed when the packet is read.
    ds::DataSet cds;
    cds.setData(pacote.value<ds::DataPacket>());
    QList<QVariantList> out;
    for (int i = 0; i < cds.recordCount(); ++i) {
        QVariantList l;
        for (const QString &c : colunas)
            l << ds::toVariant(cds.rowAt(i).value(c));
        out << l;
    }
    return out;
}

class Clientes : public Cenario
{
protected:
    // Joins each row with '|'. Nulls become "<null>" so that they cannot be mistaken for empty
    // text. Values pass through the ds conversions and so appear in the application's text form:
    // 1000.50 is compared as "1000.5" and dates as dd/MM/yyyy.
    QStringList texto(const QString &sql)
    {
        QStringList out;
        for (const QVariantList &l : testsupport::rows(banco(), sql)) {
            QStringList campos;
            for (const QVariant &v : l)
                campos << (v.isNull() ? QStringLiteral("<null>") : ds::toText(ds::fromVariant(v)));
            out << campos.join(u'|');
        }
        return out;
    }
};

TEST_F(Clientes, LoadFilesThroughImportaCarga)
{
    struct Carga
    {
        const char *tabela;
        // A factory instead of a ready object, so each entity is created only when its turn comes
        // in the loop and can be handled through the common base type.
        std::function<std::unique_ptr<EntidadeGenerica>()> novo;
        QStringList linhas;
        QString consulta;
        QStringList esperado;
    };
    // The order matters: the CLIENTEFILIAL line links customer 1 to branch 3, which the two
    // earlier entries load. Each line is checked column by column through its query; for example
    // the branch code "00042" is stored as "42", and the surplus last field "sobra" of the
    // customer line shows up in none of the columns read.
    const std::vector<Carga> cargas = {
        {"CLIENTE", [] { return std::make_unique<Cliente>(); },
         {QStringLiteral("1|C001|Drogaria Um|Um Ltda|0|0|1|0|123|IE|IM|Rua A|sala 2|10|Campinas|Centro|13000|SP|1999|"
                         "desc|01/01/2025|01/01/1900|AL-9|Varejo|Farmacia|1000.50|200.25|01/03/2024 10:00:00|1|7|12|3|0|1|0|sobra")},
         QStringLiteral("SELECT CODCLIENTE, CODCLIENTEFORNEC, NOME, RAZAOSOCIAL, FLAGPESQUISADESCONTO, CNPJ, COMPLEMENTO,"
                        " ESTADO, DATAALVARAPSICOTROPICO, DATAALVARAENTORPECENTE, NUMEROALVARA, RAMOATIVIDADE, LIMITECREDITO,"
                        " CREDITOUTILIZADO, CODCOMPANY, CODREPRESENTANTE, REDE, NIVEL, EXIBIRESTOQUE, REMOVIDO, FLAGDESCONTO"
                        " FROM CLIENTE"),
         {QStringLiteral("1|C001|Drogaria Um|Um Ltda|1|123|sala 2|SP|01/01/2025|01/01/1900|AL-9|Farmacia|1000.5|200.25|1|7|12|3|1|0|0")}},
        {"FILIAL", [] { return std::make_unique<Filial>(); },
         {QStringLiteral("3|00042|Filial Sul|99|1|Ana|1234|RS|01/03/2024|0|1|2|4")},
         QStringLiteral("SELECT CODFILIAL, CODFILIALFORNEC, NOME, CNPJ, SISTEMAFATURAMENTO, UF, CODCOMPANY, CODGRUPOESTOQUE,"
                        " CODGRUPOPRECO FROM FILIAL"),
         {QStringLiteral("3|42|Filial Sul|99|1|RS|1|2|4")}},
        {"CLIENTEFILIAL", [] { return std::make_unique<ClienteFilial>(); },
         {QStringLiteral("5|1|3|CF5|01/03/2024|1")},
         QStringLiteral("SELECT CODCLIENTEFILIAL, CODCLIENTE, CODFILIAL, CODCLIENTEFILIALFORNEC, FILIALPADRAO FROM CLIENTEFILIAL"),
         {QStringLiteral("5|1|3|CF5|1")}},
    };
    // The format is global state and has to be set before the import, because the amounts in the
    // customer line are written with a point.
    core::RegionalFormat::current().decimalSeparator = u'.';   // as the load driver sets it
    for (const Carga &c : cargas) {
        // Adds the table name to any failure message, since all three loads run through the same
        // lines.
        SCOPED_TRACE(c.tabela);
        auto e = c.novo();
        // Stops the test at the first failed load, as later entries refer to rows loaded earlier,
        // and prints the import log as the reason.
        ASSERT_EQ(importa(*e, arquivoCarga(QLatin1String(c.tabela) + QStringLiteral("_D"), c.linhas)), 0)
            << logImportacao().toStdString();
        EXPECT_EQ(texto(c.consulta), c.esperado);
    }
    Cliente cli(1);
    // The balance is derived, not loaded: 1000.50 - 200.25 = 800.25, written as 80025 with two
    // decimals. Cliente(1) loads the customer by key in its constructor.
    EXPECT_EQ(cli.getSaldoUtilizado(), core::Money::fromScaled(80025, 2));
    EXPECT_EQ(cli.getDataAlvaraPsicotropico(), QDate(2025, 1, 1));
}

TEST_F(Clientes, ABranchCodeWithLettersRejectsTheLine)
{
    Filial f;
    // The load above turns "00042" into 42; "A42" has no such numeric form. The result is -1 and
    // the whole line is left out, not stored with an altered code.
    EXPECT_EQ(importa(f, arquivoCarga(QStringLiteral("FILIAL_D"),
                                      {QStringLiteral("3|A42|Filial Sul|99|1|Ana|1234|RS|01/03/2024|0|1|2|4")})),
              -1);
    EXPECT_EQ(contar(QStringLiteral("FILIAL")), 0);
}

TEST_F(Clientes, CustomerLookUps)
{
    // Covers the special cases together: -1 is the placeholder entry, 0 an ordinary row with a low
    // code, and 3 is marked as removed. Customer 2 is inserted before 1 so that ordering can be
    // seen.
    cliente(-1, QStringLiteral("SELECIONE UM CLIENTE"));
    cliente(0, QStringLiteral("Zero"));
    cliente(2, QStringLiteral("Beta"));
    cliente(1, QStringLiteral("Alfa"), 0, {{QStringLiteral("FLAGDESCONTO"), 1}});
    cliente(3, QStringLiteral("Removido"), 1,
            {{QStringLiteral("FLAGDESCONTO"), 1}, {QStringLiteral("CATEGORIALISTAPRECO"), QStringLiteral("A")}});
    Cliente c;
    // An object that has loaded nothing already holds usable defaults, and the permit date among
    // them is the current day, not a null.
    EXPECT_EQ(c.getCodCliente(), -1);
    EXPECT_EQ(c.getNome(), QStringLiteral("Escolha o Cliente"));
    EXPECT_EQ(c.getCnpj(), QStringLiteral("-1"));
    EXPECT_EQ(c.getEstado(), QStringLiteral("0"));
    EXPECT_EQ(c.getRede(), 9999);
    EXPECT_EQ(c.getDataAlvaraEntorpecente(), QDate::currentDate());

    EXPECT_EQ(c.recuperarCliente(-1), 1);
    EXPECT_EQ(c.getNome(), QStringLiteral("SELECIONE UM CLIENTE"));
    EXPECT_EQ(c.recuperarCliente(3), 0);   // removed
    EXPECT_EQ(c.getFlagDesconto(3), 1);    // still read here
    EXPECT_EQ(c.getFlagDesconto(9), 0);
    // Like getFlagDesconto, this query still returns a removed customer. The seed gives no
    // CONDICAOPAGAMENTO, and the packet shows 0 for it.
    EXPECT_EQ(linhas(c.getClientesSAP(3), {QStringLiteral("CATEGORIALISTAPRECO"), QStringLiteral("CONDICAOPAGAMENTO")}),
              (QList<QVariantList>{{QStringLiteral("A"), 0}}));
    EXPECT_FALSE(CriaDmClientes().sqlClientesSAP.cds.isActive());

    // true includes the placeholder, giving -1, 0, 1 and 2; false leaves it out and gives 0, 1 and
    // 2. Customer 3 is in neither list because it is removed. Both calls load the first row into
    // the object.
    EXPECT_EQ(c.recuperarListaClientes(true), 4);
    EXPECT_EQ(c.getCodCliente(), -1);
    EXPECT_EQ(c.recuperarListaClientes(false), 3);
    EXPECT_EQ(c.getCodCliente(), 0);
    EXPECT_EQ(c.quantidade(), 3);
    // Returns the position in the list counted from 1, not a customer code: row 2 of 0, 1, 2 is
    // customer 1, "Alfa".
    EXPECT_EQ(c.proximo(), 2);
    EXPECT_EQ(c.getNome(), QStringLiteral("Alfa"));
    c.anterior();
    EXPECT_EQ(c.getCodCliente(), 0);
    // Matches the start of the name and returns the row's position, so "Be" finds Beta at 3. A
    // miss returns the unchanged current position, so the 3 for "be" below is not a hit; empty
    // text gives 0.
    EXPECT_EQ(c.buscarCliente(QStringLiteral("Be"), 0), 3);
    EXPECT_EQ(c.buscarCliente(QStringLiteral("be"), 0), 3);   // case-sensitive: no move
    EXPECT_EQ(c.buscarCliente(QStringLiteral("Alf"), 0), 2);
    EXPECT_EQ(c.buscarCliente(QString(), 0), 0);
    EXPECT_EQ(c.recontarQtdeCliente(), 3);
    EXPECT_EQ(c.recuperarClienteCodFornecedor(QStringLiteral("C2")), 1);
    EXPECT_EQ(c.getNome(), QStringLiteral("Beta"));

    // The placeholder comes first and the others follow by name, although 0 is the lowest code.
    // Codes 1 and 2 get the supplier code as a prefix, while -1 and 0 show the bare name. The
    // removed customer 3 is absent.
    EXPECT_EQ(linhas(c.getClientesConcatenado(), {QStringLiteral("CODCLIENTE"), QStringLiteral("NOMECONCATENADO")}),
              (QList<QVariantList>{{-1, QStringLiteral("SELECIONE UM CLIENTE")},
                                   {1, QStringLiteral("C1 - Alfa")},
                                   {2, QStringLiteral("C2 - Beta")},
                                   {0, QStringLiteral("Zero")}}));
    EXPECT_FALSE(CriaDmClientes().sqlClientesConcatenado.cds.isActive());
}

TEST_F(Clientes, WritersOfTheCustomer)
{
    Cliente c;
    c.setCodCliente(5);
    c.setNome(QStringLiteral("Nova"));
    c.setCodClienteFornec(QStringLiteral("C5"));
    EXPECT_EQ(c.adicionarCliente(), -1);   // the customer list is closed
    // Finds no customer 5 but leaves the list open, which adicionarCliente needs. A failed look-up
    // does not touch the object, so the values set above are still there to be saved.
    c.recuperarCliente(5);
    EXPECT_EQ(c.adicionarCliente(), 0);
    // Fields that were never set are stored with the object's defaults, CNPJ "-1" and network
    // 9999, and the update date is the day of the run.
    EXPECT_EQ(texto(QStringLiteral("SELECT NOME, CNPJ, REDE, CAST(DATAATUALIZACAO AS DATE) FROM CLIENTE")),
              QStringList{QStringLiteral("Nova|-1|9999|") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))});
    Cliente outro;
    EXPECT_EQ(outro.alterar(), 0);   // -1 is not there
    c.setCidade(QStringLiteral("Outra"));
    EXPECT_EQ(c.alterar(), 1);
    // A fresh object reads the city back from the database, which shows that the change was saved
    // and not merely kept in c.
    EXPECT_EQ(Cliente(5).getCidade(), QStringLiteral("Outra"));
    // The result is 0 whether or not the customer existed, so the row count below is what proves
    // the deletion.
    EXPECT_EQ(c.removerCliente(9), 0);
    EXPECT_EQ(c.removerCliente(5), 0);
    EXPECT_EQ(contar(QStringLiteral("CLIENTE")), 0);
}

TEST_F(Clientes, ExpiredPermits)
{
    const QDate ontem = hoje().addDays(-1), amanha = hoje().addDays(1);
    const auto alvaras = [](const QVariant &psico, const QVariant &entorp) {
        return QVariantMap{{QStringLiteral("DATAALVARAPSICOTROPICO"), psico},
                           {QStringLiteral("DATAALVARAENTORPECENTE"), entorp}};
    };
    cliente(-1, QStringLiteral("SELECIONE"), 0, alvaras(QDate(1900, 1, 1), QDate(1900, 1, 1)));
    cliente(1, QStringLiteral("Valido"), 0, alvaras(amanha, hoje()));
    cliente(2, QStringLiteral("Entorpecente vencido"), 0, alvaras(amanha, ontem));
    cliente(3, QStringLiteral("Sem data"), 0, alvaras(QVariant(), QVariant()));
    cliente(4, QStringLiteral("Sem alvara"), 0, alvaras(QDate(1900, 1, 1), amanha));
    cliente(5, QStringLiteral("Removido"), 1, alvaras(ontem, ontem));
    Cliente c;
    // Customers 2 and 4 count: 2 has a date of yesterday, 4 has 01/01/1900. Not counted are 1,
    // because a permit ending today is still valid, 3, because its dates are null, 5, because it
    // is removed, and the placeholder -1 despite its 1900 dates.
    EXPECT_EQ(c.alvarasVencidos(), 2);
    EXPECT_EQ(c.getCodCliente(), 4);   // one row on
    testsupport::exec(banco(), QStringLiteral("DELETE FROM CLIENTE WHERE CODCLIENTE = 4"));
    // With two rows the call ended on the second, customer 4. With one row left there is nowhere
    // further to go, so the object holds customer 2.
    EXPECT_EQ(c.alvarasVencidos(), 1);
    EXPECT_EQ(c.getCodCliente(), 2);   // the only one
}

TEST_F(Clientes, NetworksRepresentativesAndResponses)
{
    // City, company name and name are chosen so that the orders can be told apart: by city Y
    // before Z gives 2, 1; by company name A before B gives 1, 2; by name A before B gives 2, 1
    // again.
    cliente(1, QStringLiteral("B"), 0, {{QStringLiteral("REDE"), 20}, {QStringLiteral("CODREPRESENTANTE"), 7},
                                         {QStringLiteral("CIDADE"), QStringLiteral("Z")},
                                         {QStringLiteral("RAZAOSOCIAL"), QStringLiteral("A")}});
    cliente(2, QStringLiteral("A"), 0, {{QStringLiteral("REDE"), 10}, {QStringLiteral("CODREPRESENTANTE"), 7},
                                         {QStringLiteral("CIDADE"), QStringLiteral("Y")},
                                         {QStringLiteral("RAZAOSOCIAL"), QStringLiteral("B")}});
    cliente(3, QStringLiteral("C"), 0, {{QStringLiteral("REDE"), 20}});
    cliente(4, QStringLiteral("D"), 1, {{QStringLiteral("REDE"), 30}});
    inserir(QStringLiteral("REPRESENTANTE"), {{QStringLiteral("CODREPRESENTANTE"), 7}, {QStringLiteral("NOME"), QStringLiteral("Rep")}});
    Cliente c;
    // Networks are counted once each: customers 1 and 3 share 20, customer 2 has 10, and 30
    // belongs only to a removed customer, so two remain, in ascending order.
    EXPECT_EQ(c.listarRedes(), 2);
    EXPECT_EQ(linhas(c.getDataRede(), {QStringLiteral("REDE")}), (QList<QVariantList>{{10}, {20}}));
    // Takes the network from the current row of the list, here the first one, so informacaoRede
    // gives 10.
    EXPECT_EQ(c.setaRede(), 0);
    EXPECT_EQ(c.informacaoRede(), 10);

    // Keeps only the customer codes, so the checks below compare which rows came back and in what
    // order.
    const auto codigos = [&](const QVariant &p) {
        QList<int> out;
        for (const QVariantList &l : linhas(p, {QStringLiteral("CODCLIENTE")}))
            out << l[0].toInt();
        return out;
    };
    EXPECT_EQ(c.buscarClienteRepresentantes(0), 2);
    EXPECT_EQ(codigos(c.getDataClienteRepresentante()), (QList<int>{2, 1}));   // by city
    EXPECT_EQ(c.buscarClienteRepresentantes(1), 2);
    EXPECT_EQ(codigos(c.getDataClienteRepresentante()), (QList<int>{1, 2}));   // by company name
    EXPECT_EQ(c.buscarClienteRepresentantes(2), 2);
    EXPECT_EQ(codigos(c.getDataClienteRepresentante()), (QList<int>{2, 1}));   // by name
    EXPECT_EQ(c.getCodCliente(), 2);
    // The second argument selects the same order as above, 1 being by company name. With 0 as the
    // first argument both customers of representative 7 are still returned, so 0 does not narrow
    // the list.
    EXPECT_EQ(c.buscarClienteporRepresentante(0, 1), 2);
    EXPECT_EQ(codigos(c.getDataClienteRepresentante()), (QList<int>{1, 2}));
    EXPECT_EQ(linhas(c.getDataClienteRepresentante(), {QStringLiteral("REPRESENTANTENOME")})[0][0].toString(),
              QStringLiteral("Rep"));
    EXPECT_EQ(c.buscaClientesRede(20), 0);   // no bills yet
    EXPECT_EQ(c.buscarClientesRetorno(), 0);
}

TEST_F(Clientes, DerivedTableOfAllowedConditions)
{
    cliente(1, QStringLiteral("Um"));
    filial(3, QStringLiteral("Tres"));
    clienteFilial(1, 1, 3, 1);
    tipo(5, QStringLiteral("Cinco"));
    forma(7, QStringLiteral("Sete"));
    forma(8, QStringLiteral("Global"), 1);
    // Both modes get the same links, so the type of mode 8 is the only thing that can set it apart
    // later. f serves as link key and as mode code, which keeps the keys unique within each table.
    for (int f : {7, 8}) {
        ligar(QStringLiteral("CLIENTEFORMADECOMPRA"), QStringLiteral("CODCLIENTEFORMADECOMPRA"), f,
              QStringLiteral("CODCLIENTE"), 1, QStringLiteral("CODFORMADECOMPRA"), f);
        ligar(QStringLiteral("FILIALFORMADECOMPRA"), QStringLiteral("CODFILIALFORMADECOMPRA"), f,
              QStringLiteral("CODFILIAL"), 3, QStringLiteral("CODFORMADECOMPRA"), f);
        ligar(QStringLiteral("FORMADECOMPRATIPOFATURAMENTO"), QStringLiteral("CODFORMADECOMPRATIPOFAT"), f,
              QStringLiteral("CODFORMADECOMPRA"), f, QStringLiteral("CODTIPOFATURAMENTO"), 5);
    }
    ligar(QStringLiteral("CLIENTETIPOFATURAMENTO"), QStringLiteral("CODCLIENTETIPOFATURAMENTO"), 1,
          QStringLiteral("CODCLIENTE"), 1, QStringLiteral("CODTIPOFATURAMENTO"), 5);
    ligar(QStringLiteral("FILIALTIPOFATURAMENTO"), QStringLiteral("CODFILIALTIPOFATURAMENTO"), 1,
          QStringLiteral("CODFILIAL"), 3, QStringLiteral("CODTIPOFATURAMENTO"), 5);
    Cliente c;
    // Nothing is found yet although all the links exist: the search reads the derived table, which
    // stays empty until atualizarClienteFilialFCompraTFat fills it.
    EXPECT_EQ(c.buscarClienteFilialFCompraTFat(1), 0);
    EXPECT_EQ(c.atualizarClienteFilialFCompraTFat(), 0);
    // One customer x one branch x two modes x one billing type = 2 rows. The global mode is
    // therefore stored and is left out only by the search.
    EXPECT_EQ(contar(QStringLiteral("CLIENTEFILIALFCOMPRATFAT")), 2);
    EXPECT_EQ(c.buscarClienteFilialFCompraTFat(1), 1);   // the global mode is left out
    EXPECT_EQ(c.getNome(), QStringLiteral("Um"));
    EXPECT_EQ(c.atualizarClienteFilialFCompraTFat(), 0);   // rebuilt, not added to
    EXPECT_EQ(contar(QStringLiteral("CLIENTEFILIALFCOMPRATFAT")), 2);
}

TEST_F(Clientes, BranchesOfACustomer)
{
    cliente(1, QStringLiteral("Um"), 0, {{QStringLiteral("ESTADO"), QStringLiteral("RS")}});
    cliente(2, QStringLiteral("Sem filiais"));
    filial(-1, QStringLiteral("SELECIONE UMA FILIAL"));
    filial(3, QStringLiteral("Tres"), QStringLiteral("SP"));
    filial(4, QStringLiteral("Quatro"), QStringLiteral("RS"));
    filial(5, QStringLiteral("Cinco"), QStringLiteral("MG"));
    clienteFilial(1, 1, 3);
    clienteFilial(2, 1, 4, 1);
    // Removes the rates already in the table so that the rows per category counted below depend
    // only on the three added here.
    testsupport::exec(banco(), QStringLiteral("DELETE FROM ESTADOALIQUOTAICMS"));   // the reference rates
    estado(1, QStringLiteral("RS"), QStringLiteral("A"), 1700);
    estado(2, QStringLiteral("RS"), QStringLiteral("B"), 1200);
    estado(3, QStringLiteral("SP"), QStringLiteral("A"), 1800);
    Filial f;
    EXPECT_EQ(f.getFilialPadrao(), 0);
    // With true the placeholder branch -1 is added, so even a customer without branches gets one
    // row; without it the same customer gets 0.
    EXPECT_EQ(f.dadosFilialPorCliente(2, true), 1);
    EXPECT_EQ(f.getCodFilial(), -1);
    EXPECT_EQ(f.dadosFilialPorCliente(2), 0);

    // The default branch first, once per category of its state.
    EXPECT_EQ(f.dadosFilialPorCliente(1, true), 4);
    // Branch 4 is in RS, which has categories A and B, and appears twice; branch 3 is in SP, which
    // has only A, and appears once. With the placeholder that makes 4 rows. Branch 5 is missing
    // because no link leads to it.
    EXPECT_EQ(linhas(f.getDataClienteFilial(), {QStringLiteral("CODFILIAL"), QStringLiteral("FILIALPADRAO"),
                                                QStringLiteral("CATEGORIALISTAPRECO")}),
              (QList<QVariantList>{{-1, 0, QStringLiteral("0")},
                                   {4, 1, QStringLiteral("A")},
                                   {4, 1, QStringLiteral("B")},
                                   {3, 0, QStringLiteral("A")}}));
    EXPECT_EQ(f.dadosFilialPorCliente(1), 3);
    EXPECT_EQ(f.getCodFilial(), 4);
    EXPECT_EQ(f.getFilialPadrao(), 1);
    // The cast selects the overload that takes a position in the list. 2 is a valid position among
    // the three rows although no branch has that code, and 9 is past the end, so it gives 0.
    EXPECT_EQ(f.dadosFilial(static_cast<unsigned short>(2)), 1);
    EXPECT_EQ(f.dadosFilial(static_cast<unsigned short>(9)), 0);

    EXPECT_EQ(f.dadosFilialPorCliente(1, 5), 0);
    EXPECT_EQ(f.dadosFilialPorCliente(1, 3), 1);
    EXPECT_EQ(f.getNome(), QStringLiteral("Tres"));
    EXPECT_EQ(f.getFilialPadrao(), 0);

    // Three outcomes: 1 for the default branch, 0 for a linked branch that is not the default, and
    // -1 when customer and branch are not linked. A plain true/false test would treat -1 as yes.
    EXPECT_EQ(f.retornaSeEFilialPadrao(1, 4), 1);
    EXPECT_EQ(f.retornaSeEFilialPadrao(1, 3), 0);
    EXPECT_EQ(f.retornaSeEFilialPadrao(1, 5), -1);
    // Two rows for a single default branch, again one per category of RS. Code that expects
    // exactly one row here would be wrong.
    EXPECT_EQ(linhas(f.buscaFilialPadrao(1), {QStringLiteral("FILIALPADRAO"), QStringLiteral("ICMS")}).size(), 2);
    EXPECT_TRUE(linhas(f.buscaFilialPadrao(2), {QStringLiteral("FILIALPADRAO")}).isEmpty());
}

TEST_F(Clientes, BranchList)
{
    filial(-1, QStringLiteral("SELECIONE UMA FILIAL"));
    filial(3, QStringLiteral("Tres"));
    Filial f;
    EXPECT_EQ(f.exibirFiliais(), 2);
    EXPECT_EQ(f.getCodFilial(), -1);
    EXPECT_EQ(f.quantidade(), 2);
    // This filtered list and the look-ups by code after it do not replace the list opened by
    // exibirFiliais: the walk below still goes over two rows, -1 and then 3.
    EXPECT_EQ(f.exibirFiliaisDiferentes(-1), 1);
    EXPECT_TRUE(f.dadoFilial(3));
    EXPECT_FALSE(f.dadoFilial(9));
    EXPECT_EQ(f.primeira(), 1);
    EXPECT_EQ(f.proxima(), 2);
    EXPECT_EQ(f.getCodFilial(), 3);
    // Stepping past the last row returns 0, which cannot be confused with a position because
    // positions start at 1.
    EXPECT_EQ(f.proxima(), 0);
    EXPECT_TRUE(f.Eof());
    EXPECT_EQ(f.quantidadeBuscada(), 2);

    Filial nova;
    nova.setCodFilial(4);
    nova.setNome(QStringLiteral("Quatro"));
    nova.setCodFilialFornec(QStringLiteral("4"));
    // Had this call stored branch 4, adcionarFilial below would return -1 for an existing key. The
    // two similarly named methods are therefore not interchangeable.
    EXPECT_EQ(nova.adicionar(), 0);   // no effect
    EXPECT_EQ(nova.remover(), 0);
    EXPECT_EQ(nova.adcionarFilial(), 0);
    EXPECT_EQ(Filial(4).getNome(), QStringLiteral("Quatro"));
    EXPECT_EQ(nova.adcionarFilial(), -1);   // the key exists
    EXPECT_EQ(contar(QStringLiteral("FILIAL")), 3);
}

TEST_F(Clientes, CustomerBranchLinks)
{
    cliente(1, QStringLiteral("Um"));
    cliente(2, QStringLiteral("Dois"));
    filial(3, QStringLiteral("Tres"));
    filial(4, QStringLiteral("Quatro"));
    ClienteFilial l;
    EXPECT_EQ(l.quantidade(), -1);
    clienteFilial(10, 1, 3);
    clienteFilial(11, 1, 4);
    clienteFilial(12, 2, 3);
    // Returns the number of links, while recuperarListaFilial below returns 0 even though it finds
    // two. After that call the count has to be taken from the data set.
    EXPECT_EQ(l.recuperarListaCliente(1), 2);
    EXPECT_EQ(l.getCodClienteFilial(), 10);
    EXPECT_EQ(l.recuperarListaFilial(3), 0);
    EXPECT_EQ(l.getCurrentCds()->recordCount(), 2);
    // The arguments are branch and then customer, the reverse of the order in the fixture's
    // clienteFilial: this finds link 11, between customer 1 and branch 4.
    EXPECT_EQ(l.recuperarClienteFilial(4, 1), 0);
    EXPECT_EQ(l.getCurrentCds()->recordCount(), 1);
    // 0 lists all three links instead of looking for a branch 0. ultimo then loads the last of
    // them, link 12 of customer 2.
    EXPECT_EQ(l.recuperarClienteFilial(0), 0);
    EXPECT_EQ(l.ultimo(), 0);
    EXPECT_EQ(l.getCodCliente(), 2);
    EXPECT_EQ(l.quantidade(), 3);
    EXPECT_EQ(l.adicionarClienteFilial(), 0);
    EXPECT_EQ(l.atualizarClienteFilial(), 0);
}

TEST_F(Clientes, TheFacadeForwardsToTheLastCustomerMade)
{
    cliente(1, QStringLiteral("Um"));
    cliente(2, QStringLiteral("Dois"));
    controladorCliente a;
    EXPECT_EQ(a.recuperarCliente(2), 1);
    EXPECT_EQ(a.cliente().getNome(), QStringLiteral("Dois"));
    controladorCliente b;   // replaces the package's customer
    // The customer belongs to the package and not to the facade, so creating b also resets what a
    // returns, and customer 2 loaded through a is gone. The tests call cliente() afresh each time
    // instead of keeping a reference.
    EXPECT_EQ(a.cliente().getCodCliente(), -1);
    EXPECT_EQ(&a.cliente(), &b.cliente());
    EXPECT_EQ(b.recuperarListaClientes(), 2);
    EXPECT_EQ(b.qtdeCliente(), 2);
    EXPECT_EQ(b.proximo(), 2);
    EXPECT_EQ(a.cliente().getCodCliente(), 2);
    b.anterior();
    EXPECT_EQ(b.cliente().getCodCliente(), 1);
    EXPECT_EQ(b.buscarCliente(QStringLiteral("Do"), 0), 2);
    b.cliente().setNome(QStringLiteral("Um novo"));
    // Loading customer 1 copies the row over the object, so a name set before it is lost. It has
    // to be set again between the look-up and AtualizarCliente.
    b.recuperarCliente(1);
    b.cliente().setNome(QStringLiteral("Um novo"));
    EXPECT_EQ(b.AtualizarCliente(), 1);
    EXPECT_EQ(Cliente(1).getNome(), QStringLiteral("Um novo"));
    EXPECT_EQ(b.removerCliente(2), 0);
    EXPECT_EQ(contar(QStringLiteral("CLIENTE")), 1);
    controladorCliente c;
    EXPECT_EQ(c.recuperarListaClientes(), 1);   // copies customer 1 into the object
    EXPECT_EQ(c.adicionarCliente(), -1);         // so its key exists
    // Only the key changes; the other fields are still those copied from customer 1. Adding
    // therefore creates a duplicate under code 6, which is why its name is "Um novo".
    c.cliente().setCodCliente(6);
    EXPECT_EQ(c.adicionarCliente(), 0);
    EXPECT_EQ(Cliente(6).getNome(), QStringLiteral("Um novo"));
}

} // namespace
