#include "foundation/connection/Erro.h"
#include "model/common/Catalogo.h"

#include <cstddef>
#include <cstdint>

// A statement template from loaded data, checked as the relationship
// translation checks it. One that is accepted stays acceptable.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString marcador = QStringLiteral("$VALOR");
    const QString parametro = QStringLiteral("P_VALOR");
    const QString modelo = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size))
                               .toUpper()
                               .remove(QStringLiteral("_D"));
    QString select;
    try {
        select = model::selectDoModelo(modelo, marcador, parametro);
    } catch (const entity::Erro &) {
        return 0;
    }
    try {
        model::selectDoModelo(select, marcador, parametro);
    } catch (const entity::Erro &) {
        __builtin_trap();
    }
    return 0;
}
