#pragma once

#include "exchange/layouttranslator/uLayoutTradutor.h"
#include "exchange/orderimport/LeitorArquivoPedido.h"
#include "exchange/orderimport/uDmControladoraImportarPedidos.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class Configuracao;
namespace Utils { class ProgressSink; }

// Reads order files of other pharmacy programs through the layouts loaded
// into the database: finds the layouts that could describe a file, rejects
// those whose extension, header or record lengths do not fit, and reads the
// file with the first one left into in-memory orders and items, writing a
// log as it goes. It writes nothing to the database. It also copies files
// that are sent as they are, with their option file, into the upload folder.
class ControladorImportarPedido
{
public:
    // The settings object is the process's; the caller keeps it alive. Without
    // one (detection only) nothing is copied into an upload folder.
    explicit ControladorImportarPedido(Configuracao *configuracao);
    ~ControladorImportarPedido();
    ControladorImportarPedido(const ControladorImportarPedido &) = delete;
    ControladorImportarPedido &operator=(const ControladorImportarPedido &) = delete;

    // Detection and import: 1 imported; 0 the last candidate examined was
    // rejected or failed; -1 it stopped on an exception; 2 no candidate tried.
    int realizaImportacao(const QString &arquivo, int codLayout);
    int importaAutomatico(const QString &arquivo);
    // Builds and checks the candidates: 0, or -1 when the file cannot be read.
    int filtroTamRegistro(const QString &arquivo);
    static bool validarTamanho(int tamanho, int minimo, int maximo, int total);

    void mostrarLog(const QString &texto);
    // Data packets of the log, orders and items; null while the set is closed.
    void getLogData(QVariant &pacote) const;
    void getPedidoData(QVariant &pacote) const;
    void getItemPedidoData(QVariant &pacote) const;
    QStringList textosLog() const;   // the log's lines, in order

    // Reads the file through one layout: 1 orders and items identified; 0
    // failed or interrupted; -1 stopped by an exception.
    int importar(int codLayout, int tipoArquivo, const QString &arquivo);
    void carregarRegistros(int codLayout, int tipoArquivo);
    void carregarCampos(int indiceRegistro, int codRegistro);
    // 0 accepted (stored in the field's CONTEUDO), 1 empty, 2 not numeric, 3 wrong length.
    int verificaAtribuiValorCampo(Arquivo &arvore, int registro, int campo, const QString &valor, int formato);
    void defaultPedidos();
    void defaultItemPedido();

    // The commercial condition an order file carries, as a one-row packet.
    // status: 0 read field by field, 1 the file carries its own payment
    // condition, 2 no such layout, 3 failure (a message was shown).
    QVariant retornaCondicaoComercialPedido(int codLayout, const QString &arquivo, quint8 &status);
    // A numbered copy of the file and its option file into the upload folder
    // (DIR1): 0; -1 no free name, copy or option file failed (no copy is
    // left); -2 no such folder. `escritos` gets the paths of the copy and
    // the option file.
    int copiarArquivoNaoImportado(const QString &arquivo, QStringList *escritos = nullptr);

    void setBarraProgresso(Utils::ProgressSink *barra) { m_barra = barra; }
    void setBarraGradiente(Utils::ProgressSink *barra) { m_barraGradiente = barra; }
    void setModoLeitura(quint8 modo) { m_modoLeitura = modo; }
    QString prefixoPedido() const { return m_prefixoPedido; }
    int totalLinhas() const { return m_totalLinhas; }

private:
    struct Condicao;
    struct Leitura;

    void rejeitar(Arquivo &candidato, const QString &mensagem);
    void nomeiaLayout(int codLayout, const QString &texto);
    void interromper();
    bool layoutInformadoSo() const;   // VANTORIM, TELVANO, Z8TARGET
    Utils::ProgressSink &barra();
    void fecharPedidos();
    void camposDoPedido(Registro &registro, Campo &campo, bool &parar);
    void camposDoItem(Campo &campo, bool &produtoDesconhecido);
    int chaveDe(const Campo &campo);
    std::optional<QString> codProdutoFornec(int codProduto);
    std::optional<QString> codClienteFornec(int codCliente);
    void valorInvalido(const QString &conteudo, const QString &alvo, bool interrompe);
    void limparEResumir(int &resultado);
    QString leCondicao(const Condicao &c, bool traduzir);

    Configuracao *m_cfg;
    TdmControladoraImportarPedidos &m_dm;
    std::unique_ptr<TLayout> m_candidatos;
    orderimport::LeitorArquivoPedido m_leitor;
    std::unique_ptr<Arquivo> m_arvore;
    Arquivo *m_candidatoAtual = nullptr;
    QString m_prefixoPedido;
    int m_totalLinhas = 0;
    int m_codPedidoAtual = 0;
    bool m_interrompido = false;
    bool m_rejeitado = false;
    Utils::ProgressSink *m_barra = nullptr;
    Utils::ProgressSink *m_barraGradiente = nullptr;
    int m_layoutInformado = -1;
    quint8 m_modoLeitura = 0;
    QHash<int, std::optional<QString>> m_nomesLayout;   // names read during one call (none: no such layout)
    QSet<QPair<int, int>> m_produtosDoPedido;   // (order, product) of the items read
    // Within one call the database does not change under the controller:
    // keys already translated and products already looked up are kept.
    QHash<QString, int> m_chaves;                      // "relationship|format|value" -> key
    QHash<int, std::optional<QString>> m_produtos;     // available product -> its CODPRODUTOFORNEC
    QHash<int, std::optional<QString>> m_clientes;     // customer -> its CODCLIENTEFORNEC
    // The look-ups of one import in its own read-only transaction, prepared once.
    std::unique_ptr<Leitura> m_leitura;
};
