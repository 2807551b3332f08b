/*
 * Turns the packet of an XML import into the rows the form shows and works out which orders may go
 * on to sending. The constructor reads the packet once and keeps the order codes that qualify;
 * enviar() afterwards looks just at that list and sets the return value.
 */
#include "screens/xmlimport/presenter/XmlImportPresenter.h"

namespace screens {

XmlImportPresenter::XmlImportPresenter(const QVariant &pacote)
{
    // The grid's columns exist without a packet too.
    using T = ds::FieldType;
    m_cdsErros.setFieldDefs({{QStringLiteral("NUMPEDIDO"), T::Integer}, {QStringLiteral("DESCRICAO"), T::Text, 255},
                             {QStringLiteral("STATUS"), T::Text, 30}, {QStringLiteral("CODPEDIDO"), T::Integer},
                             {QStringLiteral("CODSTATUS"), T::Integer}});
    if (pacote.isNull() || !pacote.canConvert<ds::DataPacket>())
        return;
    m_cdsErros.setData(pacote.value<ds::DataPacket>());
    const int descricao = m_cdsErros.fieldIndex(QStringLiteral("DESCRICAO"));
    const int status = m_cdsErros.fieldIndex(QStringLiteral("CODSTATUS"));
    const int codigo = m_cdsErros.fieldIndex(QStringLiteral("CODPEDIDO"));
    // Without these three columns no order can qualify, so the rows still show but sending stays
    // disabled.
    if (descricao < 0 || status < 0 || codigo < 0)
        return;
    for (int i = 0; i < m_cdsErros.recordCount(); ++i) {
        const ds::Row r = m_cdsErros.rowAt(i);
        if (r.isNull(descricao) || r.isNull(status) || r.isNull(codigo))
            continue;
        const qint64 s = r.asInteger(status);
        if (r.asString(descricao) == u"Importado" && (s == 1 || s == 2))
            m_codPedidos.append(int(r.asInteger(codigo)));
    }
    m_cdsErros.first();
}

bool XmlImportPresenter::enviar()
{
    if (!enviarHabilitado())
        return false;
    m_retorno = QStringLiteral("1");
    return true;
}

} // namespace screens
