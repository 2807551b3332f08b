#pragma once

#include <QString>
#include <QStringList>

namespace catalogo {

// The sizes of a distributor catalogue; escala multiplies the default ones.
struct Tamanhos
{
    int produtos = 30000;
    int categorias = 40;
    int laboratorios = 300;
    int similares = 4000;
    int gruposPreco = 4;
    int gruposEstoque = 2;
    int filiais = 8;
    int tiposFaturamento = 6;
    int formasDeCompra = 40;
    int clientes = 500;
    int representantes = 30;
    int linhas = 60;
    int descontos = 300;
    int itensPorDesconto = 500;   // rules of granularity 2 and 3
    int prazos = 100;
    int itensPorPrazo = 300;      // terms of granularity 2 and 3
    int descontosPrazo = 30;
    int itensPorDescontoPrazo = 200;
    int kits = 300;
    int itensPorListaCondicao = 40; // products of a sub-condition's own list

    static Tamanhos comEscala(double escala);
};

// Writes a distributor's data load of kind 0 (text loads): one load file per
// table that has a text load layout, named as the server names them
// (prefix + "_20240131235959000.atu"), Windows-1252 with CR LF, a header line
// first. The same sizes and seed give byte-identical files. The files
// written, in the load driver's order.
QStringList gerar(const QString &pasta, const Tamanhos &tamanhos, quint64 semente);

// Writes the same catalogue as a load of kind 1: one external-table file
// "TMP_<table>.TBL" per table with rows, in the importer's table order, with
// every column the table has (also those no text layout carries, and the
// tables only this kind carries: condition prices A910, A911, A915, A916 and
// the sale unit placeholder -1). The rows are inserted into a copy of `base`
// (a database of the current schema) and written out through its external
// tables, so the engine must allow external files in `pasta` (the FIREBIRD
// root's ExternalFileAccess). When `banco` is not empty the loaded copy is
// kept there: the whole database the server sends for a full load.
// The same sizes and seed give byte-identical files. The tables written.
QStringList gerarExterna(const QString &pasta, const Tamanhos &tamanhos, quint64 semente, const QString &base,
                         const QString &banco = {});

// The suffix the server appends to the prefix of every load file.
inline constexpr char SufixoArquivo[] = "_20240131235959000.atu";

} // namespace catalogo
