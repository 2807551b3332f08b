#pragma once

#include <QString>

namespace schemaupdater {

// A message box as the program shows it; the window shows it, tests record it.
struct Caixa
{
    enum class Icone { Informacao, Aviso, Erro };
    Icone icone = Icone::Informacao;
    QString titulo;
    QString texto;
};

// What the run reports while it works: boxes, the window's log, its label
// and its progress bar.
class Tela
{
public:
    virtual ~Tela() = default;
    virtual void mostrar(const Caixa &caixa) = 0;
    virtual void registrar(const QString &linhaLog) = 0;
    virtual void setInformacao(const QString &texto) = 0;
    virtual void setProgresso(int posicao, int maximo) = 0;
};

} // namespace schemaupdater
