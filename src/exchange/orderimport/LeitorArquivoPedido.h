#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>
#include <stdexcept>

namespace orderimport {

// A line of an order file longer than the reader accepts: an error of that file.
class LinhaLonga : public std::runtime_error
{
public:
    explicit LinhaLonga(int linha);
    int linha() const { return m_linha; }

private:
    int m_linha;
};

// Reads an order file (Windows-1252) line by line. A line ends at CR LF, LF
// or CR; a final line end gives no empty last line. Lengths are counted in
// the file's bytes (one character per byte); a line of more than
// LimiteLinha bytes throws LinhaLonga, and nothing beyond the limit is kept
// in memory.
class LeitorArquivoPedido
{
public:
    static constexpr qsizetype LimiteLinha = 64 * 1024;
    // Lines one order file may hold.
    static constexpr int LimiteLinhas = 100000;

    bool abrir(const QString &arquivo);                 // false when it cannot be read
    void abrir(std::unique_ptr<QIODevice> dispositivo); // an open device (tests, fuzzing)
    void fechar();
    bool aberto() const { return m_dev && m_dev->isOpen(); }

    bool voltarAoInicio();   // back to the first line; the read count restarts
    bool fim();              // at the end, or nothing more can be read
    // The next line into `linha`, counted and kept; false at the end (the
    // last line stays the one kept).
    bool lerLinha(QString &linha);
    // Lines of the file, counted up to LimiteLinhas + 1 (a longer file is not
    // read to its end); the reader goes back to the first one. -1 on error.
    int contarLinhas();

    int linhasLidas() const { return m_lidas; }
    QString ultimaLinha() const { return m_ultima; }

private:
    bool encher();
    bool proximaLinhaBruta(QByteArray &linha);

    std::unique_ptr<QIODevice> m_dev;
    QByteArray m_buf;
    qsizetype m_pos = 0;
    bool m_eof = false;
    bool m_falhou = false;
    int m_lidas = 0;
    QString m_ultima;
};

} // namespace orderimport
