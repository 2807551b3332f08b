#pragma once

#include "foundation/dataset/DataSet.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace screens {

// The result rows of an order XML import (NUMPEDIDO, DESCRICAO, STATUS,
// CODPEDIDO, CODSTATUS) and the choice to send the imported orders.
class XmlImportPresenter
{
public:
    // A packet that is not Null becomes the rows; the orders that can be
    // sent are those read "Importado" with CODSTATUS 1 or 2.
    explicit XmlImportPresenter(const QVariant &pacote);

    ds::DataSet &cdsErros() { return m_cdsErros; }
    const QList<int> &codPedidos() const { return m_codPedidos; }

    // "F9 &Enviar" is enabled exactly when some order can be sent.
    bool enviarHabilitado() const { return !m_codPedidos.isEmpty(); }

    // F9 (key or button): "1" when sending is allowed; true when the form
    // closes. The key does what the button allows, never more.
    bool enviar();

    // "1" when the user chose to send, else "0".
    QString retorno() const { return m_retorno; }

private:
    ds::DataSet m_cdsErros;
    QList<int> m_codPedidos;
    QString m_retorno = QStringLiteral("0");
};

} // namespace screens
