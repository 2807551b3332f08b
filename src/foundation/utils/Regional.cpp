/*
 * Puts the separators and the short date format given by the caller into the process-wide
 * core::RegionalFormat, after asking the user about it where needed. The answer is kept in the INI
 * file and in ARMAZENARCONFIGURACAOREGIONALvar, where 2 means not answered yet.
 * GravaConfiguracoesRegionaisVar only fills the globals that remember the user's formats.
 */
#include "foundation/utils/Regional.h"

#include "core/IniFile.h"
#include "core/RegionalFormat.h"
#include "foundation/utils/Edition.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/Messages.h"
#include "foundation/utils/Progress.h"

namespace Utils {

namespace {

QChar firstChar(const QString &s)
{
    // Only the first character of a separator text counts; an empty text gives a null character,
    // which is then set as the separator.
    return s.isEmpty() ? QChar() : s.at(0);
}

} // namespace

void SetConfiguracoesRegionais(bool ask, const QString &decimalSeparator,
                               const QString &thousandsSeparator,
                               const QString &dateSeparator,
                               const QString &shortDateFormat)
{
    core::RegionalFormat &rf = core::RegionalFormat::current();
    const QChar decimal = firstChar(decimalSeparator);
    const QChar thousands = firstChar(thousandsSeparator);
    const QChar dateSep = firstChar(dateSeparator);
    // Must be worked out before the formats are overwritten below, or it would always be false.
    const bool differs = rf.decimalSeparator != decimal || rf.thousandsSeparator != thousands
        || rf.dateSeparator != dateSep || rf.shortDateFormat != shortDateFormat;

    if (ask) {
        prepareCompanyStr();
        core::IniFile ini(arquivoFerroloIni());
        ARMAZENARCONFIGURACAOREGIONALvar =
            ini.readInteger(CompanyStr, QStringLiteral("ARMAZENARCONFIGURACAOREGIONAL"), 2);
        // When the formats already agree, nothing is asked or written, so the stored 2 remains and
        // the question can still come in a later call.
        if (ARMAZENARCONFIGURACAOREGIONALvar == 2 && differs) {
            const bool keep = messageSink().askYesNo(
                QStringLiteral("É necessário ajustar as configurações regionais do computador para \r\n"
                               "o correto funcionamento do programa.\r\r\n"
                               "Deseja alterar a configuração atual e não exibir esta mensagem novamente?"),
                pFormPrincipalCaption + QStringLiteral(" - Configurações regionais"));
            // Writing 1 or 0 over the 2 is what stops the question from returning. The answer does
            // not hold back the new formats, which are set below either way.
            ARMAZENARCONFIGURACAOREGIONALvar = keep ? 1 : 0;
            ini.writeInteger(CompanyStr, QStringLiteral("ARMAZENARCONFIGURACAOREGIONAL"),
                             ARMAZENARCONFIGURACAOREGIONALvar);
        }
    }

    // Only the process's own formats change; the machine's locale never does.
    rf.decimalSeparator = decimal;
    rf.thousandsSeparator = thousands;
    rf.dateSeparator = dateSep;
    rf.shortDateFormat = shortDateFormat;

    pumpEventsExceptInput();
}

void GravaConfiguracoesRegionaisVar(const QString &decimalSeparator,
                                    const QString &thousandsSeparator,
                                    const QString &dateSeparator,
                                    const QString &shortDateFormat)
{
    DECIMALSEPARATORCLIENTEVar = decimalSeparator;
    THOUSANDERSEPARATORCLIENTEVar = thousandsSeparator;
    DATESEPARATORCLIENTEVar = dateSeparator;
    SHORTDATEFORMATCLIENTEVar = shortDateFormat;
    // Resets the choice in memory only; the next call with `ask` reads it again from the INI file.
    ARMAZENARCONFIGURACAOREGIONALvar = 2;
}

} // namespace Utils
