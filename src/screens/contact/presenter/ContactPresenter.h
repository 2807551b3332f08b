#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace screens {

// One row of the contact list.
struct Contato
{
    QString nome;       // "Filial"
    QString contato;
    QString telefone;
    QString uf;
    QString cnpj;
};

// The rows of the "TELEFONE<UF>=" and "TELEFONE<UF><three>=" lines of the
// file, whatever their section, ordered by name. Throws Utils::Erro
// "Erro criando resultSet Fale Conosco" when the file cannot be read.
QList<Contato> lerContatos(const QString &arquivo);
// Ferrolo.ini of the program folder.
QString arquivoContatos();

// Font sizes of the contact screen for its size.
struct FontesContato
{
    int grupo = 8;
    int form = 8;
    int grade = 8;
};
FontesContato fontesContato(int largura, int altura);
// Width of each of the three visible columns.
int larguraColunaContato(int largura);

// The about panel's top-left corner, centred over the caller's window given
// as "left,top,height,width". Throws Utils::Erro on another text.
struct PosicaoSobre
{
    int left = 0;
    int top = 0;
};
PosicaoSobre posicaoSobre(const QString &janela);

// "Versão: a.bb.cc" from the installed version.
QString textoVersao(const QString &versao);

// The maker's web page and mail address, kept in [QUILLOTRA] of the settings
// file (SITEFABRICANTE, EMAILFABRICANTE).
struct EnderecosFabricante
{
    QString site;
    QString email;
};
EnderecosFabricante enderecosFabricante(const QString &arquivoIni);

// The address as it may be opened: http, https and mailto only (a bare
// mail address becomes "mailto:"); an empty URL for anything else.
QUrl enderecoPermitido(const QString &texto, bool email);

} // namespace screens
