#pragma once

#include <QString>

// What every program sets up once its application object exists: Qt's own
// texts (standard buttons, file dialogs, print preview) in Portuguese and the
// faces whose metrics the screens and reports were laid out for.
namespace screens {

// The screens' face: Tahoma (the distribution's metric-compatible copy when
// the system has none), falling back to the platform's face.
extern const QString FaceTelas;
constexpr int PontosTelas = 8;

// Loads Qt's pt_BR catalogue into the application; with a GUI application
// also registers the screens' face and makes it the application font.
// Calling it again does nothing.
void prepararAplicacao();

} // namespace screens
