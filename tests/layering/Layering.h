#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Reads every C++ file under a source folder and checks its quoted includes
// against the layer order of the code: a file includes headers of its own
// layer or of lower ones only, and no two folders (CMake targets) include
// each other's headers in a cycle.
namespace layering {

// Layer of a path relative to src/ ("foundation/db/Database.h"), -1 when
// the folder has no layer.
int layerOf(const std::string &relPath);

struct Report
{
    std::vector<std::string> upward;   // "<file>:<line> includes <header> (layer a -> b)"
    std::vector<std::string> cycles;   // "a, b": folders in one include cycle
    std::vector<std::string> unplaced; // files of a folder without a layer
};

Report check(const std::filesystem::path &srcDir);

} // namespace layering
