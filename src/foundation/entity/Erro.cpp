#include "foundation/entity/Erro.h"

#include "foundation/dataset/Value.h"
#include "foundation/db/Error.h"

namespace entity {

QString mensagemDe(const std::exception &e)
{
    if (const auto *x = dynamic_cast<const db::Error *>(&e))
        return x->message();
    if (const auto *x = dynamic_cast<const ds::DataSetError *>(&e))
        return x->message();
    if (const auto *x = dynamic_cast<const Erro *>(&e))
        return x->message();
    return QString::fromUtf8(e.what());
}

} // namespace entity
