#pragma once

#include "tools/maintenance/Diretorios.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The restorer's operations (backup, restore, archive limit, shortcuts,
// program checks) over ports, so the window and the silent modes share them.
namespace restaurador {

inline constexpr char MarcadorVersao[] = "z8VERSAO=1.00.08.00";
QString versaoCompleta();   // "1.00.08.00"
QString tituloJanela();     // "Restaurador - Versão 1.00.08"

struct Caixa
{
    enum class Icone { Informacao, Aviso, Erro, Pergunta };
    Icone icone = Icone::Aviso;
    QString titulo;
    QString texto;
};

class Interface
{
public:
    virtual ~Interface() = default;
    virtual void mostrar(const Caixa &caixa) = 0;
    virtual void setStatus(const QString &texto) = 0;
};

struct Ambiente
{
    maintenance::Diretorios pastas;
    QString edicao;               // upper-cased
    QString versao;               // the main program's version, a.bb.cc
    QString senha;                // archive password
    bool interativo = false;      // run from the window
    QString argumentoRestore = QStringLiteral("n"); // "s": end a running schema updater first
    int esperaMs = 2000;          // after ending a program

    // Folders for a program in the root, the edition, the version and the
    // password (FERROLO.INI [RESTAURADOR] SENHABACKUP, else the default).
    static Ambiente daInstalacao(const QString &programFolder);
};

// [QUILLOTRA] RESTAURADOR := the full version.
int gravarVersao(const maintenance::Diretorios &pastas);

class Restaurador
{
public:
    Restaurador(Ambiente ambiente, Interface &ui) : m_amb(std::move(ambiente)), m_ui(&ui) {}
    void setInterface(Interface &ui) { m_ui = &ui; }
    void setInterativo(bool i) { m_amb.interativo = i; }

    const Ambiente &ambiente() const { return m_amb; }

    // 0 or -1.
    int fazerBackup(const QDateTime &momento = QDateTime::currentDateTime());
    int restaurarBackup(const QString &arquivo);
    int limitarBackups();
    int criarAtalhos();
    int verificarProgramasAbertos(const QString &operacao, bool principal, bool atualizador);

private:
    void avisar(const QString &texto);

    Ambiente m_amb;
    Interface *m_ui;
};

// One archive of the window's list.
struct Versao
{
    QString versao;   // "<EDITION> <version>"
    QString caminho;
    QString data;
    QString hora;
    bool marcado = false;
};

// The window's list of archives and its buttons, without widgets.
class ListaVersoes
{
public:
    // Rebuilt from "*.ZIP" of the backup folder: names that split into four
    // parts with a valid date and time.
    void recarregar(const QString &pastaBackup);
    const QList<Versao> &linhas() const { return m_linhas; }
    void alternar(int linha);
    void desmarcarTodos();
    void setRestauracaoPermitida(bool p) { m_permitida = p; }
    // Exactly one row marked, and restoring allowed.
    bool restaurarHabilitado() const;
    // The marked row; nullptr unless exactly one is marked.
    const Versao *marcada() const;
    QString informacao() const;

private:
    QList<Versao> m_linhas;
    bool m_permitida = true;
};

} // namespace restaurador
