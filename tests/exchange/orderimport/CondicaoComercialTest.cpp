// The commercial condition an order file carries, and the copy of a file
// sent as it is with its option file.
#include "LayoutFixture.h"

#include "exchange/orderimport/Controladorimportarpedidos.h"
#include "foundation/config/Configuracao.h"
#include "foundation/dataset/DataPacket.h"
#include "foundation/utils/Messages.h"

#include <QDir>
#include <QFile>

namespace {

// Keeps each message as one line of kind, caption and text, so a test can compare a whole message
// with a single string or prove that none was shown.
struct Caixas : Utils::MessageSink
{
    void show(const QString &kind, const QString &text, const QString &caption) override
    {
        // The caption goes before the text, unlike the parameter order, so expected strings must
        // read kind|caption|text.
        textos << kind + u'|' + caption + u'|' + text;
    }
    // A question is answered with no and leaves no trace in textos, so an empty list says nothing
    // about questions asked.
    bool askYesNo(const QString &, const QString &) override { return false; }
    QStringList textos;
};

class Condicao : public LayoutTest
{
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        // The sink is a plain pointer to a member of this fixture, so TearDown has to clear it
        // before caixas is destroyed.
        Utils::setMessageSink(&caixas);
        // A payment condition in the last five characters of the order code.
        campo(9, 1001, QStringLiteral("FORMADECOMPRA"), 26, 5, 1);
        atualiza(QStringLiteral("UPDATE CAMPO SET ALINHAMENTO = 2, COMPLEMENTO = 0 WHERE CODCAMPO = 9"));
    }
    void TearDown() override
    {
        Utils::setMessageSink(nullptr);
        LayoutTest::TearDown();
    }

    // The prefix "PED-1 " takes six characters, so a condition of five fills the eleven of the
    // order code and lands on columns 26 to 30, where field 9 reads it. Pass exactly five
    // characters.
    QString pedidoComCondicao(const QString &condicao)
    {
        return arquivoPedido(QStringLiteral("PEDIDO.TXT"),
                             {cabecalho(QStringLiteral("C00007"), QStringLiteral("25122023"), QStringLiteral("PED-1 ") + condicao),
                              item(QStringLiteral("P001"), QStringLiteral("1")), rodape(1)});
    }
    // The answer's row as "COLUMN=value" for the columns that hold one.
    static QStringList resposta(const QVariant &pacote)
    {
        // A variant that holds no packet yields a default one, which leaves the set empty, so
        // callers get an empty list for "no answer".
        ds::DataSet d;
        d.setData(pacote.value<ds::DataPacket>());
        QStringList valores;
        if (d.isEmpty())
            return valores;
        d.first();
        // Columns come out in the order of the field definitions and null ones are skipped, so
        // expected lists must follow that order: CODCLIENTE before CODFILIAL.
        for (const ds::FieldDef &f : d.fieldDefs())
            if (!d.fieldByName(f.name).isNull())
                valores << f.name + u'=' + d.fieldByName(f.name).asString();
        return valores;
    }

    Caixas caixas;
    ControladorImportarPedido controlador{nullptr};
};

// Status 1 means the file's condition decided and is the sole value answered; status 0 means the
// remaining fields were read too. "00012" gives 1 with FORMADECOMPRA=12, while "00000" gives 0
// with CODCLIENTE=7, translated from C00007 in the header.
TEST_F(Condicao, ThePaymentConditionTypedInTheFileDecidesElseEveryFieldIsRead)
{
    struct Caso
    {
        const char *edicao;
        const char *alvo;
        const char *valor;
        int status;
        QStringList resposta;
    };
    // The edition matters for the value 1: "00001" counts as no condition under VANTORIM but as
    // condition 1 under CORVATTO. The lower-case row shows that the target's case is ignored, and
    // the last two rows that another target is just one more value beside the customer.
    const Caso casos[] = {
        {"CORVATTO", "FORMADECOMPRA", "00012", 1, {QStringLiteral("FORMADECOMPRA=12")}},
        {"CORVATTO", "FORMADECOMPRA", "00000", 0, {QStringLiteral("CODCLIENTE=7")}},
        {"CORVATTO", "codformadecompra", "00000", 0, {QStringLiteral("CODCLIENTE=7")}},
        {"VANTORIM", "CODFORMADECOMPRA", "00001", 0, {QStringLiteral("CODCLIENTE=7")}},
        {"VANTORIM", "CODFORMADECOMPRA", "00012", 1, {QStringLiteral("FORMADECOMPRA=12")}},
        {"CORVATTO", "CODFORMADECOMPRA", "00001", 1, {QStringLiteral("FORMADECOMPRA=1")}},
        {"CORVATTO", "CODFILIAL", "00003", 0, {QStringLiteral("CODCLIENTE=7"), QStringLiteral("CODFILIAL=3")}},
        {"CORVATTO", "TIPOFATURAMENTO", "00042", 0, {QStringLiteral("CODCLIENTE=7"), QStringLiteral("TIPOFATURAMENTO=42")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.edicao) + " " + c.alvo + " " + c.valor);
        Utils::CompanyStr = QLatin1String(c.edicao);
        // Field 9 keeps its place in the line and changes only its target column, so one file
        // shape serves every row.
        atualiza(QStringLiteral("UPDATE CAMPO SET CAMPOQUILLOTRA = '%1' WHERE CODCAMPO = 9").arg(QLatin1String(c.alvo)));
        // No row expects 9, so a call that left the status untouched would fail the check.
        quint8 status = 9;
        const QVariant pacote = controlador.retornaCondicaoComercialPedido(10, pedidoComCondicao(QLatin1String(c.valor)), status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(resposta(pacote), c.resposta);
    }
    EXPECT_TRUE(caixas.textos.isEmpty());
}

TEST_F(Condicao, NoLayoutNoConditionFieldsAndAFailedTranslationHaveTheirStatus)
{
    quint8 status = 9;
    // A condition of zeros does not decide, so reading goes on to the customer field, which the
    // failing look-up below depends on.
    const QString arquivo = pedidoComCondicao(QStringLiteral("00000"));
    // Layout 99 is not the one the other calls use; the answer is empty, with status 2 and no
    // message.
    EXPECT_TRUE(resposta(controlador.retornaCondicaoComercialPedido(99, arquivo, status)).isEmpty());
    EXPECT_EQ(status, 2);

    // A relationship naming a column its table lacks: the look-up fails and is reported.
    atualiza(QStringLiteral("UPDATE RELACIONAMENTO SET CAMPOPESQUISA = 'NAOEXISTE' WHERE CODRELACIONAMENTO = 1"));
    controlador.retornaCondicaoComercialPedido(10, arquivo, status);
    EXPECT_EQ(status, 3);
    // Stops here when nothing was shown, since reading element 0 of an empty list would be
    // invalid.
    ASSERT_EQ(caixas.textos.size(), 1);
    EXPECT_EQ(caixas.textos[0], QStringLiteral("ERRO|Localizando informações comerciais|Problemas ao recuperar informação"
                                               " comercial do arquivo:\r\n")
                                    + arquivo + QStringLiteral("\r\nMotivo: Falha ao traduzir o valor \"C00007\" do campo \"CODCLIENTE\""));

    // With both fields ignored, nothing asks for the customer, so the relationship broken above
    // does no harm and the status is 0, not 3.
    atualiza(QStringLiteral("UPDATE CAMPO SET IGNORADO = 1 WHERE CODCAMPO IN (1, 9)"));
    EXPECT_TRUE(resposta(controlador.retornaCondicaoComercialPedido(10, dir.file(QStringLiteral("nenhum.txt")), status)).isEmpty());
    EXPECT_EQ(status, 0);   // the file is not even opened
}

class Copia : public LayoutTest
{
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        upload = dir.file(QStringLiteral("upload"));
        // The folder must exist before a copy, because the controller answers -2 for a missing one
        // instead of creating it.
        QDir().mkpath(upload);
        insere("COMPANY", {{"CODCOMPANY", 1}});
        // Branches 3 and 4 differ only in SISTEMAFATURAMENTO, which lets the QUORVELDA rows below
        // show text for one and codes for the other.
        insere("FILIAL", {{"CODFILIAL", 3}, {"CODCOMPANY", 1}, {"SISTEMAFATURAMENTO", 2}});
        insere("FILIAL", {{"CODFILIAL", 4}, {"CODCOMPANY", 1}, {"SISTEMAFATURAMENTO", 0}});
        cfg->DIR1 = upload;
        cfg->FILIAL = 3;
        cfg->CLIENTE = 7;
        cfg->TIPOFATURAMENTOQUILLOTRA = 2;
        // Billing and condition are each given as a code and as a text, so the option file reveals
        // which form was chosen.
        cfg->FORMADECOMPRA = 15;
        cfg->TIPOFATURAMENTOTEXTUAL = QStringLiteral("BOLETO");
        cfg->FORMADECOMPRATEXTUAL = QStringLiteral("À VISTA");
        cfg->LERTVARQUIVO = 0;
    }
    // Sorted by name, so the result can be compared with a fixed list.
    QStringList nomes() const { return QDir(upload).entryList(QDir::Files, QDir::Name); }

    QString upload;
    Configuracao::Ref cfg;
    // Takes its pointer from cfg, so cfg must stay declared above it. SetUp and the tests change
    // the configuration afterwards and the controller sees those changes.
    ControladorImportarPedido controlador{cfg.get()};
};

TEST_F(Copia, TheOptionFileHoldsTheConditionOfTheRunByEdition)
{
    struct Caso
    {
        const char *nome;
        const char *edicao;
        int filial;
        int formaDeCompra;
        int lerTv;
        quint8 modoLeitura;
        QByteArray bytes;
    };
    // Under QUORVELDA branch 3 writes both values as text and branch 4 as codes. Under VANTORIM a
    // condition of -1 is written as text and 15 as a code; read mode 2 replaces the condition line
    // with LERTVARQUIVO=1. The text is stored one byte per character, so the accented letter is
    // \xC0.
    const Caso casos[] = {
        {"other editions", "CORVATTO", 3, 15, 0, 0, "codFilial=3\r\ncodCliente=7\r\ncodTipoFaturamento=2\r\ncodFormadeCompra=15\r\n"},
        {"billing by text", "QUORVELDA", 3, 15, 0, 0,
         "codFilial=3\r\ncodCliente=7\r\ntipoFaturamento=BOLETO\r\nformadeCompra=\xC0 VISTA\r\n"},
        {"billing by code", "QUORVELDA", 4, 15, 0, 0, "codFilial=4\r\ncodCliente=7\r\ncodTipoFaturamento=2\r\ncodFormadeCompra=15\r\n"},
        {"typed condition", "VANTORIM", 3, -1, 0, 0,
         "codFilial=3\r\ncodCliente=7\r\ncodTipoFaturamento=2\r\nformadeCompra=\xC0 VISTA\r\n"},
        {"chosen condition", "VANTORIM", 3, 15, 1, 0, "codFilial=3\r\ncodCliente=7\r\ncodTipoFaturamento=2\r\ncodFormadeCompra=15\r\n"},
        {"read mode", "VANTORIM", 3, 15, 1, 2, "codFilial=3\r\ncodCliente=7\r\ncodTipoFaturamento=2\r\nLERTVARQUIVO=1\r\n"},
    };
    const QString pedido = arquivoPedido(QStringLiteral("PEDIDO.TXT"), {cabecalho()});
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Utils::CompanyStr = QLatin1String(c.edicao);
        cfg->FILIAL = c.filial;
        cfg->FORMADECOMPRA = c.formaDeCompra;
        cfg->LERTVARQUIVO = c.lerTv;
        controlador.setModoLeitura(c.modoLeitura);
        // A failed copy ends the test at once, since n would no longer match the numbers of the
        // later copies.
        ASSERT_EQ(controlador.copiarArquivoNaoImportado(pedido), 0);
        // The folder starts empty, so the nth copy gets number n, shared by the order file and its
        // option file.
        ++n;
        EXPECT_EQ(testsupport::readFile(upload + QStringLiteral("/%1_opcao.txt").arg(n)), c.bytes);
        EXPECT_EQ(testsupport::readFile(upload + QStringLiteral("/%1_PEDIDO.TXT").arg(n)), testsupport::readFile(pedido));
    }
}

// A number is free only when both names that would use it are free: 1 is held by an order file and
// 2 by an option file, so the first copy becomes 3.
TEST_F(Copia, CopiesAreNumberedPastEveryTakenNameAndNeverOverwritten)
{
    testsupport::writeFile(upload + QStringLiteral("/1_PEDIDO.TXT"), "antigo");
    testsupport::writeFile(upload + QStringLiteral("/2_opcao.txt"), "antigo");
    const QString pedido = arquivoPedido(QStringLiteral("PEDIDO.TXT"), {cabecalho()});
    EXPECT_EQ(controlador.copiarArquivoNaoImportado(pedido), 0);
    EXPECT_EQ(nomes(), QStringList({"1_PEDIDO.TXT", "2_opcao.txt", "3_PEDIDO.TXT", "3_opcao.txt"}));
    EXPECT_EQ(testsupport::readFile(upload + QStringLiteral("/1_PEDIDO.TXT")), QByteArray("antigo"));

    // Blanks leave the name; the name without them is the one checked.
    const QString comBrancos = arquivoPedido(QStringLiteral("MEU PEDIDO.TXT"), {cabecalho()});
    // Number 1 is taken under the name without blanks, and 2 and 3 by option files, so the copy
    // gets 4. Checking the name with its blank would find 1 free and overwrite the old file.
    testsupport::writeFile(upload + QStringLiteral("/1_MEUPEDIDO.TXT"), "antigo");
    EXPECT_EQ(controlador.copiarArquivoNaoImportado(comBrancos), 0);
    EXPECT_EQ(testsupport::readFile(upload + QStringLiteral("/1_MEUPEDIDO.TXT")), QByteArray("antigo"));
    EXPECT_EQ(testsupport::readFile(upload + QStringLiteral("/4_MEUPEDIDO.TXT")), testsupport::readFile(comBrancos));
    EXPECT_TRUE(QFile::exists(upload + QStringLiteral("/4_opcao.txt")));
}

TEST_F(Copia, AMissingUploadFolderCopiesNothing)
{
    const QString pedido = arquivoPedido(QStringLiteral("PEDIDO.TXT"), {cabecalho()});
    // The real upload folder still exists, so the last check also proves that nothing was written
    // there instead.
    cfg->DIR1 = dir.file(QStringLiteral("nenhuma"));
    EXPECT_EQ(controlador.copiarArquivoNaoImportado(pedido), -2);
    // A controller without a configuration has no folder to copy to and answers the same -2.
    EXPECT_EQ(ControladorImportarPedido(nullptr).copiarArquivoNaoImportado(pedido), -2);
    EXPECT_TRUE(nomes().isEmpty());
}

} // namespace
