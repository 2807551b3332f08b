/*
 * Turns the numeric result of a communication run into a message, upload and download states,
 * success flags and two report files. Codes 0 to 19 pack both states as upload * 4 + download, and
 * the split and the predicates rest on that arithmetic; higher codes stand for connection and
 * server errors. Both writers gather these results as lines, encode them in one shared helper and
 * pass on the outcome of the atomic file write. A code's meaning is its position in the table, so
 * the table, the split and the predicates must change together.
 */
#include "exchange/resultcodes/USorvaneErr.h"

#include "core/Win1252.h"

#include <QDateTime>
#include <QStringList>

namespace USorvaneErr {

// Indexed by code. In the first twenty, each group of four shares an upload state, and the place
// in the group is the download state: received, error, none waiting, not checked. Code 14 is 3 * 4
// + 2, order stored and no returns. The five empty texts hold places 25 to 29, so that the next
// message stays at 30.
const char *const SE_ErrStr[SE_ErrCount] = {
    "Pedido enviado e retorno recebido",
    "Pedido enviado, erro no download dos retornos",
    "Pedido enviado e não haviam retornos",
    "Pedido enviado e o retorno não foi verificado",
    "Não havia pedido mas o retorno foi recebido",
    "Não havia pedido, erro no download dos retornos",
    "Não havia pedido e nem retorno",
    "Não havia pedido e o retorno não foi verificado",
    "Erro no upload de pedidos mas o retorno foi recebido",
    "Erro no upload de pedidos e erro no download dos retornos",
    "Erro no upload de pedidos e não haviam retornos",
    "Erro no upload de pedidos e o retorno não foi verificado",
    "Pedido armazenado e o retorno recebido",
    "Pedido armazenado, erro no download dos retornos",
    "Pedido armazenado e não haviam retornos",
    "Pedido armazenado e o retorno não foi verificado",
    "Pedido não enviado e retorno recebido",
    "Pedido não enviado, erro no download dos retornos",
    "Pedido não enviado e não haviam retornos",
    "Pedido não enviado e o retorno não foi verificado",
    "Sem tom de discagem, sem modem, sem configuração de dial-up ou sem pilha PPP",
    "Telefone ocupado na última tentativa de discagem",
    "Timeout durante processo de negociação do protocolo ou autenticação",
    "Queda de portadora antes da negociação ou autenticação do protocolo",
    "Login ou senha inválido na autenticação do protocolo de enlace",
    "", "", "", "", "",
    "Não foi possível alocar um socket, falta de recursos no cliente",
    "Rota inválida, endereço inválido ou servidor não responde",
    "Timeout durante processo de negociação do protocolo ou autenticação",
    "Conexão de transporte foi interrompida",
    "Conexão de transporte foi interrompida",
    "Conexão de transporte foi interrompida",
    "Conexão de transporte foi interrompida",
    "Conexão de transporte foi interrompida",
    "Conexão de transporte foi interrompida",
    "Conexão de transporte foi interrompida",
    "O servidor SorvaneNet está bloqueado para acesso",
    "Usuário bloqueado para acesso ao Sorvane",
    "Acesso além do horário permitido",
    "Timeout aguardando resposta do Sorvane servidor",
    "Login ou senha inválido na autenticação do Sorvane servidor",
    "Sorvane servidor não tem conexão com o banco de dados",
    "O Sorvane servidor interrompeu a conexão por algum motivo e solicita que o cliente faça uma "
    "reconexão imediatamente. (Atualização de versão)",
    "Login duplicado - o usuário já está logado no servidor",
    "Limite de usuários logados no servidor foi atingido - o cliente deverá tentar novamente em alguns minutos",
    "Versão do programa cliente insuficiente para acesso",
};

QString GetSorvaneErrorCodeStr(int code, MessageTable table)
{
    // The client's table differs in two ways only: its own text for 40 and nothing above 45.
    // Negative codes fall through to the common range test.
    if (table == MessageTable::Client) {
        if (code == 40)
            return QStringLiteral("Servidor Sorvane está fora do ar para manutenção");
        if (code > 45)
            return {};
    }
    if (code < 0 || code >= SE_ErrCount)
        return {};
    return QString::fromUtf8(SE_ErrStr[code]);
}

void SplitSorvaneErrorCode(int code, int &upload, int &download)
{
    // Code 9 splits into upload 2 and download 1. Codes outside 0..19 get 4 and 3, the same pair
    // as code 19, so the pair alone does not reveal a connection error.
    if (code >= 0 && code <= 19) {
        upload = code / 4;
        download = code % 4;
    } else {
        upload = 4;
        download = 3;
    }
}

bool SorvaneUploadOk(int code)
{
    // Upload states 0 (sent) and 3 (stored) count as success; having no order to send does not.
    return (code >= 0 && code <= 3) || (code >= 12 && code <= 15);
}

bool SorvaneDownloadOk(int code)
{
    // Remainder 0 is returns received and 2 is none waiting. The range test is needed because 20
    // and -4 also leave remainder 0.
    return code >= 0 && code <= 19 && (code % 4 == 0 || code % 4 == 2);
}

bool SorvaneConnectionOk(int code)
{
    // Bits 0, 2, 4, 6, 12, 14, 16 and 18 of the mask are set: the codes SorvaneDownloadOk accepts,
    // less 8 and 10, where the upload failed. As unsigned, a negative code becomes a large number
    // and fails the test that also keeps the shift below 32.
    const auto u = static_cast<quint32>(code);
    return u <= 31 && ((0x00055055u >> u) & 1u) != 0;
}

namespace {

QByteArray crlfJoin(const QStringList &lines)
{
    QByteArray out;
    // The last line gets its CR LF too, and an empty text still takes a line, so a code without a
    // message does not shift the lines after it.
    for (const QString &l : lines) {
        out += core::toWin1252(l);
        out += "\r\n";
    }
    return out;
}

QString flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

bool WriteExitCodeFile(int code, const QString &fileName, MessageTable table)
{
    int up = 0, down = 0;
    SplitSorvaneErrorCode(code, up, down);
    // The position of a line is its meaning, so the order must stay. Code 14 writes 14, its
    // message, 3, 2, 1, 1, 1 and the local time.
    const QStringList lines{
        QString::number(code),
        GetSorvaneErrorCodeStr(code, table),
        QString::number(up),
        QString::number(down),
        flag(SorvaneUploadOk(code)),
        flag(SorvaneDownloadOk(code)),
        flag(SorvaneConnectionOk(code)),
        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
    };
    return core::writeFileAtomic(fileName, crlfJoin(lines));
}

bool WriteExitCodeHTML(int code, const QString &fileName, const QString &extra, MessageTable table)
{
    // The extra text goes in as it stands, so markup in it takes effect.
    const QStringList lines{
        QStringLiteral("<html>"),
        QStringLiteral("<title>Ferrolo Windows 32 - Retornos</title>"),
        QStringLiteral("<body bgcolor=#D4D0C8 STYLE=\"border-width: 0px; margin-top: 1pt; margin-bottom: 1pt; "
                       "margin-left: 3pt; margin-right: 1pt; font-family: Tahoma; font-size: 9pt\">"),
        QStringLiteral("<h3>Código de Retorno Padrão</h3>"),
        SorvaneUploadOk(code) ? QStringLiteral("O envio de arquivos foi bem sucedido<br>")
                              : QStringLiteral("Nenhum arquivo foi enviado (não havia ou ocorreu erro)<br>"),
        SorvaneDownloadOk(code) ? QStringLiteral("O recebimento dos retornos foi bem sucedido<p>")
                                : QStringLiteral("Nenhum retorno foi recebido (não havia ou ocorreu erro)<p>"),
        QStringLiteral("Código de retorno do servidor: <b>") + QString::number(code) + QStringLiteral("</b><br>"),
        QStringLiteral("Mensagem referente ao código de retorno: <b>") + GetSorvaneErrorCodeStr(code, table)
            + QStringLiteral("</b>"),
        extra,
        QStringLiteral("</body></html>"),
    };
    return core::writeFileAtomic(fileName, crlfJoin(lines));
}

} // namespace USorvaneErr
