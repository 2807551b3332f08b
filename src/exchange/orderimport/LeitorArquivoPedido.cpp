/*
 * Reads a device in 64 KB blocks into one buffer and hands out lines cut from it. lerLinha and
 * contarLinhas both draw on proximaLinhaBruta, which calls encher whenever the buffered bytes run
 * out. m_pos marks the first unread byte, and m_lidas must grow by one per line taken, because the
 * line number in LinhaLonga is derived from it. A read error looks like the end of the data to
 * callers of fim and lerLinha; contarLinhas tells them apart through m_falhou.
 */
#include "exchange/orderimport/LeitorArquivoPedido.h"

#include "core/Win1252.h"

#include <QFile>

namespace orderimport {

namespace {
constexpr qint64 Bloco = 1 << 16;
}

LinhaLonga::LinhaLonga(int linha)
    : std::runtime_error("order file line too long")
    , m_linha(linha)
{
}

bool LeitorArquivoPedido::abrir(const QString &arquivo)
{
    fechar();
    auto f = std::make_unique<QFile>(arquivo);
    if (!f->open(QIODevice::ReadOnly))
        return false;
    m_dev = std::move(f);
    return true;
}

void LeitorArquivoPedido::abrir(std::unique_ptr<QIODevice> dispositivo)
{
    fechar();
    m_dev = std::move(dispositivo);
}

void LeitorArquivoPedido::fechar()
{
    m_dev.reset();
    m_buf.clear();
    m_pos = 0;
    m_eof = false;
    m_falhou = false;
    m_lidas = 0;
}

bool LeitorArquivoPedido::voltarAoInicio()
{
    m_buf.clear();
    m_pos = 0;
    m_eof = false;
    m_lidas = 0;
    m_falhou = !m_dev || !m_dev->isOpen() || !m_dev->seek(0);
    return !m_falhou;
}

// Drops the bytes before m_pos and moves m_pos to 0, so an index into m_buf held across this call
// is stale; callers keep offsets relative to m_pos instead.
bool LeitorArquivoPedido::encher()
{
    if (m_eof || m_falhou || !m_dev)
        return false;
    if (m_pos > 0) {
        m_buf.remove(0, m_pos);
        m_pos = 0;
    }
    const qsizetype antes = m_buf.size();
    m_buf.resize(antes + Bloco);
    const qint64 n = m_dev->read(m_buf.data() + antes, Bloco);
    // A failed read gives -1; it counts as 0 here, so the unfilled block is cut off and the
    // earlier bytes stay.
    m_buf.resize(antes + qMax<qint64>(n, 0));
    if (n < 0)
        m_falhou = true;
    else if (n == 0)
        m_eof = true;
    return n > 0;
}

bool LeitorArquivoPedido::fim()
{
    while (m_pos >= m_buf.size()) {
        if (!encher())
            return true;
    }
    return false;
}

bool LeitorArquivoPedido::proximaLinhaBruta(QByteArray &linha)
{
    if (fim())
        return false;
    qsizetype olhado = m_pos;
    for (;;) {
        qsizetype i = olhado;
        const qsizetype n = m_buf.size();
        while (i < n && m_buf[i] != '\n' && m_buf[i] != '\r')
            ++i;
        // Tested before each refill, which bounds the buffer: 65536 bytes pass, 65537 throw.
        if (i - m_pos > LimiteLinha)
            throw LinhaLonga(m_lidas + 1);
        if (i < n) {
            linha = m_buf.mid(m_pos, i - m_pos);
            if (m_buf[i] == '\r') {
                // CR LF is one line end, also when LF is in the next block.
                if (i + 1 >= m_buf.size()) {
                    // With "AB\r" ending the buffer, rel is 2; if the next block starts with LF, i
                    // becomes 3 and m_pos 4, so no false empty line follows.
                    const qsizetype rel = i - m_pos;
                    encher();
                    i = m_pos + rel;
                }
                if (i + 1 < m_buf.size() && m_buf[i + 1] == '\n')
                    ++i;
            }
            m_pos = i + 1;
            return true;
        }
        const qsizetype rel = i - m_pos;
        if (!encher()) {
            linha = m_buf.mid(m_pos);
            m_pos = m_buf.size();
            return true;
        }
        // Resumes after the bytes already searched, so a long line is not scanned again.
        olhado = m_pos + rel;
    }
}

bool LeitorArquivoPedido::lerLinha(QString &linha)
{
    QByteArray bruta;
    if (!proximaLinhaBruta(bruta))
        return false;
    m_ultima = core::fromWin1252(bruta);
    ++m_lidas;
    linha = m_ultima;
    return true;
}

int LeitorArquivoPedido::contarLinhas()
{
    if (!voltarAoInicio())
        return -1;
    int total = 0;
    QByteArray bruta;
    while (total <= LimiteLinhas && proximaLinhaBruta(bruta)) {
        ++total;
        ++m_lidas;
    }
    // Saved first, since voltarAoInicio overwrites m_falhou and would hide a read error that cut
    // the count short.
    const bool falhou = m_falhou;
    if (!voltarAoInicio() || falhou)
        return -1;
    return total;
}

} // namespace orderimport
