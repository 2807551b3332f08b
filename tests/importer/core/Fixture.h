#pragma once

#include "importer/core/Importador.h"
#include "support/db/TestDatabase.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace importadortest {

// Records every call of the import, in order.
class PortaGravada : public importador::ProgressPort
{
public:
    struct Mensagem
    {
        QString texto, tipo, titulo;
    };
    void setTituloModulo(const QString &t) override { titulosModulo << t; }
    void setTituloProcesso(const QString &t) override { titulosProcesso << t; }
    void incrementarProgresso(int n) override { incrementos << n; }
    void zerarProgresso() override { ++zerados; }
    void setTotalEtapas(int n) override { totalEtapas = n; }
    void setRetorno(int c) override { codigos << c; }
    void registrarFalhaLog(int c) override { falhasLog << c; }
    void exibirMensagem(const QString &t, const QString &k, const QString &ti) override { mensagens << Mensagem{t, k, ti}; }
    void mostrarErro(const QString &t, const QString &ti) override { erros << Mensagem{t, QStringLiteral("E"), ti}; }

    QStringList titulosModulo, titulosProcesso;
    QList<int> incrementos, codigos, falhasLog;
    QList<Mensagem> mensagens, erros;
    int zerados = 0;
    int totalEtapas = -1;
};

// A live database copied from the reference one, a load folder and a
// program folder (where the logs go), all inside a test folder the engine
// may use for external tables. The test attaches only for short moments:
// the importer must be alone on the database while it runs.
class ImportadorTest : public ::testing::Test
{
public:
    ImportadorTest();

    db::Database abrir() const;
    void exec(const QString &sql, const QVariantMap &p = {}) const { testsupport::exec(abrir(), sql, p); }
    void insert(const QString &t, const QVariantMap &v) const { testsupport::insert(abrir(), t, v); }
    QList<QVariantList> rows(const QString &sql) const { return testsupport::rows(abrir(), sql); }
    QVariant scalar(const QString &sql) const { return testsupport::scalar(abrir(), sql); }
    QStringList column(const QString &sql) const { return testsupport::column(abrir(), sql); }
    int count(const QString &t, const QString &w = QStringLiteral("1 = 1")) const
    {
        return testsupport::count(abrir(), t, w);
    }

    // A received file written by the engine: an external table laid out
    // like `tabela` over `arquivo` in the load folder, the rows inserted,
    // committed, the table dropped and the attachment ended.
    void escreverTbl(const QString &arquivo, const QString &tabela, const QList<QVariantMap> &linhas) const;

    // The lines of a log of the program folder, without their time stamps.
    QStringList linhasLog(const QString &nome) const;
    QStringList arquivosCarga() const;
    // No log of the program folder holds the database password.
    void senhaForaDosLogs() const;
    // Order bundle parents: a client and two products.
    void cadastrarPais() const;

    testsupport::TempDir dir;
    QString banco, pasta, pastaPrograma;
    importador::Ambiente ambiente;
    PortaGravada porta;
};

} // namespace importadortest
