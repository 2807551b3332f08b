/*
 * Imports a text order file by finding a layout that fits it and filling an order and an item data
 * set from its lines. realizaImportacao runs the whole path: filtroTamRegistro builds the
 * candidate layouts and marks those that clash with the file, then importar tries the remaining
 * ones in turn until one succeeds. For each line, importar cuts the fields and hands them to
 * camposDoPedido or camposDoItem, and limparEResumir settles the result. The steps share the
 * reader, the current order number, the look-up caches and the interruption flag, so
 * filtroTamRegistro must run before importar.
 */
#include "exchange/orderimport/Controladorimportarpedidos.h"

#include "core/RegionalFormat.h"
#include "core/Win1252.h"
#include "exchange/orderimport/RegrasArquivoPedido.h"
#include "foundation/config/Configuracao.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/db/Statement.h"
#include "foundation/entity/Capturando.h"
#include "foundation/utils/Files.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "foundation/utils/Progress.h"
#include "foundation/utils/Text.h"
#include "model/clientes/Clientes.h"
#include "model/common/Pacotes.h"
#include "model/filiais/Filiais.h"
#include "model/produtos/Produtos.h"
#include "model/relacionamento/Relacionamento.h"
#include "model/relacionamento/TradutorRelacionamento.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

Q_MODEL_PACKAGE("_OrderImportController", "z8VERSAO=1.30.2.11")

using orderimport::FormaCampo;

namespace {

// Record types longer than this many records are not built: a file kind
// asks for QUANTREGISTROS records, a number that comes from loaded data.
constexpr int MaximoRegistros = 4096;

QString entreAspas(const QString &s)
{
    return u'"' + s + u'"';
}

// Upper-cased, so comparisons must use names in capitals.
QString edicao()
{
    return Utils::CompanyStr.toUpper();
}

// The names passed must be in capitals, as edicao() returns the current one that way.
bool edicaoEm(std::initializer_list<const char *> edicoes)
{
    const QString e = edicao();
    for (const char *x : edicoes)
        if (e == QLatin1String(x))
            return true;
    return false;
}

// The process's regional formats as they were, put back when the import ends.
class FormatosRestaurados
{
public:
    // Takes a copy of the process-wide formats, which camposDoPedido changes when it writes a date
    // or a time.
    FormatosRestaurados() : m_salvo(core::RegionalFormat::current()) {}
    ~FormatosRestaurados() { core::RegionalFormat::current() = m_salvo; }
    // A copy would write the saved formats back a second time, perhaps over later changes.
    FormatosRestaurados(const FormatosRestaurados &) = delete;
    FormatosRestaurados &operator=(const FormatosRestaurados &) = delete;

private:
    core::RegionalFormat m_salvo;
};

bool temColuna(const ds::DataSet &cds, const QString &coluna)
{
    return cds.fieldIndex(coluna) >= 0;
}

// An available product by its key (as Produto::dadosProduto finds it):
// ESTADOATIVACAO 1, not removed, and deactivated after today or never.
const QString produtoDisponivel = QStringLiteral(
    "SELECT CODPRODUTOFORNEC FROM PRODUTO WHERE CODPRODUTO = :P_CODPRODUTO"
    " AND ESTADOATIVACAO = 1 AND REMOVIDO = 0"
    " AND (DATADESATIVACAO > CURRENT_DATE OR DATADESATIVACAO = DATE '1900-01-01')");

// A customer by its key, as Cliente::recuperarCliente finds it.
const QString clienteAtivo = QStringLiteral(
    "SELECT CODCLIENTEFORNEC FROM CLIENTE WHERE CODCLIENTE = :P_CODCLIENTE AND REMOVIDO = 0");

} // namespace

// The look-ups of one import share this read-only transaction and its prepared statements, instead
// of opening their own each time. The order of the members matters: the translator and the
// statements use tr, so tr is built first and destroyed last.
struct ControladorImportarPedido::Leitura
{
    Leitura()
        : tr(DmQuillotra::instance().database(), db::TransactionOptions::readOnlyCommitted())
        , tradutor(tr)
    {
    }

    db::Transaction tr;
    TradutorRelacionamento tradutor;
    // Prepared at the first look-up and then reused with another key; empty until then.
    std::optional<db::Statement> produto;
    std::optional<db::Statement> cliente;
};

ControladorImportarPedido::ControladorImportarPedido(Configuracao *configuracao)
    : m_cfg(configuracao)
    , m_dm(criaDmControladoraImportarPedidos())
    , m_candidatos(std::make_unique<TLayout>())
    , m_arvore(std::make_unique<Arquivo>())
{
}

ControladorImportarPedido::~ControladorImportarPedido() = default;

bool ControladorImportarPedido::validarTamanho(int tamanho, int minimo, int maximo, int total)
{
    return orderimport::validarTamanho(tamanho, minimo, maximo, total);
}

// These editions import with the layout the caller names, while the others search for candidates.
// The same test picks the progress bar in barra().
bool ControladorImportarPedido::layoutInformadoSo() const
{
    return edicaoEm({"VANTORIM", "TELVANO", "Z8TARGET"});
}

// Falls back to a sink that does nothing, so callers need no null check.
Utils::ProgressSink &ControladorImportarPedido::barra()
{
    Utils::ProgressSink *b = layoutInformadoSo() ? m_barraGradiente : m_barra;
    return b ? *b : Utils::nullProgress();
}

// ---------------------------------------------------------------- log

void ControladorImportarPedido::mostrarLog(const QString &texto)
{
    ds::DataSet &log = m_dm.cdsLog;
    if (!log.isActive())
        log.open();
    log.append();
    log.fieldByName(QStringLiteral("CODPEDIDO")).setInteger(m_codPedidoAtual);
    log.fieldByName(QStringLiteral("LOGARQUIVO")).setString(texto.left(250));
    log.post();
}

QStringList ControladorImportarPedido::textosLog() const
{
    QStringList linhas;
    const ds::DataSet &log = m_dm.cdsLog;
    if (!log.isActive())
        return linhas;
    const int campo = log.fieldIndex(QStringLiteral("LOGARQUIVO"));
    for (int i = 0; i < log.recordCount(); ++i)
        linhas << ds::toText(log.valueAt(i, campo));
    return linhas;
}

// Gives an invalid QVariant, not an empty packet, while the log is closed; the two getters below
// do the same for their data sets.
void ControladorImportarPedido::getLogData(QVariant &pacote) const
{
    pacote = m_dm.cdsLog.isActive() ? QVariant::fromValue(m_dm.cdsLog.data()) : QVariant();
}

void ControladorImportarPedido::getPedidoData(QVariant &pacote) const
{
    pacote = m_dm.cdsPedido.isActive() ? QVariant::fromValue(m_dm.cdsPedido.data()) : QVariant();
}

void ControladorImportarPedido::getItemPedidoData(QVariant &pacote) const
{
    pacote = m_dm.cdsItemPedido.isActive() ? QVariant::fromValue(m_dm.cdsItemPedido.data()) : QVariant();
}

// Logs the text followed by the layout's name, and writes nothing when the layout is not found.
// Both outcomes are remembered until the next realizaImportacao, so a layout named several times
// is read once.
void ControladorImportarPedido::nomeiaLayout(int codLayout, const QString &texto)
{
    auto it = m_nomesLayout.find(codLayout);
    if (it == m_nomesLayout.end()) {
        eLayout layout(codLayout);
        it = m_nomesLayout.insert(codLayout, layout.quantidade() > 0 ? std::optional<QString>(layout.getNome())
                                                                     : std::nullopt);
    }
    if (it.value())
        mostrarLog(texto + *it.value());
}

// The candidate is only marked and stays in the list, so callers can reject it while they loop
// over the list. More than one call may log more than one reason.
void ControladorImportarPedido::rejeitar(Arquivo &candidato, const QString &mensagem)
{
    nomeiaLayout(candidato.getCodLayout(), QStringLiteral("Layout incompatível: "));
    mostrarLog(mensagem);
    candidato.setDeletar(1);
}

// Sets the flag that stops importar's line loop; the rows already written stay until
// realizaImportacao closes the data sets.
void ControladorImportarPedido::interromper()
{
    mostrarLog(QStringLiteral("Importação interrompida!"));
    m_interrompido = true;
}

// The set of products already ordered goes with the rows. Left behind, it would report duplicates
// in the next attempt, where order numbers start again at 1.
void ControladorImportarPedido::fecharPedidos()
{
    m_dm.cdsPedido.close();
    m_dm.cdsItemPedido.close();
    m_produtosDoPedido.clear();
}

// ---------------------------------------------------------------- detection

int ControladorImportarPedido::importaAutomatico(const QString &)
{
    return 0;
}

// Returns 1 when a layout imported the file and 2 when none was tried, either because the check
// failed or because the candidates were rejected. Otherwise it gives the outcome of the last
// candidate, 0 or less. After a success the orders stay open for getPedidoData and
// getItemPedidoData; the log stays in every case.
int ControladorImportarPedido::realizaImportacao(const QString &arquivo, int codLayout)
{
    m_candidatos = std::make_unique<TLayout>();
    m_arvore = std::make_unique<Arquivo>();
    m_layoutInformado = codLayout;
    m_codPedidoAtual = 0;
    m_nomesLayout.clear();
    bool tentou = false;
    int resultado = 0;
    fecharPedidos();
    m_dm.cdsLog.close();

    // The candidates and the tree go when the call ends, also on an exception.
    struct Libera
    {
        ControladorImportarPedido &c;
        ~Libera()
        {
            // This plain pointer refers to an entry of m_candidatos, so it is reset before the
            // list is emptied.
            c.m_candidatoAtual = nullptr;
            c.m_candidatos->Clear();
            c.m_arvore->Clear();
        }
    } libera{*this};

    mostrarLog(QStringLiteral("Importando arquivo ") + entreAspas(QFileInfo(arquivo).fileName()));
    // On -1 the loop is skipped and tentou stays false, so the caller gets 2 and finds any details
    // in the log.
    if (filtroTamRegistro(arquivo) != -1) {
        for (const auto &candidato : *m_candidatos) {
            if (candidato->getDeletar() == 1) {
                resultado = 0;
            } else {
                nomeiaLayout(candidato->getCodLayout(), QStringLiteral("Importando com layout: "));
                m_candidatoAtual = candidato.get();
                // The type comes from the candidate because carregarRegistros reads the full
                // record list, now with fields, by layout and type.
                resultado = importar(candidato->getCodLayout(), candidato->getTipoArquivo(), arquivo);
                m_candidatoAtual = nullptr;
                tentou = true;
            }
            if (resultado == 1)
                break;
            m_layoutInformado = candidato->getCodLayout();
            // A failed attempt may have left orders and items. Clearing them and the number lets
            // the next layout start from order 1.
            m_codPedidoAtual = 0;
            fecharPedidos();
        }
    }
    if (resultado != 1)
        fecharPedidos();
    if (!tentou)
        resultado = 2;
    return resultado;
}

// Works in three steps: it builds the candidates with their record types, checks the extension and
// first line against each, then checks the lengths of the other lines. A return of 0 means that
// the checks ran, even if they rejected every candidate; -1 means that a look-up or the reading
// failed. It also sets m_totalLinhas and m_prefixoPedido, which importar needs.
int ControladorImportarPedido::filtroTamRegistro(const QString &arquivo)
{
    m_prefixoPedido.clear();   // a prefix of an earlier file never starts orders of this one
    try {
        // The candidates, each with its records (no fields yet).
        Arquivo arquivos;
        const auto copiaRegistros = [](Arquivo &no, Registro &registros, int encontrados) {
            const int quantos = qMin(no.getQuantRegistros(), qMax(encontrados, MaximoRegistros));
            for (int i = 0; i < quantos; ++i) {
                auto r = std::make_unique<Registro>();
                r->setCodRegistro(registros.getCodRegistro());
                r->setTipoRegistro(registros.getTipoRegistro());
                r->setTamanhoTotal(registros.getTamanhoTotal());
                r->setRepete(registros.getRepete());
                r->setQuantCampos(registros.getQuantCampos());
                r->setTamanhoMinimo(registros.getTamanhoMinimo());
                r->setTamanhoMaximo(registros.getTamanhoMaximo());
                no.Add(std::move(r));
                registros.proximo();
            }
        };
        if (!layoutInformadoSo()) {
            const int n = arquivos.buscaArquivos(1);
            if (n < 0)
                return -1;
            for (int i = 0; i < n; ++i) {
                // The search already stands on its first row, so the cursor moves only from the
                // second one on.
                if (i > 0)
                    arquivos.proximo();
                auto no = std::make_unique<Arquivo>();
                no->setCodLayout(arquivos.getCodLayout());
                no->setQuantRegistros(arquivos.getQuantRegistros());
                no->setTipoArquivo(arquivos.getTipoArquivo());
                no->setCodArquivo(arquivos.getCodArquivo());
                no->setNomenclatura(arquivos.getNomenclatura());
                Registro registros;
                const int encontrados = registros.buscaRegistros(no->getCodLayout(), 1);
                if (encontrados < 0)
                    return -1;
                copiaRegistros(*no, registros, encontrados);
                m_candidatos->Add(std::move(no));
            }
        } else {
            Registro registros;
            const int encontrados = registros.buscaRegistros(m_layoutInformado, 1);
            if (encontrados < 0)
                return -1;
            if (encontrados > 0) {
                auto no = std::make_unique<Arquivo>();
                no->setCodLayout(m_layoutInformado);
                no->setQuantRegistros(registros.getQuantRegistros());
                no->setTipoArquivo(registros.getTipoArquivo());
                no->setCodArquivo(registros.getCodArquivo());
                // Without a registered file name the text stays empty, and the extension check
                // below lets any file through.
                no->setNomenclatura(arquivos.dadosArquivos(no->getCodArquivo()) > 0 ? arquivos.getNomenclatura()
                                                                                    : QString());
                copiaRegistros(*no, registros, encontrados);
                m_candidatos->Add(std::move(no));
            }
        }

        // The header line.
        if (!m_leitor.abrir(arquivo)) {
            Utils::ExibeMsg(QStringLiteral("ERRO"), QStringLiteral("ERRO ao abrir o arquivo: ") + arquivo,
                            QStringLiteral("Arquivo"));
            return -1;
        }
        m_totalLinhas = m_leitor.contarLinhas();
        if (m_totalLinhas < 0) {
            m_leitor.fechar();
            return -1;
        }
        // Checked before the line loops, so an oversized file is refused before any order is
        // built.
        if (m_totalLinhas > orderimport::LeitorArquivoPedido::LimiteLinhas) {
            m_leitor.fechar();
            mostrarLog(QStringLiteral("*ERRO: O arquivo passa de %1 linhas, o limite de um arquivo de pedidos.")
                           .arg(orderimport::LeitorArquivoPedido::LimiteLinhas));
            return -1;
        }
        QString linha;
        m_leitor.lerLinha(linha);
        const QString extensaoArquivo = orderimport::extensao(QFileInfo(arquivo).fileName()).toUpper();
        for (const auto &candidato : *m_candidatos) {
            const QString nomenclatura = candidato->getNomenclatura();
            // A layout with a blank file name accepts any extension. Otherwise both sides are
            // upper-cased, so "txt" and "TXT" agree.
            if (!nomenclatura.trimmed().isEmpty()
                && orderimport::extensao(nomenclatura).toUpper() != extensaoArquivo) {
                rejeitar(*candidato, QStringLiteral("*ERRO: A extensão do arquivo não corresponde a extensão cadastrada"
                                                    " no layout: ")
                                         + entreAspas(orderimport::extensao(nomenclatura)));
                continue;
            }
            bool achou = false;
            for (const auto &registro : *candidato) {
                const QString tipo = registro->getTipoRegistro();
                if (linha.size() < tipo.size() || !linha.startsWith(tipo))
                    continue;
                // importar starts a new order at each line that begins with this text.
                m_prefixoPedido = tipo;
                if (!validarTamanho(int(linha.size()), registro->getTamanhoMinimo(), registro->getTamanhoMaximo(),
                                    registro->getTamanhoTotal()))
                    rejeitar(*candidato, QStringLiteral("*ERRO: O cabeçalho: ") + linha + QStringLiteral(" possui tamanho:")
                                             + QString::number(linha.size())
                                             + QStringLiteral(" sendo diferente do valor especificado no layout: ")
                                             + QString::number(registro->getTamanhoTotal()));
                // Set even when the length was wrong: the type was recognised, so the message
                // about an unknown header would be misleading. The loop goes on, as another record
                // type may also fit the start of the line.
                achou = true;
            }
            if (!achou)
                rejeitar(*candidato, QStringLiteral("*ERRO: O cabeçalho do arquivo não está de acordo com o layout. Linha [")
                                         + QString::number(m_leitor.linhasLidas()) + QStringLiteral("] ") + linha);
        }

        // The body: one-character record types against their lengths, up
        // to a closing record.
        for (const auto &candidato : *m_candidatos) {
            if (candidato->getDeletar() == 1)
                continue;
            // Each candidate reads the file again from the start; the extra read passes over the
            // header, which was checked above.
            m_leitor.voltarAoInicio();
            m_leitor.lerLinha(linha);
            bool parar = false;
            while (!parar && m_leitor.lerLinha(linha)) {
                const QString primeiro = linha.left(1);
                // Starts at 1 because record 0 is left out of the body check.
                for (int r = 1; r < candidato->Count(); ++r) {
                    const Registro &registro = candidato->GetItem(r);
                    // Compares one character with the whole type, so a type such as "10" does not
                    // match here. Lines of such types have their length tested in importar, which
                    // skips them if it is wrong.
                    if (primeiro != registro.getTipoRegistro())
                        continue;
                    if (!validarTamanho(int(linha.size()), registro.getTamanhoMinimo(), registro.getTamanhoMaximo(),
                                        registro.getTamanhoTotal()))
                        rejeitar(*candidato, QStringLiteral("*ERRO: O registro: ") + linha
                                                 + QStringLiteral(" possui tamanho:") + QString::number(linha.size())
                                                 + QStringLiteral(" sendo diferente do valor especificado no layout: ")
                                                 + QString::number(registro.getTamanhoTotal()));
                    // A record with REPETE 1 closes the body: lines after it are not checked for
                    // this candidate.
                    if (registro.getRepete() == 1) {
                        parar = true;
                        break;
                    }
                }
            }
        }
        m_leitor.fechar();
        return 0;
    } catch (const orderimport::LinhaLonga &e) {
        // LinhaLonga is itself a std::exception, so this handler must come before the general one
        // or the line number would not reach the log.
        m_leitor.fechar();
        mostrarLog(QStringLiteral("*ERRO: A linha %1 do arquivo passa de %2 caracteres.")
                       .arg(e.linha())
                       .arg(orderimport::LeitorArquivoPedido::LimiteLinha));
        return -1;
    } catch (const std::exception &) {
        m_leitor.fechar();
        return -1;
    }
}

// ---------------------------------------------------------------- import

void ControladorImportarPedido::carregarRegistros(int codLayout, int tipoArquivo)
{
    m_arvore = std::make_unique<Arquivo>();
    Registro cursor;
    const int n = cursor.buscaRegistros(codLayout, tipoArquivo);
    QString tipoItem;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            cursor.proximo();
        auto r = std::make_unique<Registro>();
        r->setCodRegistro(cursor.getCodRegistro());
        r->setCodArquivo(cursor.getCodArquivo());
        r->setTipoRegistro(cursor.getTipoRegistro());
        r->setDescricao(cursor.getDescricao());
        r->setXPathZ8(cursor.getXPathZ8());
        r->setXPathCli(cursor.getXPathCli());
        r->setTamanhoTotal(cursor.getTamanhoTotal());
        r->setQuantCampos(cursor.getQuantCampos());
        r->setTamanhoMinimo(cursor.getTamanhoMinimo());
        r->setTamanhoMaximo(cursor.getTamanhoMaximo());
        r->setRepete(cursor.getRepete());
        r->setDeletar(cursor.getDeletar());
        r->setAgrupar(cursor.getAgrupar());
        r->setOrdena(cursor.getOrdena());
        r->setObservacoes(cursor.getObservacoes());
        // REPETE 3 marks the item record. Its type is kept on the tree so that importar can tell
        // item lines from order lines; if several carry the mark, the last one counts.
        if (r->getRepete() == 3)
            tipoItem = r->getTipoRegistro();
        const int indice = m_arvore->Add(std::move(r));
        // Runs after Add because the fields are attached to the record inside the tree, found by
        // its index.
        carregarCampos(indice, m_arvore->GetItem(indice).getCodRegistro());
    }
    m_arvore->setTipoRegistroItem(tipoItem);
}

void ControladorImportarPedido::carregarCampos(int indiceRegistro, int codRegistro)
{
    Registro &registro = m_arvore->GetItem(indiceRegistro);
    Campo cursor;
    const int n = cursor.buscaCampos(codRegistro);
    for (int i = 0; i < n; ++i) {
        try {
            if (i > 0 && cursor.proximo() < 0)
                throw std::runtime_error("field row");
            auto c = std::make_unique<Campo>();
            // Copies through the column list of Campo, so a column added to that list is carried
            // over without a change here.
            for (const model::Coluna<Campo> &col : Campo::colunas())
                col.atribuir(*c, col.valor(cursor));
            registro.Add(std::move(c));
        } catch (const std::exception &) {
            // A field that cannot be read is reported and left out, and the loop goes on with the
            // next one.
            Utils::ExibeMsg(QStringLiteral("ERRO"), QStringLiteral("Falha na importação, verificar dados no layout"),
                            QStringLiteral("Importação"));
        }
    }
}

// Returns 0 and stores the checked text in the field. Any other result leaves the field's content
// as it was, and importar turns the code into a message: 1 for no value, 2 for a character that is
// not a digit, anything else for a wrong size.
int ControladorImportarPedido::verificaAtribuiValorCampo(Arquivo &arvore, int registro, int campo,
                                                         const QString &valor, int formato)
{
    Campo &c = arvore.GetItem(registro).GetItem(campo);
    const FormaCampo forma{c.getTamanhoTotal(), c.getAlinhamento(), c.getComplemento(), c.getCasasDecimais()};
    QString conteudo;
    const int r = orderimport::verificaValor(forma, valor, formato, conteudo);
    if (r == 0)
        c.setConteudo(conteudo);
    return r;
}

// Opens a new order row with neutral values, and camposDoPedido then fills it from the file. The
// number goes up first, so the first order is 1, and items and log lines written afterwards carry
// it.
void ControladorImportarPedido::defaultPedidos()
{
    ds::DataSet &p = m_dm.cdsPedido;
    if (!p.isActive())
        p.open();
    ++m_codPedidoAtual;
    const QDateTime agora = QDateTime::currentDateTime();
    p.append();
    const auto set = [&](const char *c, const ds::Value &v) { p.fieldByName(QLatin1String(c)).setValue(v); };
    set("CODPEDIDO", qint64(m_codPedidoAtual));
    set("NUMPEDIDO", qint64(0));
    set("CODUSUARIO", qint64(-1));
    set("CODLICENCA", qint64(-1));
    set("CODSTATUSPEDIDO", qint64(1));
    set("DATA", agora.date());
    set("HORAINICIAL", agora.time());
    set("HORAFINAL", agora.time());
    set("VALORTOTAL", core::Money());
    set("PESOTOTAL", core::Money());
    set("DESCONTOTOTAL", core::Money());
    set("CODTIPOFATURAMENTO", qint64(-1));
    set("CODFORMACOMPRA", qint64(0));
    set("CODCLIENTE", qint64(-1));
    set("CODFILIAL", qint64(-1));
    set("CODLAYOUT", qint64(0));
    set("INTERESTADUAL", qint64(0));
    set("IMP_NUMITENS", qint64(0));
    set("TIPODESCONTO", qint64(0));
    set("IMP_UNIDADESPEDIDA", core::Money());
    // These text columns start with one blank rather than an empty text.
    for (const char *c : {"TIPOFATURAMENTO", "FORMADECOMPRA", "PRAZOESTIMADO", "IMP_CODPEDIDO", "CODPEDIDOFORNEC"})
        set(c, QStringLiteral(" "));
    set("DATAATUALIZACAO", agora);
    p.post();
}

// Appends an item to the current order and posts it with CODPRODUTO 0 and QUANTIDADE 0. Both zeros
// matter: camposDoItem writes no other field to a row without a product, and limparEResumir
// removes rows without a quantity.
void ControladorImportarPedido::defaultItemPedido()
{
    ds::DataSet &it = m_dm.cdsItemPedido;
    int proximo = 1;
    if (it.isActive()) {
        if (!it.isEmpty()) {
            it.last();
            // Numbers run on through the whole import and do not restart with an order: after item
            // 7 of order 1, the first item of order 2 is 8.
            proximo = it.current().asInteger(QStringLiteral("CODITEMPEDIDO")) + 1;
        }
    } else {
        it.open();
    }
    it.append();
    const auto set = [&](const char *c, const ds::Value &v) { it.fieldByName(QLatin1String(c)).setValue(v); };
    set("CODPEDIDO", qint64(m_codPedidoAtual));
    set("CODITEMPEDIDO", qint64(proximo));
    set("PESO", core::Money());
    set("PRECO", core::Money());
    set("DESCONTO", core::Money());
    set("CODPRODUTO", qint64(0));
    set("QUANTIDADE", qint64(0));
    set("CODPRODUTOFORNEC", QStringLiteral("0"));
    set("PRAZO", qint64(0));
    set("DATAATUALIZACAO", QDateTime::currentDateTime());
    set("CODUNIDADEVENDA", qint64(-1));
    set("FATORESTOQUE", core::Money());
    set("FATORPRECO", core::Money());
    set("FLAGINDICERELACAOVENDAESTOQUE", qint64(0));
    it.post();
}

// A field's own relationship only: 0 without one. A look-up that fails is
// reported here and taken as "no key".
int ControladorImportarPedido::chaveDe(const Campo &campo)
{
    if (campo.getCodRelacionamento() <= 0)
        return 0;
    // The same text can mean different keys under another relationship or format, so both are part
    // of the memo: relationship 12, format 0 and content "0045" give "12|0|0045".
    const QString memo = QStringLiteral("%1|%2|").arg(campo.getCodRelacionamento()).arg(campo.getFormato())
                         + campo.getConteudo();
    if (const auto it = m_chaves.constFind(memo); it != m_chaves.cend())
        return it.value();
    int chave = -1;
    if (m_leitura) {
        chave = m_leitura->tradutor.recuperaChavePrimaria(campo.getConteudo(), campo.getCodRelacionamento(),
                                                          campo.getFormato());
    } else {
        Relacionamento relacionamento;
        chave = relacionamento.recuperaChavePrimaria(campo.getConteudo(), campo.getCodRelacionamento(),
                                                     campo.getFormato());
    }
    // Failures are not remembered, so the same bad value is looked up and logged again when it
    // returns.
    if (chave >= 0)
        m_chaves.insert(memo, chave);
    else
        mostrarLog(QStringLiteral("*ERRO: Falha ao traduzir o valor ") + entreAspas(campo.getConteudo())
                   + QStringLiteral(" do campo ") + entreAspas(campo.getCampoQuillotra().toUpper()));
    return chave;
}

// CODPRODUTOFORNEC of an available product; none when there is no such
// product or the look-up fails (written to the log, as Produto does).
std::optional<QString> ControladorImportarPedido::codProdutoFornec(int codProduto)
{
    if (!m_leitura) {
        Produto produto;
        return produto.dadosProduto(codProduto) > 0 ? std::optional<QString>(produto.getCodProdutoFornec())
                                                    : std::nullopt;
    }
    std::optional<QString> achado;
    // A database error inside the block is caught and reported by capturando, which leaves achado
    // empty, as if there were no such product.
    entity::capturando("Produto", [&] {
        std::optional<db::Statement> &q = m_leitura->produto;
        if (!q)
            q.emplace(m_leitura->tr, produtoDisponivel);
        q->bind(QStringLiteral("P_CODPRODUTO"), codProduto);
        q->execute();
        if (q->next())
            achado = q->toString(0);
        // Ends this result so that the statement can run again with the next key.
        q->close();
        return 0;
    });
    return achado;
}

// CODCLIENTEFORNEC of a customer; none when there is no such customer or
// the look-up fails.
std::optional<QString> ControladorImportarPedido::codClienteFornec(int codCliente)
{
    // An absent customer is remembered too, so a repeated unknown code costs one look-up per
    // import.
    if (const auto it = m_clientes.constFind(codCliente); it != m_clientes.cend())
        return it.value();
    std::optional<QString> achado;
    if (m_leitura) {
        entity::capturando("Cliente", [&] {
            std::optional<db::Statement> &q = m_leitura->cliente;
            if (!q)
                q.emplace(m_leitura->tr, clienteAtivo);
            q->bind(QStringLiteral("P_CODCLIENTE"), codCliente);
            q->execute();
            if (q->next())
                achado = q->toString(0);
            q->close();
            return 0;
        });
    } else {
        Cliente cliente;
        if (cliente.recuperarCliente(codCliente) > 0)
            achado = cliente.getCodClienteFornec();
    }
    m_clientes.insert(codCliente, achado);
    return achado;
}

// With interrompe the value is logged as an error and the import stops; without it the line is a
// warning and the import goes on.
void ControladorImportarPedido::valorInvalido(const QString &conteudo, const QString &alvo, bool interrompe)
{
    mostrarLog((interrompe ? QStringLiteral("*ERRO: O valor ") : QStringLiteral("*ATENÇÃO: O valor "))
               + entreAspas(conteudo) + QStringLiteral(" é inválido para o campo ") + entreAspas(alvo.toUpper()));
    if (interrompe)
        interromper();
}

// Works in two steps. The first writes the value, or its translated key, into the current order
// row. The second handles the fields that need more: the customer's supplier code, the check of
// the item count, and dates and times. parar tells importar to leave the line, and it is set
// whenever the import was interrupted.
void ControladorImportarPedido::camposDoPedido(Registro &, Campo &campo, bool &parar)
{
    ds::DataSet &p = m_dm.cdsPedido;
    const QString alvo = campo.getCampoQuillotra().trimmed();
    const QString coluna = alvo.toUpper();
    const QString minusculo = alvo.toLower();
    const QString conteudo = campo.getConteudo();
    mostrarLog(QStringLiteral("Informação encontrada : ") + orderimport::limpaDescricao(campo.getDescricao())
               + QStringLiteral(" com o valor: ") + conteudo);
    const bool relacionado = campo.getCodRelacionamento() > 0;
    const int chave = chaveDe(campo);
    if (!p.isActive())
        p.open();
    try {
        p.edit();
        if (!relacionado) {
            // Dates and times are held back for the second step, because their text must first be
            // rearranged to a known format.
            if (minusculo != u"data" && minusculo != u"horainicial" && minusculo != u"horafinal")
                p.fieldByName(coluna).setString(conteudo);
        } else if (chave > 0) {
            // A key is stored in place of the text read from the file. A key of 0 or less falls
            // through to the cases below, where two editions accept 0 for one field each.
            p.fieldByName(coluna).setInteger(chave);
        } else if (chave == 0 && edicao() == u"VANTORIM" && minusculo == u"codcliente") {
            valorInvalido(conteudo, coluna, false);
        } else if (chave == 0 && edicao() == u"QUORVELDA" && campo.getDescricao() == u"Tipo do faturamento") {
            mostrarLog(QStringLiteral("Tipo de Faturamento Gravado!"));
        } else {
            valorInvalido(conteudo, coluna, true);
        }
        p.post();
    } catch (const std::exception &) {
        // Drops the half-made edit, so the row keeps its earlier values.
        p.cancel();
        valorInvalido(conteudo, coluna, true);
    }
    if (m_interrompido) {
        parar = true;
        return;
    }

    try {
        if (minusculo == u"codcliente") {
            // Read back from the row, so the check uses the code that is really stored there,
            // whether translated or typed.
            const int codCliente = p.current().asInteger(QStringLiteral("CODCLIENTE"));
            const std::optional<QString> fornec = codClienteFornec(codCliente);
            if (!fornec) {
                valorInvalido(conteudo, coluna, true);
            } else {
                p.edit();
                p.fieldByName(QStringLiteral("CODCLIENTE")).setInteger(codCliente);
                p.fieldByName(QStringLiteral("CODCLIENTEFORNEC")).setString(*fornec);
                p.post();
            }
        } else if (minusculo == u"imp_numitens") {
            ds::DataSet &itens = m_dm.cdsItemPedido;
            // Compares the count given in the file with the items read so far for this order,
            // leaving out those without a quantity. Five items, one of them with quantity 0, count
            // as 4. Item lines must therefore come before the line with this field. Three editions
            // skip the check.
            if (!edicaoEm({"VANTORIM", "QUORVELDA", "Z8TARGET"}) && itens.isActive() && !itens.isEmpty()) {
                const int cPedido = itens.fieldIndex(QStringLiteral("CODPEDIDO"));
                const int cQuantidade = itens.fieldIndex(QStringLiteral("QUANTIDADE"));
                int contados = 0;
                for (int i = 0; i < itens.recordCount(); ++i)
                    if (ds::toInteger(itens.valueAt(i, cPedido)) == m_codPedidoAtual
                        && ds::toInt64(itens.valueAt(i, cQuantidade)) > 0)
                        ++contados;
                if (contados != p.current().asInteger(QStringLiteral("IMP_NUMITENS"))) {
                    mostrarLog(QStringLiteral("*ERRO: O Total de itens de pedido importados é diferente do informado"
                                              " no arquivo!"));
                    // Sets the flag directly, so the log ends with the error above and not with
                    // the general message of interromper.
                    m_interrompido = true;
                }
            }
        } else if (minusculo == u"data" || minusculo == u"horainicial" || minusculo == u"horafinal") {
            core::RegionalFormat &formato = core::RegionalFormat::current();
            p.edit();
            if (minusculo == u"data") {
                campo.setConteudo(orderimport::montaData(campo.getFormatoData(), conteudo));
                // The formats are set before the text is assigned, to match what montaData has put
                // together. They stay changed until importar ends, where FormatosRestaurados puts
                // them back.
                formato.shortDateFormat = QStringLiteral("dd/mm/yyyy");
                formato.dateSeparator = u'/';
                p.fieldByName(QStringLiteral("DATA")).setString(campo.getConteudo());
            } else {
                campo.setConteudo(orderimport::montaHora(campo.getFormatoHora(), conteudo));
                formato.timeFormat = QStringLiteral("hh:nn");
                formato.timeSeparator = u':';
                p.fieldByName(coluna).setString(campo.getConteudo());
            }
            p.post();
        }
    } catch (const std::exception &) {
        // The error may come before edit() or after post(), so the state is tested before
        // cancelling.
        if (p.state() == ds::DataSet::State::Edit)
            p.cancel();
        // A date or time is quoted as it was put together.
        valorInvalido(campo.getConteudo(), coluna, true);
    }
    if (m_interrompido)
        parar = true;
}

// Fills one field of the current item, which is the last row of the item data set. A known product
// starts a new row, so the layout must give the product before the other fields of its line;
// otherwise they would land on the previous item. Once produtoDesconhecido is set, the rest of the
// line is ignored.
void ControladorImportarPedido::camposDoItem(Campo &campo, bool &produtoDesconhecido)
{
    ds::DataSet &itens = m_dm.cdsItemPedido;
    const QString coluna = campo.getCampoQuillotra().trimmed().toUpper();
    if (!temColuna(itens, coluna))
        return;
    const bool ehProduto = coluna == u"CODPRODUTO";
    const bool relacionado = campo.getCodRelacionamento() > 0;
    const bool tolerante = edicaoEm({"VANTORIM", "QUORVELDA", "Z8TARGET"});
    const QString conteudo = campo.getConteudo();
    const int chave = chaveDe(campo);
    mostrarLog(QStringLiteral("Informação encontrada : ") + orderimport::limpaDescricao(campo.getDescricao())
               + QStringLiteral(" com o valor: ") + conteudo.trimmed());
    const auto naoEncontrado = [&] {
        mostrarLog(QStringLiteral("*ERRO: Produto não econtrado: ") + conteudo);
        // Some editions go on without the item, so one unknown product does not lose the whole
        // file; the others stop the import.
        if (tolerante)
            produtoDesconhecido = true;
        else
            interromper();
    };

    bool escrever = false;
    if (ehProduto && chave > 0) {
        // The pair of order and product is compared, so the same product may appear in two orders
        // of one file, but not twice in one.
        if (m_produtosDoPedido.contains({m_codPedidoAtual, chave})) {
            mostrarLog(QStringLiteral("*ERRO: Produto duplicado no arquivo com o código: ") + conteudo);
            interromper();
            return;
        }
        defaultItemPedido();
        escrever = true;
    } else if (itens.isActive() && !itens.isEmpty()) {
        itens.last();
        // A last row with product 0 belongs to an item whose product was not accepted, so later
        // fields must not be written to it.
        escrever = itens.current().asInteger(QStringLiteral("CODPRODUTO")) > 0;
    }
    if (produtoDesconhecido)
        escrever = false;
    if (!escrever) {
        // Reports a product that has no key when there is no usable row to write to. Other fields
        // without a row are dropped silently.
        if (ehProduto && chave <= 0 && !produtoDesconhecido)
            naoEncontrado();
        return;
    }
    itens.last();
    try {
        itens.edit();
        if (!relacionado) {
            itens.fieldByName(coluna).setString(conteudo);
            itens.fieldByName(QStringLiteral("DATAATUALIZACAO")).setDateTime(QDateTime::currentDateTime());
        } else {
            itens.fieldByName(coluna).setInteger(chave);
            if (ehProduto) {
                auto achado = m_produtos.constFind(chave);
                // Keeps the absent products as well, so each key is looked up once per import.
                if (achado == m_produtos.cend())
                    achado = m_produtos.insert(chave, codProdutoFornec(chave));
                if (achado.value()) {
                    itens.fieldByName(QStringLiteral("CODPRODUTO")).setInteger(chave);
                    itens.fieldByName(QStringLiteral("CODPRODUTOFORNEC")).setString(*achado.value());
                } else {
                    // Undoes the edit, so the row goes back to what it held before. A row just
                    // added for this product keeps quantity 0, and limparEResumir removes it
                    // later.
                    itens.cancel();
                    naoEncontrado();
                    return;
                }
            }
        }
        itens.post();
        // Noted only after the row was posted; a product that was refused does not count as a
        // duplicate later.
        if (ehProduto)
            m_produtosDoPedido.insert({m_codPedidoAtual, chave});
    } catch (const std::exception &) {
        if (itens.state() == ds::DataSet::State::Edit)
            itens.cancel();
        mostrarLog(QStringLiteral("*ERRO: Falta valor para o campo ") + entreAspas(campo.getCampoQuillotra())
                   + QStringLiteral(" do item que está sendo importado!"));
        interromper();
    }
}

// Reads the file once with one layout. Returns 1 when orders remain after the clean-up, 0 when the
// file cannot be opened, the import was interrupted or nothing remains, and -1 on an exception.
// Rows of a failed attempt are left for realizaImportacao to clear.
int ControladorImportarPedido::importar(int codLayout, int tipoArquivo, const QString &arquivo)
{
    int resultado = 0;
    m_interrompido = false;
    m_rejeitado = false;
    // The caches belong to one import; keeping them longer could return data that has changed
    // since.
    m_chaves.clear();
    m_produtos.clear();
    m_clientes.clear();
    if (!m_leitor.abrir(arquivo))
        return 0;
    // Without a transaction of its own (the connection failed) each look-up
    // goes on its own and reports its failure as before.
    struct Termina
    {
        std::unique_ptr<Leitura> &leitura;
        // Ends the read transaction on each way out of the function, including the early returns.
        ~Termina() { leitura.reset(); }
    } termina{m_leitura};
    try {
        m_leitura = std::make_unique<Leitura>();
    } catch (const std::exception &) {
        m_leitura.reset();
    }
    barra().setMaximum(m_totalLinhas);
    carregarRegistros(codLayout, tipoArquivo);
    // Declared outside the try block, so the formats are put back after the handler too.
    const FormatosRestaurados formatos;
    try {
        QString linha;
        while (!m_interrompido && m_leitor.lerLinha(linha)) {
            const int n = m_leitor.linhasLidas();
            barra().setPosition(n);
            // The test comes before the record search, so the order row exists when the fields of
            // this same line are written.
            if (linha.startsWith(m_prefixoPedido))
                defaultPedidos();
            int ri = -1;
            for (int i = 0; i < m_arvore->Count(); ++i) {
                const Registro &r = m_arvore->GetItem(i);
                // The first record that matches both the start and the length wins. Records with
                // the same type can thus be told apart by length, and a line that fits none is
                // passed over.
                if (linha.startsWith(r.getTipoRegistro().trimmed())
                    && validarTamanho(int(linha.size()), r.getTamanhoMinimo(), r.getTamanhoMaximo(), r.getTamanhoTotal())) {
                    ri = i;
                    break;
                }
            }
            if (ri < 0)
                continue;
            Registro &registro = m_arvore->GetItem(ri);
            const bool ehItem = registro.getTipoRegistro() == m_arvore->getTipoRegistroItem();
            bool produtoDesconhecido = false;
            for (int ci = 0; ci < registro.Count(); ++ci) {
                Campo &campo = registro.GetItem(ci);
                const QString alvo = campo.getCampoQuillotra();
                // Fields marked as ignored, or without a target name, are neither checked nor
                // written.
                const bool lido = campo.getIgnorado() == 0 && !QString(alvo).remove(u' ').isEmpty();
                if (lido) {
                    const int r = verificaAtribuiValorCampo(*m_arvore, ri, ci,
                                                            orderimport::cortaCampo(linha, campo.getPosicaoInicial(),
                                                                                    campo.getTamanhoTotal()),
                                                            campo.getFormato());
                    if (r != 0) {
                        m_rejeitado = true;
                        // Marks the layout as unfit for this file; the pointer is set only while
                        // realizaImportacao runs it.
                        if (m_candidatoAtual)
                            m_candidatoAtual->setDeletar(1);
                        const QString prefixo = QStringLiteral("*ERRO linha: ") + QString::number(n);
                        if (r == 1)
                            mostrarLog(prefixo + QStringLiteral(" - Não foi encontrado valor para o campo ")
                                       + entreAspas(alvo));
                        else if (r == 2)
                            mostrarLog(prefixo + QStringLiteral(" - O campo ") + entreAspas(alvo)
                                       + QStringLiteral(" aceita somente números, mas foi encontrado letra(s) ou"
                                                        " outro(s) símbolo(s)"));
                        else
                            mostrarLog(prefixo
                                       + QStringLiteral(" - A quantidade de registro não é a adequada para o campo ")
                                       + entreAspas(alvo));
                        interromper();
                        // Goes on to the next field instead of leaving the line, so the log names
                        // each bad field of this line. m_rejeitado keeps the remaining ones from
                        // being written.
                        continue;
                    }
                }
                if (m_rejeitado || !lido || registro.getTipoRegistro().isEmpty())
                    continue;
                if (ehItem) {
                    camposDoItem(campo, produtoDesconhecido);
                    if (m_interrompido)
                        break;
                } else if (temColuna(m_dm.cdsPedido, alvo.trimmed().toUpper())) {
                    bool parar = false;
                    camposDoPedido(registro, campo, parar);
                    if (parar)
                        break;
                }
            }
        }
    } catch (const std::exception &e) {
        // A line over the length limit gets its own message in the import log, while the general
        // one goes through gravarLog for any exception.
        if (const auto *longa = dynamic_cast<const orderimport::LinhaLonga *>(&e))
            mostrarLog(QStringLiteral("*ERRO: A linha %1 do arquivo passa de %2 caracteres.")
                           .arg(longa->linha())
                           .arg(orderimport::LeitorArquivoPedido::LimiteLinha));
        Utils::gravarLog(QStringLiteral("*ERRO: Não foi possível iniciar a importação do arquivo!"));
        m_leitor.fechar();
        return -1;
    }
    m_leitor.fechar();
    // Leaves before the clean-up, so an interrupted import cannot be reported as a success.
    if (m_interrompido)
        return 0;
    limparEResumir(resultado);
    return resultado;
}

// Removes the items with quantity 0, then the orders left without items, and sets resultado to 1
// if both data sets still have rows. Example: order 1 has items with quantities 5 and 0, order 2
// has one with 0. Both zero items go, order 2 follows, and the summary counts 1 order and 1
// product.
void ControladorImportarPedido::limparEResumir(int &resultado)
{
    ds::DataSet &pedidos = m_dm.cdsPedido;
    ds::DataSet &itens = m_dm.cdsItemPedido;
    const auto temLinhas = [](const ds::DataSet &d) { return d.isActive() && !d.isEmpty(); };
    if (temLinhas(pedidos) && temLinhas(itens)) {
        QList<int> codigos;
        const int cPedido = pedidos.fieldIndex(QStringLiteral("CODPEDIDO"));
        // The codes are collected first because the loop below removes orders, which would shift
        // the row numbers.
        for (int i = 0; i < pedidos.recordCount(); ++i)
            codigos << ds::toInteger(pedidos.valueAt(i, cPedido));
        for (const int codigo : codigos) {
            itens.setFilter([codigo](const ds::Row &r) {
                return r.asInteger(QStringLiteral("CODPEDIDO")) == codigo && r.asInt64(QStringLiteral("QUANTIDADE")) == 0;
            });
            const int zerados = itens.recordCount();
            if (zerados == 1)
                mostrarLog(QStringLiteral("*ATENÇÃO: Encontrado 1 item com quantidade zero, este item será removido"
                                          " do pedido!"));
            else if (zerados > 1)
                mostrarLog(QStringLiteral("*ATENÇÃO: Encontrados %1 itens com quantidade zero, estes itens serão"
                                          " removidos do pedido!")
                               .arg(zerados));
            // The filter shows only the zero items of this order, so removing the first row until
            // none is left deletes just those.
            while (!itens.isEmpty()) {
                itens.first();
                itens.remove();
            }
            itens.setFilter([codigo](const ds::Row &r) { return r.asInteger(QStringLiteral("CODPEDIDO")) == codigo; });
            const bool vazio = itens.isEmpty();
            // Cleared before the next order and before the final count, which must see the items
            // of all orders.
            itens.clearFilter();
            if (vazio && pedidos.locate(QStringLiteral("CODPEDIDO"), ds::Value(qint64(codigo))))
                pedidos.remove();
        }
    }
    if (!temLinhas(pedidos) || !temLinhas(itens)) {
        mostrarLog(QStringLiteral("*ERRO: Pedido(s) não identificado(s) no arquivo!"));
        resultado = 0;
        return;
    }
    mostrarLog(QStringLiteral("Layout do arquivo identificado com sucesso! Identificado(s) %1 pedido(s) e %2 produto(s).")
                   .arg(pedidos.recordCount())
                   .arg(itens.recordCount()));
    resultado = 1;
}
