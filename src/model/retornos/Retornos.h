#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/retornos/uDmRetornos.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// The columns of RETORNO that the entity holds (ORIGEM is not one).
#define Q_RETORNO_COLUMNS(X)                                              \
    X(CODRETORNO, CODRETORNO, Inteiro)                                    \
    X(CODPEDIDO, CODPEDIDO, Inteiro)                                      \
    X(PESOTOTAL, PESOTOTAL, Dinheiro)                                     \
    X(VALORTOTALPRODUTOS, VALORTOTALPRODUTOS, Dinheiro)                   \
    X(CODTIPOFATURAMENTO, CODTIPOFATURAMENTO, Inteiro)                    \
    X(CODFILIAL, CODFILIAL, Inteiro)                                      \
    X(CODCLIENTE, CODCLIENTE, Inteiro)                                    \
    X(INTERESTADUAL, INTERESTADUAL, Inteiro)                              \
    X(DATA, DATA, Data)                                                   \
    X(HORAINICIAL, HORAINICIAL, Hora)                                     \
    X(CODFORMACOMPRA, CODFORMACOMPRA, Inteiro)                            \
    X(HORAFINAL, HORAFINAL, Hora)                                         \
    X(DESCRICAO, DESCRICAO, Texto)                                        \
    X(CODUSUARIO, CODUSUARIO, Inteiro)                                    \
    X(INFORMACAOADICIONAL, INFORMACAOADICIONAL, Texto)                    \
    X(NUMERONOTA, NUMERONOTA, Texto)                                      \
    X(CODTIPORETORNO, CODTIPORETORNO, Inteiro)                            \
    X(IMP_DESCONTOVAREJO, IMP_DESCONTOVAREJO, Dinheiro)                   \
    X(IMP_DESCONTONOTA, IMP_DESCONTONOTA, Dinheiro)                       \
    X(IMP_TOTALICMS, IMP_TOTALICMS, Dinheiro)                             \
    X(IMP_ICMSRETIDO, IMP_ICMSRETIDO, Dinheiro)                           \
    X(IMP_BASECALCULOICMS, IMP_BASECALCULOICMS, Dinheiro)                 \
    X(IMP_DESCONTOPRODUTO, IMP_DESCONTOPRODUTO, Dinheiro)                 \
    X(IMP_NUMITENS, IMP_NUMITENS, Inteiro)                                \
    X(IMP_MODELONOTA, IMP_MODELONOTA, Texto)                              \
    X(IMP_SERIENOTA, IMP_SERIENOTA, Texto)                                \
    X(IMP_FRETE, IMP_FRETE, Dinheiro)                                     \
    X(IMP_BASEICMSSUBTRIBUTARIA, IMP_BASEICMSSUBTRIBUTARIA, Dinheiro)     \
    X(IMP_IPI, IMP_IPI, Dinheiro)                                         \
    X(IMP_SEGURO, IMP_SEGURO, Dinheiro)                                   \
    X(IMP_OUTRASDESPESAS, IMP_OUTRASDESPESAS, Dinheiro)                   \
    X(IMP_VALORTOTALNOTA, IMP_VALORTOTALNOTA, Dinheiro)                   \
    X(IMP_REPASSEICMS, IMP_REPASSEICMS, Dinheiro)                         \
    X(IMP_ALIQUOTAICMS, IMP_ALIQUOTAICMS, Dinheiro)                       \
    X(IMP_CFOP, IMP_CFOP, Inteiro)                                        \
    X(IMP_VALORICMS, IMP_VALORICMS, Dinheiro)                             \
    X(IMP_VALORISENTO, IMP_VALORISENTO, Dinheiro)                         \
    X(IMP_VALORERRADO, IMP_VALORERRADO, Dinheiro)                         \
    X(IMP_UNIDADESPEDIDAS, IMP_UNIDADESPEDIDAS, Inteiro)                  \
    X(IMP_UNIDADESACEITAS, IMP_UNIDADESACEITAS, Inteiro)                  \
    X(IMP_ITENSPEDIDOS, IMP_ITENSPEDIDOS, Inteiro)                        \
    X(IMP_ITENSACEITOS, IMP_ITENSACEITOS, Inteiro)                        \
    X(IMP_ITENSREJEITADOS, IMP_ITENSREJEITADOS, Inteiro)                  \
    X(IMP_UNIDADESREJEITADAS, IMP_UNIDADESREJEITADAS, Inteiro)            \
    X(IMP_ALIQUOTABASECALCULOICMS, IMP_ALIQUOTABASECALCULOICMS, Dinheiro) \
    X(IMP_ALIQUOTAVALORICMS, IMP_ALIQUOTAVALORICMS, Dinheiro)             \
    X(IMP_ALIQUOTACFOP, IMP_ALIQUOTACFOP, Dinheiro)                       \
    X(IMP_ALIQUOTAICMSVALORISENTO, IMP_ALIQUOTAICMSVALORISENTO, Dinheiro) \
    X(IMP_ALIQUOTAICMSVALORERRADO, IMP_ALIQUOTAICMSVALORERRADO, Dinheiro) \
    X(IMP_DATASAIDA, IMP_DATASAIDA, Data)                                 \
    X(VALORTOTALPRODDESC, VALORTOTALPRODDESC, Dinheiro)                   \
    X(DATAATUALIZACAO, DATAATUALIZACAO, DataHora)

// A distributor's response to a local order: type 1 lists shortages, type 2
// is an invoice. Fields are read and set through getCODPEDIDO() and so on.
class Retorno : public model::Entidade<Retorno, CriaDmRetornos>
{
    Q_MODEL_COLUMNS(Retorno, "RETORNO", Q_RETORNO_COLUMNS)

public:
    Retorno();

    // Main list look-ups: the row count, the first row into the object;
    // -1 on error. recuperarRetornos only moves to the first row.
    int recuperarRetornos(int codPedido);
    int recuperarRetorno(int codRetorno);
    int recuperarDadosRetorno(const QString &numeroNota);
    int recuperarDadosRetornoCodCliente(int codCliente);
    int recuperarDadosRetornoCodClienteData(int codCliente, const QDateTime &data);
    // modo 1 shortages, 0 every response, other: nothing (the object untouched).
    int recuperarRetornoFaltas(int modo);
    int recuperarRetornoNotasFiscais();
    // tipo 0: the invoices of order `codigo`; 1: response `codigo`. The count,
    // -1 when none; errors are thrown.
    int prepararRelatorioNotaFiscal(int codigo, int tipo);
    // The invoices of the customer on the date (short date format); a text
    // that is no date is thrown.
    int prepararRelatorioNotaFiscal(int codCliente, const QString &data);
    // Responses of one type into the main list: modo 0 or 2 all of them, 1 only
    // those with a refused item.
    int recuperarRetornoOuFaltas(int modo, int codTipoRetorno);

    int dadoRetorno();
    int primeiro();
    int proximo();
    int quantidade();
    void getDataRetorno(QVariant &pacote);
    ds::DataSet &getClientDataSetRetorno();

    // Writers on the main list; adicionarRetorno throws on errors.
    void adicionarRetorno();
    int atualizarRetorno();
    int removerRetorno();
    void setAtributos();
    int applyUpdate();

    // Report sets: items first (-1 when empty), then headers (their count,
    // -1 when empty); errors are thrown.
    int PreparaRelatorioRetorno(int codPedido);
    int PreparaRelatorioRetorno(int codCliente, const QDateTime &data);
    int PreparaRelatorioRetornoPorNota(int codRetorno);
    int PreparaRelatorioRetorno(const QString &numeroNota);
    int PreparaRelatorioFaltas(int codPedido);
    int PreparaRelatorioFaltas(const QString &chave);
    int PreparaRelatorioFaltas(int codCliente, const QDateTime &data);
    // tipo 0 order, 1 response, 2 customer on `data`: 0 when both billed sets
    // have rows, else -1.
    int preparaRetornoFaturados(int tipo, int codigo, const QDateTime &data);
    // tipo 0 response report, 1 shortages, 2 billed; the packet is -1 before an
    // error is thrown.
    void GetDataRelatorioRetorno(int tipo, QVariant &pacote);
    void GetDataRelatorioRetornoItens(int tipo, QVariant &pacote);

    // Shortages per invoiced order: 1 when there are rows, -1 when none.
    int BuscarFaltas();
    void getDataFaltas(QVariant &pacote);
    // The refused items of order number numPedido as new items of order
    // codPedidoNovo, in one transaction: 1; -1 when it fails (nothing added).
    int insertFaltasIntoNewPedido(int numPedido, int codPedidoNovo);
    // Orders with an invoice and a shortage response: count, -1 on error.
    int getPreenchimentoLookup();
    void getDataPreenchimentoLookup(QVariant &pacote);
    // Invoice report lines; -1 for an absent key, "" for an absent number.
    int geraRelatorioNotaFiscal(int codCliente, int codRetorno, int numPedido, const QDateTime &data,
                                const QString &numeroNota);
    void getDataRelatorioNotaFiscal(QVariant &pacote);

    // The load steps of the order bundle.
    void setnomeTabelas(const QString &tabela, const QString &tabelaTemporaria);
    int RetornoImportaPARSER(const QString &linha);
    int RetornoPersisteRegistros();

private:
    int prepara(const model::Triplo &itens, const model::Parametros &pItens, const model::Triplo &cabecalhos,
                const model::Parametros &pCabecalhos);
    const model::Triplo &relatorio(int tipo, bool itens) const;
};
