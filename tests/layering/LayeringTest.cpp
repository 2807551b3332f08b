/*
 * Runs the layering checker twice, once over the project's real src folder and once over a small
 * made-up tree, and tests the path-to-layer table directly. The real tree must give three empty
 * lists; a failure prints the offending entries one per line through joined. The made-up tree has
 * known breaches, so it shows that the checker reports them and that empty lists mean something.
 */
#include "layering/Layering.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string joined(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &l : lines)
        text += "  " + l + '\n';
    return text;
}

void write(const fs::path &file, const std::string &text)
{
    // An ofstream creates no folders, so the parents must exist first. The temporary stream closes
    // at the end of its statement, so the text is on disk before the check reads it.
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

} // namespace

TEST(Layering, SourceTreeIncludesOnlyItsOwnLayerOrLower)
{
    const layering::Report r = layering::check(fs::path(Q_TEST_SOURCE_DIR) / "src");
    EXPECT_TRUE(r.upward.empty()) << "includes of a higher layer:\n" << joined(r.upward);
    EXPECT_TRUE(r.cycles.empty()) << "folders that include each other:\n" << joined(r.cycles);
    EXPECT_TRUE(r.unplaced.empty()) << "files of a folder with no layer:\n" << joined(r.unplaced);
}

TEST(Layering, LayerTable)
{
    const struct
    {
        const char *path;
        int layer;
    } cases[] = {
        {"core/Money.h", 0},
        {"platform/dialup/Dialup.h", 1},
        {"cipher/Criptografa.h", 1},
        {"foundation/db/detail/Api.h", 2},
        {"foundation/dataset/DataSet.h", 3},
        {"foundation/load/LineSplitter.h", 4},
        {"foundation/entidades/X.h", 4},
        {"model/relacionamento/Relacionamento.h", 5},
        {"control/X.h", 6},
        {"exchange/resultcodes/X.h", 7},
        {"commclient/window/X.h", 8},
        {"tools/schema/gen/X.h", 8},
        {"foundation/other/X.h", -1},
        {"coreutils/X.h", -1},
    };
    // Whole folder names decide: "coreutils" gets -1 despite starting like "core", and
    // "foundation" alone gives no layer to "foundation/other".
    for (const auto &c : cases)
        EXPECT_EQ(layering::layerOf(c.path), c.layer) << c.path;
}

TEST(Layering, ReportsAnUpwardIncludeAndAFolderCycle)
{
    testsupport::TempDir tmp;
    const fs::path src = fs::path(tmp.path().toStdString()) / "src";
    for (const char *dir : {"core", "foundation/files", "foundation/load", "model/x", "stray"})
        write(src / dir / "CMakeLists.txt", "");
    write(src / "core/A.h", "#pragma once\n#include \"model/x/M.h\"\n");
    write(src / "model/x/M.h", "#pragma once\n#include \"core/A.h\"\n");
    // Both folders share layer 4, so this pair forms a cycle without any upward entry.
    write(src / "foundation/files/F.cpp", "#include \"foundation/load/L.h\"\n");
    write(src / "foundation/load/L.h", "#include \"foundation/files/F.h\"\n#include \"L2.h\"\n");
    write(src / "foundation/load/L2.h", "#include <vector>\n#include \"ui_Generated.h\"\n");
    write(src / "foundation/files/F.h", "");
    write(src / "stray/S.h", "");

    const layering::Report r = layering::check(src);
    EXPECT_EQ(r.upward, std::vector<std::string>{"core/A.h:2 includes model/x/M.h (layer 0 -> 5)"});
    EXPECT_EQ(r.cycles, (std::vector<std::string>{"core, model/x", "foundation/files, foundation/load"}));
    EXPECT_EQ(r.unplaced, std::vector<std::string>{"stray/S.h"});
}
