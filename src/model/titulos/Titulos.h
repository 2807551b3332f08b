#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/titulos/uDmTitulos.h"

// A date column held as a date text in the short date format. Written back
// through the same format; an empty or invalid text raises.
struct DataEmTexto
{
    using Campo = QString;
    static constexpr model::Familia familia = model::Familia::Data;
    static QString ler(const ds::Row &r, int i);
    static void gravar(ds::Field &f, const QString &v);
};
// The same for a time stamp: read as its date, written at midnight.
struct DataHoraEmTexto
{
    using Campo = QString;
    static constexpr model::Familia familia = model::Familia::DataHora;
    static QString ler(const ds::Row &r, int i);
    static void gravar(ds::Field &f, const QString &v);
};

// The columns of TITULO that the entity holds.
#define Q_TITULO_COLUMNS(X)                                       \
    X(CODTITULO, CodTitulo, Inteiro)                              \
    X(CODNOTAFISCAL, CodNotaFiscal, Texto)                        \
    X(NUMEROTITULO, NumeroTitulo, Texto)                          \
    X(CODTITULOFORNEC, CodTituloFornec, Texto)                    \
    X(VALOR, Valor, Dinheiro)                                     \
    X(DATAVENCIMENTO, DataVencimento, DataEmTexto)                \
    X(PARCELA, Parcela, Inteiro)                                  \
    X(DATAEMISSAO, DataEmissao, DataEmTexto)                      \
    X(PARCELATOTAL, ParcelaTotal, Inteiro)                        \
    X(DATAPAGAMENTO, DataPagamento, DataEmTexto)                  \
    X(CODCLIENTE, CodCliente, Inteiro)                            \
    X(VALORPAGO, ValorPago, Dinheiro)                             \
    X(LINHADIGITAVELBOLETO, LinhaDigitavelBoleto, Texto)          \
    X(VALORCREDITODEVOLUCAO, ValorCreditoDevolucao, Dinheiro)     \
    X(CODNOTAFISCALCREDITO, CodNotaFiscalCredito, Texto)          \
    X(QUITADO, Quitado, Inteiro)                                  \
    X(CODRETORNO, CodRetorno, Inteiro)                            \
    X(SERIENOTAFISCAL, SerieNotaFiscal, Texto)                    \
    X(NUMEROTITULOCREDITO, NumeroTituloCredito, Texto)            \
    X(SERIENOTACREDITO, SerieNotaCredito, Texto)                  \
    X(DATAEMISAOCREDITO, DataEmisaoCredito, DataEmTexto)          \
    X(VALORTOTALCREDITO, ValorTotalCredito, Dinheiro)             \
    X(DATAATUALIZACAO, DataAtualizacao, DataHoraEmTexto)

// A bill: one instalment of an invoice charged to a customer. Amount to pay:
// VALOR - VALORCREDITODEVOLUCAO; open: QUITADO 0 or null; overdue: due
// before today, paid or not. Every object shares the bill list, its
// statement and its client index; the sort flag is the object's own: set,
// lists run by due date, newest first; clear, by issue date, newest first.
class Titulo : public model::Entidade<Titulo, CriaDmTitulos>
{
    Q_MODEL_COLUMNS(Titulo, "TITULO", Q_TITULO_COLUMNS)

public:
    Titulo();                         // sort flag clear
    explicit Titulo(int codTitulo);   // buscaCodTitulo, then the sort flag set

    // Look-ups of the bill list: the row count, -1 on error.
    // The bill of the key into the object; the statement reset first.
    int buscaCodTitulo(int codTitulo);
    // Every bill / a customer's bills, any due date; in the client index
    // of the sort flag.
    int buscarTitulos();
    int buscarTitulos(int codCliente);
    // Bills due before today of the customer, of every one for -1; the
    // statement reset first.
    int buscarTitulosVencidos(int codCliente);
    // Bills of the customers of network rede.
    int buscaTitulosPorRedeCliente(int rede);
    // Open bills of codCliente (not -1), else of network rede (> 0), else,
    // with outro > 0, of customers whose network is rede; else nothing is
    // opened and the result is 0. Ordered by ordem (0 issue date, 1 number,
    // 2 credit, other due date).
    int buscarTitulosEmAberto(int codCliente, int rede, int outro, int ordem);
    // Opens the bill list with P_TODASDATAS only (no customer: no row) and
    // sets its order by ordem: 0, or -1 on error.
    int criaTitulosTemporario(int ordem);

    // Sums of VALOR of the customer's bills (every customer for -1), due
    // today with hoje, into valorTotal() and, of the open ones,
    // valorTotalAberto(); "0" when there is none. 0; -1 on error, the totals
    // left as they were.
    int calculaValorTotal(int codCliente, bool hoje);
    // Amount to pay of the customer's bills; 0 for none; -1 on error.
    core::Money valorTotalTitulos(int codCliente);
    int quantidade();

    // Only while the current row is being inserted or edited.
    void setAtributo() override;
    using model::Entidade<Titulo, CriaDmTitulos>::setAtributo;

    int adicionarTitulos();
    // Writes the object into the stored bill of its key: rows found (0:
    // nothing saved); -1 on error.
    int alterarTitulos();
    // Removes the object's bill: 0, also when there is none; -1 on error.
    int removerTitulo();

    void getdata(QVariant &pacote);
    void getDataTituloAberto(QVariant &pacote);
    ds::DataSet *getClientDataSet();
    void setTituloslinhaDigitavelBoletoTag(int tag);

    QString valorTotal() const { return m_valorTotal; }
    QString valorTotalAberto() const { return m_valorTotalAberto; }
    bool ordenaPorVencimento() const { return m_ordenaPorVencimento; }

private:
    // The original statement with the ORDER BY of the sort flag.
    void reiniciaConsulta();

    QString m_valorTotal;
    QString m_valorTotalAberto;
    bool m_ordenaPorVencimento = false;
};
