#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/usuarios/uDmUsuarios.h"

// The columns of USUARIO that the entity holds.
#define Q_USUARIO_COLUMNS(X)                           \
    X(CODUSUARIO, CodUsuario, Inteiro)                 \
    X(NOMEUSUARIO, NomeUsuario, Texto)                 \
    X(SENHA, Senha, Texto)                             \
    X(TIPOUSUARIO, TipoUsuario, Inteiro)               \
    X(CODLICENCA, CodLicenca, Inteiro)                 \
    X(NUMPROXPEDIDO, NumProxPedido, Inteiro)           \
    X(REMOVIDO, Removido, Inteiro)                     \
    X(DIRETORIOPEDIDO, DiretorioPedido, PastaDos)      \
    X(DIRETORIORETORNOS, DiretorioRetornos, PastaDos)  \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// A user of the installation. A valid user has NUMPROXPEDIDO > 0,
// CODLICENCA > 0 and REMOVIDO = 0; the first one the database returns is the
// installation's user, whose CODLICENCA is Utils::codLicenca. A user added
// here is a live one (REMOVIDO 0).
class Usuario : public model::Entidade<Usuario, CriaDmUsuarios>
{
    Q_MODEL_COLUMNS(Usuario, "USUARIO", Q_USUARIO_COLUMNS)

public:
    Usuario();                            // key -1
    explicit Usuario(int codUsuario);     // loads that user

    // Every valid user; the first goes into the object and sets
    // Utils::codLicenca. The count, 0 for none, -1 on error.
    int exibirUsuario();
    int quantidadeUsuario();
    // The valid user of that key into the object; the count.
    int dadosUsuario(int codUsuario);
    int adicionarUsuario();
    int removerUsuario();

    // The next order number, in memory only.
    int proximoNumeroPedido();
    void incrementaNumProxPedido();
    // Reloads the first valid user and stores its NUMPROXPEDIDO + n (- 1):
    // 0; -1 when there is no valid user or on error.
    int atualizaProximoNumeropedido(int n);
    int decrementaProximoNumeroPedido();
    // In the open transaction 999: locks the first valid user's row and loads
    // it, so its next order number is the stored one and no other terminal
    // takes it until the transaction ends. The user's key; -1 when there is
    // no valid user. A row another transaction holds raises db::Error.
    int reservaNumeroPedido();

    // CODLAYOUT and MASCARAARQUIVOPEDIDO of the first valid user; 0 and ""
    // when they are null or there is no user.
    void getLayoutMascara(int &codLayout, QString &mascara);
    void getData(QVariant &pacote);
    void setCurrentComponents();

private:
    int recarregaPrimeiro(int delta, bool fechaAntes);
};
