#pragma once

#include "model/campo/uDmCampo.h"
#include "model/common/EntidadeModelo.h"

// The columns of CAMPO that a field node holds (DATAATUALIZACAO is only loaded).
#define Q_CAMPO_COLUMNS(X)                            \
    X(CODCAMPO, CodCampo, Inteiro)                    \
    X(CODREGISTRO, CodRegistro, Inteiro)              \
    X(FORMATO, Formato, Inteiro)                      \
    X(POSICAOINICIAL, PosicaoInicial, Inteiro)        \
    X(TAMANHOTOTAL, TamanhoTotal, Inteiro)            \
    X(CASASDECIMAIS, CasasDecimais, Inteiro)          \
    X(TOTALIZADOR, Totalizador, Inteiro)              \
    X(SEQUENCIAL, Sequencial, Inteiro)                \
    X(ALINHAMENTO, Alinhamento, Inteiro)              \
    X(COMPLEMENTO, Complemento, Inteiro)              \
    X(CODRELACIONAMENTO, CodRelacionamento, Inteiro)  \
    X(DESCRICAO, Descricao, Texto)                    \
    X(CAMPOQUILLOTRA, CampoQuillotra, Texto)          \
    X(XPATHZ8, XPathZ8, Texto)                        \
    X(XPATHCLI, XPathCli, Texto)                      \
    X(SEPARADOR, Separador, Texto)                    \
    X(FORMATODATA, FormatoData, Texto)                \
    X(FORMATOHORA, FormatoHora, Texto)                \
    X(CONTEUDO, Conteudo, Texto)                      \
    X(OBSERVACOES, Observacoes, Texto)                \
    X(DELETAR, Deletar, Inteiro)                      \
    X(IGNORADO, Ignorado, Inteiro)

// A field of a record: where it is cut from a line, how it is checked and
// which order or item column receives it. In the import tree CONTEUDO holds
// the value read from the current line. The same class is the cursor of the
// package's look-up: a look-up copies the current row into the object.
class Campo : protected model::Tipos
{
    Q_MODEL_COLUMNS(Campo, "CAMPO", Q_CAMPO_COLUMNS)

public:
    Campo();

    // The fields of a record, in CODCAMPO order: the count with the first
    // row copied; -1 on any error.
    int buscaCampos(int codRegistro);
    // The current row into the object: its record number; 0 when the list
    // is not browsing or editing; -1 on an error.
    int dadosCampo();
    // First and next row, copied (only while browsing): the record number.
    // At the last row proximo stays there and copies it again.
    int primeiro();
    int proximo();
    int getMinimo() const;

private:
    TdmCampo &m_dm;
};

// The load entity of CAMPO: one data-load line into TMP_CAMPO.
class ICampo : public model::Entidade<ICampo, criaDmCampo>
{
    Q_MODEL_COLUMNS(ICampo, "CAMPO", Q_CAMPO_COLUMNS)

public:
    ICampo();
};
