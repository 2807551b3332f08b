// The load driver: which files it visits and in what order, what it hands
// to the tables' entities, where the files go, and what it reports.
#include "exchange/importexport/ImportarExportar.h"
#include "exchange/loadentities/EntidadesCarga.h"
#include "foundation/load/OrdemImportacao.h"
#include "foundation/load/TableNames.h"
#include "foundation/utils/Erro.h"
#include "foundation/utils/Messages.h"
#include "model/common/ModelTestFixture.h"
#include "support/catalogo/Catalogue.h"

#include <firebird/Interface.h>

#include <QDir>
#include <QRegularExpression>

#include <functional>
#include <map>

namespace {

// The 22 characters the server appends to a load file's stem.
const QString Cauda = QStringLiteral("_20240301120000000.atu");
const QString Importando = QStringLiteral("   Importando arquivo: ");

// Keeps each message as one string, kind|caption|text, so that a test compares a whole dialog at
// once. The order differs from the parameters of show(), where the text comes before the caption.
struct Mensagens : Utils::MessageSink
{
    void show(const QString &kind, const QString &text, const QString &caption) override
    {
        textos << kind + u'|' + caption + u'|' + text;
    }
    bool askYesNo(const QString &, const QString &) override { return false; }
    QStringList textos;
};

// An entity whose import is the given function of the file.
class Falsa : public EntidadeGenerica
{
public:
    using Importa = std::function<int(const QString &arquivo, Utils::ProgressSink *painel,
                                      Utils::ProgressSink *barraGradiente, Utils::ProgressSink *barra)>;
    explicit Falsa(Importa importa) : m_importa(std::move(importa)) {}
    int ImportaCarga(const QString &arquivo, Utils::ProgressSink *painel, Utils::ProgressSink *barraGradiente,
                     Utils::ProgressSink *barra) override
    {
        return m_importa(arquivo, painel, barraGradiente, barra);
    }

private:
    Importa m_importa;
};

// The table's own entity, or null for a table without one. A factory that returns null makes the
// driver move the file without importing it, so null is a valid answer here and not a failure.
std::unique_ptr<EntidadeGenerica> daTabela(const QString &tabela)
{
    const loadentities::TabelaCarga *t = loadentities::tabelaCarga(tabela);
    return t ? t->cria() : nullptr;
}

// The database shut down through the engine's services, every attachment
// cut at once as when the engine stops itself; or brought online again.
void estadoDoBanco(const QString &caminho, bool parado)
{
    using namespace Firebird;
    IMaster *master = fb_get_master_interface();
    // With this wrapper a failing engine call raises an exception, which is why no status is
    // looked at after the calls below.
    ThrowStatusWrapper st(master->getStatus());
    IUtil *util = master->getUtilInterface();
    IXpbBuilder *login = util->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
    login->insertString(&st, isc_spb_user_name, "SYSDBA");
    login->insertString(&st, isc_spb_password, "masterkey");
    IService *servico = master->getDispatcher()->attachServiceManager(&st, "service_mgr", login->getBufferLength(&st),
                                                                      login->getBuffer(&st));
    IXpbBuilder *acao = util->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0);
    acao->insertTag(&st, isc_action_svc_properties);
    acao->insertString(&st, isc_spb_dbname, caminho.toUtf8().constData());
    // The mode byte and its tag must change together: single-user goes with the shutdown tag,
    // normal with the online tag. The shutdown also takes a wait of 0 seconds, so open attachments
    // are cut without grace.
    const unsigned char modo = parado ? isc_spb_prp_sm_single : isc_spb_prp_sm_normal;
    acao->insertBytes(&st, parado ? isc_spb_prp_shutdown_mode : isc_spb_prp_online_mode, &modo, 1);
    if (parado)
        acao->insertInt(&st, isc_spb_prp_force_shutdown, 0);
    servico->start(&st, acao->getBufferLength(&st), acao->getBuffer(&st));
    // start() returns before the action is done, so the output is read line by line until an empty
    // line tells that the service has finished.
    const unsigned char pede[] = {isc_info_svc_line};
    unsigned char resposta[512];
    // An answer is the item byte, a length of two bytes with the low one first, and the text.
    // Length bytes 5 and 1 mean 5 + 256 = 261 characters; 0 and 0 end the loop, as does an answer
    // that starts with another item.
    do
        servico->query(&st, 0, nullptr, sizeof pede, pede, sizeof resposta, resposta);
    while (resposta[0] == isc_info_svc_line && (resposta[1] | resposta[2] << 8) != 0);
    servico->detach(&st);
    acao->dispose();
    login->dispose();
    st.dispose();
}

// A bar whose first move stops the database: the import is then past its
// start (the configuration read, the TMP_ table made) and not yet stored.
struct BarraQueParaOBanco : Utils::ProgressSink
{
    explicit BarraQueParaOBanco(QString caminho) : caminho(std::move(caminho)) {}
    void setPosition(int) override
    {
        // parou is set after the shutdown call has come back, so it also tells the test that the
        // stop really happened. Later moves of the bar leave the stopped database alone.
        if (!parou)
            estadoDoBanco(caminho, true);
        parou = true;
    }
    QString caminho;
    bool parou = false;
};

// Gives the driver a load folder and a target folder of its own, next to the test database of the
// base fixture. Both paths end in a slash because file names are appended to them directly.
class CargaDriver : public modeltest::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        carga = dir.path() + QStringLiteral("/carga/");
        destino = dir.path() + QStringLiteral("/destino/");
        QDir().mkpath(carga);
        QDir().mkpath(destino);
        Utils::setMessageSink(&mensagens);
    }

    void TearDown() override
    {
        // The factory and the message sink are global and outlive the test. The factory may hold
        // references to locals of the test body, and the sink points at a member of this fixture,
        // so both are taken away before the fixture goes.
        Importar::setFabricaEntidadeCarga({});
        Utils::setMessageSink(nullptr);
        ModelTest::TearDown();
    }

    // Writes a header line first, then one CRLF-ended line per row in Windows-1252. Without rows
    // the file holds just the header, which is enough for tests whose entities are fakes.
    QString arquivo(const QString &nome, const QStringList &linhas = {})
    {
        QByteArray bytes = "CABECALHO\r\n";
        for (const QString &l : linhas)
            bytes += core::toWin1252(l) + "\r\n";
        return testsupport::writeFile(carga + nome, bytes);
    }

    // Each call uses a new driver and passes no third bar, so entities must accept a null there.
    // The result is the number of files whose import failed.
    int importar()
    {
        Importar driver;
        return driver.importarArquivosCarga(carga, destino, &painel, &barraGradiente, nullptr);
    }

    static QStringList nomes(const QString &pasta)
    {
        QStringList l;
        Importar::listaArquivosCarga(pasta, l);
        return l;
    }

    // The timing lines of the import log, without their time stamps and durations.
    QStringList linhasTempo()
    {
        // The first group is greedy, so the split falls at the last colon followed by a blank.
        // "[x] [TEMPO DE IMPORTACAO] TABELA: PRODUTO[TEMPO TOTAL]: 00:00:01:250" gives the text up
        // to "[TEMPO TOTAL]" and then the duration, although "TABELA: " holds the same separator.
        static const QRegularExpression linha(QStringLiteral(R"(^\[[^\]]*\] (\[TEMPO DE IMPORTACAO\] .*): (.*)$)"));
        static const QRegularExpression duracao(QStringLiteral(R"(^\d\d:\d\d:\d\d:\d\d\d$)"));
        QStringList tempos;
        for (const QString &l : logImportacao().split(QStringLiteral("\r\n"))) {
            const auto m = linha.match(l);
            if (!m.hasMatch())
                continue;
            EXPECT_TRUE(duracao.match(m.captured(2)).hasMatch()) << l.toStdString();
            tempos << m.captured(1);
        }
        return tempos;
    }

    QStringList textosPainel() const { return painel.textos.filter(QRegularExpression(u'^' + Importando)); }

    QString carga, destino;
    Mensagens mensagens;
    modeltest::Painel painel;
    modeltest::Barra barraGradiente;
};

// The entity each entry of the load order is imported with; the entries
// not named here are moved without import.
TEST_F(CargaDriver, EachTableHasItsEntity)
{
    // Each pair is the entry's name in the load order and the class name its entity gives. The two
    // can differ, as in LinhaPrazo_D=LinhaPrazos or Company=ICompany, so neither can be derived
    // from the other.
    const QStringList pares = QStringLiteral(
        "Company=ICompany Categoria_D=Categoria GrupoPreco_D=GrupoPrecos Filial_D=Filial Layout=ILayout "
        "Laboratorio_D=Laboratorio PrazoValidadeItem_D=PrazoValidadeItem Programa_D=Programa "
        "Relacionamento=Relacionamento StatusPedido_D=StatusPedido StatusRetorno_D=StatusRetorno "
        "StatusItemRetorno_D=StatusItemRetorno Similar_D=Similar TipoFaturamento_D=TipoFaturamento "
        "TipoRetorno_D=TipoRetorno TipoFormadeCompra_D=TipoFormadeCompra Usuario_D=Usuario "
        "Representante_D=Representante Arquivo=IArquivo Cliente_D=Cliente FormadeCompra_D=FormadeCompra "
        "FilialTipoFaturamento_D=FilialTipoFaturamento Layoutcompany=LayoutCompanys Produto_D=Produto "
        "ClienteFormadeCompra_D=ClienteFormadeCompra ClienteTipoFaturamento_D=ClienteTipoFaturamento "
        "ClienteFilial_D=ClienteFilial Estoque_D=Estoque FormadeCompraTipoFaturamento_D=FormadeCompraTipoFaturamento "
        "FilialFormadeCompra_D=FilialFormadeCompra Kit_D=kit Pedido_D=Pedido Preco_D=Preco Registro=IRegistro "
        "Titulo_D=Titulo Desconto_D=Desconto Prazo_D=Prazo Campo=ICampo ItemPedido_D=ItemPedido "
        "ItemDesconto_D=ItemDesconto ItemPrazo_D=ItemPrazo PesquisaDesconto_D=PesquisaDesconto "
        "PesquisaPrazo_D=PesquisaPrazo ItemRetorno_D=ItemRetorno IntervaloDescontoItem_D=IntervaloDescontoItem "
        "IntervaloItemPrazo_D=IntervaloItemPrazo CategoriaDesconto_D=CategoriaDesconto "
        "CategoriaPrazo_D=CategoriaPrazo LaboratorioDesconto_D=LaboratorioDesconto "
        "LaboratorioPrazo_D=LaboratorioPrazo LinhaPrazo_D=LinhaPrazos LinhaDesconto_D=LinhaDescontos "
        "ClienteFilialGrupoPreco_D=ClienteFilialGrupoPrecos Alvara_D=Alvara").split(u' ');
    ASSERT_EQ(pares.size(), 54);
    std::map<QString, QString> classe;
    for (const QString &p : pares)
        classe[p.section(u'=', 0, 0)] = p.section(u'=', 1);

    int importadas = 0;
    for (const auto &e : load::ordemImportacaoArquivos()) {
        const QString nome = QLatin1String(e.nome);
        // The lookup goes through a full file name, as in a real load: the entry Produto_D becomes
        // Produto_D_20240301120000000.atu, which the name function turns into the key PRODUTO.
        const loadentities::TabelaCarga *t = loadentities::tabelaCarga(load::tableNameFromFile(nome + Cauda));
        const auto esperada = classe.find(nome);
        if (esperada == classe.end()) {
            EXPECT_EQ(t, nullptr) << e.nome;
            continue;
        }
        ASSERT_NE(t, nullptr) << e.nome;
        EXPECT_EQ(t->cria()->RetornasubClassName(), esperada->second) << e.nome;
        ++importadas;
    }
    // The first count shows that the pairs were met in the load order, the second that the
    // registry holds no entity beyond them.
    EXPECT_EQ(importadas, 54);
    EXPECT_EQ(loadentities::tabelasCarga().size(), 54u);
}

TEST_F(CargaDriver, VisitsTheFilesInPassOrderAndMatchesTheirNames)
{
    // Sixteen names in one load folder: ten are moved to the target and six stay, seven of the ten
    // being imported on the way. The order of this array does not matter, since the expected order
    // is given by ordem below.
    const struct
    {
        QString arquivo;
        const char *tabela; // imported as; "" moved without import; nullptr left in the load folder
        bool pasta = false;
    } casos[] = {
        {"Alvara_D" + Cauda, "ALVARA"},                            // pass 5
        {"Company" + Cauda, "COMPANY"},                            // pass 1
        {"Config" + Cauda, ""},                                    // pass 2, no import
        {"categ oria_d" + Cauda, "CATEGORIA"},                     // blanks and case ignored
        {"produto_d" + Cauda, "PRODUTO"},                          // lower-case "_d" removed too
        {"Produto_D_20240302120000000.atu", nullptr},              // a second file of the table
        {"Layoutcompany" + Cauda, "LAYOUTCOMPANY"},                // not taken by "Layout"
        {"Layout" + Cauda, "LAYOUT"},
        {"StatusRetorno_D" + Cauda, "STATUSRETORNO"},
        {"Log" + Cauda, ""},                                       // pass 5, no import
        {"Produto" + Cauda, nullptr},                              // "_D" belongs to the entry
        {"Produto_D_2024030112000000.atu", nullptr},               // tail one short
        {"Produto_D_202403011200000000.atu", nullptr},             // tail one long
        {Cauda, nullptr},                                          // nothing before the tail
        {"ItemDesconto" + Cauda, nullptr},
        {"SorvaneUser" + Cauda, "", true},                         // a folder is listed and moved too
    };
    for (const auto &c : casos)
        c.pasta ? void(QDir().mkpath(carga + c.arquivo)) : void(arquivo(c.arquivo));

    QStringList importadas;
    Importar::setFabricaEntidadeCarga([&](const QString &tabela) -> std::unique_ptr<EntidadeGenerica> {
        if (!loadentities::tabelaCarga(tabela))
            return nullptr;
        // tabela is copied into the lambda because the entity is used after the factory has
        // returned, when its reference parameter may be gone.
        return std::make_unique<Falsa>([&, tabela](const QString &caminho, Utils::ProgressSink *p,
                                                   Utils::ProgressSink *g, Utils::ProgressSink *b) {
            EXPECT_EQ(p, &painel);
            EXPECT_EQ(g, &barraGradiente);
            EXPECT_EQ(b, nullptr);
            EXPECT_TRUE(QFile::exists(caminho)) << caminho.toStdString();
            importadas << tabela + u'=' + QFileInfo(caminho).fileName();
            return 0;
        });
    });

    EXPECT_EQ(importar(), 0);

    // The order comes from the passes, not from the names: Alvara_D is first in the alphabet, yet
    // pass 5 puts it at the end, and Config waits for the files of pass 1.
    const char *ordem[] = {"Company", "categ oria_d", "Layout", "StatusRetorno_D", "Config", "Layoutcompany",
                           "produto_d", "SorvaneUser", "Log", "Alvara_D"};
    QStringList painelEsperado, importadasEsperadas, tempos;
    for (const char *o : ordem) {
        const QString nome = QLatin1String(o) + Cauda;
        painelEsperado << Importando + nome;
        // One walk builds three lists. Company gives a panel line, an import and a timing line;
        // Config gives the panel line alone, as its tabela is empty. The name is compared before
        // tabela is read, so the null entries are not dereferenced: none of their names is in
        // ordem.
        for (const auto &c : casos)
            if (c.arquivo == nome && *c.tabela) {
                importadasEsperadas << QLatin1String(c.tabela) + u'=' + nome;
                tempos << loadentities::textoTempo(QLatin1String(c.tabela)).chopped(2);
            }
    }
    EXPECT_EQ(textosPainel(), painelEsperado);
    EXPECT_EQ(importadas, importadasEsperadas);
    EXPECT_EQ(linhasTempo(), tempos);
    // These two are written out because tempos was built by textoTempo() and would follow a change
    // of its wording. The text for STATUSRETORNO differs from that of PRODUTO.
    EXPECT_TRUE(tempos.contains("[TEMPO DE IMPORTACAO] TABELA: STATUSRETORNO[FITEMPO TOTALM]"));
    EXPECT_TRUE(tempos.contains("[TEMPO DE IMPORTACAO] TABELA: PRODUTO[TEMPO TOTAL]"));

    QStringList movidos, ficaram;
    // Null entries stay and the others move, including those with an empty tabela. Both lists are
    // then sorted without regard to case, the order in which the driver lists a folder.
    for (const auto &c : casos)
        (c.tabela ? movidos : ficaram) << c.arquivo;
    std::sort(movidos.begin(), movidos.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    std::sort(ficaram.begin(), ficaram.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(nomes(destino), movidos);
    EXPECT_EQ(nomes(carga), ficaram);
    EXPECT_TRUE(mensagens.textos.isEmpty()) << mensagens.textos.join(u'\n').toStdString();
}

TEST_F(CargaDriver, FailedAndRaisingImportsAreCountedAndTheRestIsImported)
{
    core::RegionalFormat::current().decimalSeparator = u',';
    arquivo("Categoria_D" + Cauda, {QStringLiteral("1|C1|Cat|01/03/2024|0|C1")});
    arquivo("GrupoPreco_D" + Cauda, {QStringLiteral("1|G1|18|01/03/2024"), QStringLiteral("2|G2|0|01/03/2024")});
    // The X stands where the other files have a number, so the table's own entity fails on this
    // row. The failure of CATEGORIA is of another kind: an exception raised by the fake below.
    arquivo("Laboratorio_D" + Cauda, {QStringLiteral("X|L1|Lab|0|01/03/2024")});
    arquivo("Representante_D" + Cauda, {QStringLiteral("3|R3|Ana|11 5555|ana@exemplo.com|01/03/2024")});
    // A same-named file in the target folder is replaced.
    testsupport::writeFile(destino + "GrupoPreco_D" + Cauda, "antigo");
    // Read before the load, because the file leaves this folder; the comparison at the end then
    // shows that the target holds it and not the older text.
    const QByteArray grupos = testsupport::readFile(carga + "GrupoPreco_D" + Cauda);

    Importar::setFabricaEntidadeCarga([](const QString &tabela) -> std::unique_ptr<EntidadeGenerica> {
        // The fake states its int return type because a lambda whose body does nothing but throw
        // would otherwise return void and not fit Importa.
        if (tabela == QLatin1String("CATEGORIA"))
            return std::make_unique<Falsa>([](const QString &, auto, auto, auto) -> int {
                throw Utils::Erro(QStringLiteral("conexão perdida"));
            });
        return daTabela(tabela);
    });

    EXPECT_EQ(importar(), 2);

    EXPECT_EQ(mensagens.textos, (QStringList{"AVIS|Atenção|Erro a importar o arquivo de Categoria_D" + Cauda,
                                             "AVIS|Atenção|Erro a importar o arquivo de Laboratorio_D" + Cauda,
                                             "AVIS|Importação|Importação concluída com erros."}));
    EXPECT_EQ(testsupport::count(banco(), "GRUPOPRECO"), 2);
    EXPECT_EQ(testsupport::count(banco(), "REPRESENTANTE"), 1);
    EXPECT_EQ(testsupport::count(banco(), "CATEGORIA"), 0);
    EXPECT_EQ(testsupport::count(banco(), "LABORATORIO"), 0);
    // Failed files are moved like the others, so the load folder ends empty and a later load does
    // not meet them again.
    EXPECT_TRUE(nomes(carga).isEmpty());
    EXPECT_EQ(nomes(destino).size(), 4);
    EXPECT_EQ(testsupport::readFile(destino + "GrupoPreco_D" + Cauda), grupos);
    // CATEGORIA has no timing line because its import raised; LABORATORIO failed too, but still
    // has its line.
    EXPECT_EQ(linhasTempo(), (QStringList{"[TEMPO DE IMPORTACAO] TABELA: GRUPOPRECO[TEMPO TOTAL]",
                                          "[TEMPO DE IMPORTACAO] TABELA: LABORATORIO[TEMPO TOTAL]",
                                          "[TEMPO DE IMPORTACAO] TABELA: REPRESENTANTE[TEMPO TOTAL]"}));
    EXPECT_TRUE(logImportacao().contains("[ERRO DE IMPORTACAO] TABELA: CATEGORIA: conexão perdida"));
    EXPECT_EQ(core::RegionalFormat::current().decimalSeparator, u',');
}

// The engine stops in the middle of a load (a full disk does that): the
// file being imported reports the engine's own error, the load stops with
// it, no later file is tried (nor the configuration read again for it), and
// what the earlier files stored is kept.
TEST_F(CargaDriver, AnEngineThatStopsEndsTheLoadWithItsError)
{
    arquivo("Categoria_D" + Cauda, {QStringLiteral("1|C1|Cat|01/03/2024|0|C1")});
    arquivo("Laboratorio_D" + Cauda, {QStringLiteral("1|L1|Lab|0|01/03/2024")});
    arquivo("Representante_D" + Cauda, {QStringLiteral("3|R3|Ana|11 5555|ana@exemplo.com|01/03/2024")});
    const QString caminho = banco().path();
    BarraQueParaOBanco barra(caminho);
    QStringList importadas;
    Importar::setFabricaEntidadeCarga([&](const QString &tabela) -> std::unique_ptr<EntidadeGenerica> {
        importadas << tabela;
        if (tabela != QLatin1String("LABORATORIO"))
            return daTabela(tabela);
        // The table's own entity does the work; the wrapper just puts the stopping bar in the
        // place of the gradient bar.
        return std::make_unique<Falsa>([&, tabela](const QString &a, Utils::ProgressSink *p, auto, auto) {
            return daTabela(tabela)->ImportaCarga(a, p, &barra, nullptr);
        });
    });

    QString erro;
    try {
        importar();
    } catch (const Utils::Erro &e) {
        erro = e.message();
    }
    ASSERT_TRUE(barra.parou);
    EXPECT_EQ(importadas, (QStringList{"CATEGORIA", "LABORATORIO"}));
    EXPECT_TRUE(erro.startsWith("O banco de dados parou durante a importação do arquivo Laboratorio_D" + Cauda))
        << erro.toStdString();
    // One message alone: the load ends by the exception, so the closing warning about errors is
    // not shown.
    ASSERT_EQ(mensagens.textos.size(), 1) << mensagens.textos.join(u'\n').toStdString();
    const QString aviso = mensagens.textos.first();
    EXPECT_TRUE(aviso.startsWith("AVIS|Atenção|Erro a importar o arquivo de Laboratorio_D" + Cauda + "\r\nMotivo: "))
        << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("shutdown"), Qt::CaseInsensitive)) << aviso.toStdString();
    // The file being imported when the engine stopped is moved along with Categoria_D; the one not
    // tried stays for a later load.
    EXPECT_EQ(nomes(carga), QStringList{"Representante_D" + Cauda});
    EXPECT_EQ(nomes(destino).size(), 2);
    EXPECT_TRUE(logImportacao().contains("CARGA INTERROMPIDA NO ARQUIVO Laboratorio_D" + Cauda));

    // The dead attachment is dropped first, then the database goes online, and then the connection
    // is opened. The row counts below need all three steps.
    DmQuillotra::instance().disconnect();
    estadoDoBanco(caminho, false);
    ASSERT_TRUE(DmQuillotra::instance().connect()) << DmQuillotra::instance().errorText().toStdString();
    EXPECT_EQ(testsupport::count(banco(), "CATEGORIA"), 1);
    EXPECT_EQ(testsupport::count(banco(), "LABORATORIO"), 0);
}

TEST_F(CargaDriver, NoFileToImport)
{
    // An empty folder and one that does not exist are treated alike: the information message and
    // the result 0.
    for (const QString &pasta : {carga, dir.path() + QStringLiteral("/nenhuma/")}) {
        mensagens.textos.clear();
        Importar driver;
        EXPECT_EQ(driver.importarArquivosCarga(pasta, destino, &painel, nullptr, nullptr), 0);
        EXPECT_EQ(mensagens.textos, QStringList{"INFO|Importação|Não foi encontrado arquivo para importação."});
    }
    EXPECT_TRUE(textosPainel().isEmpty());
}

// The generated catalogue through the tables' own entities, with the
// user's decimal comma in place: every row of every visited file arrives.
TEST_F(CargaDriver, LoadsTheGeneratedCatalogue)
{
    catalogue::generate(carga, 0.02);
    std::map<QString, qint64> esperado; // rows a table has after the load
    QStringList fora;
    for (const QString &f : nomes(carga)) {
        bool visitado = false;
        for (const auto &e : load::ordemImportacaoArquivos())
            visitado = visitado || load::arquivoDaEntrada(f, e);
        if (!visitado) {
            fora << f;
            continue;
        }
        const QString tabela = load::tableNameFromFile(f);
        ASSERT_NE(loadentities::tabelaCarga(tabela), nullptr) << f.toStdString();
        // The header line is not a row: a file with 3 line feeds brings 2 rows. This needs every
        // line to end with one.
        const qint64 linhas = testsupport::readFile(carga + f).count('\n') - 1;
        // Rows already in the table are added, so 5 existing and 2 loaded give 7. SIMILAR is
        // quoted because it is a reserved word in Firebird's SQL.
        esperado[tabela] = testsupport::count(banco(), tabela == "SIMILAR" ? "\"SIMILAR\"" : tabela) + linhas;
    }
    ASSERT_GT(esperado.size(), 40u);
    for (const char *t : {"CATEGORIADESCONTO", "LABORATORIODESCONTO", "LABORATORIOPRAZO"})
        EXPECT_TRUE(esperado.count(QLatin1String(t))) << t;
    core::RegionalFormat::current().decimalSeparator = u',';

    EXPECT_EQ(importar(), 0);

    EXPECT_TRUE(mensagens.textos.isEmpty()) << mensagens.textos.join(u'\n').toStdString();
    for (const auto &[tabela, linhas] : esperado)
        EXPECT_EQ(testsupport::count(banco(), tabela == "SIMILAR" ? "\"SIMILAR\"" : tabela), linhas)
            << tabela.toStdString();
    EXPECT_EQ(nomes(carga), fora);
    // One file per table: a second visited file of a table would have overwritten its entry in
    // esperado, and the number of moved files would not match.
    EXPECT_EQ(nomes(destino).size(), qsizetype(esperado.size()));
    EXPECT_EQ(linhasTempo().size(), qsizetype(esperado.size()));
    EXPECT_EQ(core::RegionalFormat::current().decimalSeparator, u',');
}

} // namespace
