#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/company/uDmCompany.h"

// A distributor account row. Its columns are stored and returned as loaded;
// this system interprets none of BLOCK, NOSPY, HASH or the five decimals.
class Company : public model::EntidadeModelo
{
public:
    Company();   // key -1

    // The row of that key into the object: the count, -1 on error.
    int recuperarCompany(int codCompany);
    // Current row into the object: its record number.
    int dadosCompany();
    // 0, also while cdsCompany is being edited or inserted (nothing done); -1 on error.
    int adicionarCompany();
    // The object's fields into the row of its key: the count (0: nothing saved), -1 on error.
    int atualizarCompany();
    // 0, also when there is no such row; -1 on error.
    int removerCompany(int codCompany);
    // The module's data sources: (component name, data set).
    QList<QPair<QString, ds::DataSet *>> getListDataSourceCompany();
    // The change log of cdsCompany through dspCompany: the refused changes.
    int applyUpdate();

    void setAtributo() override;
    void getAtributo() override;
    using model::EntidadeModelo::setAtributo;

    int getCodCompany() const { return m_codCompany; }
    void setCodCompany(int v) { m_codCompany = v; }
    QString getCompany() const { return m_company; }
    void setCompany(const QString &v) { m_company = v; }
    QString getNumContrato() const { return m_numContrato; }
    void setNumContrato(const QString &v) { m_numContrato = v; }
    QString getRazaoSocial() const { return m_razaoSocial; }
    void setRazaoSocial(const QString &v) { m_razaoSocial = v; }
    QString getEndereco() const { return m_endereco; }
    void setEndereco(const QString &v) { m_endereco = v; }
    QString getBairro() const { return m_bairro; }
    void setBairro(const QString &v) { m_bairro = v; }
    QString getCidade() const { return m_cidade; }
    void setCidade(const QString &v) { m_cidade = v; }
    QString getUf() const { return m_uf; }
    void setUf(const QString &v) { m_uf = v; }
    QString getCep() const { return m_cep; }
    void setCep(const QString &v) { m_cep = v; }
    QString getCnpj() const { return m_cnpj; }
    void setCnpj(const QString &v) { m_cnpj = v; }
    QString getInscricaoEstadual() const { return m_inscricaoEstadual; }
    void setInscricaoEstadual(const QString &v) { m_inscricaoEstadual = v; }
    QString getPrefix() const { return m_prefix; }
    void setPrefix(const QString &v) { m_prefix = v; }
    QString getDomain() const { return m_domain; }
    void setDomain(const QString &v) { m_domain = v; }
    QString getLogo() const { return m_logo; }
    void setLogo(const QString &v) { m_logo = v; }
    int getBlock() const { return m_block; }
    void setBlock(int v) { m_block = v; }
    int getNoSpy() const { return m_noSpy; }
    void setNoSpy(int v) { m_noSpy = v; }
    int getAnexo() const { return m_anexo; }
    void setAnexo(int v) { m_anexo = v; }
    QString getHash() const { return m_hash; }
    void setHash(const QString &v) { m_hash = v; }
    QString getPrefixUser() const { return m_prefixUser; }
    void setPrefixUser(const QString &v) { m_prefixUser = v; }
    int getCodSize() const { return m_codSize; }
    void setCodSize(int v) { m_codSize = v; }
    core::Money getInterface() const { return m_interface; }
    void setInterface(core::Money v) { m_interface = v; }
    core::Money getMestre() const { return m_mestre; }
    void setMestre(core::Money v) { m_mestre = v; }
    core::Money getUserCelular() const { return m_userCelular; }
    void setUserCelular(core::Money v) { m_userCelular = v; }
    core::Money getUserDial() const { return m_userDial; }
    void setUserDial(core::Money v) { m_userDial = v; }
    core::Money getUserDialMinuto() const { return m_userDialMinuto; }
    void setUserDialMinuto(core::Money v) { m_userDialMinuto = v; }
    QDateTime getDataAtualizacao() const { return m_dataAtualizacao; }
    void setDataAtualizacao(const QDateTime &v) { m_dataAtualizacao = v; }

private:
    TdmCompany &m_dm;
    int m_codCompany = -1;
    QString m_company;
    QString m_numContrato;
    QString m_razaoSocial;
    QString m_endereco;
    QString m_bairro;
    QString m_cidade;
    QString m_uf;
    QString m_cep;
    QString m_cnpj;
    QString m_inscricaoEstadual;
    QString m_prefix;
    QString m_domain;
    QString m_logo;
    int m_block = 0;
    int m_noSpy = 0;
    int m_anexo = 0;
    QString m_hash;
    QString m_prefixUser;
    int m_codSize = 0;
    core::Money m_interface;
    core::Money m_mestre;
    core::Money m_userCelular;
    core::Money m_userDial;
    core::Money m_userDialMinuto;
    QDateTime m_dataAtualizacao;

    static const model::Campo<Company> campos[];
};

// The load side of COMPANY: what the load driver constructs for its file.
class ICompany : public model::EntidadeModelo
{
public:
    ICompany();
};
