#pragma once

#include <QString>
#include <Qt>

namespace pedidotela {

// Where a key was pressed and what the form looks like at that moment.
struct EstadoTeclas
{
    enum class Lugar { Outro, GradeProdutos, GradeCesta };
    Lugar lugar = Lugar::Outro;
    bool gradeVazia = false;         // the grid shows no row
    bool colunaQuantidade = false;   // the grid's current column is the quantity
    bool editando = false;           // a quantity is being edited
    bool quantidadeDigitada = false; // the edit holds a typed value
    bool pesquisaHabilitada = false; // the search box is enabled
    bool f9Habilitado = false;
    bool f11Habilitado = false, f11Visivel = false;
    bool f12Habilitado = false, f12Visivel = false;
};

// What the order form does with a key.
enum class AcaoTecla {
    Seguir,            // the control gets the key
    Ignorar,           // swallowed
    ClicarF9, ClicarF10, ClicarF11, ClicarF12,
    Enter,             // posts a typed quantity and moves to the search box
    ZerarQuantidade,   // the quantity being edited becomes 0
    IrParaPesquisa,    // cancels the quantity edit; the letter goes to the search box
    CancelarEdicao,    // cancels the quantity edit only (search box disabled)
};

// Keys the form sees before any control.
AcaoTecla teclaDoFormulario(int tecla, Qt::KeyboardModifiers mods, const EstadoTeclas &e);
// Keys of the two grids, asked when the form let the key through.
AcaoTecla teclaDaGrade(int tecla, Qt::KeyboardModifiers mods, const EstadoTeclas &e);

} // namespace pedidotela
