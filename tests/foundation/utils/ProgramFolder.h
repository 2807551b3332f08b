#pragma once

#include "support/TempDir.h"

#include "foundation/utils/Edition.h"
#include "foundation/utils/Globals.h"
#include "foundation/utils/PackageLoader.h"
#include "platform/Paths.h"

#include <QDir>

namespace testsupport {

// A fresh program folder with a FERROLO.INI selecting the VANTORIM edition
// (code Q0005); the unit's globals start empty and are reset at the end.
class ProgramFolder
{
public:
    explicit ProgramFolder(const QByteArray &editionKeys = {})
    {
        reset();
        root = dir.path() + QStringLiteral("/prog/");
        QDir().mkpath(root);
        platform::setProgramFolderForTests(root);
        writeFile(root + QStringLiteral("FERROLO.INI"),
                  "[SORVANE]\r\nSUBMODEL=Q0005\r\n[VANTORIM]\r\n" + editionKeys);
    }
    ~ProgramFolder()
    {
        while (!Utils::stlObj.isEmpty())
            Utils::unLoadBpl(Utils::stlObj.first().nome);
        platform::setProgramFolderForTests({});
        reset();
    }

    static void reset()
    {
        Utils::CompanyStr.clear();
        Utils::diretorioBpl.clear();
        Utils::flagGravaLogQuillotra = 0;
        Utils::setEditionCodes(Utils::defaultEditionCodes());
    }

    TempDir dir;
    QString root;   // the program folder, with a trailing '/'
};

} // namespace testsupport
