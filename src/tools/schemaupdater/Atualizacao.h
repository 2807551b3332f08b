#pragma once

#include "tools/maintenance/Diretorios.h"
#include "tools/schema/CommandTable.h"
#include "tools/schemaupdater/Mensagens.h"

#include <QString>

#include <memory>

namespace maintenance { class Configuracao; class TdmBanco; }

// The schema update run of SchemaUpdater, without a window: the command
// table up to the current version, the edition adjustments, the rebuild,
// the attempt counter, the transition of schemas below version 8 and, when
// the run failed, the restore of the backup that predates it.
namespace schemaupdater {

inline constexpr char MarcadorVersao[] = "z8VERSAO=1.23.00.00";
inline constexpr int VersaoAtual = schema::CurrentVersion;
inline constexpr int LimiteTentativas = 3;
// The schema below which the transition through the importer's dump runs.
inline constexpr int VersaoTransicao = 8;

// "1.23.00.00" (stored) and "1.23.00" (shown).
QString versaoCompleta();
QString versaoExibida();
QString tituloJanela(); // "Atualizador de Banco de Dados - Versão 1.23.00"

// [QUILLOTRA] SCHEMAUPDATER := the full version in <sistema>/FERROLO.INI.
int gravarVersao(const maintenance::Diretorios &pastas);

// The configuration file of the Sistema folder (found without regard to case).
QString arquivoConfiguracao(const QString &sistema);

// The archive to restore: the one of the only ".BKP" marker of the backup
// folder, or of the oldest by file date among several (first by name among
// equals), with ".BKP" replaced by ".ZIP"; empty when there is none.
QString localizarBackup(const QString &pastaBackup);

struct Tempos
{
    int esperaEncerramentoMs = 2000; // after ending the main program or the program updater
    int esperaReconstrucaoMs = 2000; // between the rebuild's backup and its restore
};

class Atualizacao
{
public:
    Atualizacao(const maintenance::Diretorios &pastas, Tela &tela, Tempos tempos = {});
    ~Atualizacao();

    // The update run; `argumento` is the first argument ("finalize" ends
    // the main program first). true when the program ends at once; false
    // when the window stays open with its log (a failed run).
    bool executar(const QString &argumento);

    // The run left the database at the current version without failing.
    bool sucesso() const { return m_sucesso; }
    bool restauracaoPendente() const { return m_restauracaoPendente; }
    QString backupParaRestaurar() const { return m_backup; }
    QString edicao() const { return m_edicao; }

    // Closing the window: with a restore pending, ends a running program
    // updater and runs the restorer of the root with "restore <archive> s".
    // The restorer's exit code, 0 when nothing was pending.
    int fechar();

    // Pieces of the run, for tests of their own.
    int executarComandos();
    int executarTransicao();

private:
    bool verificarVersaoBanco();
    int verificarProgramasAbertos(const QString &operacao, bool principal);
    int reindexarBanco();
    void prepararRestauracao();
    void apagarMarcadores();
    void erroTransicao(const QString &texto);

    maintenance::Diretorios m_pastas;
    Tela &m_tela;
    Tempos m_tempos;
    std::unique_ptr<maintenance::Configuracao> m_config;
    std::unique_ptr<maintenance::TdmBanco> m_banco;
    QString m_edicao;
    QString m_backup;
    int m_versaoArmazenada = VersaoAtual;
    bool m_restauracaoPendente = false;
    bool m_fimAoTerminar = true;
    bool m_sucesso = false;
    bool m_versaoLida = false;
};

} // namespace schemaupdater
