#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

// Process-wide values shared by the programs and every package.
namespace Utils {

extern QString CompanyStr;              // edition section of the installation
extern int codLicenca;                  // installation code of the first valid user
extern QString diretorioBpl;            // package sub-folder below the program folder
extern quint8 flagGravaLogQuillotra;    // arms gravarLogQuillotra for one line
extern QPointer<QObject> pFormPrincipal; // the main window
extern QString pFormPrincipalCaption;
extern quint8 pFormPrincipalTaskButtonOFF;

// 2 ask, 1 keep the program's regional settings, 0 restore the user's on exit.
extern int ARMAZENARCONFIGURACAOREGIONALvar;
extern QString DECIMALSEPARATORCLIENTEVar;
extern QString THOUSANDERSEPARATORCLIENTEVar;
extern QString DATESEPARATORCLIENTEVar;
extern QString SHORTDATEFORMATCLIENTEVar;

} // namespace Utils
