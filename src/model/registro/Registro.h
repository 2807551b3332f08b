#pragma once

#include "model/campo/Campo.h"
#include "model/campo/ListaObjetos.h"
#include "model/common/EntidadeModelo.h"
#include "model/registro/uDmRegistro.h"

// The columns of REGISTRO that a record node holds.
#define Q_REGISTRO_COLUMNS(X)                   \
    X(TIPOREGISTRO, TipoRegistro, Texto)        \
    X(DESCRICAO, Descricao, Texto)              \
    X(XPATHZ8, XPathZ8, Texto)                  \
    X(XPATHCLI, XPathCli, Texto)                \
    X(OBSERVACOES, Observacoes, Texto)          \
    X(TAMANHOTOTAL, TamanhoTotal, Inteiro)      \
    X(QUANTCAMPOS, QuantCampos, Inteiro)        \
    X(CODREGISTRO, CodRegistro, Inteiro)        \
    X(CODARQUIVO, CodArquivo, Inteiro)          \
    X(REPETE, Repete, Inteiro)                  \
    X(DELETAR, Deletar, Inteiro)                \
    X(AGRUPAR, Agrupar, Inteiro)                \
    X(ORDENA, Ordena, Inteiro)                  \
    X(TAMANHOMINIMO, TamanhoMinimo, Inteiro)    \
    X(TAMANHOMAXIMO, TamanhoMaximo, Inteiro)

// A record (a kind of line) of a layout's file, owning its fields. The
// class is also the cursor of the package's look-up.
class Registro : public model::ListaObjetos<Campo>, protected model::Tipos
{
    Q_MODEL_COLUMNS(Registro, "REGISTRO", Q_REGISTRO_COLUMNS)

public:
    Registro();

    // The records of the layout's files of that type, in CODREGISTRO
    // order: the count with the first row copied; -1 on any error.
    int buscaRegistros(int codLayout, int tipoArquivo);
    // The same over every layout.
    int buscaRegistros(int tipoArquivo);
    // The current row into the object: its record number; 0 when the list
    // is not browsing or editing; -1 on an error.
    int dadosRegistro();
    int primeiro();
    int proximo();   // at the last row: stays there and copies it again

    // Of the current joined row.
    int getMinimo() const;
    int getCodLayout() const;
    int getQuantRegistros() const;
    int getTipoArquivo() const;

private:
    int buscar(const model::Parametros &parametros);
    int daLinha(const char *coluna) const;

    TdmRegistro &m_dm;
};

// The load entity of REGISTRO: one data-load line into TMP_REGISTRO.
class IRegistro : public model::Entidade<IRegistro, criaDmRegistro>
{
    Q_MODEL_COLUMNS(IRegistro, "REGISTRO", Q_REGISTRO_COLUMNS)

public:
    IRegistro();
};
