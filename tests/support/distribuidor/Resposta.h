#pragma once

#include "distribuidor/Distribuidor.h"

#include <QString>

namespace distribuidor {

// The distributor's answer to received order files ("*.ped"): every order
// under a key of the distributor with its items, and one response of
// shortages that serves one unit of each item, as the external-table files
// of a load of kind 1 (TMP_PEDIDO, TMP_ITEMPEDIDO, TMP_RETORNO,
// TMP_ITEMRETORNO). The files are written through a scratch copy of a
// database of the current schema kept in `pasta`, a folder where the
// engine allows external files.
class RespostaExterna
{
public:
    RespostaExterna(QString bancoBase, QString pasta);
    QList<Arquivo> operator()(const QString &login, const QList<Arquivo> &pedidos);
    QString erro() const { return m_erro; }   // the last failure; empty when none

    // Items served partly and in full (codes of the catalogue's item statuses).
    static constexpr int AtendidoParcialmente = 2, Atendido = 1;
    static inline const QString DescricaoFalta = QStringLiteral("Falta parcial");

private:
    QString m_base, m_pasta, m_erro;
    int m_proximo = 900001;
};

} // namespace distribuidor
