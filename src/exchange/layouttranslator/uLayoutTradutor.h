#pragma once

#include "exchange/layouttranslator/uDmLayout.h"
#include "model/arquivo/Arquivo.h"
#include "model/campo/ListaObjetos.h"
#include "model/common/EntidadeModelo.h"

#include <QVariant>

// The columns of LAYOUT.
#define Q_LAYOUT_COLUMNS(X)                          \
    X(CODLAYOUT, CodLayout, Inteiro)                 \
    X(NOME, Nome, Texto)                             \
    X(VERSAO, Versao, Texto)                         \
    X(DATA, Data, Data)                              \
    X(FORNECEDOR, Fornecedor, Texto)                 \
    X(CONTATO, Contato, Texto)                       \
    X(OBSERVACOES, Observacoes, Texto)               \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// The load entity of LAYOUT: one data-load line into TMP_LAYOUT.
class ILayout : public model::Entidade<ILayout, CriaDmLayout>
{
    Q_MODEL_COLUMNS(ILayout, "LAYOUT", Q_LAYOUT_COLUMNS)

public:
    ILayout();
};

// A list of files: the candidates of a detection.
class TLayout : public model::ListaObjetos<Arquivo>
{
};

// A layout's header (code and name) and the list of layouts.
class eLayout
{
public:
    eLayout();
    // The header of that layout; CODLAYOUT 0 and NOME empty when it does not exist.
    explicit eLayout(int codLayout);

    int getCodLayout() const { return m_codLayout; }
    QString getNome() const { return m_nome; }

    // Reopens the list with the parameters last set: its row count.
    int quantidade();
    // Every layout by name: -1 when there is none, else the first into the
    // object and the count.
    int buscarLayouts();
    // First row into the object: its record number; 0 on an error.
    int primeiro();
    void dadosLayout();
    // The list as a data packet (every column, by NOME).
    void getData(QVariant &pacote);

private:
    int m_codLayout = 0;
    QString m_nome;
    TdmLayout &m_dm;
};
