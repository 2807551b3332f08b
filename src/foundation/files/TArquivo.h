#pragma once

#include <QString>

namespace files {

inline constexpr char VersaoFileIo[] = "z8VERSAO=1.28.2.11";

// Line-oriented Windows-1252 text file. The open file is one per process,
// shared by every TArquivo: opening a file through one object replaces the
// file of all the others, so callers finish with one file before opening
// another. Results report failures; nothing throws.
class TArquivo
{
public:
    TArquivo() = default;

    // Opens the file for reading; a missing file is created empty. false
    // after an "ERRO" box when it cannot be opened. The read count restarts.
    bool abrir(const QString &arquivo);
    bool fechar();
    // The next line, counted and kept; empty at the end of the file.
    QString lerLinha();
    bool fimArquivo();                  // also true when nothing can be read
    // Sum over every line of its length minus one; rewinds before and after.
    int tamanhoArquivo();
    int tamanhoLinha() const { return int(m_ultimaLinha.size()); }
    int primeiraLinha();                // rewinds; the read count restarts; 0
    // Appends the line with CR LF to the open file; 0, -1 when it cannot be written.
    int GravaLinha(const QString &linha);
    // A byte copy of origem in a new destino; 0, -1 on any error.
    int copiarArquivo(const QString &origem, const QString &destino);

    // The first "<n>_<nome><extensao>" of pasta such that neither it nor its
    // option file "<n>_opcao.txt" exists; the option file's name is kept.
    QString retornaNomedeArquivoValido(const QString &pasta, const QString &nome, const QString &extensao);
    // Moves the HTML pages of pasta into the program's HTML folder:
    // 1 when "retornos.html" was moved, 0 when no page was found, -1 after a failure.
    int copiaRetornos(const QString &pasta);

    QString ultimaLinha() const { return m_ultimaLinha; }
    int linhasLidas() const { return m_lidas; }
    int totalLinhas() const { return m_total; }
    QString nomeArquivo() const { return m_arquivo; }
    QString arquivoOpcao() const { return m_arquivoOpcao; }

private:
    QString m_ultimaLinha;
    int m_total = 0;
    int m_lidas = 0;
    QString m_arquivo;
    QString m_arquivoOpcao;
};

} // namespace files
