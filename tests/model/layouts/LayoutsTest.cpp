// The layout tables' load entities, the tree nodes and their look-ups.
#include "model/arquivo/Arquivo.h"
#include "model/campo/Campo.h"
#include "model/companylayout/LayoutCompany.h"
#include "model/registro/Registro.h"

#include "model/common/ModelTestFixture.h"

#include <QDateTime>

namespace {

// Every test starts with layouts 10 and 20 stored and nothing below them. Tests that need files,
// records and fields call arvore() themselves, and the load-line test writes the one file its
// record refers to.
class Layouts : public modeltest::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        for (int l : {10, 20})
            insere("LAYOUT", {{"CODLAYOUT", l}, {"NOME", QStringLiteral("L%1").arg(l)}});
    }
    // The std::map compares its keys as pointers, not as text, so its order means nothing. Copying
    // into a QVariantMap orders the columns by name and joins two equal names into one entry.
    void insere(const char *tabela, const std::map<const char *, QVariant> &valores)
    {
        QVariantMap m;
        for (const auto &[k, v] : valores)
            m.insert(QLatin1String(k), v);
        testsupport::insert(banco(), QLatin1String(tabela), m);
    }
    // Files 100 (layout 10, type 1), 101 (layout 10, type 2), 200 (layout 20,
    // type 1); records 1003 and 1001 of file 100, 1500 of 101, 2001 of 200;
    // fields 3, 1 and 2 of record 1001.
    void arvore()
    {
        // Only the first element spells out its type. The braced ones after it take that type by
        // deduction, so the first std::tuple or std::pair of these loops must stay spelled out.
        for (const auto &[arquivo, layout, tipo] : {std::tuple{100, 10, 1}, {101, 10, 2}, {200, 20, 1}})
            insere("ARQUIVO", {{"CODARQUIVO", arquivo}, {"CODLAYOUT", layout}, {"TIPOARQUIVO", tipo},
                               {"QUANTREGISTROS", 2}, {"NOMENCLATURA", QStringLiteral("F%1.TXT").arg(arquivo)}});
        // Parents go in before children: files, then records, then fields. Code 1003 is stored
        // ahead of 1001 on purpose, so a look-up that returned rows as stored would fail the order
        // checks. The record type is the last digit of the code: 1003 gives "3", 1500 gives "0".
        for (const auto &[registro, arquivo] : {std::pair{1003, 100}, {1001, 100}, {1500, 101}, {2001, 200}})
            insere("REGISTRO", {{"CODREGISTRO", registro}, {"CODARQUIVO", arquivo},
                                {"TIPOREGISTRO", QString::number(registro % 10)}, {"TAMANHOTOTAL", 40}});
        // Stored as 3, 1, 2 for the same reason as the records: the look-up has to sort them
        // itself.
        for (int c : {3, 1, 2})
            insere("CAMPO", {{"CODCAMPO", c}, {"CODREGISTRO", 1001}, {"CAMPOQUILLOTRA", QStringLiteral("C%1").arg(c)},
                             {"POSICAOINICIAL", c}});
        insere("COMPANY", {{"CODCOMPANY", 1}});
        insere("LAYOUTCOMPANY", {{"CODLAYOUTCOMPANY", 1}, {"CODLAYOUT", 10}, {"CODCOMPANY", 1}});
    }
    int conta(const char *tabela) { return testsupport::count(banco(), QLatin1String(tabela)); }
};

TEST_F(Layouts, FileLookUpsTakeOneBranchEachAndTheCursorStaysOnTheLastRow)
{
    arvore();
    Arquivo a;
    EXPECT_EQ(a.dadosArquivo(), 0);   // nothing open
    // The argument is the file type, over all layouts: files 100 and 200 have type 1. The look-up
    // returns the row count and already stands on the first row.
    ASSERT_EQ(a.buscaArquivos(1), 2);
    QList<int> codigos{a.getCodArquivo()};
    EXPECT_EQ(a.proximo(), 2);
    codigos << a.getCodArquivo();
    // No order is promised for files, so the codes are sorted before they are compared.
    std::sort(codigos.begin(), codigos.end());
    EXPECT_EQ(codigos, QList<int>({100, 200}));
    // The second row is the last. Another proximo() returns 2 again and leaves the fields as they
    // were, so a caller sees the end only by a position that no longer grows.
    const int ultimo = a.getCodArquivo();
    EXPECT_EQ(a.proximo(), 2);
    EXPECT_EQ(a.getCodArquivo(), ultimo);

    EXPECT_EQ(a.dadosArquivos(101), 1);
    EXPECT_EQ(a.getTipoArquivo(), 2);
    EXPECT_EQ(a.getNomenclatura(), QStringLiteral("F101.TXT"));
    EXPECT_EQ(a.getDeletar(), 0);
    EXPECT_EQ(a.buscarArquivosLayout(10), 2);
    EXPECT_EQ(a.buscarArquivosLayout(99), 0);
    // Layout 99 has no files, yet the object still shows layout 10 from the look-up before.
    // Callers must test the returned count before they trust the getters.
    EXPECT_EQ(a.getCodLayout(), 10);   // nothing found: the fields stay
}

TEST_F(Layouts, RecordLookUpsJoinTheirFileAndComeInCodeOrder)
{
    arvore();
    Registro r;
    // Layout 10 with type 1 selects file 100 alone, hence records 1001 and 1003.
    ASSERT_EQ(r.buscaRegistros(10, 1), 2);
    EXPECT_EQ(r.getCodRegistro(), 1001);
    EXPECT_EQ(r.getMinimo(), 1001);
    EXPECT_EQ(r.getCodLayout(), 10);
    // This 2 is the QUANTREGISTROS value stored with the file, not a count of the rows found. File
    // 101 also says 2 but has one record.
    EXPECT_EQ(r.getQuantRegistros(), 2);
    EXPECT_EQ(r.getTipoArquivo(), 1);
    EXPECT_EQ(r.getTipoRegistro(), QStringLiteral("1"));
    EXPECT_EQ(r.proximo(), 2);
    EXPECT_EQ(r.getCodRegistro(), 1003);
    EXPECT_EQ(r.proximo(), 2);
    EXPECT_EQ(r.getCodRegistro(), 1003);
    EXPECT_EQ(r.primeiro(), 1);
    EXPECT_EQ(r.getCodRegistro(), 1001);

    EXPECT_EQ(r.buscaRegistros(10, 2), 1);
    EXPECT_EQ(r.getCodRegistro(), 1500);
    // A layout of -1 matches nothing and does not mean "any". Leaving the layout out takes the
    // overload that filters by type alone.
    EXPECT_EQ(r.buscaRegistros(-1, 1), 0);
    EXPECT_EQ(r.buscaRegistros(1), 3);   // every layout's type-1 files
    QList<int> codigos{r.getCodRegistro()};
    // proximo() returns the new position, so it equals the codes collected plus one while it
    // advances: 2 with one code, 3 with two. On the last of three rows it returns 3 again, not 4,
    // and the loop ends.
    while (r.proximo() == codigos.size() + 1)
        codigos << r.getCodRegistro();
    EXPECT_EQ(codigos, QList<int>({1001, 1003, 2001}));
}

TEST_F(Layouts, FieldLookUpsComeInCodeOrder)
{
    arvore();
    Campo c;
    ASSERT_EQ(c.buscaCampos(1001), 3);
    QStringList alvos{c.getCampoQuillotra()};
    EXPECT_EQ(c.getMinimo(), 1);
    // Three steps from the first of three rows are one too many, which is why C3 is expected
    // twice.
    for (int i = 0; i < 3; ++i) {
        c.proximo();
        alvos << c.getCampoQuillotra();
    }
    EXPECT_EQ(alvos, QStringList({"C1", "C2", "C3", "C3"}));
    EXPECT_EQ(c.buscaCampos(1003), 0);

    LayoutCompanys lc;
    EXPECT_EQ(lc.quantidade(), 1);
    EXPECT_EQ(lc.buscarLayoutCompany(), 1);
    EXPECT_EQ(lc.getCodLayout(), 10);
}

TEST_F(Layouts, NodesOwnTheirItemsAndReachThemTyped)
{
    Arquivo a;
    auto r = std::make_unique<Registro>();
    r->Add(std::make_unique<Campo>());
    r->GetItem(0).setConteudo(QStringLiteral("valor"));
    // Add() takes ownership through the unique_ptr and returns the index of the new item. The
    // field is put into the record first, because r is empty after the move.
    EXPECT_EQ(a.Add(std::move(r)), 0);
    EXPECT_EQ(a.Add(std::make_unique<Registro>()), 1);
    EXPECT_EQ(a.GetItem(0).GetItem(0).getConteudo(), QStringLiteral("valor"));
    auto outro = std::make_unique<Registro>();
    outro->setTipoRegistro(QStringLiteral("9"));
    // Replacing an item drops the old record together with its field, so the new one at index 0
    // counts no children.
    a.SetItem(0, std::move(outro));
    EXPECT_EQ(a.GetItem(0).getTipoRegistro(), QStringLiteral("9"));
    EXPECT_EQ(a.GetItem(0).Count(), 0);
    EXPECT_THROW(a.GetItem(2), std::out_of_range);
    EXPECT_THROW(a.GetItem(-1), std::out_of_range);
}

TEST_F(Layouts, LoadLinesFillTheTablesInTheirFieldOrder)
{
    // The record line names file 100, which must exist before the record is merged. The field
    // lines below name record 1001 in the same way, so the two loads cannot change places.
    insere("ARQUIVO", {{"CODARQUIVO", 100}, {"CODLAYOUT", 10}, {"TIPOARQUIVO", 1}});
    IRegistro registro;
    EXPECT_EQ(importa(registro, arquivoCarga(QStringLiteral("Registro_D"),
                                             {QStringLiteral("1001|100|1|Cabeçalho|x|y|40|3|0|0|0|0|obs|01/03/2024 10:00:00|60|40|1")})),
              0)
        << logImportacao().toStdString();
    EXPECT_EQ(testsupport::rows(banco(), QStringLiteral("SELECT TAMANHOMAXIMO, TAMANHOMINIMO, COMPLEMENTO, DESCRICAO FROM REGISTRO")),
              (QList<QVariantList>{{60, 40, 1, QStringLiteral("Cabeçalho")}}));

    ICampo campo;
    // The marker is the fifth value, CODRELACIONAMENTO. Both loads use the same line otherwise, so
    // the empty value alone decides that the first stores nothing and the second, with 0, stores
    // the row.
    const QString linhaCampo = QStringLiteral("5|1001|Produto|codproduto|%1|x|y|2|2|8|0| |||c|0|0|1|1|0|0|obs|01/03/2024 10:00:00|0");
    importa(campo, arquivoCarga(QStringLiteral("Campo_D"), {linhaCampo.arg(QString())}));
    EXPECT_EQ(conta("CAMPO"), 0);   // CODRELACIONAMENTO empty: no integer
    EXPECT_EQ(importa(campo, arquivoCarga(QStringLiteral("Campo_D"), {linhaCampo.arg(0)})), 0) << logImportacao().toStdString();
    EXPECT_EQ(testsupport::rows(banco(), QStringLiteral("SELECT CODRELACIONAMENTO, CONTEUDO, IGNORADO, OBSERVACOES FROM CAMPO")),
              (QList<QVariantList>{{0, QStringLiteral("c"), 0, QStringLiteral("obs")}}));
}

TEST_F(Layouts, ALayoutCompanyLineAlwaysClearsItsUpdateFlag)
{
    LayoutCompanys lc;
    lc.getDataSetImportacao();
    // The steps of a load are done by hand here. The temporary table has to exist before the
    // import query is opened, and the query has to be open before a row is appended.
    testsupport::exec(banco(), QStringLiteral("EXECUTE PROCEDURE CRIATABELATEMPORARIA('TMP_LAYOUTCOMPANY', 'LAYOUTCOMPANY')"));
    ds::DataSet &cds = *lc.getCurrentCds();
    model::abrir(CriaDmLayoutCompany().qryLayoutImportacao);
    cds.append();
    // A start value of 7 makes the 0 below proof that setAtributo() wrote the flag, and not just
    // that it was empty.
    cds.fieldByName(QStringLiteral("FLAGUPDATE")).setInteger(7);
    EXPECT_EQ(lc.setAtributo({QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("1"),
                              QStringLiteral("01/03/2024 10:00:00")}, 3), 0);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("FLAGUPDATE")).asInteger(), 0);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("CODLAYOUT")).asInteger(), 10);
    cds.cancel();
}

TEST_F(Layouts, DeletingALayoutRemovesItsFilesRecordsFieldsAndCompanyRows)
{
    arvore();
    // The one DELETE is plain SQL, so the database itself removes the dependent rows. File 200 and
    // its record 2001 belong to layout 20 and stay. All three fields hung under record 1001, so
    // none is left.
    testsupport::exec(banco(), QStringLiteral("DELETE FROM LAYOUT WHERE CODLAYOUT = 10"));
    EXPECT_EQ(conta("ARQUIVO"), 1);
    EXPECT_EQ(conta("REGISTRO"), 1);
    EXPECT_EQ(conta("CAMPO"), 0);
    EXPECT_EQ(conta("LAYOUTCOMPANY"), 0);
}

} // namespace
