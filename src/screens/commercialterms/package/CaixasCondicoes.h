#pragma once

#include "screens/order/conditions/CascataCondicoes.h"

#include <QHash>
#include <QObject>
#include <QString>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace ds { class DataSetModel; }

namespace commercialterms {

// The five look-up boxes and the typed-code box of a conditions form, laid
// out in a grid, with the cascade's view calls they answer.
class CaixasCondicoes
{
public:
    CaixasCondicoes(QWidget *form, QGridLayout *grade, condicoes::CascataCondicoes &cascata);

    QWidget *widget(condicoes::Caixa c) const;
    QLabel *rotulo(condicoes::Caixa c) const;

    void setHabilitado(condicoes::Caixa c, bool h);
    bool habilitado(condicoes::Caixa c) const;
    void setVisivel(condicoes::Caixa c, bool v);
    bool visivel(condicoes::Caixa c) const;
    void focar(condicoes::Caixa c);
    void abrirLista(condicoes::Caixa c);
    void fecharLista(condicoes::Caixa c);
    void listaAlterada(condicoes::Caixa c);
    void setLinhasLista(condicoes::Caixa c, int linhas);
    QString textoDigitado() const;
    void setTextoDigitado(const QString &t);

private:
    void sincroniza(condicoes::Caixa c);

    // The context of the connections: they end with this object, before
    // the lists of the cascade go.
    QObject m_contexto;
    QWidget *m_form;
    condicoes::CascataCondicoes &m_cascata;
    QHash<int, QComboBox *> m_combos;
    QHash<int, ds::DataSetModel *> m_modelos;
    QHash<int, QLabel *> m_rotulos;
    QLineEdit *m_digitada = nullptr;
    bool m_sincronizando = false;
};

} // namespace commercialterms
