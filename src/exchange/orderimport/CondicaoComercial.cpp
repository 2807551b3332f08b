// The commercial condition an order file carries, and the copy of a file
// sent as it is into the upload folder with its option file.
#include "exchange/orderimport/Controladorimportarpedidos.h"

#include "core/Win1252.h"
#include "exchange/orderimport/RegrasArquivoPedido.h"
#include "foundation/config/Configuracao.h"
#include "foundation/utils/Files.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "foundation/utils/Text.h"
#include "model/filiais/Filiais.h"
#include "model/relacionamento/Relacionamento.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

// Numbers tried for a free name in the upload folder.
constexpr int MaximoNumeracao = 100000;

QString entreAspas(const QString &s)
{
    return u'"' + s + u'"';
}

// Carries a readable reason up to the handler in retornaCondicaoComercialPedido, which shows it
// after "Motivo:". The text goes in through toStdString and comes back through fromStdString, both
// UTF-8, so accents survive.
class FalhaCondicao : public std::runtime_error
{
public:
    explicit FalhaCondicao(const QString &motivo) : std::runtime_error(motivo.toStdString()) {}
};

} // namespace

// One condition field of the layout, as the look-up gives it.
struct ControladorImportarPedido::Condicao
{
    QString alvo;   // upper-cased CAMPOQUILLOTRA
    QString tipoRegistro;
    // Length limits of the whole record line, not of the field; validarTamanho takes them in this
    // order.
    int minimo = 0, maximo = 0, total = 0;
    int posicao = 0, tamanho = 0, alinhamento = 0, complemento = 0;
    // With codRelacionamento above 0 the value can be translated to a key; at 0 it is used as
    // read.
    int codRelacionamento = 0, formato = 0;
};

// Finds the value by scanning the file from its first line, so the conditions can be read in any
// order. The first line with the right record type and length decides, and later ones are not
// looked at. The result is empty when no line fits, when the cut field is empty or when the value
// counts as no condition. The reader must already be open.
QString ControladorImportarPedido::leCondicao(const Condicao &c, bool traduzir)
{
    QString resultado;
    m_leitor.voltarAoInicio();
    const QString tipo = c.tipoRegistro.trimmed();
    QString linha;
    while (m_leitor.lerLinha(linha)) {
        if (!linha.startsWith(tipo) || !validarTamanho(int(linha.size()), c.minimo, c.maximo, c.total))
            continue;
        QString valor = orderimport::cortaCampo(linha, c.posicao, c.tamanho);
        if (valor.isEmpty())
            return resultado;
        valor = Utils::RemoverZeros(valor, c.alinhamento, c.complemento);
        // For this edition a purchase form of 0 or 1 means that the file gives none: "01" converts
        // to 1 and yields an empty result, while "28" goes on. Text that is not a number is also
        // kept.
        if (Utils::CompanyStr.toUpper() == u"VANTORIM"
            && (c.alvo == u"FORMADECOMPRA" || c.alvo == u"CODFORMADECOMPRA" || c.alvo == u"CODFORMADECOMPRAFORNEC")) {
            bool ok = false;
            const int n = valor.trimmed().toInt(&ok);
            if (ok && (n == 0 || n == 1))
                return resultado;
        }
        if (traduzir && c.codRelacionamento > 0) {
            Relacionamento relacionamento;
            const int chave = relacionamento.recuperaChavePrimaria(valor, c.codRelacionamento, c.formato);
            // Only a negative key is a failure. A key of 0 is returned as "0", which the caller
            // skips as no value.
            if (chave < 0)
                throw FalhaCondicao(QStringLiteral("Falha ao traduzir o valor ") + entreAspas(valor)
                                    + QStringLiteral(" do campo ") + entreAspas(c.alvo));
            return QString::number(chave);
        }
        return valor;
    }
    return resultado;
}

// Answers with a packet of at most one row and tells the outcome in status: 0 when the look-up
// ended normally, even with nothing found, 1 when a payment condition typed in the file decided, 2
// when the layout does not exist and 3 on a failure. With 3 the user has been shown a message, and
// the packet may hold columns set before the failure.
QVariant ControladorImportarPedido::retornaCondicaoComercialPedido(int codLayout, const QString &arquivo,
                                                                   quint8 &status)
{
    status = 0;
    ds::DataSet &resposta = m_dm.cdsRetornoCondicaoComercial;
    const auto pacote = [&] { return QVariant::fromValue(resposta.data()); };
    // An answer of an earlier file never goes out with this one.
    resposta.close();
    resposta.open();
    if (eLayout(codLayout).getCodLayout() == 0) {
        status = 2;
        return pacote();
    }
    try {
        const int linhas = model::abrir(m_dm.qryCondicaoComercial, {{"P_CODLAYOUT", codLayout}, {"P_LAYOUT", model::Sim}});
        if (linhas <= 0)
            return pacote();
        std::vector<Condicao> condicoes;
        const ds::DataSet &cds = m_dm.qryCondicaoComercial.cds;
        for (int i = 0; i < cds.recordCount(); ++i) {
            const ds::Row r = cds.rowAt(i);
            Condicao c;
            c.alvo = r.asString(QStringLiteral("CAMPOQUILLOTRA")).trimmed();
            c.tipoRegistro = r.asString(QStringLiteral("TIPOREGISTRO"));
            c.minimo = r.asInteger(QStringLiteral("REGISTROTAMANHOMINIMO"));
            c.maximo = r.asInteger(QStringLiteral("REGISTROTAMANHOMAXIMO"));
            c.total = r.asInteger(QStringLiteral("REGISTROTAMANHOTOTAL"));
            c.posicao = r.asInteger(QStringLiteral("POSICAOINICIAL"));
            c.tamanho = r.asInteger(QStringLiteral("TAMANHOTOTAL"));
            c.alinhamento = r.asInteger(QStringLiteral("ALINHAMENTO"));
            c.complemento = r.asInteger(QStringLiteral("COMPLEMENTO"));
            c.codRelacionamento = r.asInteger(QStringLiteral("CODRELACIONAMENTO"));
            c.formato = r.asInteger(QStringLiteral("FORMATO"));
            condicoes.push_back(c);
        }
        if (!m_leitor.abrir(arquivo)) {
            Utils::ExibeMsg(QStringLiteral("ERRO"), QStringLiteral("ERRO ao abrir o arquivo: ") + arquivo,
                            QStringLiteral("Arquivo"));
            throw FalhaCondicao(QStringLiteral("Não foi possível abrir o arquivo ") + entreAspas(arquivo));
        }
        // Gathers the conditions in a single row: the first call appends it and later calls edit
        // it. Each value is posted at once, so the packet can be taken after any call.
        const auto definir = [&](const char *coluna, const ds::Value &v) {
            if (resposta.isEmpty())
                resposta.append();
            else
                resposta.edit();
            resposta.fieldByName(QLatin1String(coluna)).setValue(v);
            resposta.post();
        };

        // A payment condition typed in the file decides alone.
        for (const char *alvo : {"FORMADECOMPRA", "CODFORMADECOMPRA", "CODFORMADECOMPRAFORNEC"}) {
            // The order of the names above sets the priority, not the order of the fields in the
            // layout.
            const auto c = std::find_if(condicoes.begin(), condicoes.end(),
                                        [&](const Condicao &x) { return x.alvo == QLatin1String(alvo); });
            if (c == condicoes.end())
                continue;
            const QString valor = leCondicao(*c, false);
            // A value made up of zeros counts as not filled in: "000" leaves nothing and the next
            // name is tried, while "028" leaves "28" and is taken. The text is stored untranslated
            // in FORMADECOMPRA whichever of the three fields it came from.
            if (!QString(valor).remove(u'0').isEmpty()) {
                status = 1;
                definir("FORMADECOMPRA", valor);
                m_leitor.fechar();
                return pacote();
            }
        }
        for (const Condicao &c : condicoes) {
            const QString valor = leCondicao(c, true);
            if (valor.isEmpty() || valor == u"0")
                continue;
            // Converts for the integer columns. Text that is not a number throws, which ends the
            // look-up with status 3 instead of storing a wrong code.
            const auto inteiro = [&valor] {
                bool ok = false;
                const int n = valor.trimmed().toInt(&ok);
                if (!ok)
                    throw FalhaCondicao(QStringLiteral("'%1' não é um valor inteiro válido").arg(valor));
                return ds::Value(qint64(n));
            };
            // The plain and the FORNEC field share one column, so when both have a value the one
            // later in the layout's list stays.
            if (c.alvo == u"CODCLIENTE" || c.alvo == u"CODCLIENTEFORNEC")
                definir("CODCLIENTE", inteiro());
            else if (c.alvo == u"CODFILIAL" || c.alvo == u"CODFILIALFORNEC")
                definir("CODFILIAL", inteiro());
            else if (c.alvo == u"CODTIPOFATURAMENTO" || c.alvo == u"CODTIPOFATURAMENTOFORNEC")
                definir("CODTIPOFATURAMENTO", inteiro());
            else if (c.alvo == u"TIPOFATURAMENTO")
                definir("TIPOFATURAMENTO", valor);
            else if (c.alvo == u"CODFORMADECOMPRA" || c.alvo == u"CODFORMADECOMPRAFORNEC")
                definir("CODFORMADECOMPRA", inteiro());
            else if (c.alvo == u"FORMADECOMPRA")
                definir("FORMADECOMPRA", valor);
        }
    } catch (const std::exception &e) {
        status = 3;
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Problemas ao recuperar informação comercial do arquivo:\r\n") + arquivo
                            + QStringLiteral("\r\nMotivo: ") + QString::fromStdString(e.what()),
                        QStringLiteral("Localizando informações comerciais"));
    }
    // Reached after success and after a failure alike; the early return for a typed condition
    // closes the reader itself.
    m_leitor.fechar();
    return pacote();
}

// Returns 0 when both files are written, -2 without a configuration or a usable upload folder, and
// -1 when no name is free or a copy or write fails. The paths go to escritos only on success, so a
// caller's list stays as it was otherwise.
int ControladorImportarPedido::copiarArquivoNaoImportado(const QString &arquivo, QStringList *escritos)
{
    if (!m_cfg)
        return -2;
    const Configuracao &cfg = *m_cfg;
    const QString pasta = platform::toNative(cfg.DIR1);
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir())
        return -2;
    // The name actually written (without blanks) is the one checked, so an
    // earlier copy is never overwritten.
    const QString nome = QFileInfo(arquivo).fileName().remove(u' ');
    QString copia, opcao;
    // The copy and its option file share one number, so both names must be free, whatever their
    // case. With "meu pedido.txt" and an existing "1_opcao.txt", number 1 is passed over and the
    // pair becomes "2_meupedido.txt" and "2_opcao.txt".
    for (int n = 1; n <= MaximoNumeracao && copia.isEmpty(); ++n) {
        const QString c = QString::number(n) + u'_' + nome;
        const QString o = QString::number(n) + QStringLiteral("_opcao.txt");
        if (platform::findFileCaseInsensitive(pasta, c).isEmpty() && platform::findFileCaseInsensitive(pasta, o).isEmpty()) {
            copia = c;
            opcao = o;
        }
    }
    if (copia.isEmpty())
        return -1;
    const QString destino = QDir(pasta).filePath(copia);
    if (!QFile::copy(arquivo, destino))
        return -1;
    const QString destinoOpcao = QDir(pasta).filePath(opcao);
    // A copy without its option file would be sent under no condition.
    const auto falhou = [&] {
        QFile::remove(destino);
        QFile::remove(destinoOpcao);
        return -1;
    };

    try {
        Filial filial;
        // A branch that is not found gives 0, which leads to the lines with numeric codes below.
        const int sistema = filial.dadosFilial(cfg.FILIAL) > 0 ? filial.getSistemaFaturamento() : 0;
        QStringList linhas{QStringLiteral("codFilial=") + QString::number(cfg.FILIAL),
                           QStringLiteral("codCliente=") + QString::number(cfg.CLIENTE)};
        const QString edicao = Utils::CompanyStr.toUpper();
        const QString codTipo = QStringLiteral("codTipoFaturamento=") + QString::number(cfg.TIPOFATURAMENTOQUILLOTRA);
        // Chooses whether the condition goes out as text or as codes; the first case that fits
        // wins, so the order of the tests matters.
        if (edicao == u"QUORVELDA" && (sistema == 1 || sistema == 2))
            linhas << QStringLiteral("tipoFaturamento=") + cfg.TIPOFATURAMENTOTEXTUAL
                   << QStringLiteral("formadeCompra=") + cfg.FORMADECOMPRATEXTUAL;
        else if (edicao == u"VANTORIM" && m_modoLeitura == 2 && cfg.LERTVARQUIVO == 1)
            linhas << codTipo << QStringLiteral("LERTVARQUIVO=1");
        else if (edicao == u"VANTORIM" && cfg.FORMADECOMPRA < 0)
            linhas << codTipo << QStringLiteral("formadeCompra=") + cfg.FORMADECOMPRATEXTUAL;
        else
            linhas << codTipo << QStringLiteral("codFormadeCompra=") + QString::number(cfg.FORMADECOMPRA);

        QFile saida(destinoOpcao);
        if (!saida.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // NewOnly refuses an existing file. Only the copy is removed here, because an option
            // file found at this point was not written by this call.
            QFile::remove(destino);
            return -1;
        }
        for (const QString &l : linhas) {
            const QByteArray bytes = core::toWin1252(l) + "\r\n";
            // Flushing after each line brings a write error, such as a full disk, to light while
            // both files can still be withdrawn.
            if (saida.write(bytes) != bytes.size() || !saida.flush()) {
                saida.close();
                return falhou();
            }
        }
        if (escritos)
            *escritos = QStringList{destino, destinoOpcao};
        return 0;
    } catch (const std::exception &) {
        // The option file object has gone out of scope here, so its file is closed before it is
        // removed.
        return falhou();
    }
}
