/*
 * The first draws choose a field layout and a format text, and the remaining bytes become an
 * in-memory order file. Its lines are counted, then read again one by one, and each is cut,
 * checked and converted, with a trap when a result is longer than its source allows. Finally the
 * line counts must agree and the characters read must fit in the bytes supplied.
 */
#include "exchange/orderimport/LeitorArquivoPedido.h"
#include "exchange/orderimport/RegrasArquivoPedido.h"

#include <QBuffer>

#include <fuzzer/FuzzedDataProvider.h>

#include <memory>

// An order file read line by line, each line cut into a field that is then
// checked and read as a date and a time, as the import does.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    orderimport::FormaCampo forma;
    // Negative positions are included, and 80 can lie past the end of a short line.
    const int posicao = in.ConsumeIntegralInRange<int>(-2, 80);
    forma.tamanhoTotal = in.ConsumeIntegralInRange<int>(0, 40);
    forma.alinhamento = in.ConsumeIntegralInRange<int>(0, 3);
    forma.complemento = in.ConsumeIntegralInRange<int>(0, 2);
    forma.casasDecimais = in.ConsumeIntegralInRange<int>(0, 2);
    const int formato = in.ConsumeIntegralInRange<int>(1, 2);
    const std::string letras = in.ConsumeRandomLengthString(12);
    // Has to be the last draw, since it takes all that is left.
    const std::string bytes = in.ConsumeRemainingBytesAsString();

    orderimport::LeitorArquivoPedido leitor;
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes.data(), qsizetype(bytes.size()));
    buffer->open(QIODevice::ReadOnly);
    // The reader takes ownership of the buffer, already opened; the local pointer is null from
    // here on.
    leitor.abrir(std::move(buffer));
    int contadas = -1;
    try {
        // A line that is too long ends the run here. The reading loop has no such catch, so the
        // same exception there would be a failure.
        contadas = leitor.contarLinhas();
    } catch (const orderimport::LinhaLonga &) {
        return 0;
    }
    const QString formatoTexto = QString::fromLatin1(letras.data(), qsizetype(letras.size()));
    qsizetype total = 0;
    int lidas = 0;
    QString linha;
    while (leitor.lerLinha(linha)) {
        ++lidas;
        total += linha.size();
        if (linha.size() > orderimport::LeitorArquivoPedido::LimiteLinha || linha.contains(u'\r') || linha.contains(u'\n'))
            __builtin_trap();
        const QString valor = orderimport::cortaCampo(linha, posicao, forma.tamanhoTotal);
        if (valor.size() > forma.tamanhoTotal)
            __builtin_trap();
        QString conteudo;
        // The length is only checked when the result is 0; the conversions below run on conteudo
        // whatever the result.
        if (orderimport::verificaValor(forma, valor, formato, conteudo) == 0 && conteudo.size() > valor.size())
            __builtin_trap();
        orderimport::montaData(formatoTexto, conteudo);
        orderimport::montaHora(formatoTexto, conteudo);
        orderimport::validarTamanho(int(linha.size()), posicao, forma.tamanhoTotal, int(valor.size()));
    }
    // Each line but the last needs at least one byte to end it: "AB", newline, "C" is 4 bytes, and
    // 3 characters plus 2 lines gives 5, just within 4 + 1.
    if (lidas != contadas || lidas != leitor.linhasLidas() || total + lidas > qsizetype(bytes.size()) + 1)
        __builtin_trap();
    return 0;
}
