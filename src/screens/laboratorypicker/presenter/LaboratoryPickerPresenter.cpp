/*
 * Loads the laboratories, merges those of equal name and keeps the list that the dialog shows,
 * searches and picks from. Each load clears the earlier result and search text, rebuilds the list
 * and then applies the filter chosen by the two flags. Search and arrow keys only move the list's
 * current row, and confirming turns that row's code into the result text. A closed list counts as
 * empty throughout, so calls without data do nothing.
 */
#include "screens/laboratorypicker/presenter/LaboratoryPickerPresenter.h"

#include "foundation/utils/Erro.h"

#include <QHash>

#include <utility>

#include <Qt>

namespace screens {

namespace {

const QString CodLaboratorio = QStringLiteral("CODLABORATORIO");
const QString Descricao = QStringLiteral("DESCRICAO");
const QString DataAtualizacao = QStringLiteral("DATAATUALIZACAO");
const QString CodLaboratorioFornec = QStringLiteral("CODLABORATORIOFORNEC");
const QString QuantidadeProduto = QStringLiteral("QUANTIDADEPRODUTO");

// The order of the fields is also the order of values in appendRecord, so both must change
// together.
QList<ds::FieldDef> camposLista()
{
    return {{CodLaboratorio, ds::FieldType::Integer},
            {Descricao, ds::FieldType::Text, 128},
            {DataAtualizacao, ds::FieldType::DateTime},
            {CodLaboratorioFornec, ds::FieldType::Text, 32},
            {QuantidadeProduto, ds::FieldType::Integer}};
}

// Does not check the index itself; fromVariant makes sure of ten values first.
int inteiro(const QVariantList &lista, int i)
{
    return Utils::StrToInt(lista.at(i).toString());
}

} // namespace

ParametrosLaboratorio ParametrosLaboratorio::fromVariant(const QVariant &params)
{
    // The values are taken by position. Fewer than ten are refused before any is read, and further
    // ones are ignored.
    const QVariantList v = params.toList();
    if (v.size() < 10)
        throw Utils::Erro(QStringLiteral("Parâmetros do laboratório: esperados 10 valores, recebidos %1").arg(v.size()));
    ParametrosLaboratorio p;
    p.tamanhoFonte = inteiro(v, 0);
    p.estadoCliente = v.at(1).toString();
    p.ctgListaPreco = v.at(2).toString();
    p.estadoFilial = v.at(3).toString();
    p.codCliente = inteiro(v, 4);
    p.codFormaDeCompra = inteiro(v, 5);
    p.promocao = inteiro(v, 6);
    p.modo = inteiro(v, 7);
    p.codGrupoEstoque = inteiro(v, 8);
    p.filtrarEstoque = inteiro(v, 9);
    return p;
}

LaboratoryPickerPresenter::LaboratoryPickerPresenter(const ParametrosLaboratorio &parametros)
    : m_p(parametros)
{
    m_lista.setFieldDefs(camposLista());   // the grid's columns exist before the first load
}

void LaboratoryPickerPresenter::mostraLaboratorios(bool comQuantidade)
{
    m_resultado = QStringLiteral("0");
    m_textoPesquisa.clear();
    m_lista.clearFilter();   // emptiness is judged on the whole list
    m_lista.close();
    QVariant pacote;
    // The data module outlives the package: no text of the package's own
    // static data may stay in its parameters.
    const QString todos(QLatin1Char('T'));
    if (comQuantidade)
        m_laboratorio.getQuantidadeProdutoPorLaboratorioSAP(m_p.estadoCliente, m_p.ctgListaPreco, m_p.estadoFilial, todos, m_p.codCliente,
                                                            m_p.codFormaDeCompra, m_p.promocao, m_p.modo, m_p.codGrupoEstoque,
                                                            m_p.filtrarEstoque, pacote);
    else
        m_laboratorio.getLaboratorioSAP(pacote);
    copiarLaboratorio(pacote);
    // Decided before the filter is applied, so a list whose counts are all 0 stays enabled even
    // when the filter then shows no row.
    m_habilitado = m_lista.isActive() && !m_lista.isEmpty();
    if (m_habilitado)
        aplicarFiltro();
}

// Laboratories of one name (trimmed, any case) become one row: the first
// one's code and data, the sum of the counts, in order of first appearance.
void LaboratoryPickerPresenter::copiarLaboratorio(const QVariant &pacote)
{
    ds::DataSet temp;
    if (pacote.isValid())
        temp.setData(pacote.value<ds::DataPacket>());
    // The caller has already closed m_lista, so returning here leaves it closed and the dialog
    // disabled.
    if (!temp.isActive() || temp.isEmpty())
        return;

    struct Linha
    {
        ds::Value codigo, dataAtualizacao, codigoFornec;
        QString descricao;
        qint64 quantidade;
    };
    std::vector<Linha> linhas;
    QHash<QString, size_t> porNome;
    for (int i = 0; i < temp.recordCount(); ++i) {
        const ds::Row r = temp.rowAt(i);
        const QString nome = r.asString(Descricao).trimmed();
        const qint64 quantidade = r.asInt64(QuantidadeProduto);
        // " Alfa" with 3 products and "ALFA " with 5 share the key "ALFA" and give one row "Alfa"
        // with 8.
        const QString chave = nome.toUpper();
        if (const auto it = porNome.constFind(chave); it != porNome.cend()) {
            linhas[*it].quantidade += quantidade;
            continue;
        }
        // The size before push_back is the index the new row will get.
        porNome.insert(chave, linhas.size());
        linhas.push_back({r.value(CodLaboratorio), r.value(DataAtualizacao), r.value(CodLaboratorioFornec), nome, quantidade});
    }

    m_lista.setFieldDefs(camposLista());
    m_lista.open();
    for (const Linha &l : linhas)
        m_lista.appendRecord({l.codigo, ds::Value(l.descricao), l.dataAtualizacao, l.codigoFornec, ds::Value(l.quantidade)});
    m_lista.mergeChangeLog();
    m_lista.first();
}

// Rows with a count of 0 are hidden only while counts are shown and the user has not asked for
// them. The filter may hide the current row, so the list returns to its first one.
void LaboratoryPickerPresenter::aplicarFiltro()
{
    if (!m_lista.isActive())
        return;
    if (m_exibirQuantidade && !m_incluirSemProdutos)
        m_lista.setFilter([](const ds::Row &r) { return r.asInt64(QuantidadeProduto) > 0; });
    else
        m_lista.clearFilter();
    m_lista.first();
}

int LaboratoryPickerPresenter::linhasVisiveis() const
{
    return m_lista.isActive() ? m_lista.recordCount() : 0;
}

void LaboratoryPickerPresenter::setExibirQuantidade(bool marcado)
{
    // Both flags must be set before the load, which ends in aplicarFiltro and reads them there.
    m_exibirQuantidade = marcado;
    m_incluirSemProdutos = false;
    mostraLaboratorios(marcado);
}

void LaboratoryPickerPresenter::setIncluirSemProdutos(bool marcado)
{
    m_incluirSemProdutos = marcado;
    aplicarFiltro();
}

// Five pixels stay free in both cases. A width of 570 with a count column of 90 leaves 475 for the
// name, and 565 without that column.
int LaboratoryPickerPresenter::larguraColunaNome(int larguraCliente, int larguraQuantidade) const
{
    return m_exibirQuantidade ? larguraCliente - larguraQuantidade - 5 : larguraCliente - 5;
}

void LaboratoryPickerPresenter::pesquisar(const QString &texto)
{
    // Kept even when there is no row to search.
    m_textoPesquisa = texto;
    if (linhasVisiveis() == 0)
        return;
    if (texto.isEmpty())
        m_lista.first();
    else
        m_lista.locate(Descricao, ds::Value(texto), ds::LocateOptions{false, true});
}

// The arrows move the row here, before the focus changes, so the first press already counts.
// Without visible rows even Enter gives no action.
LaboratoryPickerPresenter::Acao LaboratoryPickerPresenter::teclaPesquisa(int key)
{
    if (linhasVisiveis() == 0)
        return Acao::Nenhuma;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Acao::Confirmar;
    case Qt::Key_Up:
        m_lista.prior();
        return Acao::FocarGrade;
    case Qt::Key_Down:
        m_lista.next();
        return Acao::FocarGrade;
    default:
        return Acao::Nenhuma;
    }
}

bool LaboratoryPickerPresenter::consumirDica()
{
    // Returns the old value and clears it, so the answer is true at most once.
    return std::exchange(m_mostrarDica, false);
}

bool LaboratoryPickerPresenter::confirmar()
{
    if (linhasVisiveis() == 0)
        return false;
    // A code of 37 becomes "37"; the "0" set by the load remains when nothing is confirmed.
    m_resultado = QString::number(m_lista.current().asInteger(CodLaboratorio));
    return true;
}

} // namespace screens
