#pragma once

#include "foundation/dataset/Value.h"
#include "screens/order/form/ArranjoControles.h"
#include "screens/order/presenter/VisaoPedido.h"

#include <QDialog>
#include <QHash>
#include <QTableView>
#include <QTimer>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ds { class DataSet; class DataSetModel; }

namespace pedidotela {

class ModeloGrade;
class TfrmMensagemInformacao;

// A grid of the order form: draws the blue frame of its highlighted row.
class GradePedido : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;

    int linhaDestacada = -1;
    bool editando() const { return state() == QAbstractItemView::EditingState; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The base order form: its controls, their arrangement for the screen size,
// the keys, the drawing of the two grids and the status panel. It is the
// VisaoPedido of the screen's logic; the user's events go to the virtual
// operations below, which the derived form hands to the logic.
class TfrmPedidosOtimizado : public QDialog, public VisaoPedido
{
    Q_OBJECT
public:
    explicit TfrmPedidosOtimizado(QWidget *parent = nullptr);
    ~TfrmPedidosOtimizado() override;

    // Places and sizes every control for a form of H x W.
    void arranjaControles(int H, int W);
    const Arranjo &arranjo() const { return m_arranjo; }

    // The data sets shown by the product grid and the basket grid.
    void vincularGrades(ds::DataSet *produtos, ds::DataSet *cesta);

    // Default texts of the status panel.
    static const QString textoInformacaoPadrao;
    static const QString rodapeInformacaoPadrao;

    // ---- VisaoPedido ----------------------------------------------------
    void setHabilitado(Controle c, bool habilitado) override;
    bool habilitado(Controle c) const override;
    void setVisivel(Controle c, bool visivel) override;
    bool visivel(Controle c) const override;
    void focar(Controle c) override;
    bool temFoco(Controle c) const override;
    void setTexto(Controle c, const QString &texto) override;
    QString texto(Controle c) const override;
    void setDica(Controle c, const QString &dica) override;
    void setMarcado(Controle c, bool marcado) override;
    bool marcado(Controle c) const override;
    void setTextoFiltroDestacado(bool destacado) override;
    void setAtalhoRotulo(Controle rotulo, Controle alvo) override;
    void vincularLista(Controle combo, ds::DataSet *lista, const QString &campoChave,
                       const QString &campoExibido) override;
    void listaAlterada(Controle combo) override;
    void abrirLista(Controle combo) override;
    bool listaAberta(Controle combo) const override;
    void setLinhasLista(Controle combo, int linhas) override;
    void mostrarBalao(Controle c, const QString &texto, const QString &titulo, int ms) override;
    void cancelarBalao(Controle c) override;
    void exibeInformacao(const QString &texto, Icone icone, const QString &rodape) override;
    void processarEventos() override;
    void cursorEspera(bool espera) override;
    void destacarLinha(Controle grade, int linha) override;
    void focarColunaQuantidade(Controle grade) override;
    void atualizarGrade(Controle grade) override;
    void arranjarColunas() override;
    void editarCaret(Controle edit, int posicao) override;
    void iniciarTimerPesquisa(int intervaloMs) override;
    void pararTimerPesquisa() override;
    bool timerPesquisaAtivo() const override;
    QString ExibeMensagem(const QString &tipo, const QString &texto, const QString &legenda) override;
    void exibeListaMensagens(const QString &texto) override;
    bool lembreteValidacao(QString &mostrarDeNovo) override;
    QString legenda() const override;
    int tamanhoFonte() const override { return m_arranjo.fonte; }
    void fechar() override;

    // ---- Controls -------------------------------------------------------
    QPushButton *spbEnviarPedidos = nullptr, *spbSair = nullptr, *spbValidarPedido = nullptr,
                *spbVerCondicoes = nullptr;
    QLabel *lblNumeroPedidoText = nullptr;
    QLabel *lblCliente = nullptr, *lblFilialDestino = nullptr, *lblFilial = nullptr, *lblClasse = nullptr,
           *lblCondicao = nullptr;
    QComboBox *DBLCmbCliente = nullptr, *DBLCmbPromocao = nullptr, *DBLCBoxFilial = nullptr,
              *DBLCmbFaturamento = nullptr, *dblCmbTV = nullptr;
    QLineEdit *edtTV = nullptr;
    QFrame *pnlLogo = nullptr;
    QLabel *lblFiltro = nullptr, *lblBusca = nullptr;
    QComboBox *DBLCBoxCategoria = nullptr, *dblCmbCategoria1 = nullptr, *dblCmbCategoria2 = nullptr;
    QLineEdit *EdtPesquisa = nullptr;
    QCheckBox *chkBuscaEAN13 = nullptr, *CheckBoxFiltroProdutos = nullptr, *CheckBoxFiltroProdutosEmEstoque = nullptr;
    QFrame *pnlProdutos = nullptr, *pnlCesta = nullptr;
    GradePedido *GrdProdutos = nullptr, *GrdPedido = nullptr;
    QFrame *pnlStatusUsuario = nullptr;
    QLabel *lblStatusUsuario = nullptr, *imgStatusUsuario = nullptr, *lblStatusRodape = nullptr;
    QGroupBox *grpResumo[Arranjo::NResumo] = {};
    QLabel *lblResumo[Arranjo::NResumo] = {};
    QLabel *lblTextoFiltro = nullptr, *lblEstoque = nullptr, *lblInformacao = nullptr;
    QLabel *imgCarrinho = nullptr, *lblItensPedido = nullptr;

    // Kit picture of the product grid.
    static QPixmap figuraKit();

protected:
    // ---- Operations of the derived form (user events) ---------------------
    virtual void ativar() {}
    virtual void F9() {}
    virtual void F10() {}
    virtual void F11() {}
    virtual void F12() {}
    virtual bool podeFechar() { return true; }
    virtual void aoFechar() {}
    virtual void escolhido(Controle combo) { (void)combo; }
    virtual void pesquisaEnter() {}
    virtual void entrarPesquisa() {}
    virtual void tickPesquisa() {}
    virtual void exibirTodosClicado() {}
    virtual void filtroEstoqueClicado() {}
    virtual void buscaEAN13Clicado() {}
    virtual void condicaoDigitadaEnter() {}
    virtual void entrarCondicaoDigitada() {}
    virtual void sairCondicaoDigitada() {}
    virtual void mostrarKit() {}
    // The chosen condition class's description (basket colours).
    virtual QString classeCondicao() const { return {}; }
    // Whether the product of a row of the product grid is sold in another condition.
    virtual bool produtoOutraCondicao(int linha) const { (void)linha; return false; }
    // The user moved to another row of a grid, or clicked the basket.
    virtual void linhaAlterada(Controle grade) { (void)grade; }
    // Number of colours of the screen.
    virtual qint64 QdeCores() const;
    // The basket: a quantity typed (or Delete: "0") in a grid's current row
    // (false: the grid writes it itself), the text of a discount, the basket
    // grid left.
    virtual bool quantidadeDigitada(Controle grade, const QString &texto) { (void)grade; (void)texto; return false; }
    // A null text keeps the column's own.
    virtual QString textoDesconto(const ds::Value &valor) const { (void)valor; return {}; }
    virtual void sairGradeCesta() {}

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class DelegadoGrade;

    QWidget *widget(Controle c) const;
    GradePedido *grade(Controle c) const;
    ModeloGrade *modelo(const GradePedido *g) const;
    bool dentroDoFormulario(QObject *o) const;
    // The design sizes, widened to what the controls need in their current fonts.
    Medidas medidasDaFonte() const;
    bool tratarTecla(QWidget *alvo, QKeyEvent *e);
    void ligarCesta();   // the grids' quantity and discount columns to the operations above
    bool naCesta(const QObject *o) const;
    void linhaDoUsuario(GradePedido *g, int linha);
    void cliqueNaGrade(GradePedido *g, const QModelIndex &index);
    void ativarUmaVez();
    void aplicarCores();
    void sincronizarCombo(QComboBox *combo);
    // Runs a call into the logic, guarded; the property "ocupado" is true meanwhile.
    void naLogica(const std::function<void()> &corpo);

    struct Lista
    {
        ds::DataSet *dados = nullptr;
        ds::DataSetModel *modelo = nullptr;
        QString campoExibido;
    };

    Arranjo m_arranjo;
    Medidas m_medidas;
    QHash<Controle, QWidget *> m_controles;
    QHash<QComboBox *, Lista> m_listas;
    ModeloGrade *m_produtos = nullptr;
    ModeloGrade *m_cesta = nullptr;
    QTimer m_timerPesquisa;
    QTimer m_timerBalao;
    QTimer m_timerAtivacao;
    QString m_estoque;
    bool m_balao = false;
    bool boSetaResize = false;
    bool m_ativado = false;
    bool m_legendaAjustada = false;
    bool m_sincronizando = false;
    int m_esperas = 0;
    int m_profundidade = 0;
    std::unique_ptr<TfrmMensagemInformacao> m_mensagem;
};

} // namespace pedidotela
