#pragma once

#include "model/common/EntidadeModelo.h"
#include "model/programas/uDmProgramas.h"

// An external pharmacy program whose files the system exchanges. Its
// folders are held with "\" separators.
class Programa : public model::EntidadeModelo
{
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

    void setAtributo() override;
    void getAtributo() override;
    using model::EntidadeModelo::setAtributo;

    int getCodPrograma() const { return m_codPrograma; }
    void setCodPrograma(int v) { m_codPrograma = v; }
    int getCodLayout() const { return m_codLayout; }
    void setCodLayout(int v) { m_codLayout = v; }
    int getCodCompany() const { return m_codCompany; }
    void setCodCompany(int v) { m_codCompany = v; }
    QString getDescricao() const { return m_descricao; }
    void setDescricao(const QString &v) { m_descricao = v; }
    QString getDirPedido() const { return m_dirPedido; }
    void setDirPedido(const QString &v) { m_dirPedido = v; }
    QString getDirTabela() const { return m_dirTabela; }
    void setDirTabela(const QString &v) { m_dirTabela = v; }
    QString getDirResposta() const { return m_dirResposta; }
    void setDirResposta(const QString &v) { m_dirResposta = v; }
    QString getArqPedido() const { return m_arqPedido; }
    void setArqPedido(const QString &v) { m_arqPedido = v; }
    QString getArqTabela() const { return m_arqTabela; }
    void setArqTabela(const QString &v) { m_arqTabela = v; }
    QString getArqResposta() const { return m_arqResposta; }
    void setArqResposta(const QString &v) { m_arqResposta = v; }
    QDateTime getDataAtualizacao() const { return m_dataAtualizacao; }
    void setDataAtualizacao(const QDateTime &v) { m_dataAtualizacao = v; }

private:
    TdmProgramas &m_dm;
    int m_codPrograma = -1;
    int m_codLayout = 0;
    int m_codCompany = 0;
    QString m_descricao;
    QString m_dirPedido;
    QString m_dirTabela;
    QString m_dirResposta;
    QString m_arqPedido;
    QString m_arqTabela;
    QString m_arqResposta;
    QDateTime m_dataAtualizacao;

    static const model::Campo<Programa> campos[];
};
