/*
 * Joins a prefix and a number computed from a date. The prefix is the only shared state, guarded
 * by g_mutex, and is looked up anew for each result.
 */
#include "foundation/utils/Senha.h"

#include "foundation/utils/Erro.h"

#include <QMutex>
#include <QRegularExpression>

namespace Utils {

namespace {

constexpr char kVariavel[] = "QUILLOTRA_PREFIXO_SENHA";
constexpr char kPadrao[] = "pedidosfar";

QMutex g_mutex;
QString g_prefixo;

bool valido(const QString &prefixo)
{
    static const QRegularExpression dezLetras(QStringLiteral("^[a-z]{10}$"));
    return dezLetras.match(prefixo).hasMatch();
}

} // namespace

QString prefixoSenha()
{
    {
        QMutexLocker lock(&g_mutex);
        // The copy is made while the lock is still held.
        if (!g_prefixo.isEmpty())
            return g_prefixo;
    }
    const QString doAmbiente = qEnvironmentVariable(kVariavel);
    return valido(doAmbiente) ? doAmbiente : QString::fromLatin1(kPadrao);
}

void setPrefixoSenha(const QString &prefixo)
{
    // Checked before anything is stored, so a rejected prefix leaves the current one in force.
    if (!prefixo.isEmpty() && !valido(prefixo))
        throw Erro(QStringLiteral("O prefixo da senha deve ter dez letras minúsculas."));
    QMutexLocker lock(&g_mutex);
    g_prefixo = prefixo;
}

QString geraSenha(const QDate &data)
{
    const qint64 dia = data.day();
    const qint64 mes = data.month();
    const qint64 ano = data.year();
    // For 15 March 2024 the number is 3 * (15 + 2024) = 6117.
    return prefixoSenha() + QString::number(mes * (dia + ano));
}

QString geraSenha()
{
    return geraSenha(QDate::currentDate());
}

} // namespace Utils
