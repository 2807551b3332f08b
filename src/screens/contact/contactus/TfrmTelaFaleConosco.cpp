/*
 * Shows the contact rows in a read-only grid of three equal columns. The constructor copies the
 * given list into a model once; after that only the layout changes. Showing and resizing both run
 * ajustar(), which takes font sizes and column width from the presenter functions for the window's
 * current size. F10 and the button close the dialog through reject().
 */
#include "screens/contact/contactus/TfrmTelaFaleConosco.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace screens {

TfrmTelaFaleConosco::TfrmTelaFaleConosco(const QList<Contato> &contatos, QWidget *parent) : ScreenDialog(parent)
{
    setObjectName(QStringLiteral("frmTelaFaleConosco"));
    setWindowTitle(QStringLiteral("Fale conosco"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setMinimumWidth(640);

    grpFaleConosco = new QGroupBox(QStringLiteral("Fale conosco"), this);
    grpFaleConosco->setObjectName(QStringLiteral("grpFaleConosco"));
    // The three columns are matched by the fixed loop in ajustar(); a new column needs both
    // changed, and larguraColunaContato() as well.
    m_modelo = new QStandardItemModel(0, 3, this);
    m_modelo->setHorizontalHeaderLabels({QStringLiteral("Filial"), QStringLiteral("Telefone"), QStringLiteral("UF")});
    for (const Contato &c : contatos) {
        QList<QStandardItem *> linha{new QStandardItem(c.nome), new QStandardItem(c.telefone), new QStandardItem(c.uf)};
        for (QStandardItem *i : linha)
            i->setEditable(false);
        // The model takes ownership of the row's items.
        m_modelo->appendRow(linha);
    }
    dbgFaleConosco = new QTableView(grpFaleConosco);
    dbgFaleConosco->setObjectName(QStringLiteral("dbgFaleConosco"));
    dbgFaleConosco->setModel(m_modelo);
    dbgFaleConosco->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The columns are sized to fit the window, so there is nothing to scroll sideways.
    dbgFaleConosco->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dbgFaleConosco->verticalHeader()->hide();
    // An empty list has no first row to make current.
    if (m_modelo->rowCount() > 0)
        dbgFaleConosco->setCurrentIndex(m_modelo->index(0, 0));
    auto *lGrupo = new QVBoxLayout(grpFaleConosco);
    lGrupo->addWidget(dbgFaleConosco);

    spbFechar = new QPushButton(QStringLiteral("F10 &Fechar"), this);
    spbFechar->setObjectName(QStringLiteral("spbFechar"));
    // Without this, Enter in the dialog could press the button and close the window.
    spbFechar->setAutoDefault(false);
    spbFechar->setFocusPolicy(Qt::NoFocus);
    bindKey(Qt::Key_F10, spbFechar);
    connect(spbFechar, &QPushButton::clicked, this, &QDialog::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(spbFechar);
    botoes->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 8, 8);
    layout->addWidget(new BrandPanel(this));
    layout->addWidget(grpFaleConosco, 1);
    layout->addLayout(botoes);
}

// Sets the dialog's font first; children without a size of their own, such as the button, inherit
// it, while the group box and the grid get their own sizes. At 1000 by 600 the form gets 11, the
// group 10, the grid 9 and each column (1000 - 10) / 3 = 330 pixels.
void TfrmTelaFaleConosco::ajustar()
{
    const FontesContato f = fontesContato(width(), height());
    QFont fonte = font();
    fonte.setPointSize(f.form);
    setFont(fonte);
    QFont grupo = grpFaleConosco->font();
    grupo.setPointSize(f.grupo);
    grpFaleConosco->setFont(grupo);
    QFont grade = dbgFaleConosco->font();
    grade.setPointSize(f.grade);
    dbgFaleConosco->setFont(grade);
    // The header copies the grid's font after its size is set, so it differs only in being bold.
    QFont titulo = grade;
    titulo.setBold(true);
    dbgFaleConosco->horizontalHeader()->setFont(titulo);
    const int coluna = larguraColunaContato(width());
    for (int i = 0; i < 3; ++i)
        dbgFaleConosco->setColumnWidth(i, coluna);
}

void TfrmTelaFaleConosco::resizeEvent(QResizeEvent *event)
{
    ScreenDialog::resizeEvent(event);
    ajustar();
}

// Applies the sizes once more on showing, after the base class has done its part.
void TfrmTelaFaleConosco::showEvent(QShowEvent *event)
{
    ScreenDialog::showEvent(event);
    ajustar();
}

} // namespace screens
