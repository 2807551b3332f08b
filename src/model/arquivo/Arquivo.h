#pragma once

#include "model/arquivo/uDmArquivo.h"
#include "model/campo/ListaObjetos.h"
#include "model/common/EntidadeModelo.h"
#include "model/registro/Registro.h"

// The columns of ARQUIVO.
#define Q_ARQUIVO_COLUMNS(X)                        \
    X(CODARQUIVO, CodArquivo, Inteiro)              \
    X(CODLAYOUT, CodLayout, Inteiro)                \
    X(QUANTREGISTROS, QuantRegistros, Inteiro)      \
    X(MULTIPLO, Multiplo, Inteiro)                  \
    X(TIPOARQUIVO, TipoArquivo, Inteiro)            \
    X(TIPORETORNO, TipoRetorno, Inteiro)            \
    X(FORMATOARQUIVO, FormatoArquivo, Inteiro)      \
    X(DELETAR, Deletar, Inteiro)                    \
    X(NOMENCLATURA, Nomenclatura, Texto)            \
    X(OBSERVACOES, Observacoes, Texto)              \
    X(SEPARADORCAMPOS, SeparadorCampos, Texto)      \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// A file of a layout, owning its records. As a detection candidate its
// DELETAR is the rejection mark (0 still a candidate, 1 rejected). The class
// is also the cursor of the package's look-up.
class Arquivo : public model::ListaObjetos<Registro>, protected model::Tipos
{
    Q_MODEL_COLUMNS(Arquivo, "ARQUIVO", Q_ARQUIVO_COLUMNS)

public:
    Arquivo();

    // TIPOREGISTRO of the item record (REPETE 3) of an import tree.
    QString getTipoRegistroItem() const { return m_tipoRegistroItem; }
    void setTipoRegistroItem(const QString &tipo) { m_tipoRegistroItem = tipo; }

    // Look-ups: the row count with the first row copied; -1 on any error.
    int buscaArquivos(int tipoArquivo);
    int dadosArquivos(int codArquivo);
    int buscarArquivosLayout(int codLayout);
    // The current row into the object: its record number; 0 when the list
    // is not browsing or editing; -1 on an error.
    int dadosArquivo();
    int primeiro();
    int proximo();   // at the last row: stays there and copies it again

private:
    int buscar(const model::Parametros &parametros);

    QString m_tipoRegistroItem;
    TdmArquivo &m_dm;
};

// The load entity of ARQUIVO: one data-load line into TMP_ARQUIVO.
class IArquivo : public model::Entidade<IArquivo, criaDmArquivo>
{
    Q_MODEL_COLUMNS(IArquivo, "ARQUIVO", Q_ARQUIVO_COLUMNS)

public:
    IArquivo();
};
