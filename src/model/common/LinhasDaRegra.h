#pragma once

#include "model/common/EntidadeModelo.h"

namespace model {

// The rows one rule owns in a detail table (a discount's categories or
// laboratories), copied out of the shared look-up so that objects of two
// rules never move each other's rows. E derives from Entidade<E, ...> and
// from LinhasDaRegra<E>.
template<typename E>
class LinhasDaRegra
{
public:
    int quantidade() const { return m_linhas.isActive() ? m_linhas.recordCount() : 0; }

protected:
    // The look-up's rows for the parameters become the object's own; the
    // first row is copied into the object. -1 when the look-up fails.
    int abrirLinhas(E &e, const Triplo &consulta, const Parametros &parametros)
    {
        return entity::capturando(E::tabela(), [&] {
            abrir(consulta, parametros);
            m_linhas.setData(consulta.cds.data());
            consulta.cds.close();
            e.setCurrentCds(&m_linhas);
            if (!m_linhas.isEmpty())
                e.getAtributo();
            return 0;
        });
    }
    // Makes the row whose column holds the code current and copies it.
    bool localizarLinha(E &e, const char *coluna, int codigo)
    {
        if (!m_linhas.isActive() || !m_linhas.locate(QLatin1String(coluna), ds::Value(qint64(codigo))))
            return false;
        lerColunas(e, m_linhas.current());
        return true;
    }

private:
    ds::DataSet m_linhas;
};

} // namespace model
