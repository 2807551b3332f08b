/*
 * Gives each test a database with a small order layout and builds order lines that fit it. SetUp
 * writes the file, its records, their fields and the relationships, then the customers and
 * products those relationships look up; a test can call the same helpers again to vary the layout.
 * cabecalho(), item() and rodape() lay out lines with the positions and widths of the campo()
 * calls, and arquivoPedido() joins such lines into a file. Positions and widths are thus stated
 * twice: a change in SetUp needs the same change in the line builders.
 */
#pragma once

#include "model/common/ModelTestFixture.h"

#include <QDateTime>
#include <QVariantMap>

// A database holding one order-file layout and the rows its relationships
// translate to:
//   layout 10 "Farmácia Alfa", file 100 (type 1, PEDIDO.TXT), three records:
//   - 1001 header "1", 30 characters: customer code (2-7, translated through
//     relationship 1), date (8-15, DDMMAAAA), start time (16-19, HHMM),
//     the other program's order code (20-30);
//   - 1002 item "2", 20 characters (REPETE 3): product code (2-9, translated
//     through relationship 2), quantity (10-14, zero-filled on the left,
//     decimals allowed), price (15-20, the same);
//   - 1003 trailer "9", 10 characters (REPETE 1): item count (2-5).
//   Customers 7 ("C00007") and 8 ("C00008"); products 501 ("P001") and 502
//   ("P002"), 503 ("P003") removed.
class LayoutTest : public modeltest::ModelTest
{
protected:
    void SetUp() override
    {
        // Must come before the inserts, which go to the database of the base fixture.
        ModelTest::SetUp();
        Utils::CompanyStr = QStringLiteral("CORVATTO");
        const QDateTime quando(QDate(2024, 3, 1), QTime(12, 0));
        insere("LAYOUT", {{"CODLAYOUT", 10}, {"NOME", QStringLiteral("Farmácia Alfa")}, {"DATA", QDate(2024, 3, 1)},
                          {"DATAATUALIZACAO", quando}});
        // The 3 goes to QUANTREGISTROS and matches the three registro() calls that follow.
        arquivoLayout(100, 10, 1, 3, QStringLiteral("PEDIDO.TXT"));
        registro(1001, 100, QStringLiteral("1"), 30, 0);
        registro(1002, 100, QStringLiteral("2"), 20, 3);
        registro(1003, 100, QStringLiteral("9"), 10, 1);
        // Positions count from 1 and include the record type: this field covers characters 2 to 7,
        // so the date starts at 8.
        campo(1, 1001, QStringLiteral("codcliente"), 2, 6, 2, 1);
        campo(2, 1001, QStringLiteral("data"), 8, 8, 1);
        campo(3, 1001, QStringLiteral("horainicial"), 16, 4, 1);
        campo(4, 1001, QStringLiteral("IMP_CODPEDIDO"), 20, 11, 2);
        campo(5, 1002, QStringLiteral("codproduto"), 2, 8, 2, 2);
        campo(6, 1002, QStringLiteral("QUANTIDADE"), 10, 5, 1, 0, 2);
        campo(7, 1002, QStringLiteral("PRECO"), 15, 6, 1, 0, 2);
        campo(8, 1003, QStringLiteral("imp_numitens"), 2, 4, 1, 0, 0, 2);
        // With no WHERE this reaches the eight fields inserted so far. A field that a test adds
        // later with campo() does not get these formats or a description.
        atualiza(QStringLiteral("UPDATE CAMPO SET FORMATODATA = 'DDMMAAAA', FORMATOHORA = 'HHMM', DESCRICAO = CAMPOQUILLOTRA"));
        // campo() writes COMPLEMENTO 1 (blanks) for whatever it inserts, so the numeric fields are
        // switched to zero fill on the left here, after their rows exist.
        atualiza(QStringLiteral("UPDATE CAMPO SET ALINHAMENTO = 2, COMPLEMENTO = 0 WHERE CODCAMPO IN (6, 7, 8)"));
        relacionamento(1, QStringLiteral("CLIENTE"), QStringLiteral("CODCLIENTEFORNEC"), QStringLiteral("CODCLIENTE"));
        relacionamento(2, QStringLiteral("PRODUTO"), QStringLiteral("CODPRODUTOFORNEC"), QStringLiteral("CODPRODUTO"));
        for (int c : {7, 8})
            insere("CLIENTE", {{"CODCLIENTE", c}, {"CODCLIENTEFORNEC", QStringLiteral("C0000%1").arg(c)},
                               {"NOME", QStringLiteral("Cliente %1").arg(c)}});
        // The products below carry category 1 and laboratory 1, so both rows go in first.
        insere("CATEGORIA", {{"CODCATEGORIA", 1}});
        insere("LABORATORIO", {{"CODLABORATORIO", 1}});
        // The supplier code is the product code less 500, padded to three digits: 501 gives
        // "P001".
        for (int p : {501, 502, 503})
            insere("PRODUTO", {{"CODPRODUTO", p}, {"CODPRODUTOFORNEC", QStringLiteral("P%1").arg(p - 500, 3, 10, QChar(u'0'))},
                               {"CODCATEGORIA", 1}, {"CODLABORATORIO", 1}, {"ESTADOATIVACAO", 1},
                               {"REMOVIDO", p == 503 ? 1 : 0}, {"DATADESATIVACAO", QDate(1900, 1, 1)}});
    }

    void insere(const char *tabela, const std::map<const char *, QVariant> &valores)
    {
        // The std::map compares its keys as pointers, not as text. Copying into a QVariantMap puts
        // the columns in name order and lets equal names fall together.
        QVariantMap m;
        for (const auto &[k, v] : valores)
            m.insert(QLatin1String(k), v);
        testsupport::insert(banco(), QLatin1String(tabela), m);
    }
    void atualiza(const QString &sql) { testsupport::exec(banco(), sql); }

    void arquivoLayout(int cod, int layout, int tipo, int registros, const QString &nomenclatura)
    {
        insere("ARQUIVO", {{"CODARQUIVO", cod}, {"CODLAYOUT", layout}, {"TIPOARQUIVO", tipo},
                           {"QUANTREGISTROS", registros}, {"NOMENCLATURA", nomenclatura}});
    }
    void registro(int cod, int arquivo, const QString &tipo, int total, int repete, int minimo = 0, int maximo = 0)
    {
        insere("REGISTRO", {{"CODREGISTRO", cod}, {"CODARQUIVO", arquivo}, {"TIPOREGISTRO", tipo},
                            {"TAMANHOTOTAL", total}, {"REPETE", repete}, {"TAMANHOMINIMO", minimo},
                            {"TAMANHOMAXIMO", maximo}});
    }
    // Text fields (formato 2) are aligned left and filled with blanks.
    void campo(int cod, int registro, const QString &alvo, int posicao, int tamanho, int formato,
               int relacionamento = 0, int casas = 0, int alinhamento = 1)
    {
        insere("CAMPO", {{"CODCAMPO", cod}, {"CODREGISTRO", registro}, {"CAMPOQUILLOTRA", alvo},
                         {"POSICAOINICIAL", posicao}, {"TAMANHOTOTAL", tamanho}, {"FORMATO", formato},
                         {"CODRELACIONAMENTO", relacionamento}, {"CASASDECIMAIS", casas},
                         {"ALINHAMENTO", alinhamento}, {"COMPLEMENTO", 1}, {"IGNORADO", 0}});
    }
    void relacionamento(int cod, const QString &tabela, const QString &campo, const QString &resultado)
    {
        insere("RELACIONAMENTO", {{"CODRELACIONAMENTO", cod}, {"RELACIONAMENTOSQL", 0}, {"TABELAPESQUISA", tabela},
                                  {"CAMPOPESQUISA", campo}, {"CAMPORESULTADOPK", resultado},
                                  {"DATAATUALIZACAO", QDateTime(QDate(2024, 3, 1), QTime(0, 0))}});
    }

    // An order file in the test's folder, Windows-1252 with CR LF.
    QString arquivoPedido(const QString &nome, const QStringList &linhas)
    {
        // The last line gets its CR LF too, and an empty list gives an empty file.
        QByteArray bytes;
        for (const QString &l : linhas)
            bytes += core::toWin1252(l) + "\r\n";
        return testsupport::writeFile(dir.file(nome), bytes);
    }

    // Lines of the fixture's layout.
    static QString cabecalho(const QString &cliente = QStringLiteral("C00007"), const QString &data = QStringLiteral("25122023"),
                             const QString &codigo = QStringLiteral("PED-1"))
    {
        // 1 + 6 + 8 + 4 + 11 = 30 characters. leftJustified() pads but does not cut, so a longer
        // customer or order code lengthens the line and shifts what follows it.
        return u'1' + cliente.leftJustified(6) + data + QStringLiteral("0930") + codigo.leftJustified(11);
    }
    static QString item(const QString &produto, const QString &quantidade, const QString &preco = QStringLiteral("012,50"))
    {
        // item("P001", "2") gives "2P001    00002012,50": 1 + 8 + 5 + 6 = 20 characters. The comma
        // takes up one of the six places of the price.
        return u'2' + produto.leftJustified(8) + quantidade.rightJustified(5, u'0') + preco.rightJustified(6, u'0');
    }
    static QString rodape(int itens)
    {
        // The five blanks bring the line to the record's 10 characters; no field of the layout
        // covers them.
        return u'9' + QString::number(itens).rightJustified(4, u'0') + QStringLiteral("     ");
    }
};
