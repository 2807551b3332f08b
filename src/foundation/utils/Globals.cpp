/*
 * Defines the storage, with its starting values, for the process-wide variables that Globals.h
 * declares; CompanyStr starts empty, which makes the log functions look it up.
 */
#include "foundation/utils/Globals.h"

namespace Utils {

QString CompanyStr;
int codLicenca = 0;
QString diretorioBpl;
quint8 flagGravaLogQuillotra = 0;
QPointer<QObject> pFormPrincipal;
QString pFormPrincipalCaption;
quint8 pFormPrincipalTaskButtonOFF = 0;

int ARMAZENARCONFIGURACAOREGIONALvar = 0;
QString DECIMALSEPARATORCLIENTEVar;
QString THOUSANDERSEPARATORCLIENTEVar;
QString DATESEPARATORCLIENTEVar;
QString SHORTDATEFORMATCLIENTEVar;

} // namespace Utils
