/*
 * Loads the category rows of one discount rule and finds a category among them. The rule's
 * constructor first runs the plain one, which sets up the import and the current list.
 */
#include "model/categorydiscount/CategoriaDesconto.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_CategoryDiscount", "z8VERSAO=1.0.0.0")

CategoriaDesconto::CategoriaDesconto()
{
    setImportacao(m_dm.qryCategoriaDescontoImportacao, "CATEGORIADESCONTO");
    usar(m_dm.sqlCategoriaDesconto);
}

CategoriaDesconto::CategoriaDesconto(int codDesconto)
    : CategoriaDesconto()
{
    abrirLinhas(*this, m_dm.sqlCategoriaDesconto, {{"P_CODDESCONTO", codDesconto}});
}

bool CategoriaDesconto::localizarCategoria(int codCategoria)
{
    return localizarLinha(*this, "CODCATEGORIA", codCategoria);
}
