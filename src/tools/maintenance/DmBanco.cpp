/*
 * Holds one database attachment and at most one working transaction on it. After conectarBanco,
 * executar opens the transaction when needed and later calls share it until commit or rollback
 * ends it. Connection errors are caught and shown as messages, while those of the transaction and
 * query methods reach the caller.
 */
#include "tools/maintenance/DmBanco.h"

#include "foundation/db/Statement.h"
#include "foundation/db/Transaction.h"
#include "foundation/utils/Messages.h"
#include "platform/Paths.h"
#include "tools/maintenance/ConfiguracaoIni.h"

namespace maintenance {

TdmBanco::TdmBanco() = default;

TdmBanco::~TdmBanco()
{
    m_transacao.reset();
}

bool TdmBanco::conectado() const
{
    return m_database.isAttached();
}

bool TdmBanco::conectarBanco(const Configuracao &configuracao)
{
    if (!configuracao.VerificaIni())
        return false;
    if (conectado()) {
        Utils::ExibeMsg(QStringLiteral("ERRO"), QStringLiteral("O banco de dados já está aberto!"), QString());
        return false;
    }
    try {
        m_database = db::Database::attach(platform::toNative(configuracao.DATABASE), configuracao.DBANAME,
                                          configuracao.DATABASEPASSWORD);
        return true;
    } catch (const std::exception &e) {
        // Puts back an empty database object after a failed attach.
        m_database = db::Database();
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Erro ao abrir banco de dados!\r\nMotivo: ") + QString::fromUtf8(e.what()),
                        QString());
        return false;
    }
}

bool TdmBanco::desconectarBanco()
{
    try {
        // The transaction depends on the attachment, so it is released before the detach.
        m_transacao.reset();
        if (conectado())
            m_database.detach();
        m_database = db::Database();
        return true;
    } catch (const std::exception &e) {
        Utils::ExibeMsg(QStringLiteral("ERRO"),
                        QStringLiteral("Erro ao fechar banco de dados!\r\nMotivo: ") + QString::fromUtf8(e.what()),
                        QString());
        return false;
    }
}

void TdmBanco::iniciarTransacao()
{
    // Any transaction still held is replaced, and the new one is constructed before the old one is
    // destroyed.
    m_transacao = std::make_unique<db::Transaction>(m_database, db::TransactionOptions::readCommitted(true));
}

void TdmBanco::commit()
{
    // If commit throws, the reset is not reached and the transaction is still held, so rollback
    // can act on it.
    if (m_transacao)
        m_transacao->commit();
    m_transacao.reset();
}

void TdmBanco::rollback()
{
    if (m_transacao && m_transacao->isActive())
        m_transacao->rollback();
    m_transacao.reset();
}

bool TdmBanco::emTransacao() const
{
    return m_transacao && m_transacao->isActive();
}

int TdmBanco::versaoBanco()
{
    // A separate read-only transaction leaves m_transacao untouched. A table without rows gives
    // version 0.
    db::Transaction t(m_database, db::TransactionOptions::readOnlyCommitted());
    db::Statement s(t, QStringLiteral("SELECT VERSAO FROM VERSAOFDB"));
    s.execute();
    const int versao = s.next() ? s.toInt(0) : 0;
    s.close();
    t.commit();
    return versao;
}

void TdmBanco::executar(const QString &sql)
{
    if (!emTransacao())
        iniciarTransacao();
    m_database.executeImmediate(sql, *m_transacao);
}

} // namespace maintenance
