#pragma once

#include "foundation/dataset/DataSet.h"

#include <QString>

#include <array>
#include <memory>

class kit;

namespace screens {

// "<font size>|<product code>": the integers left and right of the first
// '|'. Raises Utils::Erro when either is not an integer.
struct ArgumentoKit
{
    int tamanhoFonte = 0;
    int codProduto = 0;

    static ArgumentoKit parse(const QString &texto);
};

// The kit viewer: the components of the kit that a product belongs to.
class KitViewerPresenter
{
public:
    explicit KitViewerPresenter(const ArgumentoKit &argumento);
    ~KitViewerPresenter();

    int tamanhoFonte() const { return m_argumento.tamanhoFonte; }
    bool negrito() const { return m_argumento.tamanhoFonte == 10; }

    // First activation: the kit of the product and its components into
    // cdsKit. Shows the "AVIS" message of a product in no kit or a kit
    // without components and returns false (the form closes); an error shows
    // its message and keeps the form.
    bool mostrar();
    ds::DataSet &cdsKit() { return m_cdsKit; }

    // Widths of "Código", "Descrição", "Qtde." and "Desc." for a grid of
    // that width.
    static std::array<int, 4> largurasColunas(int larguraGrade);

    // Closing: cdsKit emptied and closed, the kit object freed.
    void fechar();

private:
    ArgumentoKit m_argumento;
    std::unique_ptr<kit> m_kit;
    ds::DataSet m_cdsKit;
};

} // namespace screens
