/*
 * Looks up, adds, changes and removes products through one shared data set whose statement is
 * switched by branch. The single look-ups go through lista, which picks the statement, runs it and
 * turns the count into the result; categoriaELaboratorio runs its own statement in blocks. Each
 * query replaces the rows of the one before, so getData packs whatever the latest one left.
 */
#include "model/produtos/Produtos.h"

#include "model/common/Pacotes.h"

#include <algorithm>
#include <string_view>

Q_MODEL_PACKAGE("_Produtos", "z8VERSAO=1.30.2.11")

using Ramo = TdmProdutos::Ramo;

Produto::Produto()
{
    setImportacao(m_dm.qryProdutoImportacao, "PRODUTO");
    usar(m_dm.sqlProduto);
}

Produto::Produto(int codProduto)
    : Produto()
{
    dadosProduto(codProduto);
}

int Produto::lista(Ramo ramo, const model::Parametros &parametros, bool nenhumErro)
{
    return entity::capturando("Produto", [&] {
        const int linhas = pesquisar(m_dm.produtos(ramo), parametros);
        // The flag only decides how an empty result is told: 0 rows give -1 with it and 0 without
        // it, while 3 rows give 3 either way.
        return linhas == 0 && nenhumErro ? -1 : linhas;
    });
}

int Produto::dadosProduto(int codProduto)
{
    return lista(Ramo::Codigo, {{"P_CODPRODUTO", codProduto}}, false);
}

int Produto::dadosProdutoOriginal(int codProduto)
{
    return lista(Ramo::Original, {{"P_CODPRODUTO_ORIGINAL", codProduto}, {"P_ORIGINAL", model::Sim}}, false);
}

int Produto::dadosProdutoporCodCliente(const QString &prefixo)
{
    return lista(Ramo::Prefixo, {{"P_LIKEPRODUTO", prefixo}}, false);
}

int Produto::getProduto(const QString &codProdutoFornec)
{
    return lista(Ramo::Fornecedor, {{"P_CODFORNEC", codProdutoFornec}}, true);
}

int Produto::filtrarProdutos(const QDateTime &de, const QDateTime &ate)
{
    // The time of day is dropped, so from 18:00 to 09:00 of the same day still covers that whole
    // day.
    return lista(Ramo::Cadastro, {{"P_DATAINICIAL", de.date()}, {"P_DATAFINAL", ate.date()}}, true);
}

int Produto::recuperaTodosProdutos()
{
    return lista(Ramo::Todos, {{"P_TODOS_LIKE", model::Sim}}, true);
}

int Produto::categoriaELaboratorio(const std::vector<int> &codigos,
                                   std::unordered_map<int, std::pair<int, int>> &porProduto)
{
    // Each code takes one parameter, so this bounds the length of a statement. 450 codes run as
    // blocks of 200, 200 and 50; the text depends only on the block size, so the second block
    // reuses that of the first.
    constexpr size_t PorComando = 200;
    return entity::capturando("Produto::categoriaELaboratorio", [&] {
        int achados = 0;
        for (size_t i = 0; i < codigos.size(); i += PorComando) {
            const size_t n = std::min(codigos.size() - i, PorComando);
            model::Parametros parametros;
            // constData points into these arrays, so they must live until pesquisar has run. The
            // vector has its full size from the start and does not move them while it is filled.
            std::vector<QByteArray> nomes(n);
            for (size_t j = 0; j < n; ++j) {
                nomes[j] = QByteArray("P_LISTA_") + QByteArray::number(qulonglong(j));
                parametros.emplace_back(nomes[j].constData(), codigos[i + j]);
            }
            const model::Triplo &t = m_dm.produtosDaLista(int(n));
            pesquisar(t, parametros);
            const int codigo = t.cds.fieldIndex(QStringLiteral("CODPRODUTO"));
            const int categoria = t.cds.fieldIndex(QStringLiteral("CODCATEGORIA"));
            const int laboratorio = t.cds.fieldIndex(QStringLiteral("CODLABORATORIO"));
            for (int r = 0; r < t.cds.recordCount(); ++r) {
                const ds::Row linha = t.cds.rowAt(r);
                // emplace keeps an entry the map already has, and only new ones are counted: a
                // code repeated in two blocks counts once, and one the caller had put in the map
                // is neither counted nor refreshed.
                if (porProduto.emplace(linha.asInteger(codigo), std::make_pair(linha.asInteger(categoria),
                                                                               linha.asInteger(laboratorio)))
                        .second)
                    ++achados;
            }
        }
        return achados;
    });
}

void Produto::getData(QVariant &pacote)
{
    pacote = model::pacote(m_dm.sqlProduto);
}

int Produto::desativarProdutos()
{
    return entity::capturando("Produto::desativarProdutos", [&] {
        // The procedure works in the database; rows already read into the product list keep their
        // old ESTADOATIVACAO until they are read again.
        m_dm.spSetEstadoAtivacao.executar();
        return 0;
    });
}

int Produto::adicionarProdutos()
{
    return entity::capturando("Produto::adicionarProdutos", [&] {
        // The list must be open to take a row: open it on the object's key.
        if (!m_dm.sqlProduto.cds.isActive())
            model::abrir(m_dm.produtos(Ramo::Original),
                         {{"P_CODPRODUTO_ORIGINAL", m_CodProduto}, {"P_ORIGINAL", model::Sim}});
        return adicionarEm(m_dm.sqlProduto);
    });
}

int Produto::alterarProdutos()
{
    return entity::capturando("Produto::alterarProdutos", [&] {
        // The row of the object's key, whatever the list last held.
        const model::Triplo &t = m_dm.produtos(Ramo::Original);
        // Values bound for another branch must not stay behind, as this statement has only the two
        // parameters set below.
        t.dsp.clearParameters();
        t.dsp.setParam(QStringLiteral("P_CODPRODUTO_ORIGINAL"), qint64(m_CodProduto));
        t.dsp.setParam(QStringLiteral("P_ORIGINAL"), model::Sim);
        // alterar takes no data set, so the product list is made the current one first.
        usar(t);
        return alterar();
    });
}

int Produto::removerProdutos(int codProduto)
{
    return removerEm(m_dm.produtos(Ramo::Codigo), {"P_CODPRODUTO", codProduto});
}

void Produto::setAtributo()
{
    ds::DataSet &cds = *getCurrentCds();
    for (const model::Coluna<Produto> &c : colunas()) {
        if (std::string_view(c.nome) == "CODLINHA")
            continue;
        const int i = cds.fieldIndex(QLatin1String(c.nome));
        // A data set without this column has no field to write, so the column is passed over.
        if (i < 0)
            continue;
        ds::Field f = cds.field(i);
        c.gravar(*this, f);
    }
}
