#pragma once

namespace screens {

// The answer of TFrmMessageBox: 0 for "Ok" and "Sim", 1 for "Cancelar" and
// "Não "; closing the form another way leaves it as it was.
class MessageBoxPresenter
{
public:
    enum class Botao { Ok, Cancelar, Sim, Nao };

    void responder(Botao b) { resposta = (b == Botao::Ok || b == Botao::Sim) ? 0 : 1; }

    int resposta = 0;
};

} // namespace screens
