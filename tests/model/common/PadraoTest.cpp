// The entity package pattern, through a small package of table STATUSPEDIDO.
#include "model/common/EntidadeModelo.h"
#include "model/common/Sql.h"
#include "model/common/ModelTestFixture.h"

namespace {

using model::Sim;

// The data module behind Status: three query triples and the command that finds the highest key.
// Status objects work on the one instance CriaDmStatus() returns, while a module built directly,
// as in the last fixture test, has data sets of its own.
struct DmStatus : model::ModuloDados
{
    DmStatus();
    model::Triplo sqlStatus;
    model::Triplo sqlFaixas;
    model::Triplo sqlImportacao;
    model::Comando qryMaximo;
};

// Declared this early because Status takes the function as a template argument. Status must in
// turn be complete before the constructor of DmStatus, which builds its SELECT from the column
// list.
DmStatus &CriaDmStatus();

// Each entry gives the column, the stem of the member and its accessors, and the kind that
// converts it: CODSTATUSPEDIDO becomes m_Codigo, getCodigo() and setCodigo(). The order counts,
// because it is the order of the SELECT and of the fields in a load line.
#define Q_STATUS_COLUMNS(X)                 \
    X(CODSTATUSPEDIDO, Codigo, Inteiro)     \
    X(DESCRICAO, Descricao, Texto)          \
    X(DATAATUALIZACAO, Atualizacao, DataHora)

// A thin entity whose methods pick a triple and a key and leave the work to the base class. Its
// column fields belong to the object, but the data sets and their cursor belong to the shared
// module, so a look-up by one object moves the others too.
class Status : public model::Entidade<Status, CriaDmStatus>
{
    Q_MODEL_COLUMNS(Status, "STATUSPEDIDO", Q_STATUS_COLUMNS)

public:
    Status()
    {
        m_Codigo = -1;
        setImportacao(m_dm.sqlImportacao, "STATUSPEDIDO");
        usar(m_dm.sqlStatus);
    }

    // Returns the number of rows found, so 0 means no such key, but the data set is left open
    // either way.
    int dadosStatus(int codigo) { return pesquisar(m_dm.sqlStatus, {{"P_CODSTATUSPEDIDO", codigo}}); }
    // Only the flag is set. The key parameter stays null and its comparison selects nothing by
    // itself.
    int listarStatus() { return pesquisar(m_dm.sqlStatus, {{"P_TODOS", Sim}}); }
    // Returns 0 when the row is added and -1 when it is refused or the data set is closed.
    int adicionarStatus() { return adicionarEm(m_dm.sqlStatus); }
    // The row is found by the key the object holds now, so setCodigo() decides which one changes.
    // The result is 1 for a saved row and 0 when there is none.
    int alterarStatus() { return alterarEm(m_dm.sqlStatus, {"P_CODSTATUSPEDIDO", m_Codigo}); }
    int removerStatus() { return removerEm(m_dm.sqlStatus, {"P_CODSTATUSPEDIDO", m_Codigo}); }
    // The four moves return the position counted from 1, or 0 when the data set is closed or
    // empty, and copy the row reached into the object's fields.
    int primeiro() { return navegar(m_dm.sqlStatus, model::Movimento::Primeiro); }
    int proximo() { return navegar(m_dm.sqlStatus, model::Movimento::Proximo); }
    int ultimo() { return navegar(m_dm.sqlStatus, model::Movimento::Ultimo); }
    int anterior() { return navegar(m_dm.sqlStatus, model::Movimento::Anterior); }
};

// The first triple names its table and key column; Faixas gives neither and serves only look-ups
// here. In Faixas each range has its own flag, and P_COD stands at two places: with 1 it finds row
// 1 and also row 101, since 101 - 100 = 1.
DmStatus::DmStatus()
    : sqlStatus(triplo(QStringLiteral("Status"),
                       model::selectDe<Status>() + QStringLiteral(" WHERE ")
                           + model::sql::chaveOuTodos(QStringLiteral("CODSTATUSPEDIDO"), QStringLiteral("P_CODSTATUSPEDIDO"))
                           + QStringLiteral(" ORDER BY CODSTATUSPEDIDO"),
                       {QStringLiteral("STATUSPEDIDO"), {QStringLiteral("CODSTATUSPEDIDO")}}))
    , sqlFaixas(triplo(QStringLiteral("Faixas"),
                       QStringLiteral("SELECT CODSTATUSPEDIDO FROM STATUSPEDIDO WHERE ")
                           + model::sql::ramo(QStringLiteral("CODSTATUSPEDIDO < 100"), QStringLiteral("P_BAIXOS"))
                           + QStringLiteral(" OR ")
                           + model::sql::ramo(QStringLiteral("CODSTATUSPEDIDO >= 100"), QStringLiteral("P_ALTOS"))
                           + QStringLiteral(" OR CODSTATUSPEDIDO = :P_COD OR CODSTATUSPEDIDO - 100 = :P_COD")
                           + QStringLiteral(" ORDER BY CODSTATUSPEDIDO")))
    , sqlImportacao(importacao({QStringLiteral("dspStatusImportacao"), QStringLiteral("cdsStatusImportacao")},
                               QStringLiteral("STATUSPEDIDO")))
    , qryMaximo(model::sql::maximo(QStringLiteral("STATUSPEDIDO"), QStringLiteral("CODSTATUSPEDIDO")))
{
}

// Supplies the body of the accessor declared above; repeated calls return the same module.
Q_MODEL_DATA_MODULE(DmStatus, CriaDmStatus)

class Padrao : public modeltest::ModelTest
{
protected:
    // Inserts straight into the table, past the entity and its data sets, so a data set that is
    // already open has to be opened again to show the rows. Row 2 gets the description "S2".
    void linhas(std::initializer_list<int> codigos)
    {
        for (int c : codigos)
            testsupport::insert(banco(), QStringLiteral("STATUSPEDIDO"),
                            {{QStringLiteral("CODSTATUSPEDIDO"), c}, {QStringLiteral("DESCRICAO"), QStringLiteral("S%1").arg(c)}});
    }

    // Column 0 is the code in both SELECTs used with this helper. Rows are read by index, in the
    // order of the query.
    QStringList codigos(const model::Triplo &t)
    {
        QStringList out;
        for (int i = 0; i < t.cds.recordCount(); ++i)
            out << t.cds.rowAt(i).asString(0);
        return out;
    }

    // Asks the database itself, so it shows what was really saved and not what a data set still
    // holds in memory.
    QStringList tabela()
    {
        return testsupport::column(banco(), QStringLiteral("SELECT CODSTATUSPEDIDO || '=' || DESCRICAO FROM STATUSPEDIDO"
                                                       " ORDER BY CODSTATUSPEDIDO"));
    }
};

TEST_F(Padrao, LookUpStylesEnableOnlyTheirBranch)
{
    linhas({1, 2, 101, 102});
    DmStatus &dm = CriaDmStatus();
    // A flag opens its branch only with the value Sim: "S" finds nothing. With no parameters at
    // all they are null, no condition holds, and the result is an empty data set and not the whole
    // table.
    const struct
    {
        const model::Triplo &t;
        model::Parametros p;
        QStringList esperado;
    } casos[] = {
        {dm.sqlStatus, {{"P_CODSTATUSPEDIDO", 2}}, {"2"}},
        {dm.sqlStatus, {{"P_TODOS", Sim}}, {"1", "2", "101", "102"}},
        {dm.sqlStatus, {}, {}},
        {dm.sqlStatus, {{"P_TODOS", "S"}}, {}},
        {dm.sqlFaixas, {{"P_BAIXOS", Sim}}, {"1", "2"}},
        {dm.sqlFaixas, {{"P_ALTOS", Sim}}, {"101", "102"}},
        {dm.sqlFaixas, {{"P_COD", 1}}, {"1", "101"}},   // one value at both places
        {dm.sqlFaixas, {}, {}},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(model::abrir(c.t, c.p), c.esperado.size());
        EXPECT_EQ(codigos(c.t), c.esperado);
    }
    // Every parameter is cleared before the next look-up.
    model::abrir(dm.sqlFaixas, {{"P_BAIXOS", Sim}});
    // Had P_BAIXOS kept its value from the call before, both ranges would match and the count
    // would be 4.
    EXPECT_EQ(model::abrir(dm.sqlFaixas, {{"P_ALTOS", Sim}}), 2);
}

TEST_F(Padrao, NextKeyIsMaxPlusOneAndOneOnAnEmptyTable)
{
    // MAX over no rows is null, which counts as 0 and gives the first key, 1.
    EXPECT_EQ(model::proximoCodigo(CriaDmStatus().qryMaximo), 1);
    linhas({3, 101});
    // Gaps are not filled: keys 3 and 101 give 102, not 4.
    EXPECT_EQ(model::proximoCodigo(CriaDmStatus().qryMaximo), 102);
    // A query that fails is reported as -1, not thrown, so callers have to test for it before
    // using the key.
    EXPECT_EQ(model::proximoCodigo(model::Comando(QStringLiteral("SELECT MAX(X) FROM NAOEXISTE"))), -1);
}

TEST_F(Padrao, ObjectsOfOneEntityShareTheDataModuleAndItsCursor)
{
    linhas({1, 2, 3});
    Status a, b;
    EXPECT_EQ(a.getCurrentDm(), b.getCurrentDm());
    EXPECT_EQ(a.listarStatus(), 3);
    EXPECT_EQ(a.proximo(), 2);
    EXPECT_EQ(a.getCodigo(), 2);
    EXPECT_EQ(b.dadosStatus(3), 1);                 // reopens the shared data set
    EXPECT_EQ(a.getCurrentCds()->recordCount(), 1);
    EXPECT_EQ(a.primeiro(), 1);
    // Object a never asked for key 3. It gets it because primeiro() copies the first row of the
    // data set that b reopened.
    EXPECT_EQ(a.getCodigo(), 3);
    EXPECT_EQ(b.getCodigo(), 3);
}

TEST_F(Padrao, NavigationCopiesTheRowWhileBrowsing)
{
    Status s;
    EXPECT_EQ(s.primeiro(), 0);                     // closed
    EXPECT_EQ(s.listarStatus(), 0);
    EXPECT_EQ(s.proximo(), 0);                      // empty
    // The data set opened on the empty table does not see these rows, hence the second
    // listarStatus() before moving.
    linhas({1, 2, 3});
    s.listarStatus();
    EXPECT_EQ(s.ultimo(), 3);
    EXPECT_EQ(s.getCodigo(), 3);
    EXPECT_EQ(s.proximo(), 3);                      // stays on the last row
    // The third row was current after ultimo() and the refused move, so one step back reaches
    // position 2.
    EXPECT_EQ(s.anterior(), 2);
    EXPECT_EQ(s.getDescricao(), QStringLiteral("S2"));
}

TEST_F(Padrao, WritersGoThroughTheChangeLog)
{
    Status s;
    s.setCodigo(7);
    s.setDescricao(QStringLiteral("sete"));
    s.setAtualizacao(QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
    EXPECT_EQ(s.adicionarStatus(), -1);             // the data set is closed
    EXPECT_TRUE(tabela().isEmpty());

    // Finds nothing, but opens the data set, which adding requires. An empty look-up leaves the
    // object's fields alone: "sete", set before it, is what gets saved.
    EXPECT_EQ(s.dadosStatus(7), 0);
    EXPECT_EQ(s.adicionarStatus(), 0);
    EXPECT_EQ(tabela(), QStringList{QStringLiteral("7=sete")});
    EXPECT_EQ(s.adicionarStatus(), -1);             // the same key again: refused
    EXPECT_EQ(tabela(), QStringList{QStringLiteral("7=sete")});

    s.getCurrentCds()->edit();                      // being edited: nothing done
    s.setCodigo(8);
    // The result is 0, the same as for a successful add, so only the table shows that key 8 was
    // not written.
    EXPECT_EQ(s.adicionarStatus(), 0);
    s.getCurrentCds()->cancel();
    EXPECT_EQ(tabela(), QStringList{QStringLiteral("7=sete")});

    s.setCodigo(7);
    s.setDescricao(QStringLiteral("SETE"));
    // No look-up is needed first: alterarStatus() passes the key itself and overwrites the
    // description with the object's value.
    EXPECT_EQ(s.alterarStatus(), 1);
    s.setCodigo(9);
    EXPECT_EQ(s.alterarStatus(), 0);                // no such row: nothing saved
    EXPECT_EQ(tabela(), QStringList{QStringLiteral("7=SETE")});

    // Removing returns 0 whether or not the row existed, so the table is checked after the second
    // call.
    EXPECT_EQ(s.removerStatus(), 0);                // no row 9
    s.setCodigo(7);
    EXPECT_EQ(s.removerStatus(), 0);
    EXPECT_TRUE(tabela().isEmpty());
}

TEST_F(Padrao, LoadLineThroughTheTableLayout)
{
    Status s;
    // Makes the import data set the current one, so getCurrentCds() no longer returns that of
    // sqlStatus.
    s.getDataSetImportacao();
    ds::DataSet &cds = *s.getCurrentCds();
    EXPECT_EQ(&cds, &CriaDmStatus().sqlImportacao.cds);
    const QStringList linha{QStringLiteral("5"), QStringLiteral("Cinco"), QStringLiteral("02/03/2024 10:20:30"),
                            QStringLiteral("a mais")};
    // The second argument is the index of the last field, not the count: 3 for these four fields.
    // The result is -1 because the data set has no new row to fill.
    EXPECT_EQ(s.setAtributo(linha, 3), -1);         // not inserting

    // The temporary table is created in the layout of STATUSPEDIDO before the import data set is
    // opened. An open data set with 0 rows is enough for append().
    testsupport::exec(banco(), QStringLiteral("EXECUTE PROCEDURE CRIATABELATEMPORARIA('TMP_STATUSPEDIDO', 'STATUSPEDIDO')"));
    EXPECT_EQ(model::abrir(CriaDmStatus().sqlImportacao), 0);
    cds.append();
    EXPECT_EQ(s.setAtributo(linha, 3), 0);          // the field after the layout's is ignored
    const ds::Row r = cds.current();
    EXPECT_EQ(r.asInteger(0), 5);
    EXPECT_EQ(r.asString(1), QStringLiteral("Cinco"));
    EXPECT_EQ(r.asDateTime(2), QDateTime(QDate(2024, 3, 2), QTime(10, 20, 30)));
    // "5X" is refused as a whole; its leading digit is not taken as the code.
    EXPECT_THROW(s.setAtributo({QStringLiteral("5X"), QStringLiteral("x"), QStringLiteral("02/03/2024")}, 2),
                 std::exception);
    EXPECT_THROW(s.setAtributo({QStringLiteral("5"), QStringLiteral("x")}, 1), std::exception);   // too few
    // Drops the unposted row, so nothing is left half inserted in the shared module.
    cds.cancel();
}

TEST_F(Padrao, ImportaCargaLoadsTheFileIntoTheTable)
{
    linhas({1});
    Status s;
    const QString arquivo = arquivoCarga(QStringLiteral("StatusPedido_D"),
                                         {QStringLiteral("1|Um de novo|01/03/2024"),
                                          QStringLiteral("2|'Dois'|01/03/2024 10:00:00|extra")});
    // On failure the import log is printed, as the result code alone does not say which line was
    // refused.
    EXPECT_EQ(importa(s, arquivo), 0) << logImportacao().toStdString();
    EXPECT_EQ(tabela(), QStringList({QStringLiteral("1=Um de novo"), QStringLiteral("2=Dois")}));
}

TEST_F(Padrao, TheColumnListGivesTheSelectAndTheRecordLayout)
{
    // The column names are quoted, the table name is not.
    EXPECT_EQ(model::selectDe<Status>(),
              QStringLiteral("SELECT \"CODSTATUSPEDIDO\", \"DESCRICAO\", \"DATAATUALIZACAO\" FROM STATUSPEDIDO"));
    QStringList nomes;
    for (const model::Coluna<Status> &c : Status::colunas())
        nomes << QLatin1String(c.nome);
    EXPECT_EQ(nomes, QStringList({QStringLiteral("CODSTATUSPEDIDO"), QStringLiteral("DESCRICAO"),
                                  QStringLiteral("DATAATUALIZACAO")}));

    // A record without some of the columns fills only those it has.
    linhas({4});
    Status s;
    s.setDescricao(QStringLiteral("antes"));
    // Faixas selects the code only. Columns are matched by name, so the description keeps the
    // value set before and is not blanked.
    model::abrir(CriaDmStatus().sqlFaixas, {{"P_COD", 4}});
    model::lerColunas(s, CriaDmStatus().sqlFaixas.cds.current());
    EXPECT_EQ(s.getCodigo(), 4);
    EXPECT_EQ(s.getDescricao(), QStringLiteral("antes"));
}

TEST_F(Padrao, TheConnectionKnowsEveryLiveDataModule)
{
    // The shared module is fetched before the list is taken. Were it first created later, the
    // count below could grow by two and not by one.
    DmStatus &pacote = CriaDmStatus();
    const std::vector<entity::DataModule *> antes = DmQuillotra::instance().modules();
    EXPECT_NE(std::find(antes.begin(), antes.end(), &pacote), antes.end());
    {
        // The inner scope sets the lifetime: construction adds the module at the end of the list
        // and destruction takes it out, which the last comparison confirms.
        DmStatus outro;
        const std::vector<entity::DataModule *> durante = DmQuillotra::instance().modules();
        ASSERT_EQ(durante.size(), antes.size() + 1);
        EXPECT_EQ(durante.back(), &outro);
        model::abrir(outro.sqlStatus, {{"P_TODOS", Sim}});
        // With no parameters this finds no rows, yet the data set is active and has to be closed
        // like the other.
        model::abrir(pacote.sqlFaixas);
        DmQuillotra::instance().closeAllDataSets();
        EXPECT_FALSE(outro.sqlStatus.cds.isActive());
        EXPECT_FALSE(pacote.sqlFaixas.cds.isActive());
    }
    EXPECT_EQ(DmQuillotra::instance().modules(), antes);
}

// A kind of one's own: a number kept in a text column.
struct NumeroEmTexto
{
    using Campo = int;
    // The family describes the column, text, while Campo is the type of the member, int. The two
    // differ on purpose here, and both are checked below.
    static constexpr model::Familia familia = model::Familia::Texto;
    // QString::toInt() gives 0 for text that is not a number, so a bad or empty column reads as 0
    // without an error.
    static int ler(const ds::Row &r, int i) { return r.asString(i).toInt(); }
    static void gravar(ds::Field &f, int v) { f.setString(QString::number(v)); }
};

// NumeroEmTexto is found in this namespace; the other kinds come from model::Tipos, which is why
// Registro derives from it.
#define Q_REGISTRO_COLUMNS(X)          \
    X(CODIGO, Codigo, Inteiro)         \
    X(NUMERO, Numero, NumeroEmTexto)   \
    X(PRECO, Preco, Dinheiro)          \
    X(DIA, Dia, Data)                  \
    X(PASTA, Pasta, PastaDos)

// The column list needs no data module: any class with the kinds in scope.
class Registro : model::Tipos
{
    Q_MODEL_COLUMNS(Registro, "REGISTRO", Q_REGISTRO_COLUMNS)
};

TEST(Colunas, KindsConvertBetweenTheRecordAndTheFields)
{
    // A data set defined in memory, with the names of the column list. No database is involved, so
    // a plain TEST without the fixture will do.
    ds::DataSet cds({{QStringLiteral("CODIGO"), ds::FieldType::Integer},
                     {QStringLiteral("NUMERO"), ds::FieldType::Text, 10},
                     {QStringLiteral("PRECO"), ds::FieldType::Money},
                     {QStringLiteral("DIA"), ds::FieldType::Date},
                     {QStringLiteral("PASTA"), ds::FieldType::Text, 40}});
    cds.open();
    Registro escrito;
    escrito.setCodigo(7);
    escrito.setNumero(42);
    escrito.setPreco(core::Money::fromCents(1999));
    escrito.setPasta(QStringLiteral("C:/Pedidos/Ana"));   // the day left invalid
    cds.append();
    // Fills the row that append() began; it is kept only once post() is called.
    model::gravarColunas(escrito, cds);
    cds.post();

    const ds::Row r = cds.current();
    EXPECT_EQ(r.asString(QStringLiteral("NUMERO")), QStringLiteral("42"));
    EXPECT_TRUE(r.isNull(QStringLiteral("DIA")));
    EXPECT_EQ(r.asString(QStringLiteral("PASTA")), QStringLiteral("C:/Pedidos/Ana"));   // written as held

    Registro lido;
    // Starts from a valid day so that the null has something to overwrite. With a fresh object the
    // check for an invalid date would pass even if nothing were read.
    lido.setDia(QDate(2024, 3, 1));
    model::lerColunas(lido, r);
    EXPECT_EQ(lido.getCodigo(), 7);
    EXPECT_EQ(lido.getNumero(), 42);
    EXPECT_EQ(lido.getPreco(), core::Money::fromCents(1999));
    EXPECT_FALSE(lido.getDia().isValid());                           // a null reads as an invalid date
    EXPECT_EQ(lido.getPasta(), QStringLiteral("C:\\Pedidos\\Ana"));   // read with "\"

    // The generic accessors go through the field's type, whatever the column holds.
    const model::Coluna<Registro> &numero = Registro::colunas()[1];
    EXPECT_EQ(numero.familia, model::Familia::Texto);
    EXPECT_FALSE(numero.dinheiro);
    EXPECT_TRUE(Registro::colunas()[2].dinheiro);
    // An integer goes straight into the int member; the text form is used only between the member
    // and the record.
    numero.atribuir(lido, ds::Value(qint64(5)));
    EXPECT_EQ(lido.getNumero(), 5);
    EXPECT_EQ(ds::toInteger(numero.valor(lido)), 5);
    // Gives only the list of columns, without SELECT or a table, for use inside a larger query.
    EXPECT_EQ(model::listaSelect<Registro>(),
              QStringLiteral("\"CODIGO\", \"NUMERO\", \"PRECO\", \"DIA\", \"PASTA\""));
}

} // namespace
