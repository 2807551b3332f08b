#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/consultas/uDmConsultas.h"

// A product looked up: its distributor code, price group, quantity and the
// time of the look-up (filled by the database).
class Consulta : public model::EntidadeModelo
{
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
    void getAtributo() override;
    using model::EntidadeModelo::setAtributo;

    int getCodConsulta() const { return m_codConsulta; }
    void setCodConsulta(int v) { m_codConsulta = v; }
    QString getCodProdutoFornec() const { return m_codProdutoFornec; }
    void setCodProdutoFornec(const QString &v) { m_codProdutoFornec = v; }
    int getCodGrupoPreco() const { return m_codGrupoPreco; }
    void setCodGrupoPreco(int v) { m_codGrupoPreco = v; }
    int getQuantidade() const { return m_quantidade; }
    void setQuantidade(int v) { m_quantidade = v; }
    QDateTime getDataHoraConsulta() const { return m_dataHoraConsulta; }
    void setDataHoraConsulta(const QDateTime &v) { m_dataHoraConsulta = v; }

private:
    TdmConsultas &m_dm;
    int m_codConsulta = 0;
    QString m_codProdutoFornec;
    int m_codGrupoPreco = 0;
    int m_quantidade = 0;
    QDateTime m_dataHoraConsulta;

    static const model::Campo<Consulta> campos[];
};
