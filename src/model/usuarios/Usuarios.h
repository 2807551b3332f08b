#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/usuarios/uDmUsuarios.h"

// A user of the installation. A valid user has NUMPROXPEDIDO > 0,
// CODLICENCA > 0 and REMOVIDO = 0; the first one the database returns is the
// installation's user, whose CODLICENCA is Utils::codLicenca.
class Usuario : public model::EntidadeModelo
{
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
    int getNumProxPedido() const { return m_numProxPedido; }
    // Reloads the first valid user and stores its NUMPROXPEDIDO + n (- 1):
    // 0; -1 when there is no valid user or on error.
    int atualizaProximoNumeropedido(int n);
    int decrementaProximoNumeroPedido();

    // CODLAYOUT and MASCARAARQUIVOPEDIDO of the first valid user; 0 and ""
    // when they are null or there is no user.
    void getLayoutMascara(int &codLayout, QString &mascara);
    void getData(QVariant &pacote);
    void setCurrentComponents();

    void setAtributo() override;
    void getAtributo() override;
    using model::EntidadeModelo::setAtributo;

    int getCodUsuario() const { return m_codUsuario; }
    void setCodUsuario(int v) { m_codUsuario = v; }
    QString getNomeUsuario() const { return m_nomeUsuario; }
    void setNomeUsuario(const QString &v) { m_nomeUsuario = v; }
    QString getSenha() const { return m_senha; }
    void setSenha(const QString &v) { m_senha = v; }
    int getTipoUsuario() const { return m_tipoUsuario; }
    void setTipoUsuario(int v) { m_tipoUsuario = v; }
    int getCodLicenca() const { return m_codLicenca; }
    void setCodLicenca(int v) { m_codLicenca = v; }
    void setNumProxPedido(int v) { m_numProxPedido = v; }
    QString getDiretorioPedido() const { return m_diretorioPedido; }
    void setDiretorioPedido(const QString &v) { m_diretorioPedido = v; }
    QString getDiretorioRetornos() const { return m_diretorioRetornos; }
    void setDiretorioRetornos(const QString &v) { m_diretorioRetornos = v; }
    QDateTime getDataAtualizacao() const { return m_dataAtualizacao; }
    void setDataAtualizacao(const QDateTime &v) { m_dataAtualizacao = v; }

private:
    int recarregaPrimeiro(int delta, bool fechaAntes);

    TdmUsuarios &m_dm;
    int m_codUsuario = -1;
    QString m_nomeUsuario;
    QString m_senha;
    int m_tipoUsuario = 0;
    int m_codLicenca = 0;
    int m_numProxPedido = 0;
    QString m_diretorioPedido;
    QString m_diretorioRetornos;
    QDateTime m_dataAtualizacao;

    static const model::Campo<Usuario> campos[];
};
