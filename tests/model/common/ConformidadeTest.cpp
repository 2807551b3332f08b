// Every entity of every data-model package against its column list: each
// column is in the entity's look-up, is a column of its table in the system
// tables with a type its kind accepts, a decimal column is held as Money,
// and what the entity writes reads back through a fresh look-up.
#include "model/common/ModelTestFixture.h"
#include "model/common/Pacotes.h"
#include "model/company/Company.h"
#include "model/consultas/Consultas.h"
#include "model/programas/Programas.h"
#include "model/relacionamento/Relacionamento.h"
#include "model/usuarios/Usuarios.h"
// Catalogue: statuses, laboratories, categories, response codes, kits, similars
#include "model/categorias/Categorias.h"
#include "model/kits/Kits.h"
#include "model/laboratorios/Laboratorios.h"
#include "model/orderstatus/StatusPedido.h"
#include "model/responseitemstatus/StatusItemRetorno.h"
#include "model/responsestatus/StatusRetorno.h"
#include "model/responsetypes/TipoRetorno.h"
#include "model/similares/Similares.h"

#include <functional>
#include <map>

namespace {

using model::Familia;
using Valores = std::map<QString, ds::Value>;

struct ColunaDaLista
{
    QString nome;
    Familia familia;
    bool dinheiro;
};

// One entity of the table: its look-up of every row, the write of an object
// and the read of the written row into a fresh one, and the columns whose
// value the database sets or the look-up needs.
struct Entidade
{
    const char *pacote;
    const char *nome;
    QString tabela;
    std::vector<ColunaDaLista> colunas;
    std::function<const model::Triplo &()> consulta;
    model::Parametros todos;
    std::function<Valores(const Valores &)> idaEVolta;
    Valores fixos = {};       // values the look-up needs to see the row
    QStringList doBanco = {}; // filled by the database, not by the entity
};

int chave(const Valores &v, const char *coluna)
{
    return ds::toInteger(v.at(QLatin1String(coluna)));
}

template<typename E>
Entidade entidade(const char *pacote, const char *nome, std::function<const model::Triplo &()> consulta, model::Parametros todos,
                  std::function<int(E &)> gravar, std::function<int(E &, const Valores &)> ler)
{
    Entidade e{pacote, nome, QLatin1String(E::tabela()), {}, std::move(consulta), std::move(todos), {}};
    for (const model::Coluna<E> &c : E::colunas())
        e.colunas.push_back({QLatin1String(c.nome), c.familia, c.dinheiro});
    e.idaEVolta = [gravar, ler](const Valores &valores) {
        {
            E escrito;
            for (const model::Coluna<E> &c : E::colunas())
                c.atribuir(escrito, valores.at(QLatin1String(c.nome)));
            EXPECT_EQ(gravar(escrito), 0);
        }
        E lido;
        EXPECT_EQ(ler(lido, valores), 1);
        Valores out;
        for (const model::Coluna<E> &c : E::colunas())
            out[QLatin1String(c.nome)] = c.valor(lido);
        return out;
    };
    return e;
}

std::vector<Entidade> entidades()
{
    const model::Parametros todos{{"P_TODOS", model::Sim}};
    std::vector<Entidade> lista;
    lista.push_back(entidade<Usuario>(
        "_Usuarios", "Usuario", []() -> const model::Triplo & { return CriaDmUsuarios().sqlUsuario; }, todos,
        [](Usuario &u) { u.exibirUsuario(); return u.adicionarUsuario(); },
        [](Usuario &u, const Valores &v) { return u.dadosUsuario(chave(v, "CODUSUARIO")); }));
    lista.back().fixos = {{QStringLiteral("REMOVIDO"), qint64(0)}};   // only live users are looked up

    lista.push_back(entidade<Company>(
        "_Company", "Company", []() -> const model::Triplo & { return CriaDmCompany().sqlCompany; }, todos,
        [](Company &c) { c.recuperarCompany(c.getCodCompany()); return c.adicionarCompany(); },
        [](Company &c, const Valores &v) { return c.recuperarCompany(chave(v, "CODCOMPANY")); }));

    lista.push_back(entidade<Consulta>(
        "_Consultas", "Consulta", []() -> const model::Triplo & { return CriaDmConsultas().qryConsulta; }, todos,
        [](Consulta &c) { return c.adicionar(); },
        [](Consulta &c, const Valores &) {
            model::abrir(CriaDmConsultas().qryConsulta, {{"P_TODOS", model::Sim}});
            return c.dadosConsulta();
        }));
    lista.back().fixos = {{QStringLiteral("CODCONSULTA"), qint64(1)}};   // the next key of an empty table
    lista.back().doBanco = {QStringLiteral("DATAHORACONSULTA")};

    lista.push_back(entidade<Programa>(
        "_Programas", "Programa", []() -> const model::Triplo & { return CriaDmProgramas().sqlPrograma; },
        {{"C_TODOS", model::Sim}},
        [](Programa &p) { p.listarProgramas(); return p.adicionarPrograma(); },
        [](Programa &p, const Valores &v) { return p.dadosPrograma(chave(v, "CODPROGRAMA")); }));

    lista.push_back(entidade<Relacionamento>(
        "_Relacionamento", "Relacionamento",
        []() -> const model::Triplo & { return CriaDmRelacionamento().sqlRelacionamento; }, todos,
        [](Relacionamento &r) { r.quantidade(); return r.adicionar(); },
        [](Relacionamento &r, const Valores &v) { return r.dadoRelacionamento(chave(v, "CODRELACIONAMENTO")); }));

    // Catalogue: statuses, laboratories, categories, response codes, kits, similars
    {
        const auto banco = [] { return DmQuillotra::instance().database(); };
        lista.push_back(entidade<StatusPedido>(
            "_OrderStatus", "StatusPedido", []() -> const model::Triplo & { return CriaDmStatusPedido().qryTodosStatusPedido; },
            {},
            [banco](StatusPedido &s) {   // no writer of its own
                testsupport::insert(banco(), QStringLiteral("STATUSPEDIDO"),
                                    {{QStringLiteral("CODSTATUSPEDIDO"), s.getCodStatusPedido()},
                                     {QStringLiteral("DESCRICAO"), s.getDescricao()}});
                return 0;
            },
            [](StatusPedido &s, const Valores &v) { return s.recuperaCodigoStatus(chave(v, "CODSTATUSPEDIDO")); }));

        lista.push_back(entidade<Laboratorio>(
            "_Laboratorios", "Laboratorio", []() -> const model::Triplo & { return criaDmLaboratorios().sqlLaboratorio; }, todos,
            [banco](Laboratorio &l) {   // its writers do nothing
                testsupport::insert(banco(), QStringLiteral("LABORATORIO"),
                                    {{QStringLiteral("CODLABORATORIO"), l.getCodLaboratorio()},
                                     {QStringLiteral("DESCRICAO"), l.getDescricao()},
                                     {QStringLiteral("DATAATUALIZACAO"), l.getDataAtualizacao()},
                                     {QStringLiteral("CODLABORATORIOFORNEC"), l.getCodLaboratorioFornec()},
                                     {QStringLiteral("REMOVIDO"), 0}});
                return 0;
            },
            [](Laboratorio &l, const Valores &v) { return l.dadosLaboratorio(chave(v, "CODLABORATORIO")); }));

        lista.push_back(entidade<Categoria>(
            "_Categorias", "Categoria", []() -> const model::Triplo & { return CriaDmCategorias().sqlQryCategoria; }, todos,
            [](Categoria &c) { c.exibirCategoria(); return c.adicionarCategoria(); },
            [](Categoria &c, const Valores &v) { return c.recuperaCategoria(chave(v, "CODCATEGORIA")); }));

        lista.push_back(entidade<TipoRetorno>(
            "_ResponseTypes", "TipoRetorno", []() -> const model::Triplo & { return CriaDmTipoRetorno().qryTipoRetorno; }, todos,
            [](TipoRetorno &t) { t.recuperarTipoRetorno(t.getCodTipoRetorno()); return t.adicionarTipoRetorno(); },
            [](TipoRetorno &t, const Valores &v) { return t.recuperarTipoRetorno(chave(v, "CODTIPORETORNO")); }));
        lista.push_back(entidade<StatusItemRetorno>(
            "_ResponseItemStatus", "StatusItemRetorno",
            []() -> const model::Triplo & { return CriaDmStatusItemRetorno().sqlStatusItemRetorno; }, todos,
            [](StatusItemRetorno &t) {
                t.recuperarStatusItemRetorno(t.getCodStatusItemRetorno());
                return t.adicionarStatusItemRetorno();
            },
            [](StatusItemRetorno &t, const Valores &v) { return t.recuperarStatusItemRetorno(chave(v, "CODSTATUSITEMRETORNO")); }));
        lista.push_back(entidade<StatusRetorno>(
            "_ResponseStatus", "StatusRetorno", []() -> const model::Triplo & { return CriaDmStatusRetorno().sqlStatusRetorno2; },
            todos,
            [](StatusRetorno &t) { t.recuperarStatusRetorno(t.getCodStatusRetorno()); return t.adicionarStatusRetorno(); },
            [](StatusRetorno &t, const Valores &v) { return t.recuperarStatusRetorno(chave(v, "CODSTATUSRETORNO")); }));

        lista.push_back(entidade<kit>(
            "_Kits", "kit", []() -> const model::Triplo & { return criaDmKits().sqlQryKit; },
            {{"P_PRODUTOKIT", model::Sim}},
            [banco](kit &k) {   // the component product first
                testsupport::insert(banco(), QStringLiteral("CATEGORIA"), {{QStringLiteral("CODCATEGORIA"), 1}});
                testsupport::insert(banco(), QStringLiteral("LABORATORIO"), {{QStringLiteral("CODLABORATORIO"), 1}});
                testsupport::insert(banco(), QStringLiteral("PRODUTO"), {{QStringLiteral("CODPRODUTO"), k.getCodProduto()}});
                k.recuperaKitProdutos(k.getCodProdutoKit());
                return k.adicionarKit();
            },
            [](kit &k, const Valores &v) {
                const int linhas = k.recuperaKitProdutos(chave(v, "CODPRODUTOKIT"));
                k.getAtributo();
                return linhas;
            }));

        lista.push_back(entidade<Similar>(
            "_Similares", "Similar", []() -> const model::Triplo & { return CriaDmSimilares().sqlQrySimilar; }, todos,
            [](Similar &s) { s.dadosSimilar(s.getCodSimilar()); return s.adicionarSimilar(); },
            [](Similar &s, const Valores &v) { return s.dadosSimilar(chave(v, "CODSIMILAR")); }));
        lista.back().doBanco = {QStringLiteral("DATAATUALIZACAO")};   // the time of the insert
    }
    return lista;
}

// A column as the system tables describe it.
struct ColunaDoBanco
{
    int tipo = 0;      // RDB$FIELD_TYPE
    int subtipo = 0;
    int escala = 0;    // negative for NUMERIC/DECIMAL
    int tamanho = 0;   // characters of a CHAR/VARCHAR
};

enum : int { Smallint = 7, Integer = 8, Float = 10, Char = 14, Date = 12, Time = 13, Bigint = 16, Double = 27,
             Timestamp = 35, Varchar = 37, Blob = 261 };

std::map<QString, ColunaDoBanco> colunasDoBanco(db::Database banco, const QString &tabela)
{
    std::map<QString, ColunaDoBanco> out;
    const QList<QVariantList> linhas = testsupport::rows(
        banco,
        QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$FIELD_SUB_TYPE, 0),"
                       " COALESCE(F.RDB$FIELD_SCALE, 0), COALESCE(F.RDB$CHARACTER_LENGTH, 0)"
                       " FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
                       " WHERE RF.RDB$RELATION_NAME = :TABELA"),
        {{QStringLiteral("TABELA"), tabela}});
    for (const QVariantList &l : linhas)
        out[l[0].toString()] = {l[1].toInt(), l[2].toInt(), l[3].toInt(), l[4].toInt()};
    return out;
}

bool inteiro(const ColunaDoBanco &c)
{
    return c.tipo == Smallint || c.tipo == Integer || c.tipo == Bigint;
}

bool decimal(const ColunaDoBanco &c)
{
    return (inteiro(c) && c.escala < 0) || c.tipo == Float || c.tipo == Double;
}

bool compativel(Familia f, const ColunaDoBanco &c)
{
    switch (f) {
    case Familia::Inteiro: return inteiro(c) && c.escala == 0;
    case Familia::Decimal: return inteiro(c) && c.escala < 0;   // never FLOAT or DOUBLE PRECISION
    case Familia::Texto: return c.tipo == Char || c.tipo == Varchar || (c.tipo == Blob && c.subtipo == 1);
    case Familia::DataHora: return c.tipo == Timestamp;
    case Familia::Data: return c.tipo == Date;
    case Familia::Hora: return c.tipo == Time;
    }
    return false;
}

// A value for the n-th column that fits it and differs from the others.
ds::Value amostra(const QString &nome, Familia f, const ColunaDoBanco &c, int n)
{
    switch (f) {
    case Familia::Inteiro: return qint64(100 + n);
    case Familia::Decimal: return core::Money::fromScaled(123456 + n, -c.escala);
    case Familia::Texto: {
        QString texto = QStringLiteral("é-") + nome.toLower();   // a character outside ASCII too
        if (c.tamanho > 0)
            texto = c.tipo == Char ? texto.leftJustified(c.tamanho, u'x', true) : texto.left(c.tamanho);
        return texto;
    }
    case Familia::DataHora: return QDateTime(QDate(2024, 2, 1).addDays(n), QTime(10, n, 30));
    case Familia::Data: return QDate(2024, 2, 1).addDays(n);
    case Familia::Hora: return QTime(10, n, 30);
    }
    return {};
}

QString texto(const ds::Value &v)
{
    return ds::isNull(v) ? QStringLiteral("<null>") : ds::toText(v);
}

using Conformidade = modeltest::ModelTest;

TEST_F(Conformidade, EveryColumnIsSelectedStoredCompatiblyAndReadsBackAsWritten)
{
    const std::vector<Entidade> lista = entidades();
    // Every linked package has its entities here.
    QStringList linkados, listados;
    for (const model::Pacote &p : model::pacotes())
        linkados << p.nome;
    for (const Entidade &e : lista)
        if (!listados.contains(QLatin1String(e.pacote)))
            listados << QLatin1String(e.pacote);
    listados.sort();
    ASSERT_EQ(listados, linkados);
    for (const Entidade &e : lista) {
        SCOPED_TRACE(e.nome);
        const std::map<QString, ColunaDoBanco> tabela = colunasDoBanco(banco(), e.tabela);
        ASSERT_FALSE(tabela.empty()) << "no table " << e.tabela.toStdString();
        const model::Triplo &consulta = e.consulta();
        model::abrir(consulta, e.todos);

        Valores valores;
        int n = 0;
        for (const ColunaDaLista &c : e.colunas) {
            SCOPED_TRACE(c.nome.toStdString());
            const int i = consulta.cds.fieldIndex(c.nome);
            ASSERT_GE(i, 0) << "not in the look-up's SELECT";
            const auto banco = tabela.find(c.nome);
            ASSERT_NE(banco, tabela.end()) << "not a column of " << e.tabela.toStdString();
            EXPECT_TRUE(compativel(c.familia, banco->second)) << "database type " << banco->second.tipo;
            EXPECT_NE(consulta.cds.fieldDefs()[i].type, ds::FieldType::Double);
            if (decimal(banco->second)) {
                EXPECT_TRUE(c.dinheiro) << "a decimal column not held as Money";
                EXPECT_EQ(consulta.cds.fieldDefs()[i].type, ds::FieldType::Money);
            }
            valores[c.nome] = amostra(c.nome, c.familia, banco->second, ++n);
        }
        for (const auto &[coluna, valor] : e.fixos)
            valores[coluna] = valor;

        const Valores lidos = e.idaEVolta(valores);
        for (const ColunaDaLista &c : e.colunas) {
            const ds::Value &lido = lidos.at(c.nome);
            if (e.doBanco.contains(c.nome))
                EXPECT_FALSE(ds::isNull(lido)) << c.nome.toStdString();
            else
                EXPECT_EQ(ds::compareValues(lido, valores.at(c.nome)), 0)
                    << c.nome.toStdString() << ": wrote " << texto(valores.at(c.nome)).toStdString() << ", read "
                    << texto(lido).toStdString();
        }
    }
}

} // namespace
