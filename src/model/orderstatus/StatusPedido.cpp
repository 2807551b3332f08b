/*
 * Looks up order statuses by code, lists them, and adds the installation's own codes where they
 * are missing. The look-up, the full list and the write buffer are separate data sets of one
 * module, so listing does not disturb the buffer's contents. The entity is normally bound to the
 * look-up; criaStatusDefault binds it to the buffer just for applying and restores it on the way
 * out.
 */
#include "model/orderstatus/StatusPedido.h"

#include "foundation/connection/Erro.h"
#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_OrderStatus", "z8VERSAO=1.30.2.11")

namespace {

// The installation's own statuses.
const struct
{
    int codigo;
    const char *descricao;
} locais[] = {
    {101, "Abaixo valor mínimo"},
    {102, "Acima valor máximo"},
    {103, "Abaixo da qtde. mínima"},
    {104, "Acima da qtde. máxima"},
};

} // namespace

StatusPedido::StatusPedido()
{
    m_CodStatusPedido = -1;
    setImportacao(m_dm.sqlStatusPedidoImportacao, "STATUSPEDIDO");
    usar(m_dm.sqlStatusPedido);
}

int StatusPedido::recuperaCodigoStatus(int codigo)
{
    const int linhas = entity::capturando("StatusPedido::recuperaCodigoStatus", [&] {
        return pesquisar(m_dm.sqlStatusPedido, {{"P_CODSTATUSPEDIDO", codigo}}) > 0 ? 1 : 0;
    });
    // Stands after the capturing call, which has already turned an error into a return value, so
    // the set is closed on failure too. A dadosStatusPedido() that follows finds it closed and
    // gives 0.
    m_dm.sqlStatusPedido.cds.close();
    return linhas;
}

int StatusPedido::dadosStatusPedido()
{
    return entity::capturando("StatusPedido::dadosStatusPedido", [&] {
        return registroAtual(m_dm.sqlStatusPedido) > 0 ? 1 : 0;
    });
}

int StatusPedido::getTodosStatusPedidos()
{
    return entity::capturando("StatusPedido::getTodosStatusPedidos", [&] {
        fechaClientDataSetsAtivos(&m_dm);
        return model::abrir(m_dm.qryTodosStatusPedido);
    });
}

void StatusPedido::getData(QVariant &pacote)
{
    pacote = model::pacote(m_dm.qryTodosStatusPedido);
}

int StatusPedido::criaStatusDefault()
{
    ds::DataSet &cds = m_dm.qryDefault.cds;
    // cdsDefault is closed again and the status look-up made current on every exit.
    struct Fecha
    {
        StatusPedido &s;
        ~Fecha()
        {
            s.m_dm.qryDefault.cds.close();
            s.usar(s.m_dm.sqlStatusPedido);
        }
    } fecha{*this};

    model::abrir(m_dm.qryDefault);
    const QDateTime semData(QDate(1900, 1, 1), QTime(0, 0));
    bool novos = false;
    for (const auto &s : locais) {
        // Makes repeated runs harmless to existing rows: with 101 and 103 present, just 102 and
        // 104 are appended.
        if (cds.locate(QStringLiteral("CODSTATUSPEDIDO"), ds::Value(qint64(s.codigo))))
            continue;
        entity::editando(cds, [&] {
            cds.append();
            cds.fieldByName(QStringLiteral("CODSTATUSPEDIDO")).setInteger(s.codigo);
            cds.fieldByName(QStringLiteral("DESCRICAO")).setString(QString::fromUtf8(s.descricao));
            cds.fieldByName(QStringLiteral("DATAATUALIZACAO")).setDateTime(semData);
            cds.post();
        });
        novos = true;
    }
    if (novos) {
        // The buffer has to be the current data set before applying, since the constructor bound
        // the look-up instead.
        usar(m_dm.qryDefault);
        aplicarAlteracoes();
    }
    return 0;
}

QList<QPair<QString, ds::DataSet *>> StatusPedido::getListDataSourceProgramas()
{
    return m_dm.listaDataSource();
}
