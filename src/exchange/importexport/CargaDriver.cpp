// The load driver: the load files of a communication run imported table by
// table in the fixed load order.
#include "exchange/importexport/ImportarExportar.h"

#include "core/ErrorText.h"
#include "core/RegionalFormat.h"
#include "exchange/loadentities/EntidadesCarga.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/db/Db.h"
#include "foundation/entity/EntidadeGenerica.h"
#include "foundation/load/ImportaCarga.h"
#include "foundation/load/OrdemImportacao.h"
#include "foundation/load/TableNames.h"
#include "foundation/utils/Erro.h"
#include "foundation/utils/Messages.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// A static inside the function is built on first use, so a factory can be installed even while
// other static objects are still being initialised.
Importar::FabricaEntidadeCarga &fabricaCarga()
{
    static Importar::FabricaEntidadeCarga fabrica;
    return fabrica;
}

// An installed factory decides alone: when it returns null, the built-in table list is not asked.
// Null means a table without an import.
std::unique_ptr<EntidadeGenerica> criaEntidadeCarga(const QString &tabela)
{
    if (const Importar::FabricaEntidadeCarga &f = fabricaCarga())
        return f(tabela);
    const loadentities::TabelaCarga *t = loadentities::tabelaCarga(tabela);
    return t ? t->cria() : nullptr;
}

// The process's decimal separator is "." while it lives (the load files
// write decimals with a point), then what it was.
class PontoDecimal
{
public:
    // The old separator is stored before the body overwrites it. The setting is shared by the
    // process, so whatever formats or parses through RegionalFormat meanwhile uses the point too.
    PontoDecimal() : m_anterior(core::RegionalFormat::current().decimalSeparator)
    {
        core::RegionalFormat::current().decimalSeparator = u'.';
    }
    // Runs on a return and on an exception alike, so an interrupted load does not leave the point
    // behind.
    ~PontoDecimal() { core::RegionalFormat::current().decimalSeparator = m_anterior; }
    // A copy would put the separator back when it dies, while the original still needs the point.
    PontoDecimal(const PontoDecimal &) = delete;
    PontoDecimal &operator=(const PontoDecimal &) = delete;

private:
    QChar m_anterior;
};

// An empty folder gives the bare name; adding the separator there would point to the root.
QString noPasta(const QString &pasta, const QString &nome)
{
    return pasta.endsWith(u'/') || pasta.isEmpty() ? pasta + nome : pasta + u'/' + nome;
}

// "HH:MM:SS:ZZZ" of an elapsed time.
QString duracao(qint64 ms)
{
    // Whole days are cut off, which also keeps the value within int: 90061007 ms leaves 3661007,
    // written 01:01:01:007. The date only completes the QDateTime and is not printed.
    const QDateTime t(QDate(1899, 12, 30), QTime(0, 0).addMSecs(int(ms % (24 * 3600 * 1000))));
    return core::RegionalFormat::current().format(u"HH:MM:SS:ZZZ", t);
}

// The table's import of the file: its result, 0 for a table the driver does
// not import. What the import raises is its failure.
int importaArquivo(const QString &tabela, const QString &caminho, Utils::ProgressSink *painel,
                   Utils::ProgressSink *barraGradiente, Utils::ProgressSink *barraProgresso)
{
    // The entity is created inside the try, so a factory that raises also ends as -1. The time is
    // logged when the import returns, even with a non-zero result.
    try {
        const std::unique_ptr<EntidadeGenerica> entidade = criaEntidadeCarga(tabela);
        if (!entidade)
            return 0;
        QElapsedTimer relogio;
        relogio.start();
        const int resultado = entidade->ImportaCarga(caminho, painel, barraGradiente, barraProgresso);
        Utils::gravarLog(loadentities::textoTempo(tabela) + duracao(relogio.elapsed()));
        return resultado;
    } catch (const std::exception &e) {
        Utils::gravarLog(QStringLiteral("[ERRO DE IMPORTACAO] TABELA: ") + tabela + QStringLiteral(": ")
                         + core::errorText(e));
    } catch (...) {
        Utils::gravarLog(QStringLiteral("[ERRO DE IMPORTACAO] TABELA: ") + tabela);
    }
    return -1;
}

// Moves the file into the target folder, replacing one of the same name.
// A move that fails leaves the file where it was.
void move(const QString &origem, const QString &destino)
{
    // QFile::rename refuses an existing target, so an earlier file of that name has to go first.
    if (QFileInfo::exists(destino))
        QFile::remove(destino);
    QFile::rename(origem, destino);
}

// The engine's message when the shared database no longer answers (an
// engine that stopped itself, a database shut down); empty while it does.
QString bancoParado()
{
    // Asks with a short read-only transaction of its own, apart from whatever the failed import
    // was doing. Only an engine error counts as stopped; another db::Error gives the empty answer.
    try {
        db::Transaction tr(DmQuillotra::instance().database(), db::TransactionOptions::readOnlyCommitted());
        db::Statement q(tr, QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
        q.execute();
        q.next();
        q.close();
        tr.commit();
    } catch (const db::Error &e) {
        if (e.isEngineError())
            return e.message();
    }
    return {};
}

// Names differing only in case are ordered by exact comparison, "A.atu" before "a.atu". Calling
// them equal would leave their order to the unsorted folder listing.
bool antes(const QString &a, const QString &b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

} // namespace

void Importar::setFabricaEntidadeCarga(FabricaEntidadeCarga fabrica)
{
    // An empty factory brings the built-in table list back.
    fabricaCarga() = std::move(fabrica);
}

// The list is empty for a missing, an unreadable and an empty folder alike; only the unreadable
// one shows a message here.
void Importar::listaArquivosCarga(const QString &pasta, QStringList &lista)
{
    lista.clear();
    const QDir dir(pasta);
    if (!dir.exists())
        return;
    if (!dir.isReadable()) {
        Utils::ExibeMsg(QStringLiteral("ERRO"), QStringLiteral("Erro gerando Lista de arquivos recebidos"),
                        QStringLiteral("Arquivo"));
        return;
    }
    lista = dir.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(lista.begin(), lista.end(), antes);
}

int Importar::importarArquivosCarga(const QString &pastaCarga, const QString &pastaDestino,
                                    Utils::ProgressSink *painel, Utils::ProgressSink *barraGradiente,
                                    Utils::ProgressSink *barraProgresso)
{
    // Declared first, so the decimal point holds for every import below until the function is
    // left.
    const PontoDecimal ponto;
    QStringList arquivos;
    listaArquivosCarga(pastaCarga, arquivos);
    if (arquivos.isEmpty()) {
        Utils::ExibeMsg(QStringLiteral("INFO"), QStringLiteral("Não foi encontrado arquivo para importação."),
                        QStringLiteral("Importação"));
        return 0;
    }

    int erros = 0;
    // The steps set the order, not the file names. Both ends of a step's range are included, and
    // entries of another group inside it are passed over.
    for (const load::PassoImportacao &passo : load::passosImportacao()) {
        for (int i = passo.primeira; i <= passo.ultima; ++i) {
            const load::EntradaOrdemImportacao &entrada = load::OrdemImportacaoArquivos(i);
            if (entrada.grupo != passo.grupo)
                continue;
            // The list is sorted, so of several matching names the first in that order is taken;
            // an entry imports at most one file.
            const auto achado = std::find_if(arquivos.begin(), arquivos.end(),
                                             [&](const QString &n) { return load::arquivoDaEntrada(n, entrada); });
            if (achado == arquivos.end())
                continue;
            // Copied out before erase, which invalidates the iterator. Once erased, the file
            // cannot match a later entry; names that match none stay in the load folder.
            const QString arquivo = *achado;
            arquivos.erase(achado);
            if (painel) {
                painel->setText(QStringLiteral("   Importando arquivo: ") + arquivo);
                painel->update();
            }
            // Forgets the error of an earlier file, so the reason shown below belongs to this one.
            load::esqueceErroBanco();
            const int resultado = importaArquivo(load::tableNameFromFile(arquivo), noPasta(pastaCarga, arquivo),
                                                 painel, barraGradiente, barraProgresso);
            // Done whatever the result, so a failed file is not picked up again by the next load.
            // It also comes before the database check, which may raise.
            move(noPasta(pastaCarga, arquivo), noPasta(pastaDestino, arquivo));
            // A table without an import returned 0, so its file is moved with no warning and no
            // error counted.
            if (resultado != 0) {
                const QString motivo = load::ultimoErroBanco();
                Utils::ExibeMsg(QStringLiteral("AVIS"),
                                QStringLiteral("Erro a importar o arquivo de ") + arquivo
                                    + (motivo.isEmpty() ? QString() : QStringLiteral("\r\nMotivo: ") + motivo),
                                QStringLiteral("Atenção"));
                ++erros;
                // The later files stay in the load folder for the next load.
                const QString parado = bancoParado();
                // A failure with a live database concerns this file alone and the loop goes on;
                // with a stopped one the remaining files would fail as well and be moved away
                // unimported.
                if (!parado.isEmpty()) {
                    Utils::gravarLog(QStringLiteral("[ERRO DE IMPORTACAO] CARGA INTERROMPIDA NO ARQUIVO ") + arquivo
                                     + QStringLiteral(": ") + parado);
                    throw Utils::Erro(QStringLiteral("O banco de dados parou durante a importação do arquivo ")
                                      + arquivo + QStringLiteral(".\r\n") + parado);
                }
            }
        }
    }
    // The result is the number of files that failed, so 0 also stands for an empty folder.
    if (erros != 0)
        Utils::ExibeMsg(QStringLiteral("AVIS"), QStringLiteral("Importação concluída com erros."),
                        QStringLiteral("Importação"));
    return erros;
}
