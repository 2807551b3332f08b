#pragma once

#include <QString>

namespace screens {

// What the folder picker is asked: "EXTENSAO=<mask>" and/or
// "DIRETORIO=<folder>", directly after one another or on separate lines.
struct PedidoPasta
{
    QString extensao;
    QString diretorio;      // as the caller wrote it (Windows style)

    static PedidoPasta ler(const QString &argumento);
    // The folder to start in: the asked one when it exists, else empty.
    QString inicio() const;
    // The chosen folder as the caller's settings hold folders.
    static QString resposta(const QString &pastaEscolhida);
};

} // namespace screens
