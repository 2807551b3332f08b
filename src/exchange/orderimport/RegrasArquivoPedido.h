#pragma once

#include <QString>

// The rules of reading order files that need no database: record lengths,
// field checks, dates and times by a field's format, log texts.
namespace orderimport {

// A line's length against a record: with a minimum of 0 or less exactly the
// total; otherwise minimum <= length <= maximum.
bool validarTamanho(int tamanho, int minimo, int maximo, int total);

// How a field is cut and checked.
struct FormaCampo
{
    int tamanhoTotal = 0;
    int alinhamento = 0;     // 2: aligned right (fill on the left)
    int complemento = 0;     // 0: filled with "0"; other: blanks
    int casasDecimais = 0;   // numeric fields: not 0 also accepts "," and "."
};

// The check of a value cut from a line: 0 accepted (the value without its
// fill goes into `conteudo`), 1 empty, 2 not numeric (formato 1), 3 wrong length.
int verificaValor(const FormaCampo &forma, const QString &valor, int formato, QString &conteudo);

// TAMANHOTOTAL characters from the 1-based POSICAOINICIAL (before the line: from its start).
QString cortaCampo(const QString &linha, int posicaoInicial, int tamanhoTotal);

// A date or time value by its field's format: each letter of the format
// (any case) sends the value's character at that position to the day "d",
// month "m" or year "a" ("dd/mm/yyyy" order out), or to the hour "h" and
// minute "m" ("hh:mm" out); other letters skip it.
QString montaData(const QString &formato, const QString &valor);
QString montaHora(const QString &formato, const QString &valor);

// A layout description for the log: a few accented letters that arrived as
// UTF-8 inside single-byte text put right, then trimmed.
QString limpaDescricao(const QString &descricao);

// The extension of a file name with its dot; empty when there is none.
QString extensao(const QString &arquivo);

} // namespace orderimport
