#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Utils {

// The 14 editions: CSubModelStr()[i] is the code in [SORVANE] SUBMODEL that
// selects the section CCompanyStr()[i]. The codes are a setting: defaults
// "Q0001".."Q0014" in the order of the section names.
const QStringList &CSubModelStr();
const QStringList &CCompanyStr();
QStringList defaultEditionCodes();
// Replaces the codes; refused (false) unless there are exactly 14.
bool setEditionCodes(const QStringList &codes);

// Full path of FERROLO.INI in the program folder (found without regard to case).
QString arquivoFerroloIni();

// Sets CompanyStr from [SORVANE] SUBMODEL of FERROLO.INI (empty when no code matches).
void prepareCompanyStr();

// Brazilian states.
enum TSubModelUf {
    SP, MG, RJ, RS, SC, PR, ES, DF, MT, MS, GO, TO, BA, SE,
    AL, PB, PE, MA, RN, CE, PI, PA, AM, AP, AC, RR, RO
};
const QStringList &CModelUF();
const QStringList &CSubModelUFStr();
QString getDescricaoUf(const QString &uf);

// Features offered per program type (TIPOPROGRAMA 1, 2, 3).
enum class t_Modo { QUILLOTRA = 1, OPERADOR = 2, PBM = 4 };
struct t_Funcionalidades
{
    const char *form;
    const char *componente;
    int modos; // t_Modo bits
};
const QList<t_Funcionalidades> &listaFuncionalidades();
bool funcionalidadeAtiva(const QString &form, const QString &componente, int tipoPrograma);

} // namespace Utils
