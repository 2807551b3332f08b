#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/company/uDmCompany.h"

// The columns of COMPANY.
#define Q_COMPANY_COLUMNS(X)                       \
    X(CODCOMPANY, CodCompany, Inteiro)             \
    X(COMPANY, Company, Texto)                     \
    X(NUMCONTRATO, NumContrato, Texto)             \
    X(RAZAOSOCIAL, RazaoSocial, Texto)             \
    X(ENDERECO, Endereco, Texto)                   \
    X(BAIRRO, Bairro, Texto)                       \
    X(CIDADE, Cidade, Texto)                       \
    X(UF, Uf, Texto)                               \
    X(CEP, Cep, Texto)                             \
    X(CNPJ, Cnpj, Texto)                           \
    X(INSCRICAOESTADUAL, InscricaoEstadual, Texto) \
    X(PREFIX, Prefix, Texto)                       \
    X(DOMAIN, Domain, Texto)                       \
    X(LOGO, Logo, Texto)                           \
    X(BLOCK, Block, Inteiro)                       \
    X(NOSPY, NoSpy, Inteiro)                       \
    X(ANEXO, Anexo, Inteiro)                       \
    X(HASH, Hash, Texto)                           \
    X(PREFIXUSER, PrefixUser, Texto)               \
    X(CODSIZE, CodSize, Inteiro)                   \
    X(INTERFACE, Interface, Dinheiro)              \
    X(MESTRE, Mestre, Dinheiro)                    \
    X(USERCELULAR, UserCelular, Dinheiro)          \
    X(USERDIAL, UserDial, Dinheiro)                \
    X(USERDIALMINUTO, UserDialMinuto, Dinheiro)    \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// A distributor account row. Its columns are stored and returned as loaded;
// this system interprets none of BLOCK, NOSPY, HASH or the five decimals.
class Company : public model::Entidade<Company, CriaDmCompany>
{
    Q_MODEL_COLUMNS(Company, "COMPANY", Q_COMPANY_COLUMNS)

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
};

// The load side of COMPANY: what the load driver constructs for its file.
class ICompany : public model::EntidadeModelo
{
public:
    ICompany();
};
