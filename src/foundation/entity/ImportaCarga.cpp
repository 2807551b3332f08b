#include "foundation/entity/EntidadeGenerica.h"

// The data-load import (ImportaCarga and its line splitter) is not part of
// this library yet; its implementation replaces this file.

int EntidadeGenerica::ImportaCarga(const QString &, PainelCarga *, BarraCarga *, BarraCarga *)
{
    throw entity::Erro(QStringLiteral("ImportaCarga: a importação de carga ainda não está disponível"));
}

QStringList EntidadeGenerica::ajustFieldsAndValuesForInsertCommand(const QString &)
{
    throw entity::Erro(QStringLiteral("ajustFieldsAndValuesForInsertCommand: a importação de carga ainda não está disponível"));
}
