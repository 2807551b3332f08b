#pragma once

#include "core/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class ComServer;

namespace screens {

// The order list and send screen (form "FrmListarPedidos") and the order XML
// export screen built on it (form "FrmExportarPedidos"): the orders of the
// form's status group with a mark each, the selection count, its panel text
// and the buttons it enables, and what each button does with the marked
// orders.
class OrderListPresenter
{
public:
    enum class Tela { Listar, Exportar };
    enum class Botao { Enviar, Novo, Editar, Relatorio, Excluir, Fechar };
    enum class Acao { Nenhuma, Enviar, Novo, Editar, Relatorio, Excluir, Exportar, Fechar };

    struct Linha
    {
        int codPedido = 0;
        int numPedido = 0;
        QDate data;
        QTime horaInicial, horaFinal;
        QString formaDeCompra;   // the order's own text for a typed condition
        int totalItens = 0;      // item lines
        qint64 totalUnidades = 0;
        core::Money valorTotal;
        QString situacao;        // "Não identificado" without a description
        int codStatus = 0;
        int codTipoFaturamento = 0;
        bool marcado = false;
    };

    // What the screens hand to other packages and programs.
    struct Portas
    {
        // _OrderSendConfirmScreen with the selection count; "S" sends.
        std::function<QString(const QString &quantidade)> confirmarEnvio;
        // The bridge to the communication client for the program folder.
        std::function<std::unique_ptr<ComServer>(const QString &pasta)> criaComServer;
        // _OrderScreen's "IniciarProcesso4" with the order code, "0" for a new one.
        std::function<void(const QString &codigo)> abrirPedido;
        // _OrderReportScreen's "IniciarProcesso" with "<code> | 1".
        std::function<void(const QString &argumento)> abrirRelatorio;
        // The order XML of the codes into the file; whether a file was written.
        std::function<bool(const QStringList &codigos, const QString &arquivo)> exportarXml;
        // Hides (false) and shows again (true) the screen around another one.
        std::function<void(bool visivel)> mostrarTela;
    };
    // The real ones: the packages of the package folder, ComServer and Exportar.
    static Portas portasPadrao();

    // `argumento`: the entry's argument; the integer 1 opens the list for edition.
    OrderListPresenter(Tela tela, const QVariant &argumento = {}, Portas portas = portasPadrao());
    ~OrderListPresenter();

    Tela tela() const { return m_tela; }
    // The form hides itself around the order and report screens.
    void setMostrarTela(std::function<void(bool visivel)> f) { m_portas.mostrarTela = std::move(f); }
    // The caption; prefixed with the main window's caption once shown.
    QString titulo() const { return m_titulo; }
    // The statuses of the form's group: 111 for the list, 113 for the export.
    static std::vector<int> statusDoGrupo(Tela tela);

    // FormShow: fills the list, prefixes the caption and, on the export
    // screen, sets its panel text.
    void mostrar();
    // carregaDataSet: the group's orders by order number from one query,
    // every mark cleared. The selection count is kept as it is.
    void carregar();
    const std::vector<Linha> &linhas() const { return m_linhas; }
    int marcados() const { return m_marcados; }
    QString painel() const { return m_painel; }
    static bool emVermelho(const Linha &l) { return l.codStatus == 7; }

    bool visivel(Botao b) const;
    bool habilitado(Botao b) const;
    // The key's action under the current state (F5 to F10 and Esc).
    Acao tecla(int key) const;

    // FormResize: fonts and sizes by the form's size.
    struct Leiaute
    {
        int fonteGrupo = 8;
        int fonteForm = 8;
        bool painelNegrito = false;
        int alturaPainel = 20;
        int fonteBotao = 8;
        bool botaoNegrito = false;
        int larguraBotao = 95;
    };
    static Leiaute leiaute(int largura, int altura);
    // The buttons' left edges, spaced evenly across the bar.
    static std::vector<int> posicoesBotoes(int larguraBarra, const std::vector<int> &larguras);
    // Widths of the visible columns, the mark's last, for the grid's client width.
    static std::vector<int> largurasColunas(int larguraGrade);

    // A click, double click or space on the mark of the row.
    void alternar(int linha);

    // F5. Once the run has reached the communication client the screen
    // closes (encerrar), also when the run raised.
    void enviar();
    bool encerrar() const { return m_encerrar; }
    // F6 and F7.
    void novo();
    void editar();
    void relatorio();   // F8
    void excluir();     // F9
    // F9 of the export screen, for the chosen file.
    void exportar(const QString &arquivo);

private:
    void contar(const Linha &l);   // contaPedidosSelecionadospEnvio
    void abrirPedido(const QString &codigo);
    int marcado() const;           // the first marked row, -1 for none
    // Reloads the list with nothing marked as the action ends, however it ends.
    struct RecarregaDoZero
    {
        OrderListPresenter *p;
        ~RecarregaDoZero();
    };

    Tela m_tela;
    QString m_titulo;
    bool m_prefixado = false;
    bool m_encerrar = false;
    Portas m_portas;
    std::vector<Linha> m_linhas;
    int m_marcados = 0;
    QString m_painel;
};

} // namespace screens
