/*
 * Answers three lookups from built-in tables: the company name for the edition code in the INI
 * file, the description of a state code, and whether a form's component is active for a program
 * type. The first two pair lists by position, so an index found in one list is used directly in
 * the other. Only the edition codes can be replaced at run time; setEditionCodes must run before
 * prepareCompanyStr for new codes to count, since CompanyStr is not recomputed by itself.
 */
#include "foundation/utils/Edition.h"

#include "core/IniFile.h"
#include "foundation/utils/Globals.h"
#include "platform/Paths.h"

namespace Utils {

namespace {

// The one changeable list here, filled with the defaults on first use. CSubModelStr hands out a
// reference to this same object, so a reference taken earlier shows the new codes after
// setEditionCodes.
QStringList &editionCodes()
{
    static QStringList codes = defaultEditionCodes();
    return codes;
}

// Short names for the mode flags, so that a row of listaFuncionalidades can combine them with |
// into one mask.
constexpr int Q = int(t_Modo::QUILLOTRA);
constexpr int O = int(t_Modo::OPERADOR);
constexpr int P = int(t_Modo::PBM);

} // namespace

// The order matters: the name at a given index belongs to the code at that index in CSubModelStr.
const QStringList &CCompanyStr()
{
    static const QStringList names = {
        QStringLiteral("Z8SOFTWARE"), QStringLiteral("CORVATTO"),   QStringLiteral("LUMBRERA"),
        QStringLiteral("PELLINOR"),   QStringLiteral("VANTORIM"),   QStringLiteral("MIRASOLDE"),
        QStringLiteral("QUENTARIS"),  QStringLiteral("ORVALLE"),    QStringLiteral("TESSAMAR"),
        QStringLiteral("SORVANENET"), QStringLiteral("BRONTELL"),   QStringLiteral("QUORVELDA"),
        QStringLiteral("TELVANO"),    QStringLiteral("Z8TARGET"),
    };
    return names;
}

// Numbers are padded with zeros to four digits, so the list runs from Q0001 to Q0014, one code for
// each name in CCompanyStr.
QStringList defaultEditionCodes()
{
    QStringList codes;
    for (int i = 1; i <= 14; ++i)
        codes << QStringLiteral("Q%1").arg(i, 4, 10, QChar(u'0'));
    return codes;
}

const QStringList &CSubModelStr()
{
    return editionCodes();
}

bool setEditionCodes(const QStringList &codes)
{
    // Equal sizes keep the lookup in prepareCompanyStr within range, because an index found among
    // the codes is used on the names. A list of another size is refused and the current codes
    // stay.
    if (codes.size() != CCompanyStr().size())
        return false;
    editionCodes() = codes;
    return true;
}

QString arquivoFerroloIni()
{
    const QString folder = platform::programFolder();
    const QString found = platform::findFileCaseInsensitive(folder, QStringLiteral("FERROLO.INI"));
    // When no file is found under any casing, the path with the upper-case name is returned
    // instead of an empty one. The name is appended without a separator, so the folder must
    // already end in one.
    return found.isEmpty() ? folder + QStringLiteral("FERROLO.INI") : found;
}

void prepareCompanyStr()
{
    const core::IniFile ini(arquivoFerroloIni());
    // Cleared first, so that a missing or unknown code leaves CompanyStr empty and not at its
    // former value.
    CompanyStr.clear();
    const QString code = ini.readString(QStringLiteral("SORVANE"), QStringLiteral("SUBMODEL"), QStringLiteral("-"));
    // The match is exact, case included. With the default codes, Q0003 is found at index 2 and
    // selects the third name, while the fallback "-" matches nothing.
    const int i = CSubModelStr().indexOf(code);
    if (i >= 0)
        CompanyStr = CCompanyStr().at(i);
}

// Runs parallel to CSubModelUFStr: a code added, removed or moved here needs the same change at
// the same position there.
const QStringList &CModelUF()
{
    static const QStringList codes = {
        QStringLiteral("SP"), QStringLiteral("MG"), QStringLiteral("RJ"), QStringLiteral("RS"),
        QStringLiteral("SC"), QStringLiteral("PR"), QStringLiteral("ES"), QStringLiteral("DF"),
        QStringLiteral("MT"), QStringLiteral("MS"), QStringLiteral("GO"), QStringLiteral("TO"),
        QStringLiteral("BA"), QStringLiteral("SE"), QStringLiteral("AL"), QStringLiteral("PB"),
        QStringLiteral("PE"), QStringLiteral("MA"), QStringLiteral("RN"), QStringLiteral("CE"),
        QStringLiteral("PI"), QStringLiteral("PA"), QStringLiteral("AM"), QStringLiteral("AP"),
        QStringLiteral("AC"), QStringLiteral("RR"), QStringLiteral("RO"),
    };
    return codes;
}

const QStringList &CSubModelUFStr()
{
    static const QStringList names = {
        QStringLiteral("São Paulo"),        QStringLiteral("Minas Gerais"),   QStringLiteral("Rio de janeiro"),
        QStringLiteral("Rio G. do Sul"),    QStringLiteral("Santa Catarina"), QStringLiteral("Paraná"),
        QStringLiteral("Espírito Santo"),   QStringLiteral("Distrito Federal"), QStringLiteral("Mato Grosso"),
        QStringLiteral("M. Grosso do Sul"), QStringLiteral("Goiás"),          QStringLiteral("Tocantins"),
        QStringLiteral("Bahia"),            QStringLiteral("Sergipe"),        QStringLiteral("Alagoas"),
        QStringLiteral("Paraíba"),          QStringLiteral("Pernambuco"),     QStringLiteral("Maranhão"),
        QStringLiteral("Rio G. do Norte"),  QStringLiteral("Ceará"),          QStringLiteral("Piauí"),
        QStringLiteral("Pará"),             QStringLiteral("Amazonas"),       QStringLiteral("Amapá"),
        QStringLiteral("Acre"),             QStringLiteral("Roraima"),        QStringLiteral("Rondônia"),
    };
    return names;
}

QString getDescricaoUf(const QString &uf)
{
    // Codes match in upper case only: MT is found at index 8 and gives Mato Grosso, while mt gives
    // a null string.
    const int i = CModelUF().indexOf(uf);
    return i >= 0 ? CSubModelUFStr().at(i) : QString();
}

// Each row names a form, a component and the modes in which it is active. The form is part of the
// key because BitNovoPedido and BitEditarPedido occur under two forms. The search stops at the
// first match, so a second row for the same pair would have no effect.
const QList<t_Funcionalidades> &listaFuncionalidades()
{
    static const QList<t_Funcionalidades> rows = {
        {"FrmPrincipal", "BitNovoPedido", Q | O},
        {"FrmPrincipal", "Criar1", Q | O},
        {"FrmPrincipal", "Copiar1", Q | O},
        {"FrmPrincipal", "Visualizar1", Q | O},
        {"FrmPrincipal", "Enviar1", Q | O | P},
        {"FrmPrincipal", "Exportar1", Q | O},
        {"FrmPrincipal", "Importar1", Q | O},
        {"FrmPrincipal", "Excluir1", Q | O},
        {"FrmPrincipal", "GerarapartirdeConsultas1", Q},
        {"FrmPrincipal", "GeraraPartirdeFaltas1", Q | O},
        {"FrmPrincipal", "AlteraodePreos1", Q | O | P},
        {"FrmPrincipal", "Clientes2", Q | O | P},
        {"FrmPrincipal", "RelatriodeFaltas1", Q | O | P},
        {"FrmPrincipal", "Lanamentodeprodutos1", Q | O | P},
        {"FrmPrincipal", "NotaFiscal1", Q | O | P},
        {"FrmPrincipal", "Pedidos2", Q | O | P},
        {"FrmPrincipal", "Retorno1", Q | O | P},
        {"FrmPrincipal", "tulos1", Q | O | P},
        {"FrmPrincipal", "ExportarDicionriodepreos1", Q},
        {"FrmPrincipal", "Clientes1", Q | O | P},
        {"FrmPrincipal", "Titulos", Q | O | P},
        {"FrmPrincipal", "MnmConfiguracao", Q | O | P},
        {"FrmPrincipal", "MnmAjuda", Q | O | P},
        {"FrmPrincipal", "BitConectar", Q | O | P},
        {"FrmPrincipal", "BitEditarPedido", Q | O},
        {"FrmPrincipal", "BitPedidoPorFaltas", Q | O},
        {"FrmPrincipal", "BitImportarPedido", Q | O | P},
        {"FrmPrincipal", "BitConsultarPrecos", Q},
        {"FrmExibirPedidos", "BitCopiarPedido", Q | O},
        {"FrmExibirPedidos", "BitEditarPedido", Q | O},
        {"FrmExibirPedidos", "BitExcluirPedido", Q | O},
        {"FrmExibirPedidos", "BitNovoPedido", Q | O},
        {"FrmExibirPedidos", "BitRelatorioOk", Q | O},
        {"FrmImportarPedido", "BitEditar", Q | O},
    };
    return rows;
}

bool funcionalidadeAtiva(const QString &form, const QString &componente, int tipoPrograma)
{
    // A type outside 1 to 3 has no mode bit, so nothing is restricted for it.
    if (tipoPrograma < 1 || tipoPrograma > 3)
        return true;
    // Types 1, 2 and 3 become the bits 1, 2 and 4, which are tested against the row's mask; the
    // t_Modo values have to use the same bits.
    const int modo = 1 << (tipoPrograma - 1);
    for (const t_Funcionalidades &row : listaFuncionalidades()) {
        if (form == QLatin1String(row.form) && componente == QLatin1String(row.componente))
            return (row.modos & modo) != 0;
    }
    // A component without a row is active in every mode, so the table needs rows only for what may
    // be switched off.
    return true;
}

} // namespace Utils
