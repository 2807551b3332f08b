/*
 * Loads rows of USUARIO into the object through the statements of m_dm and writes the order number
 * back. The single-user and all-user searches share sqlUsuario, so the object holds the row read
 * last, and key -1 stands for none loaded. proximoNumeroPedido and incrementaNumProxPedido change
 * only the number in memory; recarregaPrimeiro reads the row again before it stores, so such
 * increments do not reach the table through it.
 */
#include "model/usuarios/Usuarios.h"

#include "foundation/utils/Globals.h"
#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_Usuarios", "z8VERSAO=1.30.2.11")

Usuario::Usuario()
{
    m_CodUsuario = -1;
    setImportacao(m_dm.qryUsuarioImportacao, "USUARIO");
    usar(m_dm.sqlUsuario);
}

Usuario::Usuario(int codUsuario)
    : Usuario()
{
    dadosUsuario(codUsuario);
}

int Usuario::exibirUsuario()
{
    return entity::capturando("Usuario::exibirUsuario", [&] {
        const int linhas = pesquisar(m_dm.sqlUsuario, {{"P_TODOS", model::Sim}});
        // With no valid user, the licence already in Utils::codLicenca stays as it was.
        if (linhas > 0)
            Utils::codLicenca = m_CodLicenca;
        return linhas;
    });
}

int Usuario::quantidadeUsuario()
{
    return exibirUsuario();
}

int Usuario::dadosUsuario(int codUsuario)
{
    return pesquisar(m_dm.sqlUsuario, {{"P_CODUSUARIO", codUsuario}});
}

int Usuario::adicionarUsuario()
{
    return adicionarEm(m_dm.sqlUsuario);
}

int Usuario::removerUsuario()
{
    return removerEm(m_dm.sqlUsuario, {"P_CODUSUARIO", m_CodUsuario});
}

int Usuario::proximoNumeroPedido()
{
    return ++m_NumProxPedido;
}

void Usuario::incrementaNumProxPedido()
{
    ++m_NumProxPedido;
}

// The reload makes the stored number the base of the sum: with 120 in the row, 125 in memory and
// delta 1, the update stores 121, not 126.
int Usuario::recarregaPrimeiro(int delta, bool fechaAntes)
{
    return entity::capturando("Usuario::recarregaPrimeiro", [&] {
        if (exibirUsuario() <= 0)
            return -1;
        if (fechaAntes)
            fechaClientDataSetsAtivos(&m_dm);
        m_dm.qryUpdateNumPedido.executar({{"P_NUMPROXPEDIDO", m_NumProxPedido + delta}, {"P_CODUSUARIO", m_CodUsuario}});
        if (!fechaAntes)
            fechaClientDataSetsAtivos(&m_dm);
        return 0;
    });
}

int Usuario::atualizaProximoNumeropedido(int n)
{
    return recarregaPrimeiro(n, true);
}

int Usuario::decrementaProximoNumeroPedido()
{
    return recarregaPrimeiro(-1, false);
}

int Usuario::reservaNumeroPedido()
{
    // This read only finds which row to lock; its order number is not relied on. exibirUsuario
    // would turn an error into -1, which the caller could not tell from having no valid user.
    if (pesquisar(m_dm.sqlUsuario, {{"P_TODOS", model::Sim}}) <= 0)
        return -1;
    const int codigo = m_CodUsuario;
    m_dm.qryBloqueiaUsuario.executar({{"P_CODUSUARIO", codigo}});
    // Read again under the lock: another terminal may have stored a number
    // between the first read and the lock.
    if (dadosUsuario(codigo) <= 0)
        return -1;
    Utils::codLicenca = m_CodLicenca;
    return codigo;
}

void Usuario::getLayoutMascara(int &codLayout, QString &mascara)
{
    // Cleared first, so the caller's old values do not survive when no row comes back.
    codLayout = 0;
    mascara.clear();
    const model::Triplo &t = m_dm.qryUsuarioImportacaoRapida;
    if (model::abrir(t) > 0) {
        const ds::Row r = t.cds.current();
        codLayout = r.asInteger(QStringLiteral("CODLAYOUT"));
        mascara = r.asString(QStringLiteral("MASCARAARQUIVOPEDIDO"));
    }
}

void Usuario::getData(QVariant &pacote)
{
    pacote = model::pacote(m_dm.sqlUsuario);
}

void Usuario::setCurrentComponents()
{
    setCurrentDm(&m_dm);
    usar(m_dm.sqlUsuario);
}
