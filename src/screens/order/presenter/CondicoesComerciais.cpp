#include "screens/order/presenter/TelaPedido.h"

#include "control/ordercontroller/controladorPedidos.h"
#include "control/paymenttermcontroller/controladoraPrazos.h"
#include "control/productprices/PrecoProdutos.h"
#include "control/purchasemodecontroller/controladorFormasDeCompra.h"
#include "core/RegionalFormat.h"
#include "foundation/dataset/DataPacket.h"
#include "foundation/utils/Text.h"
#include "model/desconto/Descontos.h"
#include "model/filiais/Filiais.h"
#include "model/purchasemodes/FormasDeCompra.h"
#include "screens/order/search/BuscaProdutos.h"

#include <optional>

namespace pedidotela {

namespace {

const QString kRodape = QStringLiteral("Atenção: O valor real do pedido após o faturamento pode não ser o valor "
                                       "calculado pelo Quillotra!");
const QString kAtencao = QStringLiteral("Atenção");
const QString kSuporte = QStringLiteral("Dúvidas, entre em contato com o responsável pelo suporte técnico!");
const int kMsBalao = 5000;

QString nome(const char *n) { return QString::fromLatin1(n); }

// Key of the list's current row; -1 when the list is closed or empty.
int chaveAtual(const ds::DataSet &lista, const char *campo)
{
    if (!lista.isActive() || lista.isEmpty())
        return -1;
    const int c = lista.fieldIndex(nome(campo));
    const ds::Row r = lista.current();
    return c < 0 || r.isNull(c) ? -1 : r.asInteger(c);
}

// The visible row whose key is `cod`.
std::optional<ds::Row> linhaDe(const ds::DataSet &lista, const char *campo, int cod)
{
    if (!lista.isActive())
        return std::nullopt;
    const int c = lista.fieldIndex(nome(campo));
    if (c < 0)
        return std::nullopt;
    for (int i = 0; i < lista.recordCount(); ++i) {
        const ds::Row r = lista.rowAt(i);
        if (!r.isNull(c) && r.asInteger(c) == cod)
            return r;
    }
    return std::nullopt;
}

QString texto(const std::optional<ds::Row> &r, const ds::DataSet &lista, const char *campo)
{
    if (!r)
        return {};
    const int c = lista.fieldIndex(nome(campo));
    return c < 0 || r->isNull(c) ? QString() : r->asString(c);
}

void carregaPacote(ds::DataSet &lista, const QVariant &pacote)
{
    lista.clearFilter();
    if (pacote.canConvert<ds::DataPacket>())
        lista.setData(pacote.value<ds::DataPacket>());
    else
        lista.close();
}

bool vazio(const ds::DataSet &lista) { return !lista.isActive() || lista.isEmpty(); }

} // namespace

// ---- Loading the five lists ------------------------------------------------

namespace {

// What a loaded list does next, in the order of the rules.
struct Selecao
{
    Controle combo;
    bool umaLinhaPrimeiro = false;     // the 1-row rule comes before the stored value
    bool desabilitaArmazenado = false; // the combo is disabled before the stored value's check
    bool desabilitaDuasLinhas = false;
    bool umaLinhaVerifica = false;     // the 1-row rule runs the check (branch: unless code -1)
    int chaveDuasLinhas = 0;           // the key the 2-row rule selects; 0: the second row
};

} // namespace

static void aplicarSelecao(TelaPedido &t, ds::DataSet &lista, const char *campo, const Selecao &s,
                           const std::function<bool()> &localizarArmazenado, const std::function<void()> &verificar)
{
    VisaoPedido &v = t.visao;
    const auto umaLinha = [&] {
        lista.first();
        v.listaAlterada(s.combo);
        v.focar(s.combo);
        if (s.umaLinhaVerifica && chaveAtual(lista, campo) != -1) {
            v.setHabilitado(s.combo, false);
            verificar();
        }
    };
    const int linhas = lista.recordCount();
    if (s.umaLinhaPrimeiro && linhas == 1) {
        umaLinha();
        return;
    }
    if (t.emEdicaoSemTrabalho() && localizarArmazenado()) {
        v.listaAlterada(s.combo);
        if (s.desabilitaArmazenado)
            v.setHabilitado(s.combo, false);
        verificar();
        return;
    }
    if (linhas == 1) {
        umaLinha();
        return;
    }
    if (linhas == 2) {
        if (s.chaveDuasLinhas == 0 || !lista.locate(nome(campo), ds::Value(qint64(s.chaveDuasLinhas)))) {
            lista.first();
            lista.next();
        }
        v.listaAlterada(s.combo);
        if (s.desabilitaDuasLinhas)
            v.setHabilitado(s.combo, false);
        verificar();
        return;
    }
    lista.first();
    v.listaAlterada(s.combo);
    v.focar(s.combo);
    v.abrirLista(s.combo);
}

void TelaPedido::carregarClientes()
{
    visao.exibeInformacao(QStringLiteral("Selecione um Cliente!"), Icone::Aviso, kRodape);
    setUltimosSelecionados(1);
    visao.setHabilitado(Controle::Cliente, true);
    QVariant pacote;
    controlador->carregarClientesConcatenado(pacote);
    carregaPacote(cdsCliente, pacote);
    visao.listaAlterada(Controle::Cliente);
    if (vazio(cdsCliente))
        return;
    visao.setLinhasLista(Controle::Cliente, 8);
    aplicarSelecao(
        *this, cdsCliente, "CODCLIENTE", {Controle::Cliente, false, false, true, false, 0},
        [this] {
            return cdsCliente.locate(QStringLiteral("CODCLIENTE"),
                                     ds::Value(qint64(cdsPedido.fieldByName(QStringLiteral("CODCLIENTE")).asInteger())));
        },
        [this] { verificarCliente(); });
}

void TelaPedido::carregarFilialDestino()
{
    visao.exibeInformacao(QStringLiteral("Selecione uma Filial de destino!"), Icone::Aviso, kRodape);
    setUltimosSelecionados(2);
    visao.setHabilitado(Controle::FilialDestino, true);
    controlador->carregarFilialDestino(&cdsPromocao, clienteSel, filialSel);
    visao.listaAlterada(Controle::FilialDestino);
    if (vazio(cdsPromocao))
        return;
    aplicarSelecao(
        *this, cdsPromocao, "CODPROMOCAO", {Controle::FilialDestino, true, true, true, false, 0},
        [this] {
            const int padrao = filial->retornaSeEFilialPadrao(
                clienteSel, cdsPedido.fieldByName(QStringLiteral("CODFILIAL")).asInteger());
            const QString texto = padrao == 1   ? QStringLiteral("NORMAL")
                                  : padrao == 0 ? QStringLiteral("ESPECIAL")
                                                : QStringLiteral("NAO ENCONTRADA");
            if (!cdsPromocao.locate(QStringLiteral("DESCRICAO"), ds::Value(texto))) {
                cdsPromocao.first();
                cdsPromocao.next();
            }
            return true;
        },
        [this] { verificarFilialDestino(); });
}

void TelaPedido::carregarFiliais()
{
    visao.exibeInformacao(QStringLiteral("Selecione uma Filial!"), Icone::Aviso, kRodape);
    setUltimosSelecionados(3);
    visao.setHabilitado(Controle::Filial, true);
    QVariant pacote;
    controlador->carregarFilial(clienteSel, pacote);
    carregaPacote(cdsFilial, pacote);
    if (cdsFilial.isActive()) {
        // "NORMAL" shows the default branches, "ESPECIAL" the others.
        const int cod = cdsFilial.fieldIndex(QStringLiteral("CODFILIAL"));
        const int padrao = cdsFilial.fieldIndex(QStringLiteral("FILIALPADRAO"));
        const int destino = destinoSel;
        cdsFilial.setFilter([cod, padrao, destino](const ds::Row &r) {
            return r.asInteger(cod) == -1 || (padrao >= 0 && !r.isNull(padrao) && r.asInteger(padrao) == destino);
        });
        cdsFilial.first();
    }
    visao.listaAlterada(Controle::Filial);
    if (vazio(cdsFilial))
        return;
    aplicarSelecao(
        *this, cdsFilial, "CODFILIAL", {Controle::Filial, false, true, true, true, 0},
        [this] {
            return cdsFilial.locate(QStringLiteral("CODFILIAL"),
                                    ds::Value(qint64(cdsPedido.fieldByName(QStringLiteral("CODFILIAL")).asInteger())));
        },
        [this] { verificarFilial(); });
}

void TelaPedido::carregarClassedeCondicao()
{
    visao.exibeInformacao(QStringLiteral("Selecione uma Classe de Condição!"), Icone::Aviso, kRodape);
    setUltimosSelecionados(4);
    QVariant pacote;
    controlador->carregarClasseDeCondicao(clienteSel, filialSel, pacote);
    carregaPacote(cdsTipoFaturamento, pacote);
    visao.listaAlterada(Controle::ClasseCondicao);
    if (vazio(cdsTipoFaturamento))
        return;
    aplicarSelecao(
        *this, cdsTipoFaturamento, "CODTIPOFATURAMENTO", {Controle::ClasseCondicao, false, false, false, false, 0},
        [this] {
            return cdsTipoFaturamento.locate(
                QStringLiteral("CODTIPOFATURAMENTO"),
                ds::Value(qint64(cdsPedido.fieldByName(QStringLiteral("CODTIPOFATURAMENTO")).asInteger())));
        },
        [this] { verificarClassedeCondicao(); });
}

void TelaPedido::carregarCondicaoPagamento()
{
    visao.exibeInformacao(QStringLiteral("Selecione uma Condição de pagamento!"), Icone::Aviso, kRodape);
    setUltimosSelecionados(5);
    visao.setVisivel(Controle::CondicaoDigitada, false);
    visao.setVisivel(Controle::CondicaoPagamento, true);
    visao.setAtalhoRotulo(Controle::RotuloCondicao, Controle::CondicaoPagamento);
    const QString destino = texto(linhaDe(cdsPromocao, "CODPROMOCAO", destinoSel), cdsPromocao, "DESCRICAO");
    controlador->carregarCondicaoPagamento(&cdsTV, clienteSel, filialSel, classeSel, destino);
    visao.listaAlterada(Controle::CondicaoPagamento);
    if (vazio(cdsTV))
        return;
    aplicarSelecao(
        *this, cdsTV, "CODFORMADECOMPRA", {Controle::CondicaoPagamento, true, false, false, false, -2},
        [this] {
            const int armazenado = cdsPedido.fieldByName(QStringLiteral("CODFORMACOMPRA")).asInteger();
            if (armazenado < 1) {
                cdsTV.first();
                cdsTV.next();
                return true;
            }
            return cdsTV.locate(QStringLiteral("CODFORMADECOMPRA"), ds::Value(qint64(armazenado)));
        },
        [this] { verificarCondicaoPagamento(); });
}

// ---- Resets -------------------------------------------------------------------

void TelaPedido::setUltimosSelecionados(int nivel)
{
    const auto fecha = [this](ds::DataSet &lista, Controle combo) {
        lista.close();
        visao.listaAlterada(combo);
    };
    if (nivel <= 1)
        clienteSel = -1;
    if (nivel <= 2) {
        destinoSel = -1;
        fecha(cdsPromocao, Controle::FilialDestino);
    }
    if (nivel <= 3) {
        filialSel = -1;
        fecha(cdsFilial, Controle::Filial);
    }
    if (nivel <= 4) {
        classeSel = -1;
        fecha(cdsTipoFaturamento, Controle::ClasseCondicao);
    }
    if (nivel <= 5) {
        if (nivel < 5)
            condicaoSel = -1;
        fecha(cdsTV, Controle::CondicaoPagamento);
        visao.setVisivel(Controle::CondicaoDigitada, false);
        visao.setVisivel(Controle::CondicaoPagamento, true);
        if (vazio(cdsItemPedidoProduto))
            visao.setHabilitado(Controle::Pesquisa, false);
        visao.setHabilitado(Controle::GradeCesta, false);
        fecha(cdsFiltro, Controle::Filtro);
        fecha(cdsCategoria, Controle::Grupo);
        fecha(cdsSubCategoria, Controle::SubCategoria);
        visao.setTexto(Controle::TextoFiltro, QStringLiteral(" Todos os produtos "));
        visao.setTexto(Controle::LimiteItens, QStringLiteral("0 / 0"));
        visao.setTexto(Controle::LimiteValor, QStringLiteral("0,00 / 0,00"));
        visao.setTexto(Controle::Prazo, QString());
        visao.setDica(Controle::Prazo, QString());
    }
    visao.setHabilitado(Controle::BuscaEAN13, visao.habilitado(Controle::Pesquisa));
}

// ---- Checks -------------------------------------------------------------------

void TelaPedido::escolhido(Controle combo)
{
    switch (combo) {
    case Controle::Cliente: verificarCliente(); break;
    case Controle::FilialDestino: verificarFilialDestino(); break;
    case Controle::Filial: verificarFilial(); break;
    case Controle::ClasseCondicao: verificarClassedeCondicao(); break;
    case Controle::CondicaoPagamento: verificarCondicaoPagamento(); break;
    case Controle::Filtro: verificarFiltro(); break;
    case Controle::Grupo: verificarCategoria(); break;
    case Controle::SubCategoria: verificarSubCategoria(); break;
    default: break;
    }
}

void TelaPedido::verificarCliente()
{
    const int c = chaveAtual(cdsCliente, "CODCLIENTE");
    if (c > 0 && c != clienteSel) {
        atualizaVisibilidadeDesconto();
        clienteSel = c;
        marcaClienteFilialAlterado = true;
        marcaCondicaoPadrao = true;
        carregarFilialDestino();
    } else if (c == -1) {
        atualizaVisibilidadeDesconto();
        marcaCondicaoPadrao = true;
        clienteSel = -1;
        setUltimosSelecionados(2);
    }
}

void TelaPedido::verificarFilialDestino()
{
    const int c = chaveAtual(cdsPromocao, "CODPROMOCAO");
    if (c >= 0 && c != destinoSel) {
        destinoSel = c;
        carregarFiliais();
    } else if (c == -1) {
        destinoSel = -1;
        setUltimosSelecionados(3);
    }
}

void TelaPedido::verificarFilial()
{
    const int c = chaveAtual(cdsFilial, "CODFILIAL");
    if (c > 0 && c != filialSel) {
        filialSel = c;
        marcaClienteFilialAlterado = true;
        const ds::Row r = cdsFilial.current();
        if (texto(r, cdsFilial, "CATEGORIALISTAPRECO").trimmed() == QLatin1String("0")) {
            visao.ExibeMensagem(QStringLiteral("AVIS"),
                                QStringLiteral("Não existe categoria lista de preços cadastrada para a filial \r\r\n")
                                    + texto(r, cdsFilial, "NOME") + QStringLiteral("\r\r\n") + kSuporte,
                                kAtencao);
        }
        carregarClassedeCondicao();
    } else if (c == -1) {
        filialSel = -1;
        setUltimosSelecionados(4);
    }
}

void TelaPedido::verificarClassedeCondicao()
{
    const int c = chaveAtual(cdsTipoFaturamento, "CODTIPOFATURAMENTO");
    if (c > 0 && c != classeSel) {
        classeSel = c;
        marcaCondicaoAlterada = true;
        carregarCondicaoPagamento();
    } else if (c > 0) {
        if (vazio(cdsTV)) {
            carregarCondicaoPagamento();
        } else if (cdsTV.recordCount() == 2) {
            cdsTV.locate(QStringLiteral("CODFORMADECOMPRA"), ds::Value(qint64(-2)));
            visao.listaAlterada(Controle::CondicaoPagamento);
            verificarCondicaoPagamento();
        } else {
            visao.exibeInformacao(QStringLiteral("Selecione uma Condição de pagamento!"), Icone::Aviso, kRodape);
            visao.setVisivel(Controle::CondicaoDigitada, false);
            classeSel = -1;
            cdsTV.locate(QStringLiteral("CODFORMADECOMPRA"), ds::Value(qint64(-1)));
            visao.listaAlterada(Controle::CondicaoPagamento);
            visao.setVisivel(Controle::CondicaoPagamento, true);
            visao.abrirLista(Controle::CondicaoPagamento);
            visao.focar(Controle::CondicaoPagamento);
        }
    } else if (c == -1) {
        marcaCondicaoAlterada = true;
        classeSel = -1;
        setUltimosSelecionados(5);
    }
}

namespace {

void limitesZerados(VisaoPedido &v)
{
    v.setTexto(Controle::LimiteItens, QStringLiteral("0 / 0"));
    v.setTexto(Controle::LimiteValor, QStringLiteral("0,00 / 0,00"));
}

void statusPadrao(VisaoPedido &v)
{
    v.exibeInformacao(QStringLiteral("Informe a descrição ou o código do produto!"), Icone::Informacao, kRodape);
}

} // namespace

void TelaPedido::verificarCondicaoPagamento()
{
    const int c = chaveAtual(cdsTV, "CODFORMADECOMPRA");
    const int r = condicaoSel;
    if (c == -1 || (c == r && r != -2)) {
        if (c == -1) {
            visao.setHabilitado(Controle::F11, false);
            listaPropria = false;
            atualizaVisibilidadeDesconto();
            visao.setHabilitado(Controle::ExibirTodos, false);
            condicaoSel = -1;
            condicaoMudouDesdeDigitada = true;
        } else if (c > 0) {
            buscaProdutos(5);
            visao.setHabilitado(Controle::Pesquisa, true);
            visao.setHabilitado(Controle::BuscaEAN13, true);
            if (vazio(cdsFiltro))
                carregarFiltro();
        }
        return;
    }

    visao.setHabilitado(Controle::ExibirTodos, false);
    atualizaVisibilidadeDesconto();
    if (c != r) {
        marcaCondicaoAlterada = true;
        condicaoMudouDesdeDigitada = true;
    }
    condicaoSel = c;
    listaPropria = false;
    if (emEdicaoSemTrabalho())
        marcaCondicoesAplicadas = false;

    if (c == -2) {
        visao.setHabilitado(Controle::F11, false);
        visao.setAtalhoRotulo(Controle::RotuloCondicao, Controle::CondicaoDigitada);
        visao.setVisivel(Controle::CondicaoPagamento, false);
        visao.setVisivel(Controle::CondicaoDigitada, true);
        visao.focar(Controle::CondicaoDigitada);
        limitesZerados(visao);
        visao.setTexto(Controle::Prazo, QString());
        visao.setDica(Controle::Prazo, QString());
        if (!visao.texto(Controle::CondicaoDigitada).isEmpty()) {
            condicaoDigitadaEnter();
            visao.cancelarBalao(Controle::CondicaoDigitada);
            statusPadrao(visao);
        }
        const bool caixaVazia = visao.texto(Controle::CondicaoDigitada).trimmed().isEmpty();
        const QString armazenada = cdsPedido.isActive() && !cdsPedido.isEmpty()
                                       ? cdsPedido.fieldByName(QStringLiteral("FORMADECOMPRA")).asString().trimmed()
                                       : QString();
        if (trabalhandoNoPedido && caixaVazia) {
            visao.exibeInformacao(QStringLiteral("Informe uma Condição de pagamento!"), Icone::Aviso, kRodape);
        } else if (codPedidoParam > 0 && armazenada.isEmpty() && caixaVazia) {
            visao.exibeInformacao(QStringLiteral("Informe uma Condição de pagamento!"), Icone::Aviso, kRodape);
        } else if (caixaVazia) {
            visao.setTexto(Controle::CondicaoDigitada, armazenada);
            condicaoDigitadaEnter();
        }
        return;
    }

    // A purchase mode of the list.
    if (vazio(cdsFiltro))
        carregarFiltro();
    visao.setHabilitado(Controle::ExibirTodos, true);
    const bool achou = formaDeCompra->dadosFormadeCompra(c) > 0;
    const bool propria = achou && formaDeCompra->getTipoFormaDeCompra() == tfcListaProdutos;
    listaPropria = propria;
    visao.setMarcado(Controle::ExibirTodos, propria);
    const QString fornec = achou ? formaDeCompra->getCodFormadeCompraFornec() : QString();

    visao.exibeInformacao(QStringLiteral("Carregando os descontos para a condição de pagamento selecionada..."),
                          Icone::Carregando, QStringLiteral("Aguarde o processamento..."));
    precoProduto->montarListaDescontoSAP(fornec, clienteSel);
    statusPadrao(visao);

    if (!controladorPrazo)
        controladorPrazo = std::make_unique<ControladorPrazo>(nullptr, nullptr, nullptr, nullptr);
    controladorPrazo->calculaPrazoSAP(c);
    visao.setTexto(Controle::Prazo, controladorPrazo->prazoSAP());
    visao.setDica(Controle::Prazo, controladorPrazo->prazoSAP());

    int qMin = 0, qMax = 0;
    core::Money vMin, vMax;
    if (desconto->retornaValorQuantidadeMimMaxSAP(fornec, qMin, qMax, vMin, vMax) <= 0) {
        limitesZerados(visao);
    } else {
        const core::RegionalFormat &rf = core::RegionalFormat::current();
        visao.setTexto(Controle::LimiteItens, QStringLiteral("%1 / %2").arg(qMin).arg(qMax));
        visao.setTexto(Controle::LimiteValor, Utils::FormatarPrecos(rf.formatMoney(vMin)) + QStringLiteral(" / ")
                                                  + Utils::FormatarPrecos(rf.formatMoney(vMax)));
    }
    visao.setHabilitado(Controle::Pesquisa, true);
    visao.setHabilitado(Controle::BuscaEAN13, true);
    visao.focar(Controle::Pesquisa);
    buscaProdutos(5);
    visao.setHabilitado(Controle::F11, true);
}

// ---- Typed condition code ---------------------------------------------------

QString TelaPedido::condicaoDigitadaNormalizada() const
{
    const QString t = visao.texto(Controle::CondicaoDigitada).trimmed().toUpper();
    return t.isEmpty() ? QString() : Utils::acertaFormadeCompraDigitada(t);
}

namespace {

// The box's hint for a text too short to take; false when none applies.
bool mostrarDicaCondicao(VisaoPedido &v)
{
    const QString t = v.texto(Controle::CondicaoDigitada).trimmed();
    if (t.size() >= 2)
        return false;
    v.mostrarBalao(Controle::CondicaoDigitada,
                   t.isEmpty() ? QStringLiteral("Digite a Condição de pagamento e pressione a tecla \"Enter\"")
                               : QStringLiteral("A Condição de pagamento deve ter dois ou quatro dígitos."),
                   kAtencao, kMsBalao);
    return true;
}

} // namespace

void TelaPedido::condicaoDigitadaEnter()
{
    if (mostrarDicaCondicao(visao)) {
        limitesZerados(visao);
        return;
    }
    if (vazio(cdsFiltro))
        carregarFiltro();
    const QString codigo = condicaoDigitadaNormalizada();
    if (condicaoMudouDesdeDigitada || codigo != ultimaCondicaoDigitada) {
        marcaCondicaoAlterada = true;
        if (emEdicaoSemTrabalho())
            marcaCondicoesAplicadas = false;
        const bool cestaComItens = !vazio(cdsItemPedidoProduto);
        const bool preparar = emEdicaoSemTrabalho() || cestaComItens;
        condicaoMudouDesdeDigitada = false;
        ultimaCondicaoDigitada = codigo;
        if (preparar)
            prepararPesquisa();
    }
    visao.setHabilitado(Controle::Pesquisa, true);
    visao.setHabilitado(Controle::BuscaEAN13, true);
    visao.focar(Controle::Pesquisa);
}

void TelaPedido::entrarCondicaoDigitada()
{
    mostrarDicaCondicao(visao);
}

void TelaPedido::sairCondicaoDigitada()
{
    visao.cancelarBalao(Controle::CondicaoDigitada);
    if (vazio(cdsFiltro))
        carregarFiltro();
}

// ---- Default condition, order row, search preparation -----------------------

void TelaPedido::verificarCliente_CondicaoDefault()
{
    if (!marcaCondicaoPadrao || chaveAtual(cdsTV, "CODFORMADECOMPRA") > 0)
        return;
    marcaCondicaoPadrao = false;
    condicaoPadraoCliente = -1;
    const std::optional<ds::Row> r = linhaDe(cdsCliente, "CODCLIENTE", clienteSel);
    if (!r)
        return;
    const int c = cdsCliente.fieldIndex(QStringLiteral("CONDICAOPAGAMENTO"));
    const int padrao = c < 0 || r->isNull(c) ? 0 : r->asInteger(c);
    if (padrao < 1) {
        visao.ExibeMensagem(QStringLiteral("AVIS"),
                            QStringLiteral("A condição de pagamento padrão para o cliente \"")
                                + texto(r, cdsCliente, "NOMECONCATENADO").trimmed()
                                + QStringLiteral("\" não foi definida!\r\n") + kSuporte,
                            kAtencao);
        return;
    }
    FormadeCompra forma;
    if (forma.dadosFormadeCompra(padrao) > 0)
        condicaoPadraoCliente = padrao;
}

void TelaPedido::setCondicoesComerciaisNoPedido()
{
    if (vazio(cdsPedido))
        return;
    const auto f = [this](const char *n) { return cdsPedido.fieldByName(nome(n)); };
    const auto par = [&](ds::DataSet &lista, const char *chave, const char *fornec, const char *campoPedido,
                         const char *campoFornec) {
        const int cod = chaveAtual(lista, chave);
        f(campoPedido).setInteger(cod);
        f(campoFornec).setString(vazio(lista) ? QString() : texto(lista.current(), lista, fornec));
    };
    cdsPedido.edit();
    par(cdsCliente, "CODCLIENTE", "CODCLIENTEFORNEC", "CODCLIENTE", "CODCLIENTEFORNEC");
    par(cdsFilial, "CODFILIAL", "CODFILIALFORNEC", "CODFILIAL", "CODFILIALFORNEC");
    par(cdsTipoFaturamento, "CODTIPOFATURAMENTO", "CODTIPOFATURAMENTOFORNEC", "CODTIPOFATURAMENTO",
        "CODTIPOFATURAMENTOFORNEC");
    const int condicao = chaveAtual(cdsTV, "CODFORMADECOMPRA");
    if (condicao <= 0) {
        f("CODFORMACOMPRA").setInteger(-1);
        f("CODFORMADECOMPRAFORNEC").setString(QString());
        f("FORMADECOMPRA").setString(condicaoDigitadaNormalizada());
    } else {
        f("CODFORMACOMPRA").setInteger(condicao);
        FormadeCompra forma;
        if (forma.dadosFormadeCompra(condicao) > 0)
            f("CODFORMADECOMPRAFORNEC").setString(forma.getCodFormadeCompraFornec());
    }
    f("DATAATUALIZACAO").setDateTime(QDateTime::currentDateTime());
    cdsPedido.post();
}

void TelaPedido::prepararPesquisa()
{
    verificarCliente_CondicaoDefault();
    if (marcaCondicoesAplicadas || marcaClienteFilialAlterado || marcaCondicaoAlterada) {
        setCondicoesComerciaisNoPedido();
        if (!vazio(cdsPedido))
            buscador->buscarProdutosOutrasCondicoes(
                cdsPedido.fieldByName(QStringLiteral("CODFORMADECOMPRAFORNEC")).asString(),
                cdsPedido.fieldByName(QStringLiteral("CODCLIENTE")).asInteger());
    }
    bool reverificar = false;
    if (marcaCondicoesAplicadas) {
        if (marcaClienteFilialAlterado || marcaCondicaoAlterada) {
            if (visao.habilitado(Controle::Pesquisa))
                visao.focar(Controle::Pesquisa);
            reverificar = true;
        }
    } else {
        marcaCondicoesAplicadas = true;
        reverificar = true;
    }
    marcaClienteFilialAlterado = false;
    marcaCondicaoAlterada = false;
    if ((!controladorDesconto || reverificar) && chaveAtual(cdsTV, "CODFORMADECOMPRA") > 0)
        controladorDesconto = std::make_unique<controladorFormaDeCompra>(&cdsPedido, &cdsItemPedido, nullptr,
                                                                          &cdsItemPedidoProduto);
    if (reverificar) {
        verificaItensNasCondicoes();
        colorirProdutosOutrasCondicoes();
    }
}

} // namespace pedidotela
