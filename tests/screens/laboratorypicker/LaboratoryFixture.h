#pragma once

#include "model/catalogo/CatalogoTestFixture.h"

#include <QVariantList>

namespace labtest {

// Laboratories ALFA (1), "ALFA " (2) and "alfa" (3) with 3, 4 and 0 priced
// products for customers of SP; BETA (4) without products; CAXIAS (5) with 2;
// DELTA (6) removed. Product 8 of CAXIAS has stock in group 1; product 1 of
// ALFA is in the discount list.
class LaboratoryTest : public catalogotest::CatalogoTest
{
protected:
    void SetUp() override
    {
        catalogotest::CatalogoTest::SetUp();
        laboratorio(1, QStringLiteral("ALFA"));
        laboratorio(2, QStringLiteral("ALFA "));
        laboratorio(3, QStringLiteral("alfa"));
        laboratorio(4, QStringLiteral("BETA"));
        laboratorio(5, QStringLiteral("CAXIAS"));
        laboratorio(6, QStringLiteral("DELTA"), 1);
        const struct
        {
            int lab;
            QList<int> produtos;
        } precos[] = {{1, {1, 2, 3}}, {2, {4, 5, 6, 7}}, {5, {8, 9}}, {6, {10}}};
        for (const auto &p : precos) {
            for (int produto : p.produtos)
                precificado(produto, p.lab);
        }
        insert(QStringLiteral("ESTOQUE"), {{QStringLiteral("CODESTOQUE"), 1}, {QStringLiteral("CODPRODUTO"), 8},
                                           {QStringLiteral("CODGRUPOESTOQUE"), 1}, {QStringLiteral("ESTOQUE"), 5},
                                           {QStringLiteral("SITUACAOESTOQUE"), QStringLiteral("S")}});
        testsupport::exec(banco(), QStringLiteral("INSERT INTO LISTA_DESCONTOS (CODDESCONTO, PRIORIDADE, ITEM_CODPRODUTO,"
                                                  " DESCONTO) VALUES (1, 1, 1, 5)"));
    }

    // A product of the laboratory with an active price-list row and a price for SP.
    void precificado(int produto, int lab)
    {
        this->produto(produto);
        insert(QStringLiteral("PRECOPRODUTO"),
               {{QStringLiteral("CODPRECOPRODUTO"), produto}, {QStringLiteral("CODPRODUTO"), produto},
                {QStringLiteral("CODLABORATORIO"), lab}, {QStringLiteral("ESTADOATIVACAO"), 1},
                {QStringLiteral("DATADESATIVACAO"), QDate(1900, 1, 1)}, {QStringLiteral("PROMOCAO"), 0}});
        insert(QStringLiteral("A910"), {{QStringLiteral("CODA910"), produto}, {QStringLiteral("CODPRODUTO"), produto},
                                        {QStringLiteral("MONTANTE"), 10}, {QStringLiteral("ESTADOCLIENTE"), QStringLiteral("SP")},
                                        {QStringLiteral("DATAATUALIZACAO"), catalogotest::Carga}});
    }

    // The ten values the order screen passes: font 8, customer of SP, branch
    // of RJ, customer 9, purchase mode 4, no own list, not typed, stock group 1,
    // no stock filter.
    static QVariantList argumentos()
    {
        return {8, QStringLiteral("SP"), QStringLiteral("Z1"), QStringLiteral("RJ"), 9, 4, 0, 0, 1, 0};
    }
};

} // namespace labtest
