#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/consultas/uDmConsultas.h"

// The columns of CONSULTA.
#define Q_CONSULTA_COLUMNS(X)                       \
    X(CODCONSULTA, CodConsulta, Inteiro)            \
    X(CODPRODUTOFORNEC, CodProdutoFornec, Texto)    \
    X(CODGRUPOPRECO, CodGrupoPreco, Inteiro)        \
    X(QUANTIDADE, Quantidade, Inteiro)              \
    X(DATAHORACONSULTA, DataHoraConsulta, DataHora)

// A product looked up: its distributor code, price group, quantity and the
// time of the look-up (filled by the database).
class Consulta : public model::Entidade<Consulta, CriaDmConsultas>
{
    Q_MODEL_COLUMNS(Consulta, "CONSULTA", Q_CONSULTA_COLUMNS)

public:
    Consulta();

    // The look-ups of one price group on one date between two times
    // ("hh:mm[:ss]"): the row count.
    int recuperarConsultas(const QDate &data, int grupoPreco, const QString &horaInicial, const QString &horaFinal);
    // QUANTIDADE summed per product code; in the window unless `todos`, of
    // the group only with `filtroGrupo`: the row count.
    int recuperarConsultasQuantidadeAgrupada(const QDate &data, int grupoPreco, const QString &horaInicial,
                                             const QString &horaFinal, bool filtroGrupo, bool todos);
    // Deletes the look-ups of one product code in the window: 0.
    int apagarConsultas(const QString &codProdutoFornec, const QDate &data, int grupoPreco, const QString &horaInicial,
                        const QString &horaFinal, bool filtroGrupo);

    int primeiro();
    int proximo();
    // The current row into the object: its record number, 0 when empty.
    int dadosConsulta();
    // Rows while cdsConsulta is browsing or editing, else 0.
    int quantidadeConsultas();
    // The object as a new look-up (with the next CODCONSULTA), applied at
    // once: 0. A refused row raises.
    int adicionar() override;
    // Deletes every row of the open list: 0 (also when not browsing); -1 on error.
    int remover() override;
    // Applies a caller's change log (a data packet of CONSULTA rows) through
    // dspConsulta, all or nothing: the number of refused changes.
    int gravaProdutosConsultados(const QVariant &pacote);
    // cdsConsulta's packet when it is open, else cdsConsultaAgrupamento's.
    QVariant getResultSet() override;

    // The object's fields into the record being inserted or edited.
    void setAtributos();
    void setAtributo() override;
    using model::EntidadeModelo::setAtributo;
};
