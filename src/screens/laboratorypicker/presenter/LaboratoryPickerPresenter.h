#pragma once

#include "foundation/dataset/DataSet.h"
#include "model/laboratorios/Laboratorios.h"

#include <QString>
#include <QVariant>

namespace screens {

// The ten values of "IniciarProcesso2", in their order.
struct ParametrosLaboratorio
{
    int tamanhoFonte = 8;
    QString estadoCliente;
    QString ctgListaPreco;
    QString estadoFilial;
    int codCliente = 0;
    int codFormaDeCompra = 0;
    int promocao = 0;          // the purchase mode's own list is shown
    int modo = 0;              // 1: typed condition
    int codGrupoEstoque = 0;
    int filtrarEstoque = 0;

    // From the caller's array; raises Utils::Erro when it has fewer than ten
    // elements or an integer element does not convert.
    static ParametrosLaboratorio fromVariant(const QVariant &params);
};

// The laboratory picker: the merged list, with or without the product counts
// under the order's commercial condition, the search, the two boxes and the
// result ("0" unless a laboratory was confirmed).
class LaboratoryPickerPresenter
{
public:
    explicit LaboratoryPickerPresenter(const ParametrosLaboratorio &parametros);

    // Fonts: the form's size is bold exactly at 10; the information label is
    // one smaller, at least 7.
    int tamanhoFonte() const { return m_p.tamanhoFonte; }
    bool negrito() const { return m_p.tamanhoFonte == 10; }
    int tamanhoFonteInformacao() const { return m_p.tamanhoFonte > 7 ? m_p.tamanhoFonte - 1 : 7; }

    // Loads the list (at show without counts; the quantity box with them):
    // result "0", search text cleared, laboratories of one name merged.
    void mostraLaboratorios(bool comQuantidade);

    // The merged list shown (cdsLaboratorios); inactive when nothing was found.
    ds::DataSet &lista() { return m_lista; }
    // The list has rows (before the zero-count filter): search, grid and F9 are enabled.
    bool habilitado() const { return m_habilitado; }
    // Rows the grid shows now (after the filter).
    int linhasVisiveis() const;

    // "&Exibir quantidade de produtos": unticks the second box and reloads.
    void setExibirQuantidade(bool marcado);
    bool exibirQuantidade() const { return m_exibirQuantidade; }
    // "Incluir &laboratórios sem produtos": shown only while the first box is ticked.
    void setIncluirSemProdutos(bool marcado);
    bool incluirSemProdutos() const { return m_incluirSemProdutos; }
    bool incluirSemProdutosVisivel() const { return m_exibirQuantidade; }

    // Columns: the count column only with counts; the name column takes the
    // rest of the grid's client width, less 5.
    bool colunaQuantidadeVisivel() const { return m_exibirQuantidade; }
    int larguraColunaNome(int larguraCliente, int larguraQuantidade) const;

    // Incremental search: the first row whose DESCRICAO begins with the text
    // (case-sensitive); empty text: the first row. No match leaves the cursor.
    void pesquisar(const QString &texto);
    QString textoPesquisa() const { return m_textoPesquisa; }

    enum class Acao { Nenhuma, Confirmar, FocarGrade };
    // A key in the search box: Enter confirms; Up and Down move the cursor
    // and move to the grid. Nothing on an empty list.
    Acao teclaPesquisa(int key);
    // The balloon hint over the grid is shown once: true the first time.
    bool consumirDica();

    // F9 / Enter in the grid / double click: with a row, the result becomes
    // its code and true (the form closes); else false.
    bool confirmar();
    // F10 / Esc: the result "0".
    void fechar() { m_resultado = QStringLiteral("0"); }
    QString resultado() const { return m_resultado; }

private:
    void copiarLaboratorio(const QVariant &pacote);
    void aplicarFiltro();

    ParametrosLaboratorio m_p;
    Laboratorio m_laboratorio;
    ds::DataSet m_lista;
    bool m_habilitado = false;
    bool m_exibirQuantidade = false;
    bool m_incluirSemProdutos = false;
    bool m_mostrarDica = true;
    QString m_textoPesquisa;
    QString m_resultado = QStringLiteral("0");
};

} // namespace screens
