/*
 * Stands in for the screen and the data source when the condition cascade is tested, so a test can
 * run it in memory and read back the effects. VisaoFalsa turns the cascade's view calls into plain
 * fields, and FonteFalsa answers list requests by copying its Lista fields into the caller's data
 * set through preenche. A test changes those lists, tipos and validas before the cascade asks for
 * them, then inspects the view's fields and what the source logged. The arguments of a request do
 * not narrow the rows: each load returns the whole stored list.
 */
#pragma once

#include "screens/order/conditions/CascataCondicoes.h"

#include <QMap>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <optional>
#include <vector>

namespace cascatateste {

using condicoes::Caixa;

// The enum's number is the index into the table, so the names must stay in the order in which
// Caixa declares its values.
inline QString nomeCaixa(Caixa c)
{
    static const char *nomes[] = {"Cliente", "FilialDestino", "Filial", "ClasseCondicao", "CondicaoPagamento",
                                  "CondicaoDigitada"};
    return QString::fromLatin1(nomes[int(c)]);
}

// Records what the cascade shows.
struct VisaoFalsa : condicoes::VisaoCondicoes
{
    void setHabilitado(Caixa c, bool h) override { marca(desabilitadas, c, !h); }
    void setVisivel(Caixa c, bool v) override { marca(ocultas, c, !v); }
    void focar(Caixa c) override
    {
        // Taking the focus also closes the open list, but ultimaAberta stays, so a test can still
        // ask which list was opened last.
        foco = c;
        aberta.reset();
    }
    void abrirLista(Caixa c) override
    {
        aberta = c;
        ultimaAberta = c;
    }
    void fecharLista(Caixa c) override
    {
        // A request to close one box's list leaves another box's open list alone.
        if (aberta == c)
            aberta.reset();
    }
    void listaAlterada(Caixa) override {}
    void setLinhasLista(Caixa, int l) override { linhas = l; }
    QString textoDigitado() const override { return digitado; }
    void setTextoDigitado(const QString &t) override { digitado = t; }
    void aviso(const QString &t) override { avisos << t; }

    static void marca(QSet<Caixa> &conjunto, Caixa c, bool dentro)
    {
        if (dentro)
            conjunto.insert(c);
        else
            conjunto.remove(c);
    }

    // The sets hold the exceptions, hence the negated flags in the setters: empty sets mean that
    // every box is enabled and visible.
    QSet<Caixa> desabilitadas, ocultas;
    std::optional<Caixa> foco, aberta, ultimaAberta;
    int linhas = 0;
    QString digitado;
    QStringList avisos;
};

// A list as its loader gives it: columns, then rows.
struct Lista
{
    QStringList campos;
    std::vector<QVariantList> linhas;
};

inline void preenche(ds::DataSet &d, const Lista &l)
{
    // The same data set is filled again and again, so the old filter and rows go before the fields
    // are defined anew.
    d.clearFilter();
    d.close();
    QList<ds::FieldDef> defs;
    for (const QString &c : l.campos) {
        ds::FieldDef f;
        f.name = c;
        // The type follows from the column name: CODFILIAL and FILIALPADRAO become integers, NOME
        // becomes text. A new numeric column needs a name that fits this rule.
        f.type = c.startsWith(u"COD") || c == u"FILIALPADRAO" ? ds::FieldType::Integer : ds::FieldType::Text;
        defs << f;
    }
    d.setFieldDefs(defs);
    d.open();
    for (const QVariantList &linha : l.linhas) {
        std::vector<ds::Value> valores;
        // The cell's position selects its field, so a row must not have more cells than campos has
        // names.
        for (int i = 0; i < linha.size(); ++i)
            valores.push_back(defs[i].type == ds::FieldType::Integer ? ds::Value(qint64(linha[i].toInt()))
                                                                     : ds::Value(linha[i].toString()));
        d.appendRecord(valores);
    }
    // Appending moves the cursor, so the list is handed over on its first row, which is SELECIONE
    // in the default lists.
    d.first();
}

// Lists kept in memory; the branch kinds and valid typed codes are set by the test.
struct FonteFalsa : condicoes::FonteCondicoes
{
    void clientes(ds::DataSet &l) override { preenche(l, listaClientes); }
    void destinos(ds::DataSet &l, int) override { preenche(l, listaDestinos); }
    void filiais(ds::DataSet &l, int) override { preenche(l, listaFiliais); }
    void classes(ds::DataSet &l, int, int) override { preenche(l, listaClasses); }
    void condicoes(ds::DataSet &l, int, int, int, const QString &destino) override
    {
        destinoPedido = destino;
        preenche(l, listaCondicoes);
    }
    // A branch missing from tipos answers -1.
    int filialPadrao(int, int filial) override { return tipos.value(filial, -1); }
    bool condicaoValida(int, const QString &codigo) override
    {
        // Logged before the answer, so refused and repeated codes appear too, in the order asked.
        consultadas << codigo;
        return validas.contains(codigo);
    }

    Lista listaClientes{{"CODCLIENTE", "NOMECONCATENADO"}, {{-1, "SELECIONE"}, {7, "7 - FARMACIA"}}};
    Lista listaDestinos{{"CODPROMOCAO", "DESCRICAO", "CODFORMADECOMPRA"},
                        {{-1, "SELECIONE", -1}, {1, "NORMAL", 1}, {0, "ESPECIAL", 0}}};
    Lista listaFiliais{{"CODFILIAL", "NOME", "FILIALPADRAO"}, {{-1, "SELECIONE", -1}, {3, "SP", 1}, {4, "RJ", 0}}};
    Lista listaClasses{{"CODTIPOFATURAMENTO", "DESCRICAO"}, {{-1, "SELECIONE"}, {2, "PRAZO"}, {5, "Fixa"}}};
    Lista listaCondicoes{{"CODPROMOCAO", "CODFORMADECOMPRA", "DESCRICAO"},
                         {{-1, -1, "SELECIONE"}, {-2, -2, "DIGITAR"}, {15, 15, "30 DIAS"}, {16, 16, "60 DIAS"}}};
    QMap<int, int> tipos;
    QStringList validas, consultadas;
    QString destinoPedido;
};

} // namespace cascatateste
