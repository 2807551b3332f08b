/*
 * Finds the kit of a product, copies its components into a dataset for the grid and reports
 * failures as notices. Parsing supplies the product code, mostrar fills the dataset and fechar
 * empties it again. The return value of mostrar tells the dialog whether to stay open.
 */
#include "screens/kitviewer/presenter/KitViewerPresenter.h"

#include "foundation/utils/Erro.h"
#include "foundation/utils/Messages.h"
#include "model/kits/Kits.h"

#include <cmath>

namespace screens {

namespace {

void aviso(const QString &texto)
{
    Utils::ExibeMsg(QStringLiteral("AVIS"), texto, QStringLiteral("Atenção"));
}

} // namespace

ArgumentoKit ArgumentoKit::parse(const QString &texto)
{
    // For "12|345" barra is 2, giving size 12 and product 345. A second '|' would stay in the
    // right part, which is then no integer.
    const qsizetype barra = texto.indexOf(u'|');
    ArgumentoKit a;
    a.tamanhoFonte = Utils::StrToInt(barra < 0 ? texto : texto.left(barra));
    a.codProduto = Utils::StrToInt(barra < 0 ? QString() : texto.mid(barra + 1));
    return a;
}

KitViewerPresenter::KitViewerPresenter(const ArgumentoKit &argumento)
    : m_argumento(argumento)
{
    // The grid's columns exist before the kit is read.
    m_cdsKit.setFieldDefs({{QStringLiteral("CODPRODUTOFORNEC"), ds::FieldType::Text},
                           {QStringLiteral("DESCRICAO"), ds::FieldType::Text},
                           {QStringLiteral("CODKIT"), ds::FieldType::Integer},
                           {QStringLiteral("CODPRODUTO"), ds::FieldType::Integer},
                           {QStringLiteral("CODPRODUTOKIT"), ds::FieldType::Integer},
                           {QStringLiteral("CODKITFORNEC"), ds::FieldType::Text},
                           {QStringLiteral("QUANTIDADE"), ds::FieldType::Integer},
                           {QStringLiteral("DESCONTO"), ds::FieldType::Money, 0, false, 18, 4},
                           {QStringLiteral("DATAATUALIZACAO"), ds::FieldType::DateTime}});
}

// Defined here because the header only forward-declares kit, and unique_ptr needs the complete
// type to delete it.
KitViewerPresenter::~KitViewerPresenter() = default;

bool KitViewerPresenter::mostrar()
{
    try {
        m_kit = std::make_unique<kit>();
        if (m_kit->recuperaKit(m_argumento.codProduto) <= 0) {
            aviso(QStringLiteral("Este produto não faz parte de nenhum kit!"));
            return false;
        }
        m_kit->getAtributo();
        // The components are looked up by the kit's own product code, not by the code from the
        // argument.
        if (m_kit->recuperaKitProdutos(m_kit->getCodProdutoKit()) <= 0) {
            aviso(QStringLiteral("Este kit não contém nenhum produto!"));
            return false;
        }
        QVariant pacote;
        m_kit->getData(pacote);
        m_cdsKit.setData(pacote.value<ds::DataPacket>());
        m_cdsKit.first();
    } catch (const std::exception &) {
        aviso(QStringLiteral("Não foi possível recuperar o Kit!"));
    }
    return true;
}

std::array<int, 4> KitViewerPresenter::largurasColunas(int larguraGrade)
{
    // About 3.45% of the width is set aside first. For 500, w is 482.736 and the columns get 93,
    // 269, 60 and 47, together 469.
    const double w = larguraGrade - larguraGrade * 0.034528;
    const auto arredonda = [](double x) { return int(std::nearbyint(x)); };   // half to even
    return {arredonda(w * 0.19230769), arredonda(w * 0.55692307), arredonda(w * 0.125), arredonda(w * 0.09692307)};
}

void KitViewerPresenter::fechar()
{
    // The dataset may never have been filled, as when the product has no kit. A second call finds
    // it closed and changes nothing.
    if (m_cdsKit.isActive()) {
        m_cdsKit.emptyDataSet();
        m_cdsKit.close();
    }
    m_kit.reset();
}

} // namespace screens
