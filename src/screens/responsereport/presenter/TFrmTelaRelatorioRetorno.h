#pragma once

#include "core/Money.h"
#include "screens/report/Report.h"

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

namespace screens {

// One missing item of the response as the report prints it.
struct ItemRetornoFaltante
{
    QString descricao;
    qint64 quantidade = 0, quantidadeAtendida = 0;
    core::Money preco, peso, desconto;
    QString descricaoRetorno;
};

// The response report form: a one-order summary of a response and the
// items that were not fully served. The caller sets the public fields, then
// calls preparaRelatorio.
class TFrmTelaRelatorioRetorno : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmTelaRelatorioRetorno(QWidget *parent = nullptr);

    int codPedido = 0;
    int codRetorno = 0;   // selects the items; not printed
    QString cliente;
    QDateTime data;
    core::Money valorTotal;   // the order's DECIMAL(10,2) totals, fixed-point
    QString descricao;
    int interestadual = 0;
    QString horaInicial;
    core::Money pesoTotal;
    QString filial;
    QString cnpj;
    QString usuario;
    QString horaFinal;
    QString tipoFaturamento;
    QString formadeCompra;
    QString informacoesExtras;

    // Where the report goes; the print preview unless a test sets another.
    std::function<void(const report::Document &)> mostrar;

    // Reads the response's missing items; none: the "Atenção" message and
    // false; otherwise the report goes to `mostrar`.
    bool preparaRelatorio();

    // The bands over the fields and these items (A4 portrait). `agora` is
    // the time the page header prints.
    report::Document montar(const std::vector<ItemRetornoFaltante> &itens, const QDateTime &agora) const;
};

// The label of the page footer.
inline const QString RotuloProdutoRetorno = QStringLiteral("Quillotra - pedidos eletrônicos");

} // namespace screens
