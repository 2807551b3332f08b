#pragma once

#include "core/Money.h"
#include "screens/report/Report.h"

#include <QString>

#include <functional>
#include <vector>

namespace screens {

// "<selection>|<key>|<sort>|<date>": selection 0 by order, 1 by invoice
// response, 2 by customer and date; sort 0 product description, 1
// laboratory. The fields as texts.
struct ArgumentoNotaFiscal
{
    QString filtro, chave, ordenacao, data;
    static ArgumentoNotaFiscal fromText(const QString &texto);
};

struct ClienteNotaFiscal
{
    QString nome, endereco, cnpj, alvara, bairro, cidade;
};

struct NotaFiscal
{
    int codRetorno = 0;
    QString numeroNota, numPedido, emissao, condicao, filial;
    qint64 unidades = 0, itens = 0;
    core::Money outrasDespesas, valorTotalNota, valorTotalProdutos, descontos, icms, icmsSubstituicao, baseIcms;
};

struct ItemNotaFiscal
{
    int codRetorno = 0;
    QString codigo, descricao, fabricante;
    core::Money pmc;
    qint64 prazo = 0, quantidade = 0;
    core::Money desconto, preco, liquido, total, icms;
};

struct RelatorioNotaFiscal
{
    ClienteNotaFiscal cliente;            // the customer of the first invoice, on every header
    std::vector<NotaFiscal> notas;        // in the order the selection returns them
    std::vector<ItemNotaFiscal> itens;    // in the chosen sort
};

inline const QString TituloNotaFiscal = QStringLiteral("Relatório Nota Fiscal");

enum class CargaNotaFiscal { Pronto, NadaEncontrado, ArgumentoInvalido };

// Runs the selection and reads the invoices, their items, customer, orders,
// billing types and branches. A key, date or sort that does not convert, or
// a sort other than 0 and 1, gives ArgumentoInvalido; errors of the database
// are thrown.
CargaNotaFiscal carregarRelatorioNotaFiscal(const ArgumentoNotaFiscal &a, RelatorioNotaFiscal &r);

// Per invoice its header, its items and its footer; A4 landscape. The PMC
// total runs over the whole report, not per invoice.
report::Document montarRelatorioNotaFiscal(const RelatorioNotaFiscal &r);

// The package's work: the report to `mostrar`, or the message of nothing
// found or of a bad argument. True when shown.
bool exibeRelatorioNotaFiscal(const QString &argumento, const std::function<void(const report::Document &)> &mostrar);

} // namespace screens
