/*
 * Builds the ordered map of tables and holds the naming rules that tie files to tables. The map
 * joins the fixed list below with the load driver's file names; apagarBanco reads it backwards, so
 * the list order matters to both loading and erasing.
 */
#include "importer/core/Passos.h"

#include "foundation/load/OrdemImportacao.h"
#include "foundation/load/TableNames.h"

#include <QDir>
#include <QFileInfo>

namespace importador {

namespace {

// A table's place here is its position in the map, from COMPANY at 1 to DESCONTOF at 92. Moving an
// entry changes the order of import and of deletion.
const char *const tabelas[] = {
    "COMPANY", "CATEGORIA", "CONNECTIONTYPE", "CONSULTA", "ESTATISTICA", "GRUPOPRECO", "FILIAL", "LAYOUT",
    "LABORATORIO", "PRODUTONAOENCONTRADO", "PRAZOVALIDADEITEM", "PROGRAMA", "RELATORIO", "RELACIONAMENTO",
    "STATUSPEDIDO", "STATUSRETORNO", "STATUSITEMRETORNO", "SORVANEUSERLEVEL", "SIMILAR", "TIPOFATURAMENTO",
    "TIPORETORNO", "TIPOFORMADECOMPRA", "UPTIMELOG", "USUARIO", "REPRESENTANTE", "ARQUIVO", "FORMADECOMPRA",
    "CLIENTE", "CONFIG", "CONNECTIONCOMPANY", "FILIALCONFIG", "FILIALTIPOFATURAMENTO", "LAYOUTCOMPANY",
    "LEVELCOMPANY", "UNIDADEESTOQUE", "PRODUTO", "UNIDADEVENDA", "SORVANEUSERGROUP", "CLIENTEFORMADECOMPRA",
    "CLIENTETIPOFATURAMENTO", "CLIENTEFILIAL", "ESTOQUE", "FORMADECOMPRATIPOFATURAMENTO", "FILIALFORMADECOMPRA",
    "ITEMPROMOCAO", "KIT", "PRECO", "REGISTRO", "SORVANEUSER", "TITULO", "DESCONTO", "DESCONTOPRAZO", "PRAZO",
    "CAMPO", "CLIENTESORVANEUSER", "CONNECTION", "NAOVENDA", "SORVANEUSERFORMADECOMPRA", "ITEMDESCONTO",
    "ITEMDESCONTOPRAZO", "ITEMPRAZO", "PESQUISADESCONTO", "PESQUISADESCONTOPRAZO", "PESQUISAPRAZO",
    "CONNECTIONOBJECT", "FILETRANSFERED", "INTERVALODESCONTOITEM", "INTERVALOITEMPRAZO", "LOG",
    "CATEGORIADESCONTO", "CATEGORIAPRAZO", "LABORATORIODESCONTO", "LABORATORIOPRAZO", "LINHAPRAZO",
    "LINHADESCONTO", "CLIENTEFILIALGRUPOPRECO", "ALVARA", "PEDIDO", "ITEMPEDIDO", "RETORNO", "ITEMRETORNO",
    "SYSPARAM", "PRECOPRODUTO", "VERSAOFDB", "A910", "A911", "A915", "A916", "ESTADOALIQUOTAICMS",
    "VALORICMSPIS", "GRUPOSUBSORTIMENTODESCONTO", "DESCONTOF",
};
// Stops the build when an entry is added or lost without this count being changed too.
static_assert(std::size(tabelas) == 92);

// The text load file of a table, from the load driver's order ("" when the
// driver has none).
QString arquivoCargaDe(const QString &tabela)
{
    // Compares each driver name without "_D", in upper case: a name such as Cliente_D would match
    // CLIENTE. The name is returned as the driver spells it, suffix included.
    for (const auto &e : load::ordemImportacaoArquivos()) {
        QString nome = QString::fromLatin1(e.nome);
        QString t = nome;
        t.remove(QStringLiteral("_D"), Qt::CaseInsensitive);
        if (t.toUpper() == tabela)
            return nome;
    }
    return {};
}

} // namespace

const QVector<LinhaMapa> &mapaTabelas()
{
    // Built once, on first use; the returned reference stays valid for the rest of the program.
    static const QVector<LinhaMapa> mapa = [] {
        QVector<LinhaMapa> m;
        int posicao = 0;
        for (const char *t : tabelas) {
            const QString tabela = QString::fromLatin1(t);
            m.append({++posicao, arquivoCargaDe(tabela), tabela});
        }
        return m;
    }();
    return mapa;
}

QStringList z8Base::listarArquivos(const QString &folder, const QString &extension)
{
    QStringList nomes;
    // Hidden files are left out because QDir::Hidden is not requested. IgnoreCase affects the
    // sorting only.
    const QFileInfoList infos =
        QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &fi : infos) {
        const QString nome = fi.fileName();
        const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
        // Only the text from the last dot counts: "A.B.TBL" matches ".TBL", while "A.tbl" and a
        // name without a dot do not.
        if (ponto >= 0 && nome.mid(ponto) == extension)
            nomes << nome;
    }
    return nomes;
}

QString tabelaDoArquivo(const QString &arquivo)
{
    // "TMP_CLIENTE.TBL" has 15 characters, so 7 are taken from index 4. A name of 8 or fewer has
    // nothing between prefix and extension and gives an empty string.
    return arquivo.size() > 8 ? arquivo.mid(4, arquivo.size() - 8) : QString();
}

QString tabelaTemporaria(const QString &tabela)
{
    // A name supplied by the loader wins; the plain prefix is the fallback.
    return load::tempTableName(tabela).value_or(QStringLiteral("TMP_") + tabela);
}

} // namespace importador
