#pragma once

#include "commclient/ClientContext.h"

// ZIPFILE, ZIPDIR, ZIPFILE2, UNZIPFILE and UNZIPFILE2.
namespace commclient::zipcmd {

enum class Kind { ZipFile = 0, ZipDir = 1, ZipFile2 = 2 };

enum class Outcome {
    Ok,
    Failed,      // replied (connected) and the run goes on
    FatalOpen,   // a file to pack could not be opened: the run must close
};

Outcome zip(ClientContext &ctx, const QStringList &tokens, Kind kind);
Outcome unzip(ClientContext &ctx, const QStringList &tokens, bool second);

} // namespace commclient::zipcmd
