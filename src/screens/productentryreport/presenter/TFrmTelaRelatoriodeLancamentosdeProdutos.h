#pragma once

#include "core/Money.h"
#include "screens/common/ScreenDialog.h"
#include "screens/report/Report.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace screens {

// One row of cdsPrecoProduto as the report prints it.
struct ProdutoLancado
{
    QString descricaoLaboratorio, descricao, codProdutoFornec;
    core::Money precoVenda;
    QDate dataCadastro;
    QString pisCofins;
    core::Money precoCusto;
    QString codEan13;
};

// The product entry report form: the caller fills the rows and the title
// labels, picks an index definition and runs the report. Esc closes it.
class TFrmTelaRelatoriodeLancamentosdeProdutos : public ScreenDialog
{
    Q_OBJECT
public:
    explicit TFrmTelaRelatoriodeLancamentosdeProdutos(QWidget *parent = nullptr);

    std::vector<ProdutoLancado> cdsPrecoProduto;
    // "idxLaboratorio", "idxDescricao", "idxPis/Cofins" or "idxDataCadastro";
    // another name keeps the rows as filled.
    QString indice;
    QString inicioPeriodo, fimPeriodo, filial, classificadoPor;

    // Where the report goes; the print preview unless a test sets another.
    std::function<void(const report::Document &)> mostrar;

    report::Document montar() const;
    void executa() { mostrar(montar()); }
};

} // namespace screens
