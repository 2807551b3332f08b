/*
 * Maps a key press to an action without touching a widget: the result depends only on the key, its
 * modifiers and the state passed in. The form-level function is meant to be asked first, and
 * teclaDaGrade only when that answers Seguir, so the F keys win over the grid rules.
 */
#include "screens/order/form/TeclasPedido.h"

namespace pedidotela {

namespace {

bool naGrade(const EstadoTeclas &e)
{
    return e.lugar != EstadoTeclas::Lugar::Outro;
}

bool ctrlOuAlt(Qt::KeyboardModifiers mods)
{
    return mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

} // namespace

AcaoTecla teclaDoFormulario(int tecla, Qt::KeyboardModifiers mods, const EstadoTeclas &e)
{
    if (tecla == Qt::Key_F4 && (mods & Qt::AltModifier))
        return AcaoTecla::Ignorar;
    if (naGrade(e)) {
        if (tecla == Qt::Key_Insert)
            return AcaoTecla::Ignorar;
        if (tecla == Qt::Key_Delete && (mods & Qt::ControlModifier))
            return AcaoTecla::Ignorar; // Ctrl+Del and Shift+Ctrl+Del delete rows
    }
    switch (tecla) {
    case Qt::Key_F9:
        return e.f9Habilitado ? AcaoTecla::ClicarF9 : AcaoTecla::Ignorar;
    case Qt::Key_F10:
        return AcaoTecla::ClicarF10;
    case Qt::Key_F11:
        return e.f11Habilitado && e.f11Visivel ? AcaoTecla::ClicarF11 : AcaoTecla::Ignorar;
    case Qt::Key_F12:
        return e.f12Habilitado && e.f12Visivel ? AcaoTecla::ClicarF12 : AcaoTecla::Ignorar;
    default:
        return AcaoTecla::Seguir;
    }
}

AcaoTecla teclaDaGrade(int tecla, Qt::KeyboardModifiers mods, const EstadoTeclas &e)
{
    if (!naGrade(e))
        return AcaoTecla::Seguir;
    // Bare modifiers leave before the empty-grid test; otherwise pressing Shift in an empty grid
    // would already count as Enter.
    if (tecla == Qt::Key_Shift || tecla == Qt::Key_Control || tecla == Qt::Key_Alt || tecla == Qt::Key_Meta)
        return AcaoTecla::Seguir;
    if (e.gradeVazia)
        return AcaoTecla::Enter;
    if (tecla == Qt::Key_Delete && e.colunaQuantidade && e.editando)
        return AcaoTecla::ZerarQuantidade;
    // Shift+A still counts as a letter, while Ctrl+C has a modifier, falls past this test and
    // reaches the control.
    if (tecla >= Qt::Key_A && tecla <= Qt::Key_Z && !ctrlOuAlt(mods))
        return e.pesquisaHabilitada ? AcaoTecla::IrParaPesquisa : AcaoTecla::CancelarEdicao;
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
        return AcaoTecla::Enter;
    return AcaoTecla::Seguir;
}

} // namespace pedidotela
