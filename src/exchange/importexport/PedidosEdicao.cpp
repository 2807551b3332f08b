// The re-import of the orders in edition after a full load.
#include "exchange/importexport/ImportarExportar.h"

#include "control/ordercontroller/controladorPedidos.h"
#include "control/productprices/PrecoProdutos.h"
#include "core/ErrorText.h"
#include "foundation/config/Configuracao.h"
#include "foundation/utils/Erro.h"
#include "foundation/utils/Files.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "foundation/utils/PackageLoader.h"
#include "foundation/utils/Text.h"
#include "model/orderitems/ItemPedido.h"
#include "model/pedidos/Pedidos.h"
#include "model/purchasemodes/FormasDeCompra.h"
#include "model/usuarios/Usuarios.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QString kTela = QStringLiteral("_OrderEditXmlImportScreen");
const QString kTitulo = QStringLiteral("Importar pedidos em edição");

bool vantorim() { return Utils::CompanyStr == QLatin1String("VANTORIM"); }

// The controller's copy of one of its sets, as a packet.
ds::DataPacket pacote(const QVariant &v) { return v.value<ds::DataPacket>(); }

// Writes into `v` at the position `nome` has in `campos`, so the row values and the field list
// must have the same order and `v` at least as many entries. A name that is not in the list
// changes nothing. Field names must not repeat, because the value is moved into the first match.
void definir(std::vector<ds::Value> &v, const QList<ds::FieldDef> &campos, const char *nome, ds::Value valor)
{
    for (int i = 0; i < campos.size(); ++i)
        if (campos.at(i).name == QLatin1String(nome))
            v[size_t(i)] = std::move(valor);
}

} // namespace

void Importar::exibeFormAguarde()
{
    // An earlier form is closed first, so the three progress pointers never refer to a form that
    // has been replaced.
    fecharFormAguarde();
    formAguarde = Importar::criaFormAguarde();
    formAguarde->setText(QStringLiteral("Aguarde... estão sendo importandos os pedidos em edição!"));
    formAguarde->setMaximum(1);
    formAguarde->setPosition(0);
    formAguarde->update();
    // One form plays all three roles here: panel, bar and label are the same object, still owned
    // by `formAguarde`.
    rotuloAguarde = barraAguarde = painelAguarde = formAguarde.get();
}

void Importar::fecharFormAguarde()
{
    // The borrowed pointers are cleared before their owner is reset, so none of them dangles.
    rotuloAguarde = barraAguarde = painelAguarde = nullptr;
    formAguarde.reset();
}

// Reads each order from the XML file, renumbers a copy in the buffers, lets the controller
// validate and reprice it, and stores it. A rejected order only gets a line in the result set and
// the loop goes on; an exception ends the whole import. Zero is returned both for a missing file
// and for a finished import, so the caller learns of failures by exceptions alone.
int Importar::importarPedidoEdicao()
{
    TdmImportarExportar &dm = dmAtual();
    Pedido pedido;
    ItemPedido itemPedido;
    Usuario usuario;
    PrecoProduto precoProduto;
    Configuracao::Ref configuracao;
    usuario.exibirUsuario();
    // The next codes are asked for once and then counted in local variables, so every order of
    // this run relies on these counters being advanced correctly.
    int proximoCodigo = pedido.proximoCodPedido();
    int proximoItem = itemPedido.proximoCodItemPedido();
    const int codLicenca = usuario.getCodLicenca();
    const int codUsuario = usuario.getCodUsuario();
    int numero = usuario.getNumProxPedido();

    const QString arquivo = importexport::arquivoPedidosEdicao();
    if (!QFileInfo::exists(arquivo))
        return 0;

    // Progress: the caller's controls in VANTORIM, else the wait form.
    const bool principal = vantorim();
    // Thrown before the try block, so `terminar` does not run and the file stays on disk for a
    // later call.
    if (principal && (!painelPrincipal || !barraPrincipal || !rotuloPrincipal))
        throw Utils::Erro(QStringLiteral("Importar::importarPedidoEdicao: os controles de progresso não foram informados"));
    Utils::ProgressSink *barra = nullptr;
    QString textoAnterior;
    if (principal) {
        textoAnterior = rotuloPrincipal->text();
        rotuloPrincipal->setText(QStringLiteral("Aguarde... importando pedidos em edição!"));
        barraPrincipal->setPosition(0);
        painelPrincipal->update();
        barra = barraPrincipal;
    } else {
        exibeFormAguarde();
        barra = barraAguarde;
    }

    // Also after an error the file goes: its orders are re-imported at most
    // once, and a later export writes a new one.
    const auto terminar = [&] {
        // Both XML sets are closed before the file is removed. A failed removal is only reported
        // and does not change the outcome of the import.
        dm.cdsPedidoXML.close();
        dm.cdsItemPedidoXML.close();
        if (QFileInfo::exists(arquivo) && !QFile::remove(arquivo))
            Utils::ExibeMsg(QStringLiteral("ERRO"),
                            QStringLiteral("Não foi possível remover o arquivo de pedidos em edição \"")
                                + Utils::ConvertUnixFn2Dos(arquivo) + u'"' + kCRLF
                                + QStringLiteral("Favor verificar se este arquivo foi aberto por outro programa e as"
                                                 " permissões desta pasta!"),
                            kTitulo);
        if (principal) {
            painelPrincipal->update();
            Utils::pumpEventsExceptInput();
            rotuloPrincipal->setText(textoAnterior);
            // The caller's controls are used for one import only; another VANTORIM call must set
            // them again or it throws at the check above.
            painelPrincipal = barraPrincipal = rotuloPrincipal = nullptr;
        } else {
            fecharFormAguarde();
        }
    };

    try {
        // The two error sets collect lines across all orders, so they are made once, while
        // `criaBuffers` is called again after each order.
        dm.criaErrosEdicao();
        dm.criaBuffers();
        dm.carregarPedidoXML(arquivo);
        ds::DataSet &xml = dm.cdsPedidoXML;
        ds::DataSet &bufferPedido = dm.qryPedidoADD.cds;
        ds::DataSet &bufferItens = dm.cdsItemPedidoADD;
        const QList<ds::FieldDef> camposPedido = importexport::camposPedidoXML();
        const QList<ds::FieldDef> camposItem = importexport::camposItemPedidoXML();
        const int total = xml.recordCount();
        // An empty file leaves the bar as it is. The loop does not run either, so the percentage
        // below never divides by zero.
        if (total > 0)
            barra->setMaximum(total);
        for (int p = 0; p < total; ++p) {
            const ds::Row origem = xml.rowAt(p);
            bool ok = true;
            bool removidos = false;
            bool copiado = false;
            QString mensagem;
            const std::vector<int> itens = dm.itensDoPedidoXML(p);
            // An order without items is refused before any code is used, and `copiado` stays false
            // so that no item codes are given back for it.
            if (itens.empty()) {
                ok = false;
                mensagem = QStringLiteral("Este pedido não tem itens.");
            }
            if (ok) {
                copiado = true;
                // One instant serves the whole order, so the order's date and times and its items'
                // update stamps agree with each other.
                const QDateTime agora = QDateTime::currentDateTime();
                // The row is copied, so the XML set keeps the original values; the old NUMPEDIDO
                // and CODFORMACOMPRA are still read from it further down.
                std::vector<ds::Value> v(origem.values(), origem.values() + origem.fieldCount());
                definir(v, camposPedido, "CODPEDIDO", ds::Value(qint64(proximoCodigo)));
                definir(v, camposPedido, "NUMPEDIDO", ds::Value(qint64(numero)));
                definir(v, camposPedido, "CODLICENCA", ds::Value(qint64(codLicenca)));
                definir(v, camposPedido, "CODUSUARIO", ds::Value(qint64(codUsuario)));
                definir(v, camposPedido, "DATAATUALIZACAO", ds::Value(agora));
                definir(v, camposPedido, "DATA", ds::Value(agora.date()));
                definir(v, camposPedido, "HORAINICIAL", ds::Value(agora.time()));
                definir(v, camposPedido, "HORAFINAL", ds::Value(agora.time()));
                if (principal)
                    definir(v, camposPedido, "FORMADECOMPRA",
                            ds::Value(Utils::acertaFormadeCompraDigitada(origem.asString(QStringLiteral("FORMADECOMPRA")))));
                bufferPedido.appendRecord(v);
                for (int i : itens) {
                    const ds::Row item = dm.cdsItemPedidoXML.rowAt(i);
                    std::vector<ds::Value> iv(item.values(), item.values() + item.fieldCount());
                    definir(iv, camposItem, "CODPEDIDO", ds::Value(qint64(proximoCodigo)));
                    // With `proximoItem` at 50 and three items, the codes are 50, 51 and 52 and
                    // the counter ends at 53.
                    definir(iv, camposItem, "CODITEMPEDIDO", ds::Value(qint64(proximoItem++)));
                    definir(iv, camposItem, "DATAATUALIZACAO", ds::Value(agora));
                    bufferItens.appendRecord(iv);
                }
            }
            if (ok) {
                controladorPedido controlador(&bufferPedido, &bufferItens, nullptr, nullptr);
                controlador.limparRetorno();
                if (configuracao->REFAZERPRECOPRODUTO == 1) {
                    // Once per process: the setting is not stored.
                    precoProduto.atualizaPrecoProdutoSAP();
                    // Cleared only after the rebuild has returned, so an exception in it leaves
                    // the setting at 1.
                    configuracao->REFAZERPRECOPRODUTO = 0;
                }
                const int codForma = origem.asInteger(QStringLiteral("CODFORMACOMPRA"));
                FormadeCompra forma;
                // The discount list is built only for a purchase mode code above zero that is also
                // found; other orders go on without this step.
                if (codForma > 0 && forma.dadosFormadeCompra(codForma) > 0)
                    precoProduto.montarListaDescontoSAP(forma.getCodFormadeCompraFornec(), origem.asInteger(QStringLiteral("CODCLIENTE")));
                // Orders repriced from a file: the controller rebuilds the
                // item-product set and makes the line values again.
                controlador.gerarItensProdutoSAP = true;
                mensagem.clear();
                // A refusal does not leave the block: the messages and the item set are still
                // collected below, so the result screen can show what was removed.
                if (controlador.validarCondicoesComerciaisVantorimSAP(mensagem) != 0)
                    ok = false;
                if (ok) {
                    QVariant p1, p2;
                    controlador.getPedidoData(p1);
                    controlador.getItemPedidoData(p2);
                    controlador.aplicarDescontoSAP(p1, p2);
                }
                for (const QString &linha : controlador.mensagensRetorno) {
                    // The text is split at its first bar: "123|sem estoque" gives "123" and "sem
                    // estoque". Without a bar the whole line goes to the first text field and the
                    // second stays empty. The row number `p` ties these lines to the order's line
                    // in `cdsErros3`.
                    const qsizetype barraVertical = linha.indexOf(u'|');
                    dm.cdsErros2.appendRecord({ds::Value(qint64(p)), ds::Value(linha.left(barraVertical < 0 ? linha.size() : barraVertical)),
                                               ds::Value(barraVertical < 0 ? QString() : linha.mid(barraVertical + 1))});
                    removidos = true;
                }
                QVariant itensControlador, pedidoControlador;
                controlador.getItemPedidoData(itensControlador);
                controlador.getPedidoData(pedidoControlador);
                // Both packets are taken from the controller before either buffer is overwritten.
                // The buffers are then given to the controller again, so `adicionarPedido` works
                // on the validated contents.
                bufferItens.setData(pacote(itensControlador));
                bufferPedido.setData(pacote(pedidoControlador));
                controlador.atualizaStatusPedidoSAP(&bufferPedido, &bufferItens);
                controlador.setClientDataSets(&bufferPedido, &bufferItens, nullptr, nullptr);
                if (!bufferItens.isActive() || bufferItens.isEmpty()) {
                    ok = false;
                    // This replaces any message of the validation, since an order left without
                    // items has no other reason worth showing.
                    mensagem = QStringLiteral("Todos os itens do pedido estão fora das condições comerciais.");
                }
                if (ok) {
                    // Earlier messages are already in `cdsErros2`; clearing them leaves only those
                    // of `adicionarPedido` for the failure text.
                    controlador.mensagensRetorno.clear();
                    if (controlador.adicionarPedido() != 0) {
                        ok = false;
                        mensagem = controlador.mensagensRetorno.join(kCRLF);
                    }
                }
            }
            if (!ok && copiado)
                proximoItem -= bufferItens.isActive() ? bufferItens.recordCount() : 0;
            dm.criaBuffers();

            // The line starts out as a failure under the order's old number and is turned into a
            // success below. The "!" marks orders that have lines in `cdsErros2`.
            std::vector<ds::Value> linha{origem.value(QStringLiteral("NUMPEDIDO")), ds::Value(mensagem), ds::Value(QStringLiteral("Não importado")),
                                         ds::Value(qint64(p)), ds::Value(removidos ? QStringLiteral("!") : QString())};
            if (ok) {
                linha[1] = ds::Value(QStringLiteral("O número deste pedido será %1").arg(numero));
                linha[2] = ds::Value(QStringLiteral("Importado"));
                // Number and order code advance only after a stored order, so a rejected one
                // leaves no gap and the next order takes its values.
                ++numero;
                ++proximoCodigo;
            }
            dm.cdsErros3.appendRecord(linha);

            // The bar moves only when the whole-number percentage hits a fifth. Ten orders redraw
            // it after 2, 4, 6, 8 and 10; three orders give 33, 66 and 100, so only the last one
            // does.
            const int porcento = (p + 1) * 100 / total;
            if (porcento == 20 || porcento == 40 || porcento == 60 || porcento == 80 || porcento == 100) {
                barra->setPosition(p + 1);
                barra->update();
            }
        }

        // The result screen; without its package the loader's message shows
        // and the import is still complete.
        try {
            QVariant produtos = QVariant::fromValue(dm.cdsErros2.data());
            Utils::LoadBpl2(kTela, QVariant::fromValue(dm.cdsErros3.data()), produtos);
            Utils::unLoadBpl(kTela);
        } catch (const std::exception &e) {
            Utils::ExibeMsg(QStringLiteral("ERRO"), core::errorText(e), kTitulo);
        }
    } catch (...) {
        // The clean-up comes before the rethrow, so the progress display and the file are gone by
        // the time the caller handles the error.
        terminar();
        throw;
    }
    terminar();
    return 0;
}
