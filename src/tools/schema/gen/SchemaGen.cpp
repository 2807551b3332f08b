// Build-time generator: turns the base-database scripts, the schema command
// table and the scripts run after every update into C++ data compiled into
// q_schema.
//
//   q_schema_gen <output.cpp> <commands.sql> <base script>... [--final <final script>...]
//
// Base and final scripts: statements end with the current terminator at the end of a
// line (";" at first); a line "SET TERM <new> <old>" changes it. Lines
// outside statements that are empty or comments are skipped.
// Command table: each row starts with "-- ROW <n> VERSION <v> SCOPE <s>" and
// runs until the next header; its text is kept as written.
// The run fails (exit 1) on any inconsistency, so a broken table never builds.

#include "tools/schema/CommandTable.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 624;
const char *const kDelimiter = "QSQL";

struct Row
{
    int number = 0;
    int version = 0;
    std::string scope;
    std::string text;
};

[[noreturn]] void fail(const std::string &message)
{
    std::cerr << "q_schema_gen: " << message << '\n';
    std::exit(1);
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r')
            out += c;
    return out;
}

std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

std::string trim(const std::string &s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

std::string trimBlock(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    std::size_t b = 0;
    while (b < s.size() && s[b] == '\n')
        ++b;
    return s.substr(b);
}

bool endsWith(const std::string &s, const std::string &suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::vector<std::string> splitScript(const std::string &path)
{
    static const std::regex setTerm(R"(^\s*SET\s+TERM\s+(\S+)\s+(\S+)\s*$)", std::regex::icase);
    std::vector<std::string> statements;
    std::string terminator = ";";
    std::string current;
    int lineNumber = 0;
    for (const std::string &line : lines(readFile(path))) {
        ++lineNumber;
        const std::string t = trim(line);
        std::smatch m;
        if (current.empty() && std::regex_match(t, m, setTerm)) {
            if (!endsWith(m[2].str(), terminator) && m[2].str() != terminator)
                fail(path + ":" + std::to_string(lineNumber) + ": SET TERM does not end with the current terminator");
            terminator = m[1].str();
            continue;
        }
        if (current.empty() && (t.empty() || t.rfind("--", 0) == 0))
            continue;
        current += line + '\n';
        if (endsWith(t, terminator)) {
            std::string body = trimBlock(current);
            body.erase(body.size() - terminator.size());
            statements.push_back(trimBlock(body));
            current.clear();
        }
    }
    if (!trim(current).empty())
        fail(path + ": statement without terminator at the end of the file");
    return statements;
}

std::vector<Row> readCommands(const std::string &path)
{
    static const std::regex header(R"(^-- ROW (\d+) VERSION (\d+) SCOPE (\S+)\s*$)");
    std::vector<Row> rows;
    for (const std::string &line : lines(readFile(path))) {
        std::smatch m;
        if (std::regex_match(line, m, header)) {
            Row r;
            r.number = std::stoi(m[1].str());
            r.version = std::stoi(m[2].str());
            r.scope = m[3].str();
            rows.push_back(r);
            continue;
        }
        if (!rows.empty())
            rows.back().text += line + '\n';
    }
    int previousVersion = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Row &r = rows[i];
        r.text = trimBlock(r.text);
        if (r.number != int(i) + 1)
            fail("row " + std::to_string(r.number) + " found where row " + std::to_string(i + 1) + " belongs");
        if (r.version < 1 || r.version > schema::CurrentVersion || r.version < previousVersion)
            fail("row " + std::to_string(r.number) + " has version " + std::to_string(r.version) + " out of order");
        previousVersion = r.version;
    }
    if (int(rows.size()) != kRows)
        fail("the command table has " + std::to_string(rows.size()) + " rows instead of " + std::to_string(kRows));
    return rows;
}

std::string literal(const std::string &text)
{
    if (text.find(std::string(")") + kDelimiter + "\"") != std::string::npos)
        fail("a text contains the raw-string delimiter");
    return std::string("R\"") + kDelimiter + "(" + text + ")" + kDelimiter + "\"";
}

std::string escapeLiteral(const std::string &text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4)
        fail("usage: q_schema_gen <output.cpp> <commands.sql> <base script>... [--final <final script>...]");
    const std::string output = argv[1];
    const std::vector<Row> rows = readCommands(argv[2]);
    std::vector<std::string> base;
    std::vector<std::string> finals;
    std::vector<std::string> *target = &base;
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]) == "--final") {
            target = &finals;
            continue;
        }
        for (std::string &s : splitScript(argv[i]))
            target->push_back(std::move(s));
    }
    if (base.empty())
        fail("the base scripts hold no statement");

    std::ostringstream out;
    out << "// Generated by q_schema_gen from db/base and db/commands; do not edit.\n"
           "#include \"tools/schema/CommandTable.h\"\n\n"
           "namespace schema {\nnamespace {\n\n"
           "const CommandRow kRows[] = {\n";
    for (const Row &r : rows)
        out << "    {" << r.number << ", " << r.version << ", " << escapeLiteral(r.scope) << ",\n     "
            << literal(r.text) << "},\n";
    out << "};\n\nconst char *const kBase[] = {\n";
    for (const std::string &s : base)
        out << "    " << literal(s) << ",\n";
    out << "};\n\n";
    // A zero-length array is not C++: an empty list gets one null entry that
    // the span leaves out.
    out << "const char *const kFinal[] = {\n";
    for (const std::string &s : finals)
        out << "    " << literal(s) << ",\n";
    if (finals.empty())
        out << "    nullptr,\n";
    out << "};\n\n} // namespace\n\n"
           "std::span<const CommandRow> commandRows() { return kRows; }\n"
           "std::span<const char *const> baseStatements() { return kBase; }\n"
           "std::span<const char *const> finalStatements() { return {kFinal, "
        << finals.size() << "}; }\n\n"
           "} // namespace schema\n";

    std::ofstream file(output, std::ios::binary | std::ios::trunc);
    if (!file || !(file << out.str()))
        fail("cannot write " + output);
    return 0;
}
