#pragma once

#include "importer/app/Entrada.h"
#include "importer/app/Passos.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <QThread>

#include <functional>

namespace importertest {

// A test worker frees itself once it has run, as the program's worker does.
inline QThread *autoLiberado(QThread *thread)
{
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    return thread;
}
// Carries out the frees posted so far.
inline void liberarPendentes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

struct CaixasGravadas : importerapp::Mensagens
{
    void mostrar(const importerapp::Caixa &caixa) override { caixas << caixa; }
    QStringList titulos() const
    {
        QStringList t;
        for (const auto &c : caixas)
            t << c.titulo;
        return t;
    }
    QList<importerapp::Caixa> caixas;
};

// Records each call as "<step>|<arguments>" and returns `codigo`; `antes`
// runs first, with the port, on the worker's thread.
struct PassosGravados : importerapp::Passos
{
    QStringList *chamadas = nullptr;
    int codigo = 0;
    std::function<void(importador::ProgressPort &)> antes;

    int registrar(const QString &call, importador::ProgressPort &port)
    {
        if (chamadas)
            *chamadas << call;
        if (antes)
            antes(port);
        return codigo;
    }
    int cargaExterna(const importador::Ambiente &a, const QString &regras, importador::ProgressPort &p) override
    {
        return registrar(QStringLiteral("cargaExterna|%1|%2").arg(a.banco, regras), p);
    }
    int exportarDump(const importador::Ambiente &a, const QString &dump, importador::ProgressPort &p) override
    {
        return registrar(QStringLiteral("exportarDump|%1|%2").arg(a.banco, dump), p);
    }
    int importarDump(const importador::Ambiente &a, const QString &dump, const QString &regras,
                     importador::ProgressPort &p) override
    {
        return registrar(QStringLiteral("importarDump|%1|%2|%3").arg(a.banco, dump, regras), p);
    }
    int apagarBanco(const importador::Ambiente &a, importador::ProgressPort &p) override
    {
        return registrar(QStringLiteral("apagarBanco|%1").arg(a.banco), p);
    }
};

} // namespace importertest
