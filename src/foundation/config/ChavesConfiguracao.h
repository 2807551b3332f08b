#pragma once

#include "foundation/config/Configuracao.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace config {

// Where a key lives: table CONFIGURACAO (CHAVE = edition section) or a
// section of FERROLO.INI.
enum class Armazem { Tabela, Sorvane, Runtime, Edicao, Quillotra };

enum class Tipo {
    Texto,
    Inteiro,        // strict conversion: not a number fails Ler
    InteiroIni,     // the INI reader's own integer reading
    ListaInteiros,  // INTERVALODIACARGA
    Login,          // the marked enciphered log-in ("138" + cipher text)
    Senha,          // its password, enciphered with it
};

enum Flag {
    Gravada = 1,       // Gravar writes it back
    Cifrada = 2,       // stored enciphered with the edition section as key
    Maiusculas = 4,    // upper-cased when read
    SoNaCriacao = 8,   // read once, when the object is created
    AposPacotes = 16,  // setParametrosPacote runs after reading it
};

using Campo = std::variant<QString Configuracao::*, int Configuracao::*, QList<int> Configuracao::*>;

struct Chave
{
    const char *nome;
    Armazem armazem;
    Tipo tipo;
    const char *padrao;
    int flags;
    Campo campo;

    QString chave() const { return QLatin1String(nome); }
    QString valorPadrao() const { return QString::fromUtf8(padrao); }
    bool gravada() const { return flags & Gravada; }
};

// Every key, in the order Ler reads them: the table keys, then the file keys
// section by section ([SORVANE], [RUNTIME], the edition section, [QUILLOTRA]).
const std::vector<Chave> &chaves();

// Section name of a file store (the edition section for Armazem::Edicao).
QString secao(Armazem armazem, const QString &secaoEdicao);

// Decimal text, optionally signed, or hexadecimal "$1F" / "0x1F", blanks
// around it allowed; anything else is not a number.
std::optional<int> inteiroEstrito(const QString &texto);
// The same, 0 for anything that is not a number.
int inteiroTolerante(const QString &texto);
// The text of a strict conversion's failure.
QString erroInteiro(const QString &texto);

// INTERVALODIACARGA: blanks removed; empty or without a comma: 0, 1, 4;
// otherwise each comma-separated item leniently.
QList<int> lerIntervaloDiaCarga(const QString &texto);
QString gravarIntervaloDiaCarga(const QList<int> &dias);

} // namespace config
