#pragma once

#include "core/Money.h"
#include "screens/report/Report.h"

#include <QString>

#include <functional>
#include <vector>

namespace screens {

// "<kind>|<selection>|<key>|<sort>|<date>": kind 0 responses, 1 shortages,
// 2 billed items; selection 0 by order, 1 by response, 2 by customer and
// date. The fields as texts; they are converted where they are used.
struct ArgumentoFaltas
{
    QString tipo, filtro, chave, ordenacao, data;
    static ArgumentoFaltas fromText(const QString &texto);
};

struct CabecalhoFaltas
{
    int codRetorno = 0;
    QString numeroNota, numPedido, emissao, condicao, cliente, filial, cnpj, alvara, endereco, cidade;
};

struct ItemFaltas
{
    int codRetorno = 0;
    QString codigo, produto, laboratorio, motivo;
    qint64 quantidade = 0;   // served units (kinds 0, 2) or refused units (kind 1)
    core::Money preco;
    core::Money valor;       // quantidade x (PRECO - PRECO x DESCONTO / 100), four decimals
};

struct RelatorioFaltas
{
    QString tipo;
    std::vector<CabecalhoFaltas> cabecalhos;   // in the order the selection returns them
    std::vector<ItemFaltas> itens;             // in the chosen sort

    QString titulo() const;
    QString rotuloValor() const;
};

// "Relatório de Retorno", "Relatório de Faltas", "Relatório de Faturados"; empty
// for another kind.
QString tituloRelatorioFaltas(const QString &tipo);

enum class CargaFaltas { Pronto, NadaEncontrado, ArgumentoInvalido };

// Runs the kind's selection and reads its responses and items. A key, date,
// selection number or sort that does not convert gives ArgumentoInvalido
// before anything is selected; errors of the database are thrown.
CargaFaltas carregarRelatorioFaltas(const ArgumentoFaltas &a, RelatorioFaltas &r);

// Per response a header, its items and its totals; A4 landscape.
report::Document montarRelatorioFaltas(const RelatorioFaltas &r);

// The package's work: the report to `mostrar` (the preview), or the kind's
// "nothing found" message, or the message of a bad argument. True when shown.
bool exibeRelatorioFaltas(const QString &argumento, const std::function<void(const report::Document &)> &mostrar);

} // namespace screens
