#pragma once

#include "foundation/entity/EntidadeGenerica.h"

#include <QString>

// Removes the records the distributor listed in a removal file, and runs
// the periodic removal of old records.
class Entidade : public EntidadeGenerica
{
public:
    Entidade() = default;
    // The removal file; a Windows-style path is taken to the native one.
    explicit Entidade(const QString &arquivoRemocao);

    QString arquivoRemocao() const { return m_arquivo; }

    // 0; -1 when the removal file does not exist. Database errors are thrown
    // after the panel's text is restored.
    int removerRegistros(Utils::ProgressSink *painel, Utils::ProgressSink *barraGradiente,
                         Utils::ProgressSink *barra);
    int remocaoParametrizada();
    int remocaoParametrizadaSAP();

private:
    QString m_arquivo;
};
