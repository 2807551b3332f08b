#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/programas/uDmProgramas.h"

// The columns of PROGRAMA that the entity holds.
#define Q_PROGRAMA_COLUMNS(X)                     \
    X(CODPROGRAMA, CodPrograma, Inteiro)          \
    X(CODLAYOUT, CodLayout, Inteiro)              \
    X(CODCOMPANY, CodCompany, Inteiro)            \
    X(DESCRICAO, Descricao, Texto)                \
    X(DIRPEDIDO, DirPedido, PastaDos)             \
    X(DIRTABELA, DirTabela, PastaDos)             \
    X(DIRRESPOSTA, DirResposta, PastaDos)         \
    X(ARQPEDIDO, ArqPedido, Texto)                \
    X(ARQTABELA, ArqTabela, Texto)                \
    X(ARQRESPOSTA, ArqResposta, Texto)            \
    X(DATAATUALIZACAO, DataAtualizacao, DataHora)

// An external pharmacy program whose files the system exchanges. Its
// folders are held with "\" separators.
class Programa : public model::Entidade<Programa, CriaDmProgramas>
{
    Q_MODEL_COLUMNS(Programa, "PROGRAMA", Q_PROGRAMA_COLUMNS)

public:
    Programa();                          // key -1
    explicit Programa(int codPrograma);  // loads that program

    // Every program; the first goes into the object. The count.
    int listarProgramas();
    // The program of that key into the object; the count.
    int dadosPrograma(int codPrograma);
    // Rows of the open list; 0 when it is closed.
    int quantidade();
    void getData(QVariant &pacote);
    // 0, also while cdsPrograma is being edited or inserted (nothing done); -1 on error.
    int adicionarPrograma();
    // The change log of cdsPrograma through dspPrograma: the refused changes.
    int applyUpdatecdsPrograma();
};
