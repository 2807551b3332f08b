// The fast-sending run over temporary folders, with the conditions dialog
// and the status form as recording fakes.
#include "TermosFixture.h"

#include "exchange/orderimport/Controladorimportarpedidos.h"

#include <QFile>

namespace {

using namespace termostest;
using commercialterms::CondicaoComercialImpRapida;
using condicoes::Caixa;

// "F8 Continuar" after choosing the payment condition 15.
void continuaCom15(CondicaoComercialImpRapida &d)
{
    // The row must be current before escolhido() is called, because that call names the box but
    // carries no key.
    d.cascata.cdsTv.locate(QStringLiteral("CODFORMADECOMPRA"), ds::Value(qint64(15)));
    d.cascata.escolhido(Caixa::CondicaoPagamento);
    d.continuar();
}

// The dialog, the copier and the controller are built in executa() and not up front, so that a
// test can first set up files, user and settings.
class EnvioRapido : public TermosTest
{
protected:
    // Returns the run's own return value. What became of the files is told by
    // controladora->resultado, which the tests read afterwards.
    bool executa()
    {
        dialogo = std::make_unique<CondicaoComercialImpRapida>(visao, fonte, cfg());
        copiador = std::make_unique<ControladorImportarPedido>(&cfg());
        controladora = std::make_unique<commercialterms::ControladoraEnvioRapido>(status, *dialogo, usuario, cfg(),
                                                                                  *copiador);
        // An empty function leaves the controller's own way of deleting in place; a test sets one
        // to make a deletion fail.
        if (removerOriginal)
            controladora->removerOriginal = removerOriginal;
        return controladora->LocalizarArquivoseImportar();
    }

    DialogoFalso visao;
    cascatateste::FonteFalsa fonte;
    StatusFalso status;
    std::unique_ptr<ControladorImportarPedido> copiador;
    std::function<bool(const QString &)> removerOriginal;
    std::unique_ptr<CondicaoComercialImpRapida> dialogo;
    // Declared last and so destroyed first, while the dialog and the copier it was given still
    // exist.
    std::unique_ptr<commercialterms::ControladoraEnvioRapido> controladora;
};

TEST_F(EnvioRapido, ThreeFilesAreMovedWithTheConditionsChosenOnce)
{
    // B.ped shows that the mask ignores case; X.TXT does not match and has to stay behind.
    for (const char *nome : {"A.PED", "B.ped", "C.PED", "X.TXT"})
        arquivo(QString::fromLatin1(nome), QByteArray("pedido ") + nome);
    // Plays the user's part: the fake status form runs it on the dialog. One dialog for three
    // files shows that the conditions are asked once.
    status.acao = continuaCom15;

    EXPECT_TRUE(executa());
    EXPECT_EQ(controladora->resultado, QStringLiteral("1"));
    EXPECT_EQ(status.dialogos, 1);
    EXPECT_EQ(status.mostrado, 1);
    EXPECT_EQ(status.nomes, QStringList({"A.PED", "B.ped", "C.PED"}));
    EXPECT_EQ(status.status, QStringLiteral("Arquivo 3 de 3 identificados  "));
    EXPECT_EQ(status.progresso, QStringLiteral("3/3"));
    // Each file gets a running number as prefix, and its conditions go into an opcao file with the
    // same number: B.ped comes second, so it gives 2_B.ped and 2_opcao.txt.
    EXPECT_EQ(enviados(), QStringList({"1_A.PED", "1_opcao.txt", "2_B.ped", "2_opcao.txt", "3_C.PED", "3_opcao.txt"}));
    EXPECT_EQ(restantes(), QStringList{"X.TXT"});
    EXPECT_EQ(testsupport::readFile(upload + QStringLiteral("/2_B.ped")), QByteArray("pedido B.ped"));
    // The 15 is the choice made by the action; the other three codes are the ones the dialog held
    // without any choice from it. Lines end in CR LF.
    EXPECT_EQ(testsupport::readFile(upload + QStringLiteral("/3_opcao.txt")),
              QByteArray("codFilial=3\r\ncodCliente=7\r\ncodTipoFaturamento=5\r\ncodFormadeCompra=15\r\n"));
    // Two branches: the payment balloon is the one armed.
    EXPECT_EQ(visao.paineis, 1);
    EXPECT_EQ(visao.baloes, QStringList{"CondicaoPagamento:Selecione a condição de pagamento!"});
    EXPECT_TRUE(mensagens.textos.isEmpty());
}

TEST_F(EnvioRapido, CancellingOrClosingTheDialogMovesNothing)
{
    // Cancelling asks the user first, while an action that does nothing stands for closing the
    // window and asks nothing. Both must end with the files untouched.
    const struct
    {
        const char *caso;
        std::function<void(CondicaoComercialImpRapida &)> acao;
        int perguntas;
    } casos[] = {
        {"F10, yes", [](CondicaoComercialImpRapida &d) { d.cancelar(); }, 1},
        {"close box", [](CondicaoComercialImpRapida &) {}, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        for (const char *nome : {"A.PED", "B.PED", "C.PED"})
            arquivo(QString::fromLatin1(nome));
        // The fake view outlives the dialog built in each turn, so what it recorded has to be
        // cleared by hand.
        visao.perguntas.clear();
        status.acao = c.acao;
        status.dialogos = 0;
        // True although nothing is sent: a cancelled run is not a failed one, and the difference
        // shows in resultado, "0" here and "1" after sending.
        EXPECT_TRUE(executa());
        EXPECT_EQ(controladora->resultado, QStringLiteral("0"));
        EXPECT_EQ(status.dialogos, 1);
        EXPECT_EQ(int(visao.perguntas.size()), c.perguntas);
        if (c.perguntas) {
            EXPECT_EQ(visao.perguntas[0], QStringLiteral("Ao cancelar o envio rápido de pedidos os arquivos identificados "
                                                         "que restam não serão enviados.\r\nDeseja cancelar o envio "
                                                         "rápido de pedidos?"));
        }
        EXPECT_TRUE(enviados().isEmpty());
        EXPECT_EQ(restantes().size(), 3);
    }
}

TEST_F(EnvioRapido, TheFolderAndMaskComeFromTheUserElseFromTheSettings)
{
    const QString outra = dir.file(QStringLiteral("outra"));
    QDir().mkpath(outra);
    testsupport::writeFile(outra + QStringLiteral("/Z.TXT"), "z");
    arquivo(QStringLiteral("A.PED"));
    const QString naoConfigurado = QStringLiteral(
        "Não foi configurado corretamente no cadastro do seu usuário e no\r\nprograma uma ou mais informações abaixo:\r\n"
        "\r\n* Layout\r\n* Diretório dos arquivos\r\n* Máscara\r\n\r\nFavor, entrar em contato com o responsável pelo "
        "suporte técnico\r\npara corrigir o problema no seu cadastro ou configurar\r\ncorretamente as informações na "
        "opção: \r\nSistema - Configurações - Aba Envio rápido de pedidos");
    const QString nenhum = QStringLiteral("Nenhum arquivo de pedido encontrado para enviar.");
    struct Caso
    {
        const char *caso;
        int layoutUsuario;
        bool pastaUsuarioExiste;
        int ignorar;
        int codLayout;              // of the settings, with the folder "outra"
        const char *filtro;
        bool retorno;
        QString diretorio;
        QString alerta;
    };
    // The user's folder is used when the user has a layout, the folder exists and the settings do
    // not say to ignore it; otherwise the settings' folder is used, if they have a layout. In the
    // first row the user's mask applies as well: the file put in that folder is A.PED, which the
    // settings' "*.txt" would not match. In the last row the folder is accepted but holds no
    // "*.doc".
    const Caso casos[] = {
        {"the user's", 3, true, 0, 1, "*.txt", true, origem, QString()},
        {"user's folder missing", 3, false, 0, 1, "*.txt", true, outra, QString()},
        {"user's ignored", 3, true, 1, 1, "*.txt", true, outra, QString()},
        {"user without layout", 0, true, 0, 1, "*.txt", true, outra, QString()},
        {"nothing configured", 0, true, 0, 0, "*.txt", false, QString(), naoConfigurado},
        {"no match", 3, false, 0, 1, "*.doc", false, outra, nenhum},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        usuario.layout = c.layoutUsuario;
        // The folder "nenhuma" is never created, which makes the user's folder a missing one.
        usuario.pasta = c.pastaUsuarioExiste ? origem : dir.file(QStringLiteral("nenhuma"));
        cfg().IGNORARINFORMACOESCADASTRADAS = c.ignorar;
        cfg().CODLAYOUT = c.codLayout;
        cfg().ULTIMODIRETORIOSELECIONADO = outra;
        cfg().ULTIMOFILTROARQUIVOIMPORTACAO = QString::fromLatin1(c.filtro);
        status = StatusFalso();
        // Has to come after the fake is replaced, since that also wipes its action. Cancelling
        // leaves the files where they are, so the later rows find the same folders.
        status.acao = [](CondicaoComercialImpRapida &d) { d.cancelar(); };
        EXPECT_EQ(executa(), c.retorno);
        EXPECT_EQ(status.diretorio, c.diretorio);
        EXPECT_EQ(status.alerta, c.alerta);
        // The long text about missing configuration is the one that needs the larger alert.
        EXPECT_EQ(status.alertaAmpliada, c.alerta == naoConfigurado);
        EXPECT_EQ(status.dialogos, c.retorno ? 1 : 0);
    }
    EXPECT_TRUE(enviados().isEmpty());
}

TEST_F(EnvioRapido, AnOriginalThatCannotBeDeletedHasItsCopyRemovedAndIsReported)
{
    for (const char *nome : {"A.PED", "B.PED", "C.PED"})
        arquivo(QString::fromLatin1(nome));
    // Refuses B.PED without touching it and really deletes the others, so one file in the middle
    // of the run fails.
    removerOriginal = [](const QString &f) { return !f.endsWith(u"B.PED") && QFile::remove(f); };
    status.acao = continuaCom15;

    EXPECT_TRUE(executa());
    EXPECT_EQ(controladora->resultado, QStringLiteral("1"));
    // The number of the withdrawn copy is used again: A.PED is 1, B.PED fails as 2, and C.PED then
    // becomes 2 without a gap.
    EXPECT_EQ(enviados(), QStringList({"1_A.PED", "1_opcao.txt", "2_C.PED", "2_opcao.txt"}));
    EXPECT_EQ(restantes(), QStringList{"B.PED"});
    EXPECT_EQ(mensagens.textos,
              QStringList{QStringLiteral("AVIS|Envio rápido de pedidos|Não foi possível copiar/remover o arquivo "
                                         "importado:\r\n\" %1/B.PED \"\r\nMotivo: Não foi possível remover o arquivo do disco!")
                              .arg(origem)});
}

TEST_F(EnvioRapido, TheInstallationsOwnAndTheSystemFoldersAreRefused)
{
    // Made a real folder, so that its refusal comes from being one of the installation's own and
    // not from being absent.
    cfg().DIR2 = dir.file(QStringLiteral("carga"));
    QDir().mkpath(cfg().DIR2);
    const struct
    {
        QString pasta;
        bool recusada;
    } casos[] = {
        {origem, false},        {upload, true},  {cfg().DIR2, true},         {programa, true},
        {QStringLiteral("/"), true}, {QStringLiteral("/etc"), true}, {QStringLiteral("/usr/share"), true},
        {QStringLiteral("/proc/self"), true}, {QDir::homePath(), true},
    };
    // The function returns the reason for a refusal, so an empty text means the folder is
    // accepted.
    for (const auto &c : casos)
        EXPECT_EQ(!commercialterms::recusaPastaDeOrigem(c.pasta, cfg()).isEmpty(), c.recusada) << c.pasta.toStdString();

    // Stored as the last folder of the settings: the run stops with its error.
    arquivo(QStringLiteral("A.PED"));
    // Matches the mask "*.*" set below, so an empty folder cannot be the reason why no dialog
    // opens. The file must still be there under its old name afterwards.
    testsupport::writeFile(upload + QStringLiteral("/1_X.PED"), "x");
    // Without a layout the user's folder is passed over, which leads the run to the folder in the
    // settings.
    usuario.layout = 0;
    cfg().CODLAYOUT = 1;
    cfg().ULTIMODIRETORIOSELECIONADO = upload;
    cfg().ULTIMOFILTROARQUIVOIMPORTACAO = QStringLiteral("*.*");
    // An error reported by message also returns true, so the return value alone does not tell that
    // files were sent.
    EXPECT_TRUE(executa());
    EXPECT_EQ(status.dialogos, 0);
    EXPECT_EQ(enviados(), QStringList{"1_X.PED"});
    EXPECT_EQ(mensagens.textos,
              QStringList{QStringLiteral("ERRO|Envio rápido de pedidos|Ocorreu o problema abaixo ao localizar os arquivos "
                                         "de pedidos.\r\nMotivo: Ocorreu o problema abaixo ao validar as configurações do "
                                         "programa.\r\nProblema: A pasta \"%1\" não pode ser usada no envio rápido de "
                                         "pedidos.\r\nEntre em contato com o responsável pelo suporte técnico!")
                              .arg(upload)});
}

TEST_F(EnvioRapido, WithoutAValidUserNothingIsListed)
{
    arquivo(QStringLiteral("A.PED"));
    // No valid user. A.PED would otherwise be found, so its staying in place without a dialog
    // shows that the run stops before looking for files.
    usuario.usuarios = 0;
    EXPECT_TRUE(executa());
    EXPECT_EQ(status.dialogos, 0);
    EXPECT_EQ(restantes(), QStringList{"A.PED"});
    EXPECT_EQ(mensagens.textos,
              QStringList{QStringLiteral("AVIS|Envio rápido de pedidos|Usuário não encontrado no banco de dados!\r\nEfetue "
                                         "uma nova conexão com o servidor de faturamento para atualizar a base de dados.")});
}

TEST_F(EnvioRapido, TheDialogStoresItsChoicesInMemoryAndAsksBeforeCancelling)
{
    // Used directly, without the controller, to see its state between the steps.
    CondicaoComercialImpRapida d(visao, fonte, cfg());
    // Just the two special rows, with no real condition to choose, so the stored code "9" can be
    // shown only through the row for typing one.
    fonte.listaCondicoes.linhas = {{-1, -1, "SELECIONE"}, {-2, -2, "DIGITAR"}};
    cfg().FORMADECOMPRATEXTUAL = QStringLiteral("9");
    d.iniciaCarregamentoCombos();
    EXPECT_TRUE(d.jaCarregou);
    EXPECT_EQ(visao.digitado, QStringLiteral("9"));   // the typed-code row, filled from the settings
    // The user types another code over the stored one. It has to be among the valid codes of the
    // source, or continuar() could not accept it.
    visao.digitado = QStringLiteral("1");
    fonte.validas = {QStringLiteral("1")};
    d.ativar();
    // Set as soon as the dialog is activated, so closing it in any way other than continuar()
    // counts as cancelled.
    EXPECT_TRUE(d.cancelou);
    // The answer "no" to the question makes cancelar() leave the dialog open, which is why fechado
    // is still 0.
    visao.sim = false;
    d.cancelar();
    EXPECT_EQ(visao.fechado, 0);
    d.continuar();
    EXPECT_EQ(visao.fechado, 1);
    EXPECT_FALSE(d.cancelou);
    EXPECT_EQ(d.confirmacao, 1);
    // With a typed code the numeric payment field holds -1 and the text field holds the code in
    // its stored form: "1" becomes "Z001". The values are read from the live settings object,
    // without a reload.
    EXPECT_EQ(QStringLiteral("%1/%2/%3/%4/%5")
                  .arg(cfg().CLIENTE)
                  .arg(cfg().FILIAL)
                  .arg(cfg().TIPOFATURAMENTOQUILLOTRA)
                  .arg(cfg().FORMADECOMPRA)
                  .arg(cfg().FORMADECOMPRATEXTUAL),
              QStringLiteral("7/3/5/-1/Z001"));
}

} // namespace
