#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace pedidotela {

// Top-left corner that centres a dialog of the given size on a rectangle.
QPoint centralizar(const QRect &sobre, const QSize &dialogo);

// What the information/question dialog shows and answers.
class MensagemInformacao
{
public:
    enum class Tecla { Nada, Sim, Fechar };

    // Prepares a message of kind "ERRO", "AVIS", "INFO" or "PERG"; another
    // kind keeps the icons of the last one.
    void ExibeMensagem(const QString &tipo, const QString &texto, const QString &legenda);
    // The dialog's size for the message's size and the button's height.
    static QSize tamanho(const QSize &mensagem, int alturaBotao);

    void aoMostrar() { resposta = QStringLiteral("N"); }
    Tecla tecla(int key) const;
    void sim() { resposta = QStringLiteral("S"); }

    QString legenda = QStringLiteral("Atenção");
    QString mensagem;
    bool iconeAviso = false, iconeInformacao = false, iconeErro = false, iconePergunta = false;
    bool botaoFechar = true, botaoSim = false, botaoNao = false;
    QString resposta = QStringLiteral("N");
};

// The message list dialog: F11 and Esc close it.
struct MensagemPedidos
{
    static bool fecha(int key);
};

// The reminder to validate before finishing.
class MensagemValidacao
{
public:
    enum class Tecla { Nada, Validar, NaoValidar };

    static const QString titulo;
    static const QString texto;
    static const QString legendaCheck;

    void aoMostrar() { valor = QStringLiteral("N"); }
    static Tecla tecla(int key);
    void fechar(bool validar, bool naoMostrarMais);

    bool validar = false;
    QString valor = QStringLiteral("N"); // the setting: "S" keeps showing the reminder
};

} // namespace pedidotela
