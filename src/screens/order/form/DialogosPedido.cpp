/*
 * Holds what three order dialogs decide, apart from any widget: the icons and buttons to show, the
 * meaning of a key and the answer left behind. The key methods only translate a key and change no
 * state, so the caller has to follow up with sim or fechar. Calling aoMostrar before each showing
 * puts the answer back to "N", so an earlier "S" does not carry over.
 */
#include "screens/order/form/DialogosPedido.h"

#include <Qt>

namespace pedidotela {

QPoint centralizar(const QRect &sobre, const QSize &dialogo)
{
    // A dialog of 300 x 200 over an 800 x 600 rectangle at the origin lands at (250, 200); one
    // larger than the rectangle starts outside it.
    return {sobre.left() + sobre.width() / 2 - dialogo.width() / 2,
            sobre.top() + sobre.height() / 2 - dialogo.height() / 2};
}

void MensagemInformacao::ExibeMensagem(const QString &tipo, const QString &texto, const QString &legendaDada)
{
    legenda = legendaDada.isEmpty() ? QStringLiteral("Atenção") : legendaDada;
    mensagem = texto;
    // Reset before the kind is looked at, so the buttons of an earlier question do not stay on a
    // plain message.
    botaoSim = botaoNao = false;
    botaoFechar = true;
    const auto icones = [this](bool aviso, bool informacao, bool erro, bool pergunta) {
        iconeAviso = aviso;
        iconeInformacao = informacao;
        iconeErro = erro;
        iconePergunta = pergunta;
    };
    if (tipo == QLatin1String("ERRO")) {
        icones(false, false, true, false);
    } else if (tipo == QLatin1String("AVIS")) {
        icones(true, false, false, false);
    } else if (tipo == QLatin1String("INFO")) {
        icones(false, true, false, false);
    } else if (tipo == QLatin1String("PERG")) {
        icones(false, false, false, true);
        botaoSim = botaoNao = true;
        botaoFechar = false;
    }
}

QSize MensagemInformacao::tamanho(const QSize &mensagem, int alturaBotao)
{
    return {mensagem.width() + 80, mensagem.height() + alturaBotao + 60};
}

MensagemInformacao::Tecla MensagemInformacao::tecla(int key) const
{
    // F8 counts only while the yes button is offered. F11 and Esc close a question too, and the
    // answer then stays "N" unless sim was called.
    if (key == Qt::Key_F8)
        return botaoSim ? Tecla::Sim : Tecla::Nada;
    if (key == Qt::Key_F11 || key == Qt::Key_Escape)
        return Tecla::Fechar;
    return Tecla::Nada;
}

bool MensagemPedidos::fecha(int key)
{
    return key == Qt::Key_F11 || key == Qt::Key_Escape;
}

const QString MensagemValidacao::titulo = QStringLiteral("Você não validou o pedido antes de enviar!");
const QString MensagemValidacao::texto = QStringLiteral(
    "  É importante efetuar a validação, pois os descontos dos \r\nprodutos podem sofrer alterações.\r\n\r\n"
    "  Deseja validar o pedido antes de enviar? \r\n\r\n\r\n\r\n"
    "  Se escolher \"Sim\", após a validação do pedido, confira \r\nos descontos, o valor do pedido e clique "
    "novamente no \r\nbotão \"Finalizar\".");
const QString MensagemValidacao::legendaCheck = QStringLiteral("&Não &mostrar este aviso novamente");

MensagemValidacao::Tecla MensagemValidacao::tecla(int key)
{
    if (key == Qt::Key_F9)
        return Tecla::Validar;
    if (key == Qt::Key_F11 || key == Qt::Key_Escape)
        return Tecla::NaoValidar;
    return Tecla::Nada;
}

void MensagemValidacao::fechar(bool validarPedido, bool naoMostrarMais)
{
    validar = validarPedido;
    // The check box is stored whichever way the user answered about validating.
    valor = naoMostrarMais ? QStringLiteral("N") : QStringLiteral("S");
}

} // namespace pedidotela
