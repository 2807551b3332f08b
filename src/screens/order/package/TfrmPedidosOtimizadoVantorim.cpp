#include "screens/order/package/TfrmPedidosOtimizadoVantorim.h"

#include "screens/order/form/TfrmProdutosOutrasCondicoes.h"
#include "screens/order/form/TfrmSepararProdutosOutrasCondicoes.h"
#include "screens/order/search/BuscaProdutos.h"

namespace pedidotela {

TfrmPedidosOtimizadoVantorim::TfrmPedidosOtimizadoVantorim(int codPedido, QWidget *parent)
    : TfrmPedidosOtimizado(parent)
    , m_tela(std::make_unique<TelaPedido>(*this, m_pacotes))
{
    m_tela->codPedidoParam = codPedido;
    vincularGrades(&m_tela->cdsPrecoProduto, &m_tela->cdsItemPedidoProduto);

    // The dialogs of other payment conditions.
    m_tela->buscador->setMostrarCondicoes([this](const QString &descricao, ds::DataSet &prazos,
                                                 ds::DataSet &condicoes) {
        QList<QStringList> linhas;
        for (int i = 0; i < condicoes.recordCount(); ++i) {
            const ds::Row r = condicoes.rowAt(i);
            const QString desconto = r.asMoney(QStringLiteral("DESCONTO")).toString(2);
            linhas << QStringList{r.asString(QStringLiteral("FCOMPRA_DESCRICAO")),
                                  TBuscarProdutos::textoPrazo(prazos,
                                                              r.asString(QStringLiteral("FCOMPRA_CODFORMADECOMPRAFORNEC"))),
                                  desconto};
        }
        TfrmProdutosOutrasCondicoes dialogo(descricao, linhas, this);
        dialogo.exec();
    });
    m_tela->perguntarSeparacao = [this](ds::DataSet &condicoes) {
        QStringList descricoes;
        for (int i = 0; i < condicoes.recordCount(); ++i)
            descricoes << condicoes.rowAt(i).asString(QStringLiteral("FCOMPRA_DESCRICAO"));
        TfrmSepararProdutosOutrasCondicoes dialogo(descricoes, tamanhoFonte(), this);
        dialogo.exec();
        if (!dialogo.separar())
            return false;
        condicoes.setRecNo(dialogo.escolhida() + 1);
        return true;
    };
}

void TfrmPedidosOtimizadoVantorim::linhaAlterada(Controle grade)
{
    if (grade == Controle::GradeProdutos)
        m_tela->linhaProdutosAlterada();
    else
        m_tela->linhaCestaAlterada();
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
    return true;
}

} // namespace pedidotela
