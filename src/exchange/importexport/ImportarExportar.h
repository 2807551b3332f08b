#pragma once

#include "exchange/importexport/uDmImportarExportar.h"
#include "foundation/utils/Progress.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class Configuracao;
class DmQuillotra;
class EntidadeGenerica;

// The package _ImportExport: the order XML (export of chosen orders, import
// as new orders of the current user), the backup of the orders in edition
// across a full load, and two writers no part of the system calls.
//
// Each construction of Importar or Exportar makes a fresh data module the
// package's current one (dmImportarExportar); every operation works on the
// module current at that moment. An object ended through its destructor
// releases the current module; one ended after deixarModulo() leaves it
// alive and current.

namespace importexport {
// <program folder>/BACKUP (found without regard to case) and the backup file in it.
QString pastaBackup();
QString arquivoPedidosEdicao();
} // namespace importexport

class Exportar
{
public:
    Exportar();
    ~Exportar();
    Exportar(const Exportar &) = delete;
    Exportar &operator=(const Exportar &) = delete;
    // The destructor then leaves the current module alive.
    void deixarModulo() { m_liberaModulo = false; }

    // Appends the orders of the codes (integers only) with their items to
    // the module's order XML and saves it to `arquivo` (UTF-8). No file when
    // no order is found. Errors raise.
    void datasetToXMLPedido(const QStringList &codigos, const QString &arquivo);
    // The items of the orders of the codes into cdsItemPedido, each code
    // bound as an integer (Utils::Erro for one that is not); their number.
    int recuperaItemPedidoXML(const QStringList &codigos);
    ds::DataSet *getDataCdsItemPedidoXML();

    // The orders in edition into BACKUP/PEDIDOSEDICAO.XML (none: no file);
    // 0, or -1 after an "ERRO" message.
    int exportarPedidoEdicao();

    // A data packet written by hand: field kinds after the platform's
    // table, values escaped, each cut to 255 characters.
    static void datasetToXML(ds::DataSet &conjunto, const QString &arquivo);
    // One fixed-width line per record of `dados`, its fields named by the
    // records of `leiaute` (columns campo, tam, tipo).
    static void DataSettoTxt(QStringList &linhas, ds::DataSet &dados, ds::DataSet &leiaute);
    // Element-style XML fragments (UTF-8): "<recuo><tag>", "</tag>\r\n", a raw
    // text. Nothing when pular is set or the text is empty.
    static void escreveInicioTag(QIODevice &arquivo, const QString &recuo, const QString &tag, bool pular = false);
    static void escreveFimTag(QIODevice &arquivo, const QString &tag, bool pular = false);
    static void escreveTexto(QIODevice &arquivo, const QString &texto, bool pular = false);

private:
    bool m_liberaModulo = true;
};

// The wait form of the re-import of orders in edition: its label text and
// its bar. Programs install a factory that shows a window; the default one
// shows nothing.
class FormAguarde : public Utils::ProgressSink
{
};

class Importar
{
public:
    Importar();
    // Loads the order XML; xmlpacket::PacketError when the file is not one.
    explicit Importar(const QString &arquivo);
    ~Importar();
    Importar(const Importar &) = delete;
    Importar &operator=(const Importar &) = delete;
    void deixarModulo() { m_liberaModulo = false; }

    // Stores the loaded orders as new orders of the current user, one
    // transaction per order; 0, or -1 when an error stopped the import.
    int importarPedidos();
    void getDataCdsErros(QVariant &pacote);
    int abrirFecharDocumentoXML();
    // Apply one add buffer: in the open module transaction, else in one of
    // their own. Errors raise.
    void applyUpdatePedidoImportacao();
    void applyUpdateItemPedidoImportacao();

    // Re-creates the orders of BACKUP/PEDIDOSEDICAO.XML through the order
    // controller and shows the result screen; 0.
    int importarPedidoEdicao();
    void exibeFormAguarde();
    void fecharFormAguarde();

    // Progress of the re-import (not owned, apart from the wait form).
    std::unique_ptr<FormAguarde> formAguarde;
    Utils::ProgressSink *rotuloAguarde = nullptr;
    Utils::ProgressSink *barraAguarde = nullptr;
    Utils::ProgressSink *painelAguarde = nullptr;
    // Set by the caller in the VANTORIM edition.
    Utils::ProgressSink *painelPrincipal = nullptr;
    Utils::ProgressSink *barraPrincipal = nullptr;
    Utils::ProgressSink *rotuloPrincipal = nullptr;

    using FabricaFormAguarde = std::function<std::unique_ptr<FormAguarde>()>;
    static void setFabricaFormAguarde(FabricaFormAguarde fabrica);

    // load driver
    // Imports the load files of pastaCarga table by table in the fixed load
    // order, each through its table's entity, and moves every file it visits
    // to pastaDestino, replacing a file of the same name. The panel shows the
    // current file; the bars (either may be absent) go to the imports. The
    // process's decimal separator is "." for the run. An import that fails or
    // raises counts as its file's failure (its message carries the engine's
    // error when the database refused a step), and the next files are still
    // imported, unless the database no longer answers: then the load stops
    // with Utils::Erro carrying the engine's message, and the files not yet
    // visited stay in pastaCarga. The number of failed files.
    int importarArquivosCarga(const QString &pastaCarga, const QString &pastaDestino, Utils::ProgressSink *painel,
                              Utils::ProgressSink *barraGradiente, Utils::ProgressSink *barraProgresso);
    // Clears lista and fills it with the names of the entries of pasta,
    // folders included, sorted by name.
    static void listaArquivosCarga(const QString &pasta, QStringList &lista);
    // The entity the driver imports a table's file with; nullptr moves the
    // file without import. An empty function restores the tables' own.
    using FabricaEntidadeCarga = std::function<std::unique_ptr<EntidadeGenerica>(const QString &tabela)>;
    static void setFabricaEntidadeCarga(FabricaEntidadeCarga fabrica);
    // manual loads
    // Replaces the "*.atu" files of DIR2 with those of the zip and takes over
    // the dates of its ARQDATAS.INI (DATAULTIMAMANUTENCAO and
    // DATAULTIMAVERIFICACAO become yesterday). An entry that would land
    // outside DIR2 refuses the whole zip. 0 (also when the zip does not
    // exist), or -1 after a message.
    int importarArquivosCargaAtuZIP(const QString &arquivoZip, const QString &nomePrograma);
    // Copies the "*.atu" files of a folder the user picks (starting at
    // `pasta`, which keeps the choice) into DIR2 and takes over the folder's
    // dates. `quantidade`: the files put in place, 0 on any failure, after
    // which DIR2 holds none of the set. The bar (the gradient one when given)
    // counts the files; the panel shows the step. 0, or -1 on a failure.
    int importarArquivosCargaAtu(QString &pasta, int &quantidade, const QString &nomePrograma,
                                 Utils::ProgressSink *painel, Utils::ProgressSink *barra,
                                 Utils::ProgressSink *barraGradiente);
    // Puts the database file `arquivoBanco` (with ARQDATAS.INI beside it) in
    // the place of DATABASE: the copy is checked (it attaches and its
    // VERSAOFDB is not newer than the current database's) before anything
    // is swapped, the current file waits under the ".OLD" name until the new
    // one attaches, and is put back on any failure. `ultimaPasta` becomes the
    // file's folder. 0, or 1 after a message; Utils::Erro("Banco de dados não
    // encontrado!") when no database is left at DATABASE.
    int importarBancodeDados(QString &ultimaPasta, const QString &arquivoBanco, DmQuillotra *conexao,
                             const QString &nomePrograma);
    // Tests make a step of the database replacement fail: "copiar",
    // "renomear", "substituir", "conectar" or "remover".
    static std::function<bool(QStringView passo)> falhaNoPasso;
    // importer hand-over
    // After a communication run: the return code, the pages, and the hand-over
    // of the load files to the importer; 1 when "retornos.html" arrived, plus
    // 1 when a hand-over was attempted.
    int call_importar_carga();
    // Backs the closed database up, marks the load pending and starts the
    // importer; 0 when started (or nothing to hand), -1 when it was not.
    int importar_carga_ModuloImportacao(int quantidade, Configuracao &configuracao);
    int fazBackupDB();
    // The start-up step: finishes or undoes a hand-over (restarted := 1 when
    // the program was started by the importer). A failed load raises.
    int retorno_ModuloImportacao(int &reiniciado);
    void ajustarFormadeCompraPedido();

    // What the running program lends the hand-over.
    struct Programa
    {
        QStringList argumentos;              // the program's arguments after its name
        std::function<void()> encerrar;      // asks the application to end
    };
    // Without encerrar: the application's own arguments and quit().
    static void setPrograma(Programa programa);
    static QString arquivoBackupDB(const Configuracao &configuracao);

private:
    static std::unique_ptr<FormAguarde> criaFormAguarde();
    bool m_liberaModulo = true;
};
