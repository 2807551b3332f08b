#pragma once

#include "model/billingtypes/uDmTipoFaturamentos.h"
#include "model/common/EntidadeModelo.h"

#include <QStringList>

// The columns of TIPOFATURAMENTO.
#define Q_TIPOFATURAMENTO_COLUMNS(X)                           \
    X(CODTIPOFATURAMENTO, CodTipoFaturamento, Inteiro)         \
    X(CODTIPOFATURAMENTOFORNEC, CodTipoFaturamentoFornec, Texto) \
    X(DESCRICAO, Descricao, Texto)                             \
    X(COEFICIENTEAUMENTO, CoeficienteAumento, Texto)           \
    X(DATADESATIVACAO, DataDesativacao, Data)                  \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// A billing type (a class of condition). Active while DATADESATIVACAO is
// after today, on or before 01/01/1900, or NULL; -1 is the placeholder row. Every
// look-up first closes the module's lists, copies its first row into the
// object and returns its count: -1 when none or on an error.
class TipoFaturamento : public model::Entidade<TipoFaturamento, CriaDmTipoFaturamentos>
{
    Q_MODEL_COLUMNS(TipoFaturamento, "TIPOFATURAMENTO", Q_TIPOFATURAMENTO_COLUMNS)

public:
    TipoFaturamento();                        // DATAATUALIZACAO now
    explicit TipoFaturamento(int cod);        // then recuperarTipoFaturamento(cod)

    void setcodTipofaturamentoFornec(const QString &v) { setCodTipoFaturamentoFornec(v); }
    // No effect.
    void setTotalDiasPrazo(int) {}
    void setTotalParcelas(int) {}
    void setIntervalo(int) {}
    int atualizarTipoFaturamento() { return 0; }
    int recuperarListaTipoFaturamento() { return 0; }
    int removerTipoFaturamento() { return 0; }
    bool locate(const QString &, const QVariant &) { return false; }

    // The type of that code when it is active or is -1.
    int recuperarTipoFaturamento(int cod);
    // Active types and row -1, by code (the placeholder first).
    int exibirTipoFaturamento();
    // Customer or branch -1: as exibirTipoFaturamento. Otherwise the active
    // types linked both to the customer and to the branch, by code, with:
    int exibirTipoFaturamentoClienteFilial(int cliente, int filial);                  // row -1
    int exibirTipoFaturamentoClienteFilial(int cliente, int filial, int tipoFaturamento); // that type when active
    int exibirTipoFaturamentoClienteFilial(int cliente, int filial, bool comSentinela);   // row -1 when asked
    // The types linked to both and row -1, also for code -1.
    int buscarTipoFaturamentoPorClienteFilial(int cliente, int filial);
    // Active types linked to the purchase mode, and row -1.
    int exibirTipoFaturamentoPorFormadeCompra(int cod);
    int TipoFaturamentoContratoOperador(int cod);
    // Active types of CLIENTEFILIALFCOMPRATFAT for customer, branch and mode, and row -1.
    int exibirTipoFaturamentoPorClienteFilialFormadeCompra(int cliente, int filial, int cod);
    // Active types but cod, and row -1 unless cod is -1.
    int RecuperarTipoFaturamentoDiferente(int cod);
    // Code and description of the active types linked to some customer and
    // to some branch: the count, 0 when none.
    int BuscarTipoFaturamentoTelaConsultas();
    // Active types: 0 when none, -1 on an error.
    int quantidade();
    int quantidadeTipoFaturamento();
    // The object as a row of the simple list, applied: 0, -1 on an error;
    // 0 with nothing done while the list is edited or inserted.
    int adicionarTipoFaturamento();
    // The simple list one row on, when it is not empty. 0.
    int proximo();

    // The first open list of: simple, customer and branch, by mode, consultation.
    QVariant getData();
    // 1 simple, 2 count, 3 consultation, 4 customer and branch, 5 by mode,
    // 6 load record set; nothing for other kinds.
    QVariant getData(int tipo);
    QVariant RetornaCdsTipoFaturamentoSimples();
    ds::DataSet *getClientDataSet();
    QStringList getListDataSourceProgramas();   // the module names none
    void setDataSource() {}

private:
    int lista(const model::Triplo &t, const model::Parametros &p);
};
