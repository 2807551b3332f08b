#include "model/usuarios/Usuarios.h"

#include "foundation/utils/Files.h"
#include "foundation/utils/Globals.h"
#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_Usuarios", "z8VERSAO=1.30.2.11")

const model::Campo<Usuario> Usuario::campos[] = {
    {"CODUSUARIO", &Usuario::m_codUsuario},
    {"NOMEUSUARIO", &Usuario::m_nomeUsuario},
    {"SENHA", &Usuario::m_senha},
    {"TIPOUSUARIO", &Usuario::m_tipoUsuario},
    {"CODLICENCA", &Usuario::m_codLicenca},
    {"NUMPROXPEDIDO", &Usuario::m_numProxPedido},
    {"DIRETORIOPEDIDO", &Usuario::m_diretorioPedido},
    {"DIRETORIORETORNOS", &Usuario::m_diretorioRetornos},
    {"DATAATUALIZACAO", &Usuario::m_dataAtualizacao},
};

Usuario::Usuario()
    : model::EntidadeModelo(CriaDmUsuarios())
    , m_dm(CriaDmUsuarios())
{
    setImportacao(m_dm.qryUsuarioImportacao, "USUARIO");
    usar(m_dm.sqlUsuario);
}

Usuario::Usuario(int codUsuario)
    : Usuario()
{
    dadosUsuario(codUsuario);
}

void Usuario::setAtributo()
{
    ds::DataSet &cds = *getCurrentCds();
    model::gravarRegistro<Usuario>(*this, cds, campos);
    // A user added here is a live one.
    const int removido = cds.fieldIndex(QStringLiteral("REMOVIDO"));
    if (removido >= 0 && cds.field(removido).isNull())
        cds.field(removido).setInteger(0);
}

void Usuario::getAtributo()
{
    model::lerRegistro<Usuario>(*this, getCurrentCds()->current(), campos);
    m_diretorioPedido = Utils::ConvertUnixFn2Dos(m_diretorioPedido);
    m_diretorioRetornos = Utils::ConvertUnixFn2Dos(m_diretorioRetornos);
}

int Usuario::exibirUsuario()
{
    return model::capturando([&] {
        const int linhas = pesquisar(m_dm.sqlUsuario, {{"P_TODOS", model::Sim}});
        if (linhas > 0)
            Utils::codLicenca = m_codLicenca;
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
    return removerEm(m_dm.sqlUsuario, {"P_CODUSUARIO", m_codUsuario});
}

int Usuario::proximoNumeroPedido()
{
    return ++m_numProxPedido;
}

void Usuario::incrementaNumProxPedido()
{
    ++m_numProxPedido;
}

int Usuario::recarregaPrimeiro(int delta, bool fechaAntes)
{
    return model::capturando([&] {
        if (exibirUsuario() <= 0)
            return -1;
        if (fechaAntes)
            fechaClientDataSetsAtivos(&m_dm);
        m_dm.qryUpdateNumPedido.executar({{"P_NUMPROXPEDIDO", m_numProxPedido + delta}, {"P_CODUSUARIO", m_codUsuario}});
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

void Usuario::getLayoutMascara(int &codLayout, QString &mascara)
{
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
