/*
 * Checks the quoted includes of a source tree against a fixed order of folder layers, and looks
 * for cycles between the folders that own CMake targets. `check` sorts the files, so its report
 * has a stable order, and places each one with layerOf before reading it line by line. An include
 * of a higher layer is reported at once, while an include that crosses targets becomes an edge.
 * The cycle search runs only after the last file, since it needs the complete graph. Findings are
 * returned in the Report; file system errors can still throw.
 */
#include "layering/Layering.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace layering {

namespace {

// Lowest first; a longer prefix wins over a shorter one.
const std::vector<std::pair<std::string, int>> &layers()
{
    // Folders with the same number may include each other, as only a higher number is reported.
    // "foundation" has no entry of its own, so a file directly inside it belongs to no layer.
    static const std::vector<std::pair<std::string, int>> table = {
        {"core", 0},
        {"platform", 1},
        {"cipher", 1},
        {"foundation/db", 2},
        {"foundation/dataset", 3},
        {"foundation/utils", 4},
        {"foundation/connection", 4},
        {"foundation/config", 4},
        {"foundation/files", 4},
        {"foundation/load", 4},
        {"foundation/entity", 4},
        {"foundation/entidades", 4},
        {"foundation/xmlpacket", 4},
        {"model", 5},
        {"control", 6},
        {"exchange", 7},
        {"screens", 8},
        {"app", 8},
        {"commclient", 8},
        {"importer", 8},
        {"tools", 8},
    };
    return table;
}

bool isSource(const fs::path &p)
{
    static const std::set<std::string> exts = {".h", ".hpp", ".cpp", ".cc", ".inc"};
    return exts.count(p.extension().string()) > 0;
}

std::string rel(const fs::path &p, const fs::path &root)
{
    // Works on the text of the paths alone, so `root` must already be absolute and normalised, as
    // `check` makes it.
    return p.lexically_normal().lexically_relative(root).generic_string();
}

// The folder whose CMake target a file belongs to: its nearest folder with a
// CMakeLists.txt.
std::string targetFolder(const fs::path &file, const fs::path &root)
{
    fs::path d = file.parent_path();
    // The walk ends at the root even if that has no CMakeLists.txt; files without a nearer target
    // then share the folder ".".
    while (d != root && !fs::exists(d / "CMakeLists.txt") && d.has_parent_path())
        d = d.parent_path();
    return rel(d, root);
}

} // namespace

int layerOf(const std::string &relPath)
{
    std::size_t best = 0;
    int layer = -1;
    for (const auto &[prefix, l] : layers()) {
        // The added slash keeps whole folder names apart: "core/a.h" matches "core", but
        // "corex/a.h" does not. With no match the result stays -1.
        const bool match = relPath == prefix || relPath.rfind(prefix + '/', 0) == 0;
        if (match && prefix.size() > best) {
            best = prefix.size();
            layer = l;
        }
    }
    return layer;
}

Report check(const fs::path &srcDirIn)
{
    const fs::path srcDir = fs::canonical(srcDirIn);
    Report report;
    std::map<std::string, std::set<std::string>> edges;
    // Includes in angle brackets do not match, and neither does a line where the directive comes
    // after "//".
    const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");

    std::vector<fs::path> files;
    for (const auto &e : fs::recursive_directory_iterator(srcDir))
        if (e.is_regular_file() && isSource(e.path()))
            files.push_back(e.path());
    std::sort(files.begin(), files.end());

    for (const fs::path &file : files) {
        const std::string fileRel = rel(file, srcDir);
        const int fileLayer = layerOf(fileRel);
        if (fileLayer < 0) {
            // A file without a layer is only listed; its includes are not read, so it adds neither
            // violations nor edges.
            report.unplaced.push_back(fileRel);
            continue;
        }
        const std::string fileTarget = targetFolder(file, srcDir);
        std::ifstream in(file);
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            std::smatch m;
            if (!std::regex_search(line, m, include))
                continue;
            // Beside the file first, then from src/; anything else (Qt's
            // generated headers) is not ours.
            fs::path header = (file.parent_path() / m[1].str()).lexically_normal();
            if (!fs::exists(header))
                header = (srcDir / m[1].str()).lexically_normal();
            if (!fs::exists(header))
                continue;
            const std::string headerRel = rel(header, srcDir);
            // A path that climbs out of the source folder begins with ".." and is ignored.
            if (headerRel.rfind("..", 0) == 0)
                continue;
            const int headerLayer = layerOf(headerRel);
            // A core file that includes a model header gives "(layer 0 -> 5)". A header without a
            // layer has -1 and never counts as upward.
            if (headerLayer > fileLayer)
                report.upward.push_back(fileRel + ':' + std::to_string(lineNo) + " includes " + headerRel
                                        + " (layer " + std::to_string(fileLayer) + " -> "
                                        + std::to_string(headerLayer) + ')');
            const std::string headerTarget = targetFolder(header, srcDir);
            // Edges are kept for permitted includes too, because two folders of the same layer can
            // form a cycle without any upward include.
            if (headerTarget != fileTarget)
                edges[fileTarget].insert(headerTarget);
        }
    }

    // Folder cycles: every strongly connected component of more than one
    // folder.
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    int next = 0;
    // Tarjan's algorithm. `index` is the order of discovery and `low` the smallest index found
    // reachable among folders still on the stack. If a includes b and b includes a, a gets 0 and b
    // gets 1; the edge back to a lowers b to 0, and both leave the stack together as "a, b".
    std::function<void(const std::string &)> visit = [&](const std::string &v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        // The lookup may insert an empty entry for a folder with no edges of its own. std::map
        // keeps existing references valid, so the loops of the outer calls can go on.
        for (const std::string &w : edges[v]) {
            if (!index.count(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.count(w)) {
                // A folder already off the stack belongs to a finished component and must not
                // lower the value.
                low[v] = std::min(low[v], index[w]);
            }
        }
        // Not the first folder of its component, so it stays on the stack until that one collects
        // it.
        if (low[v] != index[v])
            return;
        std::vector<std::string> component;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            component.push_back(w);
        } while (w != v);
        // A single folder is no cycle, since includes within one target are never recorded as
        // edges.
        if (component.size() < 2)
            return;
        std::sort(component.begin(), component.end());
        std::string text;
        for (const std::string &c : component)
            text += (text.empty() ? "" : ", ") + c;
        report.cycles.push_back(text);
    };
    // The names are copied first because `visit` can add entries to `edges`. Folders that are only
    // included need no start of their own: they are reached through the folders that include them.
    std::vector<std::string> nodes;
    for (const auto &[from, to] : edges)
        nodes.push_back(from);
    for (const std::string &n : nodes)
        if (!index.count(n))
            visit(n);
    return report;
}

} // namespace layering
