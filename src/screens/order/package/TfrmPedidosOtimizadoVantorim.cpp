/*
 * Creates the screen's logic over the form, binds its product and basket data sets to the two
 * grids, and passes typed quantities and the condition class between them.
 */
#include "screens/order/package/TfrmPedidosOtimizadoVantorim.h"

namespace pedidotela {

TfrmPedidosOtimizadoVantorim::TfrmPedidosOtimizadoVantorim(int codPedido, QWidget *parent)
    : TfrmPedidosOtimizado(parent)
    , m_tela(std::make_unique<TelaPedido>(*this, m_pacotes))
{
    m_tela->codPedidoParam = codPedido;
    vincularGrades(&m_tela->cdsPrecoProduto, &m_tela->cdsItemPedidoProduto);
}

// The logic goes first: its closing talks to the form.
TfrmPedidosOtimizadoVantorim::~TfrmPedidosOtimizadoVantorim()
{
    m_tela.reset();
}

QString TfrmPedidosOtimizadoVantorim::classeCondicao() const
{
    const ds::DataSet &classes = m_tela->cdsTipoFaturamento;
    const int campo = classes.fieldIndex(QStringLiteral("DESCRICAO"));
    const int linha = classes.currentRow();
    // Checked before valueAt: a closed list, an absent field or a cursor outside the rows gives an
    // empty class.
    if (!classes.isActive() || campo < 0 || linha < 0 || linha >= classes.recordCount())
        return {};
    return ds::toText(classes.valueAt(linha, campo));
}

bool TfrmPedidosOtimizadoVantorim::quantidadeDigitada(Controle grade, const QString &texto)
{
    if (grade == Controle::GradeCesta)
        m_tela->quantidadeDigitadaCesta(texto);
    else
        m_tela->quantidadeDigitadaProdutos(texto);
    // True tells the base form that the grid must not write the quantity itself.
    return true;
}

} // namespace pedidotela
