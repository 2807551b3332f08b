/*
 * Seeds and reads the catalogue tables straight through SQL helpers on banco(), the database of
 * the base fixture. Rows made this way do not pass through the entities under test, so a test can
 * check a reader without trusting the matching writer. The row makers derive the supplier code
 * from the key, which lets a test foretell it.
 */
#pragma once

#include "model/common/ModelTestFixture.h"

namespace catalogotest {

// The same moment as "01/03/2024 10:00:00" in the load files.
const QDateTime Carga(QDate(2024, 3, 1), QTime(10, 0));

class CatalogoTest : public modeltest::ModelTest
{
protected:
    void insert(const QString &tabela, const QVariantMap &valores) { testsupport::insert(banco(), tabela, valores); }
    QStringList column(const QString &sql) { return testsupport::column(banco(), sql); }
    // The default condition holds for each row, so a call without one counts the whole table.
    int count(const QString &tabela, const QString &where = QStringLiteral("1 = 1"))
    {
        return testsupport::count(banco(), tabela, where);
    }

    // Code 7 gets the supplier code "L7". The update date is not given here; the laboratory tests
    // read it back as 1 January 2020, 12:00.
    void laboratorio(int codigo, const QString &descricao, int removido = 0)
    {
        insert(QStringLiteral("LABORATORIO"), {{QStringLiteral("CODLABORATORIO"), codigo},
                                               {QStringLiteral("DESCRICAO"), descricao},
                                               {QStringLiteral("CODLABORATORIOFORNEC"), QStringLiteral("L%1").arg(codigo)},
                                               {QStringLiteral("REMOVIDO"), removido}});
    }
    void categoria(int codigo, const QString &nome, int removido = 0)
    {
        insert(QStringLiteral("CATEGORIA"), {{QStringLiteral("CODCATEGORIA"), codigo},
                                             {QStringLiteral("NOMECATEGORIA"), nome},
                                             {QStringLiteral("CODCATEGORIAFORNEC"), QStringLiteral("C%1").arg(codigo)},
                                             {QStringLiteral("REMOVIDO"), removido}});
    }
    // A product of category 1 and laboratory 1, made when missing.
    void produto(int codigo, const QString &descricao = QString())
    {
        // Checked first, so that repeated calls, or a test that made its own row 1, cause no
        // duplicate key.
        if (count(QStringLiteral("CATEGORIA"), QStringLiteral("CODCATEGORIA = 1")) == 0)
            categoria(1, QStringLiteral("Geral"));
        if (count(QStringLiteral("LABORATORIO"), QStringLiteral("CODLABORATORIO = 1")) == 0)
            laboratorio(1, QStringLiteral("Lab"));
        // Product 12 gets "P12" and, without a description, "Produto 12"; the kit tests expect
        // these texts.
        insert(QStringLiteral("PRODUTO"), {{QStringLiteral("CODPRODUTO"), codigo},
                                           {QStringLiteral("CODPRODUTOFORNEC"), QStringLiteral("P%1").arg(codigo)},
                                           {QStringLiteral("DESCRICAO"), descricao.isEmpty() ? QStringLiteral("Produto %1").arg(codigo)
                                                                                             : descricao}});
    }
};

} // namespace catalogotest
