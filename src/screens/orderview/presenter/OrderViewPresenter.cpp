/*
 * Keeps the list of orders behind the order view screen and carries out its new, copy, delete and
 * edit actions. carregar() fills the rows and drops the marks, alternar() keeps the count of marks
 * in step, and that count together with the mode decides which buttons and keys work. The actions
 * reload the list through a local guard as they leave, except when copying or editing finds other
 * than one marked order. A view must therefore refresh after calling them.
 */
#include "screens/orderview/presenter/OrderViewPresenter.h"

#include "foundation/config/Configuracao.h"
#include "foundation/dataset/DataSet.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "foundation/utils/PackageLoader.h"
#include "foundation/utils/Text.h"
#include "model/orderstatus/StatusPedido.h"
#include "model/pedidos/Pedidos.h"
#include "model/usuarios/Usuarios.h"
#include "platform/Paths.h"

#include <QHash>

#include <utility>

#include <Qt>

namespace screens {

namespace {

const QString Atencao = QStringLiteral("Atenção");
const QString CaptionPedido = QStringLiteral("Pedido");

void avisoCopia()
{
    Utils::ExibeMsg(QStringLiteral("AVIS"), QStringLiteral("Não foi possível copiar o pedido!"), CaptionPedido);
}

} // namespace

OrderViewPresenter::Portas OrderViewPresenter::portasPadrao()
{
    Portas p;
    p.novoPedido = [] {
        const Utils::ModuleHandle h = Utils::AbreBpl(QStringLiteral("_OrderScreen"), Utils::diretorioBpl.trimmed());
        if (!h)
            return;
        // Unloads the module when the lambda ends, also if the call into it throws. It is created
        // after the null test, so it holds only a handle that was really opened.
        struct Fecha
        {
            Utils::ModuleHandle h;
            ~Fecha() { Utils::fechardBpl(h); }
        } fecha{h};
        Utils::ExecutaBplInteiro(h, QVariant(QStringLiteral("0")), QStringLiteral("IniciarProcesso4"));
    };
    p.tipoPrograma = [] {
        Configuracao::Ref cfg;
        return cfg->TIPOPROGRAMA;
    };
    return p;
}

OrderViewPresenter::OrderViewPresenter(int modo, Portas portas)
    : m_modo(modo), m_portas(std::move(portas))
{
}

QString OrderViewPresenter::titulo() const
{
    switch (m_modo) {
    case Editar:
        return QStringLiteral("Editar Pedidos");
    case Excluir:
        return QStringLiteral("Excluir Pedidos");
    case Copiar:
        return QStringLiteral("Copiar Pedidos");
    default:
        return QStringLiteral("Relatório de Pedidos");
    }
}

bool OrderViewPresenter::visivel(Botao b) const
{
    switch (b) {
    case Botao::Novo:
    case Botao::Excluir:
        return true;
    case Botao::Copiar:
        return m_modo == Copiar;
    case Botao::Editar:
        return m_modo == Editar;
    }
    return false;
}

bool OrderViewPresenter::habilitado(Botao b) const
{
    switch (b) {
    case Botao::Novo:
        return true;
    case Botao::Excluir:
        return m_marcados > 0;
    case Botao::Copiar:
    case Botao::Editar:
        // Copying and editing work on a single order, so a second mark switches both off, while
        // deleting accepts one or more.
        return m_marcados == 1;
    }
    return false;
}

bool OrderViewPresenter::gradeHabilitada() const
{
    return m_modo >= Editar && m_modo <= Copiar && !m_linhas.empty();
}

void OrderViewPresenter::carregar()
{
    m_linhas.clear();
    // The marks live in the rows just dropped. A count left over from them would enable buttons
    // with nothing marked.
    m_marcados = 0;
    // Every description read once; each row takes its own from the table.
    QHash<int, QString> descricoes;
    {
        StatusPedido status;
        if (status.getTodosStatusPedidos() > 0) {
            QVariant pacote;
            status.getData(pacote);
            ds::DataSet lista;
            lista.setData(pacote.value<ds::DataPacket>());
            for (int i = 0; i < lista.recordCount(); ++i) {
                const ds::Row r = lista.rowAt(i);
                descricoes.insert(r.asInteger(QStringLiteral("CODSTATUSPEDIDO")), r.asString(QStringLiteral("DESCRICAO")));
            }
        }
    }
    Pedido pedidos;
    const int selector = (m_modo == Excluir || m_modo == Copiar) ? 112 : 113;
    // Leaves the list empty, which also disables the grid through gradeHabilitada().
    if (pedidos.recuperaPedidosStatus(selector, -1) <= 0)
        return;
    const ds::DataSet &lista = *pedidos.getCurrentCds();
    for (int i = 0; i < lista.recordCount(); ++i) {
        const ds::Row r = lista.rowAt(i);
        Linha l;
        l.codPedido = r.asInteger(QStringLiteral("CODPEDIDO"));
        l.numPedido = r.asInteger(QStringLiteral("NUMPEDIDO"));
        l.data = r.asDate(QStringLiteral("DATA"));
        l.horaInicial = r.asTime(QStringLiteral("HORAINICIAL"));
        l.horaFinal = r.asTime(QStringLiteral("HORAFINAL"));
        l.valorTotal = r.asMoney(QStringLiteral("VALORTOTAL"));
        l.codStatus = r.asInteger(QStringLiteral("CODSTATUSPEDIDO"));
        // The fallback text also covers the case where no status description could be read, as the
        // table is then empty.
        l.situacao = descricoes.value(l.codStatus, QStringLiteral("Não identificado"));
        m_linhas.push_back(std::move(l));
    }
    // Closed last, because the rows are read through a reference to this same dataset.
    pedidos.getCurrentCds()->close();
}

void OrderViewPresenter::alternar(int linha)
{
    if (linha < 0 || linha >= int(m_linhas.size()))
        return;
    Linha &l = m_linhas[size_t(linha)];
    l.marcado = !l.marcado;
    // The mark is already flipped at this point, so the new state gives the sign. With two orders
    // marked, a click on one of them brings the count to 1 and copying becomes possible.
    m_marcados += l.marcado ? 1 : -1;
}

int OrderViewPresenter::primeiroMarcado() const
{
    for (size_t i = 0; i < m_linhas.size(); ++i)
        if (m_linhas[i].marcado)
            return int(i);
    // The callers use the result as an index without testing it. They rule out -1 beforehand by
    // requiring m_marcados == 1, so the count and the marks must agree.
    return -1;
}

bool OrderViewPresenter::usuarioValido() const
{
    Usuario usuario;
    // The message is shown here, so a caller has only to stop when the result is false.
    if (usuario.exibirUsuario() > 0)
        return true;
    Utils::ExibeMsg(QStringLiteral("AVIS"),
                    QStringLiteral("Usuário não está cadastrado no banco de dados!\r\nEntre em contato com o suporte técnico."),
                    Atencao);
    return false;
}

void OrderViewPresenter::novo()
{
    // Reloads on every way out, including the return for an unregistered user, so an order stored
    // by the other screen shows up and old marks are gone.
    struct Recarrega
    {
        OrderViewPresenter *p;
        ~Recarrega() { p->carregar(); }
    } recarrega{this};
    if (!usuarioValido())
        return;
    if (m_portas.novoPedido)
        m_portas.novoPedido();
}

void OrderViewPresenter::copiar()
{
    if (m_marcados != 1)
        return;
    const int i = primeiroMarcado();
    const int codigo = m_linhas[size_t(i)].codPedido;
    alternar(i);
    struct Recarrega
    {
        OrderViewPresenter *p;
        ~Recarrega() { p->carregar(); }
    } recarrega{this};

    Usuario usuario;
    // The lookup is made on this object because it also supplies the number for the copy.
    // usuarioValido() is called just for its message; it repeats the lookup on a Usuario of its
    // own.
    if (usuario.exibirUsuario() <= 0) {
        usuarioValido();
        return;
    }
    // Header and items are stored in one transaction (Pedido::copiarPedido).
    try {
        Pedido copia(codigo);
        // Only a negative purchase form code sends the text through the correction; with zero or
        // more the text stays as it was read.
        if (copia.getCodFormaCompra() < 0)
            copia.setFormadeCompra(Utils::acertaFormadeCompraDigitada(copia.getFormadeCompra()));
        // Zero means the copy was stored; any other result gives the warning. The number in
        // usuario moves on only after a success, so it must be read before that.
        if (copia.copiarPedido(usuario.getNumProxPedido()) != 0)
            avisoCopia();
        else
            usuario.incrementaNumProxPedido();
    } catch (const std::exception &) {
        // A standard exception ends in the same warning as a non-zero result, and the method
        // carries on to the update below.
        avisoCopia();
    }
    // The stored number moves on also when the copy failed.
    usuario.atualizaProximoNumeropedido(1);
}

void OrderViewPresenter::excluir()
{
    struct Recarrega
    {
        OrderViewPresenter *p;
        ~Recarrega() { p->carregar(); }
    } recarrega{this};
    // Answering no still leaves through the guard, so the list is reloaded and the marks are
    // cleared.
    if (!Utils::messageSink().askYesNo(QStringLiteral("O Pedido selecionado será apagado!\rDeseja continuar?"), Atencao))
        return;
    if (m_marcados <= 0)
        return;
    // The loop walks m_linhas itself, so the reload, which empties that vector, must not happen
    // inside it. The guard delays it until the loop is over.
    for (const Linha &l : m_linhas) {
        if (!l.marcado)
            continue;
        Pedido pedido;
        pedido.setCodPedido(l.codPedido);
        pedido.apagarPedido();
    }
}

void OrderViewPresenter::editar()
{
    if (m_marcados != 1)
        return;
    const int i = primeiroMarcado();
    const Linha linha = m_linhas[size_t(i)];
    alternar(i);
    struct Recarrega
    {
        OrderViewPresenter *p;
        ~Recarrega() { p->carregar(); }
    } recarrega{this};
    if (!usuarioValido())
        return;
    // A missing port counts as 0, which the next test turns away.
    const int tipo = m_portas.tipoPrograma ? m_portas.tipoPrograma() : 0;
    if (tipo != 1 && tipo != 2)
        return;
    if (linha.codStatus == 2)
        return;   // made from shortages: nothing to open
    // The question is asked only for status 4, because && stops at the first false test.
    if (linha.codStatus == 4
        && Utils::messageSink().askYesNo(
            QStringLiteral("Este pedido já está faturado!\rDeseja copiar o pedido para poder editá-lo?"), Atencao)) {
        // The copy keeps the order number and is stored with its items.
        try {
            Pedido copia(linha.codPedido);
            if (copia.copiarPedido(copia.getNumPedido()) != 0)
                avisoCopia();
        } catch (const std::exception &) {
            avisoCopia();
        }
    }
    Utils::ExibeMsg(QStringLiteral("AVIS"), QStringLiteral("Este pedido não pode ser editado!"), CaptionPedido);
}

OrderViewPresenter::Acao OrderViewPresenter::tecla(int key) const
{
    switch (key) {
    case Qt::Key_F7:
        return Acao::Novo;
    case Qt::Key_F8:
        // The copy button is visible only in mode 3 and the edit button only in mode 1, so at most
        // one meaning of F8 applies. In mode 2, or without exactly one mark, the key does nothing
        // here.
        if (visivel(Botao::Copiar) && habilitado(Botao::Copiar))
            return Acao::Copiar;
        if (visivel(Botao::Editar) && m_marcados == 1)
            return Acao::Editar;
        return Acao::Nenhuma;
    case Qt::Key_F9:
        return habilitado(Botao::Excluir) ? Acao::Excluir : Acao::Nenhuma;
    case Qt::Key_Escape:
    case Qt::Key_F10:
        return Acao::Fechar;
    default:
        return Acao::Nenhuma;
    }
}

} // namespace screens
