/*
 * Loads the orders of a status group into m_linhas, tracks which are marked and runs the actions
 * on the marked ones. mostrar() fills the list, alternar() flips a mark, and habilitado() and
 * tecla() decide from m_marcados what is allowed, so that count has to agree with the marks in the
 * rows. Opening packages, creating the server object and writing XML go through the functions in
 * Portas, which a caller can replace. New, edit and delete reload the list through objects whose
 * destructors call carregar(), so the reload follows the action.
 */
#include "screens/orderlist/presenter/OrderListPresenter.h"

#include "exchange/comunicacao/comunicacao.h"
#include "exchange/importexport/ImportarExportar.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/db/Statement.h"
#include "foundation/utils/Files.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "foundation/utils/PackageLoader.h"
#include "foundation/utils/Text.h"
#include "model/pedidos/Pedidos.h"
#include "model/usuarios/Usuarios.h"
#include "platform/Paths.h"

#include "core/ErrorText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <Qt>

#include <cmath>
#include <utility>

namespace screens {

namespace {

const QString Atencao = QStringLiteral("Atenção");
const QString Nenhum = QStringLiteral("Nenhum pedido selecionado");
const QString ArquivoPedidos = QStringLiteral("Pedido.ped");

// Unloads a package handle on every way out.
struct Fecha
{
    Utils::ModuleHandle h;
    // A destructor is noexcept by default, so an exception let out here would end the program.
    ~Fecha()
    {
        try {
            Utils::fechardBpl(h);
        } catch (const std::exception &) {
            // The call's own outcome matters more than a failed unload.
        }
    }
};

// Makes a folder ready for a file name to be appended: "/a/b" becomes "/a/b/", and "/a/b/" stays
// as it is.
QString comBarra(const QString &pasta)
{
    return pasta.endsWith(u'/') ? pasta : pasta + u'/';
}

// The group's orders with their item count, unit total, condition and
// status description, by order number.
QString sqlLista(size_t status)
{
    // Builds one placeholder per status, numbered from 1: three give ":P_STATUS1, :P_STATUS2,
    // :P_STATUS3". carregar() binds by the same names, so both numberings must change together.
    // The count must be at least 1, since an empty IN list is not valid SQL.
    QStringList marcas;
    for (size_t i = 1; i <= status; ++i)
        marcas << QStringLiteral(":P_STATUS%1").arg(i);
    // The left joins keep orders that have no items, or whose status or condition has no matching
    // row; COUNT over the item key then gives 0. Both condition texts are read because carregar()
    // takes the order's own one when CODFORMACOMPRA is -1. A new plain column has to be added to
    // the GROUP BY as well.
    return QStringLiteral(
               "SELECT P.CODPEDIDO, P.NUMPEDIDO, P.DATA, P.HORAINICIAL, P.HORAFINAL, P.CODTIPOFATURAMENTO,"
               " P.VALORTOTAL, P.CODSTATUSPEDIDO, P.CODFORMACOMPRA, P.FORMADECOMPRA,"
               " FC.DESCRICAO AS DESCRICAOFORMADECOMPRA, S.DESCRICAO AS STATUSPEDIDO,"
               " COUNT(I.CODITEMPEDIDO) AS TOTALITENS, SUM(I.QUANTIDADE) AS TOTALUNIDADES"
               " FROM PEDIDO P"
               " LEFT JOIN FORMADECOMPRA FC ON FC.CODFORMADECOMPRA = P.CODFORMACOMPRA"
               " LEFT JOIN STATUSPEDIDO S ON S.CODSTATUSPEDIDO = P.CODSTATUSPEDIDO"
               " LEFT JOIN ITEMPEDIDO I ON I.CODPEDIDO = P.CODPEDIDO"
               " WHERE P.CODSTATUSPEDIDO IN (")
        + marcas.join(QStringLiteral(", "))
        + QStringLiteral(
               ") GROUP BY P.CODPEDIDO, P.NUMPEDIDO, P.DATA, P.HORAINICIAL, P.HORAFINAL, P.CODTIPOFATURAMENTO,"
               " P.VALORTOTAL, P.CODSTATUSPEDIDO, P.CODFORMACOMPRA, P.FORMADECOMPRA, FC.DESCRICAO, S.DESCRICAO"
               " ORDER BY P.NUMPEDIDO, P.CODPEDIDO");
}

// True for 1, "1" or " 1 "; an empty value, other numbers and text such as "1.0" give false.
bool ehUm(const QVariant &v)
{
    if (Utils::Empty(v))
        return false;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok && n == 1;
}

} // namespace

// The default ports. Those that open a package hold it in a local Fecha, so it stays loaded during
// the call and is unloaded on return or on an exception.
OrderListPresenter::Portas OrderListPresenter::portasPadrao()
{
    Portas p;
    p.confirmarEnvio = [](const QString &quantidade) {
        QString resposta;
        const Fecha fecha{Utils::AbreBpl(QStringLiteral("_OrderSendConfirmScreen"), Utils::getDiretorioBPL())};
        Utils::ExecutaBpl(fecha.h, quantidade, QStringLiteral("IniciarProcesso"), resposta);
        return resposta;
    };
    p.criaComServer = [](const QString &pasta) { return std::make_unique<ComServer>(pasta); };
    p.abrirPedido = [](const QString &codigo) {
        const Fecha fecha{Utils::AbreBpl(QStringLiteral("_OrderScreen"), Utils::diretorioBpl.trimmed())};
        Utils::ExecutaBplInteiro(fecha.h, QVariant(codigo), QStringLiteral("IniciarProcesso4"));
    };
    p.abrirRelatorio = [](const QString &argumento) {
        QString nada;
        const Fecha fecha{Utils::AbreBpl(QStringLiteral("_OrderReportScreen"), Utils::getDiretorioBPL())};
        Utils::ExecutaBpl(fecha.h, argumento, QStringLiteral("IniciarProcesso"), nada);
    };
    p.exportarXml = [](const QStringList &codigos, const QString &arquivo) {
        // The export's outcome is judged by the file: it must exist afterwards and be either new
        // or changed in modification time. The time is read before the export, and a second
        // QFileInfo is made after it, because QFileInfo caches what it has read. An old file left
        // untouched therefore counts as not exported.
        const QFileInfo antes(arquivo);
        const bool existia = antes.exists();
        const QDateTime quando = existia ? antes.lastModified() : QDateTime();
        Exportar exportar;
        exportar.datasetToXMLPedido(codigos, arquivo);
        const QFileInfo depois(arquivo);
        return depois.exists() && (!existia || depois.lastModified() != quando);
    };
    return p;
}

// The argument matters only for the list screen, where 1 selects the edit title; export has a
// fixed title.
OrderListPresenter::OrderListPresenter(Tela tela, const QVariant &argumento, Portas portas)
    : m_tela(tela), m_portas(std::move(portas)), m_painel(Nenhum)
{
    if (tela == Tela::Exportar)
        m_titulo = QStringLiteral("Exportar XML");
    else
        m_titulo = ehUm(argumento) ? QStringLiteral("Editar Pedidos") : QStringLiteral("Enviar Pedidos");
}

OrderListPresenter::~OrderListPresenter() = default;

// The export group adds 4 and 0 to the list's statuses. Their order here only decides which
// placeholder each gets, as the query sorts by order number. Status 7 is listed, though enviar()
// and editar() refuse it.
std::vector<int> OrderListPresenter::statusDoGrupo(Tela tela)
{
    if (tela == Tela::Exportar)
        return {1, 4, 0, 2, 7, 101, 102, 103, 104};
    return {1, 2, 7, 101, 102, 103, 104};
}

void OrderListPresenter::mostrar()
{
    carregar();
    // The flag keeps the prefix from being added again when the screen shows a second time, which
    // would give "Main - Main - Enviar Pedidos".
    if (!m_prefixado && !Utils::pFormPrincipalCaption.isEmpty()) {
        m_titulo = Utils::pFormPrincipalCaption + QStringLiteral(" - ") + m_titulo;
        m_prefixado = true;
    }
    // Only the starting text; the first mark replaces it through contar().
    if (m_tela == Tela::Exportar)
        m_painel = QStringLiteral("Está prestes a exportar 0 pedido(s).");
}

// Replaces all rows without adjusting m_marcados or the panel text. Code that reloads after
// marking must therefore bring the count to zero first, as RecarregaDoZero and editar() do.
void OrderListPresenter::carregar()
{
    m_linhas.clear();
    const std::vector<int> status = statusDoGrupo(m_tela);
    TransacaoCorrente transacao;
    db::Statement q(transacao.get(), sqlLista(status.size()));
    // Placeholders count from 1 and the vector from 0: for export, P_STATUS1 gets 1 and P_STATUS2
    // gets 4.
    for (size_t i = 0; i < status.size(); ++i)
        q.bind(QStringLiteral("P_STATUS%1").arg(i + 1), status[i]);
    q.execute();
    while (q.next()) {
        Linha l;
        l.codPedido = q.toInt(QStringLiteral("CODPEDIDO"));
        l.numPedido = q.toInt(QStringLiteral("NUMPEDIDO"));
        l.data = q.toDate(QStringLiteral("DATA"));
        l.horaInicial = q.toTime(QStringLiteral("HORAINICIAL"));
        l.horaFinal = q.toTime(QStringLiteral("HORAFINAL"));
        l.codTipoFaturamento = q.toInt(QStringLiteral("CODTIPOFATURAMENTO"));
        l.valorTotal = q.toMoney(QStringLiteral("VALORTOTAL"));
        l.totalItens = q.toInt(QStringLiteral("TOTALITENS"));
        l.totalUnidades = q.toInt64(QStringLiteral("TOTALUNIDADES"));
        l.codStatus = q.toInt(QStringLiteral("CODSTATUSPEDIDO"));
        // The description is NULL when the order's status has no row in STATUSPEDIDO.
        l.situacao = q.isNull(QStringLiteral("STATUSPEDIDO")) ? QStringLiteral("Não identificado")
                                                              : q.toString(QStringLiteral("STATUSPEDIDO"));
        // The list's field holds 32 characters.
        l.formaDeCompra = (q.toInt(QStringLiteral("CODFORMACOMPRA")) == -1
                               ? q.toString(QStringLiteral("FORMADECOMPRA"))
                               : q.toString(QStringLiteral("DESCRICAOFORMADECOMPRA")))
                              .left(32);
        m_linhas.push_back(std::move(l));
    }
    q.close();
    transacao.commit();
}

// The export screen keeps two buttons, and Enviar serves there as the export button, as tecla()
// shows.
bool OrderListPresenter::visivel(Botao b) const
{
    if (m_tela == Tela::Listar)
        return true;
    return b == Botao::Enviar || b == Botao::Fechar;
}

// Sending and deleting take any number of marked orders from one up; editing and the report need
// exactly one, because they work on the row marcado() finds.
bool OrderListPresenter::habilitado(Botao b) const
{
    switch (b) {
    case Botao::Enviar:
    case Botao::Excluir:
        return m_marcados > 0;
    case Botao::Editar:
    case Botao::Relatorio:
        return m_marcados == 1;
    case Botao::Novo:
    case Botao::Fechar:
        return true;
    }
    return false;
}

// Turns a key into an action under the same conditions as its button: F7 with two orders marked
// gives Nenhuma, because Editar needs exactly one. F9 depends on the screen, exporting on one and
// deleting on the other, while Esc and F10 close both.
OrderListPresenter::Acao OrderListPresenter::tecla(int key) const
{
    if (key == Qt::Key_Escape || key == Qt::Key_F10)
        return Acao::Fechar;
    const auto se = [this](Botao b, Acao a) { return visivel(b) && habilitado(b) ? a : Acao::Nenhuma; };
    if (m_tela == Tela::Exportar)
        return key == Qt::Key_F9 ? se(Botao::Enviar, Acao::Exportar) : Acao::Nenhuma;
    switch (key) {
    case Qt::Key_F5:
        return se(Botao::Enviar, Acao::Enviar);
    case Qt::Key_F6:
        return se(Botao::Novo, Acao::Novo);
    case Qt::Key_F7:
        return se(Botao::Editar, Acao::Editar);
    case Qt::Key_F8:
        return se(Botao::Relatorio, Acao::Relatorio);
    case Qt::Key_F9:
        return se(Botao::Excluir, Acao::Excluir);
    default:
        return Acao::Nenhuma;
    }
}

// Two independent choices: fonts and panel height follow width and height together, the buttons
// follow width alone. 800 x 600 keeps the default fonts and a panel of 20; 1024 x 768 gives fonts
// 10 and 11, a panel of 25 and buttons of 142; 1280 x 1024 gives 11 and 13, 30 and 191.
OrderListPresenter::Leiaute OrderListPresenter::leiaute(int largura, int altura)
{
    constexpr int AlturaPainel = 20;
    Leiaute l;
    if ((largura <= 650 && altura <= 485) || (largura <= 800 && altura <= 600)) {
        l.alturaPainel = AlturaPainel;
    } else if (largura <= 1024 && altura <= 768) {
        l.fonteGrupo = 10;
        l.fonteForm = 11;
        l.painelNegrito = true;
        l.alturaPainel = AlturaPainel + 5;
    } else {
        l.fonteGrupo = 11;
        l.fonteForm = 13;
        l.painelNegrito = true;
        l.alturaPainel = AlturaPainel + 10;
    }
    if (largura >= 1146) {
        l.fonteBotao = 11;
        l.botaoNegrito = true;
        l.larguraBotao = 191;
    } else if (largura >= 852) {
        l.larguraBotao = 142;
    }
    return l;
}

// Spreads the buttons with equal gaps before, between and after them. A bar of 1000 with three
// buttons of 142 leaves 574 for four gaps; 143.5 rounds to 144, so the left edges are 144, 430 and
// 716. Without buttons the result is empty, and buttons wider than the bar give a negative gap and
// overlap.
std::vector<int> OrderListPresenter::posicoesBotoes(int larguraBarra, const std::vector<int> &larguras)
{
    int soma = 0;
    for (int w : larguras)
        soma += w;
    // Rounded half to even.
    const int folga = int(std::nearbyint(double(larguraBarra - soma) / double(larguras.size() + 1)));
    std::vector<int> esquerdas;
    int x = folga;
    for (int w : larguras) {
        esquerdas.push_back(x);
        x += w + folga;
    }
    return esquerdas;
}

// Nine widths from one unit w. A grid of 935 gives w = 100 and widths 90, 100, 90, 200, 85, 90,
// 115, 130 and 25. They add up to 9w + 25, here 925, which stays at least 10 below the grid's
// width.
std::vector<int> OrderListPresenter::largurasColunas(int larguraGrade)
{
    const int w = (larguraGrade - 35) / 9;
    const int hora = w - 10;
    return {w - 10, w, hora, hora + w + 10, w - 15, w - 10, w + 15, w + 30, 25};
}

// Call it once, right after changing l.marcado: it reads the new value to count up or down. A call
// without a change would put the count out of step with the rows.
void OrderListPresenter::contar(const Linha &l)
{
    m_marcados += l.marcado ? 1 : -1;
    if (m_marcados == 1)
        m_painel = QStringLiteral("1 pedido selecionado");
    else if (m_marcados > 1)
        m_painel = QString::number(m_marcados) + QStringLiteral(" pedidos selecionados");
    else
        m_painel = Nenhum;
}

// A row outside the list, such as -1 for no row, is ignored.
void OrderListPresenter::alternar(int linha)
{
    if (linha < 0 || linha >= int(m_linhas.size()))
        return;
    Linha &l = m_linhas[size_t(linha)];
    l.marcado = !l.marcado;
    contar(l);
}

// Returns the first marked row, or -1. editar() and relatorio() use the result as an index without
// testing it, relying on m_marcados being 1 at that point.
int OrderListPresenter::marcado() const
{
    for (size_t i = 0; i < m_linhas.size(); ++i)
        if (m_linhas[i].marcado)
            return int(i);
    return -1;
}

// Checks the marked orders before asking anything: a single one with status 7 stops the whole
// sending. Each later failure returns before the order file is written, leaving m_encerrar
// untouched.
void OrderListPresenter::enviar()
{
    for (const Linha &l : m_linhas) {
        if (l.marcado && l.codStatus == 7) {
            Utils::ExibeMsg(QStringLiteral("AVIS"),
                            QStringLiteral("Não é possível enviar pedidos que estão aguardando o faturamento!"), m_titulo);
            return;
        }
    }
    // An absent port or an answer other than "S" cancels without a message.
    if (!m_portas.confirmarEnvio || m_portas.confirmarEnvio(QString::number(m_marcados)) != u"S")
        return;

    QStringList codigos;   // in list order: by order number
    for (const Linha &l : m_linhas)
        if (l.marcado)
            codigos << QString::number(l.codPedido);

    const std::unique_ptr<ComServer> servidor = m_portas.criaComServer(Utils::pegaPath());
    const QString pasta = servidor->dir1;
    const QString cancelado = QStringLiteral("O envio de pedidos foi cancelado.");
    if (pasta.trimmed().isEmpty()) {
        Utils::ExibeMsg(QStringLiteral("AVIS"),
                        QStringLiteral("O diretório de envio de pedidos não foi configurado!\r\n") + cancelado, Atencao);
        return;
    }
    // Disk work uses the native form of the folder, while the messages show it as configured.
    const QString nativa = comBarra(platform::toNative(pasta));
    if (!QFileInfo(nativa).isDir() && !QDir().mkpath(nativa)) {
        Utils::ExibeMsg(QStringLiteral("AVIS"),
                        QStringLiteral("O diretório de envio de pedidos não pode ser criado!\r\n") + cancelado
                            + QStringLiteral("\r\n") + pasta,
                        Atencao);
        return;
    }
    // An earlier file goes, whatever the case of its name.
    const QString antigo = platform::findFileCaseInsensitive(nativa, ArquivoPedidos);
    if (!antigo.isEmpty() && !QFile::remove(antigo)) {
        Utils::ExibeMsg(QStringLiteral("AVIS"),
                        QStringLiteral("O arquivo de pedidos para envio não pode ser apagado!\r\n") + cancelado
                            + QStringLiteral("\r\n") + pasta + ArquivoPedidos,
                        Atencao);
        return;
    }
    {
        // The inner block ends the Pedido object's life once the file is written, before the
        // connection to the server starts.
        Pedido pedido;
        pedido.exportaPedidoTxt(nativa + ArquivoPedidos, codigos);
    }
    // Set before connecting, so it holds even if the connection throws.
    m_encerrar = true;
    servidor->ConectarServidor(*servidor, QStringLiteral("pedido"));
}

// Shared by novo() and editar(). A user check comes first and, when it fails, the order screen is
// not opened and this one is not hidden.
void OrderListPresenter::abrirPedido(const QString &codigo)
{
    Usuario usuario;
    if (usuario.exibirUsuario() < 1) {
        Utils::ExibeMsg(QStringLiteral("AVIS"),
                        QStringLiteral("Usuário não está cadastrado no banco de dados!\r\nEntre em contato com o suporte técnico."),
                        Atencao);
        return;
    }
    if (!m_portas.abrirPedido)
        return;
    if (m_portas.mostrarTela)
        m_portas.mostrarTela(false);
    // Shows the screen again when the function ends, also when the port throws; otherwise it would
    // stay hidden.
    struct Mostra
    {
        const Portas &p;
        ~Mostra()
        {
            if (p.mostrarTela)
                p.mostrarTela(true);
        }
    } mostra{m_portas};
    m_portas.abrirPedido(codigo);
}

// The count and the text are reset before loading because carregar() leaves both alone.
OrderListPresenter::RecarregaDoZero::~RecarregaDoZero()
{
    p->m_marcados = 0;
    p->m_painel = Nenhum;
    p->carregar();
}

// Code "0" stands for an order that does not exist yet. The list is reloaded even when
// abrirPedido() refuses to open the screen.
void OrderListPresenter::novo()
{
    RecarregaDoZero recarrega{this};
    abrirPedido(QStringLiteral("0"));
}

void OrderListPresenter::editar()
{
    if (m_marcados != 1)
        return;
    Linha &l = m_linhas[size_t(marcado())];
    const int codigo = l.codPedido;
    const bool aguardando = l.codStatus == 7;
    // The mark goes before either way out, so a refused order ends up unmarked too, and the count
    // is already 0 when the list is reloaded.
    l.marcado = false;
    contar(l);
    if (aguardando) {
        Utils::ExibeMsg(QStringLiteral("AVIS"),
                        QStringLiteral("Não é possível editar pedidos que estão aguardando o faturamento!"), m_titulo);
        return;
    }
    // Declared after the refusal, so only an attempt to open the order reloads the list. It leaves
    // the count alone, since contar() has just lowered it.
    struct Recarrega
    {
        OrderListPresenter *p;
        ~Recarrega() { p->carregar(); }
    } recarrega{this};
    abrirPedido(QString::number(codigo));
}

void OrderListPresenter::relatorio()
{
    if (m_marcados != 1 || !m_portas.abrirRelatorio)
        return;
    // Order 57 gives the argument "57 | 1".
    const QString argumento = QString::number(m_linhas[size_t(marcado())].codPedido) + QStringLiteral(" | 1");
    if (m_portas.mostrarTela)
        m_portas.mostrarTela(false);
    // A failure of the report is shown here and goes no further, so the code below still brings
    // the screen back. The mark stays, and the list is not reloaded.
    try {
        m_portas.abrirRelatorio(argumento);
    } catch (const std::exception &e) {
        Utils::messageSink().show(QString(), core::errorText(e) + QStringLiteral(" Verifique as permissões da sua impressora."),
                                  QString());
    }
    if (m_portas.mostrarTela)
        m_portas.mostrarTela(true);
}

void OrderListPresenter::excluir()
{
    if (!Utils::messageSink().askYesNo(QStringLiteral("O Pedido selecionado será apagado!\rDeseja continuar?"), Atencao))
        return;
    if (m_marcados <= 0)
        return;
    // Declared before the Pedido object and so destroyed after it: the reload waits until the loop
    // over m_linhas is finished. It also runs if a deletion throws, so the list shows what is
    // left.
    RecarregaDoZero recarrega{this};
    std::unique_ptr<Pedido> pedido;
    for (const Linha &l : m_linhas) {
        if (!l.marcado)
            continue;
        // Made at the first marked order and reused for the others, with a new code set each time.
        if (!pedido)
            pedido = std::make_unique<Pedido>();
        pedido->setCodPedido(l.codPedido);
        pedido->apagarPedido();
    }
}

// Removes the marks while collecting the codes, before writing, so the orders end up unmarked even
// if the export fails. Exceptions derived from std::exception end here as a message.
void OrderListPresenter::exportar(const QString &arquivo)
{
    const QString titulo = QStringLiteral("Pedidos");
    try {
        QStringList codigos;   // in list order: by order number
        for (Linha &l : m_linhas) {
            if (!l.marcado)
                continue;
            l.marcado = false;
            contar(l);
            codigos << QString::number(l.codPedido);
        }
        // An absent port counts as nothing exported.
        const bool gravou = m_portas.exportarXml && m_portas.exportarXml(codigos, arquivo);
        if (gravou)
            Utils::ExibeMsg(QStringLiteral("INFO"), QStringLiteral("Pedido(s) exportado(s) com sucesso!"), titulo);
        else
            Utils::ExibeMsg(QStringLiteral("AVIS"), QStringLiteral("Nenhum pedido foi exportado!"), titulo);
    } catch (const std::exception &) {
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Não foi possível exportar o(s) pedido(s)!\rVerifique se o arquivo \"") + arquivo
                            + QStringLiteral("\" foi aberto por outro programa, ou está definido como \"Somente leitura\"!"),
                        titulo);
    }
}

} // namespace screens
