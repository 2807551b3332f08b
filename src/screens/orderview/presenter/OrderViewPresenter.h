#pragma once

#include "core/Money.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <functional>
#include <vector>

namespace screens {

// The order view screen: the local orders with a check mark each; new,
// copy (mode 3), delete (modes 2 and 3) and edit (mode 1).
class OrderViewPresenter
{
public:
    enum Modo { Editar = 1, Excluir = 2, Copiar = 3 };
    enum class Botao { Novo, Copiar, Excluir, Editar };

    struct Linha
    {
        int codPedido = 0;
        int numPedido = 0;
        QDate data;
        QTime horaInicial, horaFinal;
        core::Money valorTotal;
        int codStatus = 0;
        QString situacao;   // the status's description, "Não identificado" when unknown
        bool marcado = false;
    };

    // What the screen hands to other packages.
    struct Portas
    {
        std::function<void()> novoPedido;     // the order screen with "0"
        std::function<int()> tipoPrograma;    // TIPOPROGRAMA of the configuration
    };
    // The real ones: _OrderScreen's "IniciarProcesso4" and the configuration.
    static Portas portasPadrao();

    OrderViewPresenter(int modo, Portas portas = portasPadrao());

    int modo() const { return m_modo; }
    QString titulo() const;
    bool visivel(Botao b) const;
    bool habilitado(Botao b) const;
    // Modes other than 1 to 3 show the list without letting it be used.
    bool gradeHabilitada() const;

    // carregaDataSet: statuses 1, 4, 6, 2, 7, 101-104 in modes 2 and 3, else
    // 1, 4, 0, 2, 7, 101-104, by order number; every mark cleared.
    void carregar();
    const std::vector<Linha> &linhas() const { return m_linhas; }
    int marcados() const { return m_marcados; }
    // Orders of status 7 are drawn in red.
    static bool emVermelho(const Linha &l) { return l.codStatus == 7; }

    // A click, double click or space on the mark column.
    void alternar(int linha);

    void novo();      // F7
    void copiar();    // F8 in mode 3, one order marked
    void excluir();   // F9, after the question
    void editar();    // F8 in mode 1, one order marked

    enum class Acao { Nenhuma, Novo, Copiar, Excluir, Editar, Fechar };
    // The key's button under the current state.
    Acao tecla(int key) const;

private:
    bool usuarioValido() const;
    int primeiroMarcado() const;

    int m_modo;
    Portas m_portas;
    std::vector<Linha> m_linhas;
    int m_marcados = 0;
};

} // namespace screens
