#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace config {

struct LinhaConfiguracao
{
    QString chave;
    QString subChave;
    std::optional<QString> valor;   // nullopt: NULL
};

// The dump file of table CONFIGURACAO: a client-dataset style XML packet
// (METADATA with the three fields, one ROW per row; a NULL VALOR has no
// attribute). UTF-8.
QByteArray gravarDump(const QList<LinhaConfiguracao> &linhas);
// Throws entity::Erro when the text is not such a packet.
QList<LinhaConfiguracao> lerDump(const QByteArray &xml);

} // namespace config
