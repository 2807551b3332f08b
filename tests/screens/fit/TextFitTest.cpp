// Texts that fit: every page of every report and the screens, laid out in
// the faces the programs use, at the two work areas the screens are made for.
#include "core/Money.h"
#include "foundation/dataset/DataSet.h"
#include "screens/common/Aparencia.h"
#include "screens/dialogs/ConfirmMessagePresenter.h"
#include "screens/dialogs/FrmConfirmacaodeEnvioPedidos.h"
#include "screens/dialogs/FrmMensagemConfirmacao.h"
#include "screens/dialogs/FrmMessageBox.h"
#include "screens/dialogs/OrderSendConfirmPresenter.h"
#include "screens/invoicereport/presenter/RelatorioNotaFiscal.h"
#include "screens/order/form/TfrmMensagemInformacao.h"
#include "screens/order/form/TfrmMensagemPedidos.h"
#include "screens/order/form/TfrmMensagemValidacao.h"
#include "screens/order/form/TfrmPedidosOtimizado.h"
#include "screens/order/form/TfrmProdutosOutrasCondicoes.h"
#include "screens/order/form/TfrmSepararProdutosOutrasCondicoes.h"
#include "screens/orderreport/presenter/RelatorioPedido.h"
#include "screens/productentryreport/presenter/TFrmTelaRelatoriodeLancamentosdeProdutos.h"
#include "screens/report/Report.h"
#include "screens/responsereport/presenter/TFrmTelaRelatorioRetorno.h"
#include "screens/shortagereport/presenter/RelatorioFaltas.h"
#include "support/TextFit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTextDocument>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

using core::Money;
using testsupport::naoCabem;
using testsupport::detail::nome;

// The text uses a point for decimals and no thousands separator, as in "1234.56". The parsed value
// is taken without a check, so pass only well-formed amounts.
Money dinheiro(const char *texto)
{
    return Money::parse(QString::fromLatin1(texto), u'.', QChar()).value();
}

// Texts of a report wider than their boxes, or reaching past the page.
QStringList naoCabem(const report::Document &doc)
{
    // Walks pages, bands and texts and returns one line per misfit; an empty list means that
    // everything fits. The widget version of the same name comes from testsupport, and the
    // argument's type picks between the two.
    QStringList r;
    // Width inside the page margins, in millimetres like the text boxes, so the two can be
    // compared directly.
    const double pagina = doc.layout.paintRect(QPageLayout::Millimeter).width();
    for (int n = 0; n < doc.pageCount(); ++n) {
        for (const report::PlacedBand &b : doc.pages[size_t(n)].bands) {
            for (const report::Text &t : b.band.texts) {
                // Measured with the text's own size and weight, since bold or larger letters need
                // more room for the same words.
                const double precisa = report::widthMm(t.text, t.points, t.bold);
                if (precisa > t.mm.width() + 1e-6)
                    r << QStringLiteral("%1: \"%2\" %3 mm in %4 mm")
                             .arg(doc.title, t.text).arg(precisa, 0, 'f', 1).arg(t.mm.width(), 0, 'f', 1);
                // A separate check, because a text can fit its box while the box itself runs over
                // the right edge. The tiny tolerance, here and above, absorbs floating-point
                // rounding.
                if (t.mm.right() > pagina + 1e-6)
                    r << QStringLiteral("%1, page %2: \"%3\" past the page").arg(doc.title).arg(n + 1).arg(t.text);
            }
        }
    }
    // A heading repeated on several pages gives the same line each time, and one is enough. The
    // lines about the page edge carry a page number, so they stay apart for different pages.
    r.removeDuplicates();
    return r;
}

// Width first, then height; keep this order in mind where a call takes them the other way round.
struct Area
{
    int largura, altura;
};
constexpr Area Areas[] = {{1024, 768}, {1280, 800}};

// The typical texts of a pharmacy's data, at their usual lengths.
const QString Cliente = QStringLiteral("000123 - DROGARIA SAO JOAO DA BOA VISTA LTDA ME");
const QString Condicao = QStringLiteral("PROMO BOLETO 30/60/90 DIAS");
const QString Classe = QStringLiteral("NEGOCIADA");
const QString Filial = QStringLiteral("FILIAL RIBEIRAO PRETO");
const QString Endereco = QStringLiteral("AV. PRESIDENTE VARGAS, 1234 - SALA 5");
const QString Produto = QStringLiteral("DIPIRONA SODICA 500MG C/10");
const QString Motivo = QStringLiteral("PRODUTO EM FALTA");

// Shrinks a window to the area but does not enlarge it: one of 1100 x 700 in the 1024 x 768 area
// becomes 1024 x 700.
void colocar(QWidget &janela, const Area &a)
{
    janela.resize(std::min(janela.width(), a.largura), std::min(janela.height(), a.altura));
    janela.show();
    // Showing and resizing leave events in the queue. They are handled here so that the layout is
    // final before anything is measured.
    QApplication::processEvents();
}

} // namespace

TEST(TextFit, TheProgramsFacesAreInstalled)
{
    // The application font is set here, and the first check below relies on it.
    screens::prepararAplicacao();
    // QFontInfo tells which face is really used, while QFont just repeats the one asked for.
    // Without the face Qt would quietly substitute another, and the widths measured in the other
    // tests would be those of the wrong letters.
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), screens::FaceTelas);
    EXPECT_EQ(QFontInfo(report::face(8, true)).family(), QStringLiteral("Liberation Sans"));
}

TEST(TextFit, OrderForm)
{
    ds::DataSet produtos;
    // The order of the fields matters: appendRecord below gives its seven values by position, from
    // FLAGKIT to QUANTIDADE.
    produtos.setFieldDefs({{QStringLiteral("FLAGKIT"), ds::FieldType::Integer},
                           {QStringLiteral("CODPRODUTOFORNEC"), ds::FieldType::Text, 32},
                           {QStringLiteral("DESCRICAO"), ds::FieldType::Text, 128},
                           {QStringLiteral("DESCRICAOLABORATORIO"), ds::FieldType::Text, 40},
                           {QStringLiteral("PRECOCUSTO"), ds::FieldType::Money},
                           {QStringLiteral("DESCONTO"), ds::FieldType::Money},
                           {QStringLiteral("QUANTIDADE"), ds::FieldType::Integer}});
    produtos.open();
    produtos.appendRecord({ds::Value(qint64(0)), ds::Value(QStringLiteral("123456")),
                           ds::Value(Produto),
                           ds::Value(QStringLiteral("EMS S/A")), ds::Value(dinheiro("12.34")),
                           ds::Value(dinheiro("10")), ds::Value(qint64(2))});
    ds::DataSet cesta;
    // The basket has the same fields as the product list but gets no row, which is what keeps its
    // grid disabled below.
    cesta.setFieldDefs(produtos.fieldDefs());
    cesta.open();
    for (const Area &a : Areas) {
        SCOPED_TRACE(a.largura);
        // A new form for each area, so that nothing left from the first layout affects the second.
        pedidotela::TfrmPedidosOtimizado form;
        // The grids are bound before the layout is measured, because the column titles to be
        // checked come from the data sets.
        form.vincularGrades(&produtos, &cesta);
        // The labels get long but realistic values, since a label left empty would fit anywhere.
        form.setTexto(pedidotela::Controle::NumeroPedido, QStringLiteral("  Nº do pedido: 123456"));
        form.setTexto(pedidotela::Controle::ValorPedido, QStringLiteral("R$ 12.345,67"));
        form.setTexto(pedidotela::Controle::LimiteValor, QStringLiteral("1.000,00 / 50.000,00"));
        form.setTexto(pedidotela::Controle::Informacao, QStringLiteral("123 produto(s) encontrado(s)"));
        form.resize(a.largura, a.altura);
        // Height comes first here, unlike in resize() above. Swapped values would still compile
        // and lay the form out for the wrong area.
        form.arranjaControles(a.altura, a.largura);
        form.show();
        QApplication::processEvents();
        // If the form's minimum size were larger than the area, it would refuse the requested
        // size, and the texts would be measured in a window that does not match the area. The test
        // stops here in that case.
        ASSERT_EQ(form.size(), QSize(a.largura, a.altura));
        // The basket stays disabled until it has rows: its titles are checked all the same.
        EXPECT_FALSE(form.GrdPedido->isEnabled());
        // Each problem is one line of the list, and the failure message prints them together, so
        // one run shows every text that has to be corrected on this form.
        const QStringList problemas = naoCabem(&form);
        EXPECT_TRUE(problemas.isEmpty()) << problemas.join(u'\n').toStdString();
        // The titles look the same whether the basket is enabled or not.
        const QImage desabilitada = form.GrdPedido->horizontalHeader()->grab().toImage();
        // Nothing but the enabled state changes between the two grabs, so a differing pixel can
        // come only from the way a disabled header is drawn.
        form.GrdPedido->setEnabled(true);
        EXPECT_EQ(form.GrdPedido->horizontalHeader()->grab().toImage(), desabilitada);
    }
}

TEST(TextFit, OrderDialogs)
{
    // Different dialogs are kept through their common QWidget base, so one loop below can measure
    // them. The vector owns them.
    std::vector<std::unique_ptr<QWidget>> janelas;
    auto informacao = std::make_unique<pedidotela::TfrmMensagemInformacao>();
    // Filled before the move: afterwards the typed pointer is null, and the vector's QWidget
    // pointer does not offer ExibeMensagem.
    informacao->ExibeMensagem(QStringLiteral("PERG"), QStringLiteral("O pedido será cancelado!\r\nDeseja realmente sair?"),
                              QStringLiteral("Pedido"));
    janelas.push_back(std::move(informacao));
    auto pedidos = std::make_unique<pedidotela::TfrmMensagemPedidos>();
    pedidos->setMensagem(QStringLiteral("Um ou mais itens foram removidos do pedido, motivo:"));
    janelas.push_back(std::move(pedidos));
    janelas.push_back(std::make_unique<pedidotela::TfrmMensagemValidacao>());
    janelas.push_back(std::make_unique<pedidotela::TfrmProdutosOutrasCondicoes>(
        Produto,
        QList<QStringList>{{Condicao, QStringLiteral("30 / 60 / 90 dia(s)"), QStringLiteral("12,50")}}));
    // The same dialog goes in twice, with 8 and with 10 as its second argument, and both variants
    // have to fit.
    for (int fonte : {8, 10})
        janelas.push_back(std::make_unique<pedidotela::TfrmSepararProdutosOutrasCondicoes>(QStringList{Condicao}, fonte));
    auto caixa = std::make_unique<screens::TFrmMessageBox>();
    caixa->LblMsg->setText(QStringLiteral("Não foi possível carregar as informações do arquivo de configuração!"));
    janelas.push_back(std::move(caixa));
    screens::ConfirmMessagePresenter confirmacao(QStringLiteral("Deseja enviar os pedidos selecionados?"));
    janelas.push_back(std::make_unique<screens::TfrmMensagemConfirmacao>(confirmacao));
    screens::OrderSendConfirmPresenter envio(QStringLiteral("10, 11, 12"));
    janelas.push_back(std::make_unique<screens::TFrmConfirmacaodeEnvioPedidos>(envio));
    for (const Area &a : Areas) {
        for (const auto &janela : janelas) {
            // Names the dialog and the area's width in a failure, as the loops run the same check
            // many times.
            SCOPED_TRACE(nome(janela.get()).toStdString() + " " + std::to_string(a.largura));
            colocar(*janela, a);
            const QStringList problemas = naoCabem(janela.get());
            EXPECT_TRUE(problemas.isEmpty()) << problemas.join(u'\n').toStdString();
            // Hidden before the next one is shown, so the dialogs do not pile up; the same window
            // is shown again for the second area.
            janela->hide();
        }
    }
}

TEST(TextFit, EveryReportPage)
{
    // The documents are collected first and checked in one loop at the end, so a new report needs
    // just one push_back to be covered.
    std::vector<report::Document> docs;

    screens::RelatorioPedido pedido;
    // The values are matched to the fields by position; a field added or moved in the header
    // struct shifts what follows.
    pedido.cabecalho = {123456, Classe, Condicao, QStringLiteral("18/12/2026"), Cliente, Endereco,
                        QStringLiteral("12.345.678/0001-90"), QStringLiteral("123456789"),
                        QStringLiteral("RIBEIRAO PRETO"), Filial};
    // Sixty rows push the report past one page. The amounts agree with each other: 1234.56 less
    // 12.5 percent is 1080.24, and 1000 units of that make 1080240.00, a wide number for its
    // column.
    for (int i = 0; i < 60; ++i)
        pedido.itens.push_back({QStringLiteral("1234567"), Produto,
                                QStringLiteral("EMS S/A"), dinheiro("1234.56"), 1000, dinheiro("12.5"),
                                dinheiro("1080.24"), dinheiro("1080240.00")});
    // Both layouts are built from the same data. Each call returns a finished document, so
    // changing the flag afterwards does not touch the one already stored.
    for (bool porLaboratorio : {true, false}) {
        pedido.porLaboratorio = porLaboratorio;
        docs.push_back(screens::montarRelatorio(pedido));
    }

    screens::RelatorioFaltas faltas;
    faltas.cabecalhos.push_back({1, QStringLiteral("000123456"), QStringLiteral("123456"), QStringLiteral("18/12/2026"),
                                 Condicao, Cliente, Filial, QStringLiteral("12.345.678/0001-90"),
                                 QStringLiteral("123456789"), Endereco + QStringLiteral(", 1234, FUNDOS"),
                                 QStringLiteral("RIBEIRAO PRETO")});
    // Here there is no discount: 1000 units at 1234.56 make 1234560.00.
    for (int i = 0; i < 40; ++i)
        faltas.itens.push_back({1, QStringLiteral("1234567"), Produto,
                                QStringLiteral("EMS S/A"), Motivo, 1000,
                                dinheiro("1234.56"), dinheiro("1234560.00")});
    // One document for each value of `tipo`, from the same header and items, because each may
    // place its texts differently.
    for (const char *tipo : {"0", "1", "2"}) {
        faltas.tipo = QString::fromLatin1(tipo);
        docs.push_back(screens::montarRelatorioFaltas(faltas));
    }

    screens::RelatorioNotaFiscal nota;
    nota.cliente = {Cliente, Endereco, QStringLiteral("12.345.678/0001-90"), QStringLiteral("123456789"),
                    QStringLiteral("JARDIM PAULISTA"), QStringLiteral("RIBEIRAO PRETO")};
    screens::NotaFiscal n;
    n.codRetorno = 1;
    n.numeroNota = QStringLiteral("000123456");
    n.numPedido = QStringLiteral("123456");
    n.emissao = QStringLiteral("18/12/2026");
    n.condicao = Condicao;
    n.filial = Filial;
    n.unidades = 123456;
    n.itens = 1234;
    // Looping over pointers gives the seven amounts the same long value, so each box is tested
    // with nine digits and not just the total.
    for (Money *m : {&n.outrasDespesas, &n.valorTotalNota, &n.valorTotalProdutos, &n.descontos, &n.icms,
                     &n.icmsSubstituicao, &n.baseIcms})
        *m = dinheiro("1234567.89");
    nota.notas.push_back(n);
    for (int i = 0; i < 40; ++i)
        nota.itens.push_back({1, QStringLiteral("1234567"), Produto,
                              QStringLiteral("EMS S/A"), dinheiro("1234.56"), 90, 1000, dinheiro("12.5"),
                              dinheiro("1234.56"), dinheiro("1080.24"), dinheiro("1080240.00"), dinheiro("18")});
    docs.push_back(screens::montarRelatorioNotaFiscal(nota));

    screens::TFrmTelaRelatorioRetorno retorno;
    retorno.codPedido = 123456;
    retorno.cliente = Cliente;
    retorno.data = QDateTime(QDate(2026, 12, 18), QTime(10, 30));
    // The argument is in cents: 1234567 stands for 12345.67, and the 12345 further down for
    // 123.45.
    retorno.valorTotal = core::Money::fromCents(1234567);
    retorno.descricao = QStringLiteral("PEDIDO ATENDIDO PARCIALMENTE");
    retorno.horaInicial = QStringLiteral("10:30:00");
    retorno.pesoTotal = core::Money::fromCents(12345);
    retorno.filial = Filial;
    retorno.cnpj = QStringLiteral("12.345.678/0001-90");
    retorno.usuario = QStringLiteral("FARMACEUTICO RESPONSAVEL");
    retorno.horaFinal = QStringLiteral("10:31:00");
    retorno.tipoFaturamento = Classe;
    retorno.formadeCompra = Condicao;
    // The parentheses matter: this is the constructor taking a count and a value, and it makes 40
    // copies of one item.
    std::vector<screens::ItemRetornoFaltante> faltantes(
        40, {Produto, 1000, 10, dinheiro("1234.56"), dinheiro("0.25"),
             dinheiro("12.5"), Motivo});
    docs.push_back(retorno.montar(faltantes, retorno.data));

    screens::TFrmTelaRelatoriodeLancamentosdeProdutos lancamentos;
    lancamentos.inicioPeriodo = QStringLiteral("01/12/2026");
    lancamentos.fimPeriodo = QStringLiteral("18/12/2026");
    lancamentos.filial = Filial;
    lancamentos.classificadoPor = QStringLiteral("Data de cadastro");
    for (int i = 0; i < 60; ++i)
        lancamentos.cdsPrecoProduto.push_back({QStringLiteral("EMS S/A"), Produto,
                                               QStringLiteral("1234567"), dinheiro("1234.56"), QDate(2026, 12, 18),
                                               QStringLiteral("POSITIVA"), dinheiro("1080.24"),
                                               QStringLiteral("7891234567890")});
    docs.push_back(lancamentos.montar());

    // Eight documents come here: two orders, three shortage reports, and one each for the invoice,
    // the return and the product entries.
    for (const report::Document &doc : docs) {
        SCOPED_TRACE(doc.title.toStdString());
        // More than one page is required, so that continuation pages are measured as well. Keep
        // enough rows above if the layouts get tighter.
        EXPECT_GT(doc.pageCount(), 1);
        const QStringList problemas = naoCabem(doc);
        EXPECT_TRUE(problemas.isEmpty()) << problemas.join(u'\n').toStdString();
    }
}
