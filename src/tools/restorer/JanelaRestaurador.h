#pragma once

#include "tools/restorer/Restaurador.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

namespace restaurador {

// The window: the archive list over ListaVersoes and the two operations.
class JanelaRestaurador : public QWidget, public Interface
{
    Q_OBJECT
public:
    explicit JanelaRestaurador(Restaurador &restaurador, QWidget *parent = nullptr);

    void mostrar(const Caixa &caixa) override;
    void setStatus(const QString &texto) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void recarregar();
    void atualizarBotoes();
    void restaurar();

    Restaurador &m_restaurador;
    ListaVersoes m_lista;
    QLabel *m_informacao;
    QLabel *m_status;
    QTableWidget *m_grade;
    QPushButton *m_restaurar;
    QPushButton *m_backup;
};

// Boxes of a run without window: recorded when Q_MAINTENANCE_BOXES names a
// file ("<caption>|<text>" per line), otherwise shown.
class InterfaceSilenciosa : public Interface
{
public:
    void mostrar(const Caixa &caixa) override;
    void setStatus(const QString &) override {}
};

} // namespace restaurador
