// Shared helpers of the language tests: the test API script and diagnostics as "LINE:COL ID".
#pragma once

#include "Checker.h"

#include <fstream>
#include <sstream>
#include <string>

namespace jass_test {

inline std::string ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(JASS_SOURCE_DIR) + "/tests/language/fixtures/" + name,
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The test API script, loaded once.
inline const std::shared_ptr<const jass::Environment>& TestApi()
{
    static const auto api = jass::LoadApiScripts({{"api.j", ReadFixture("api.j")}}).environment;
    return api;
}

inline std::string Render(const std::vector<jass::Diagnostic>& diags)
{
    std::string out;
    for (const auto& d : diags) {
        if (!out.empty())
            out += ' ';
        out += std::to_string(d.line) + ':' + std::to_string(d.column) + ' ' + std::string(d.id());
    }
    return out;
}

// Every field of every diagnostic, to compare two checks exactly.
inline std::string RenderFull(const std::vector<jass::Diagnostic>& diags)
{
    std::string out;
    for (const auto& d : diags)
        out += std::to_string(d.line) + ':' + std::to_string(d.column) + '-' +
               std::to_string(d.endColumn) + ' ' + std::string(d.id()) + ' ' + d.message + '\n';
    return out;
}

} // namespace jass_test
