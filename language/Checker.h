// The language layer's entry points: load API scripts into a shared environment, and check a
// file (fully, or incrementally against the previous check) into an immutable Analysis.
#pragma once

#include "Analysis.h"
#include "Diagnostics.h"
#include "Environment.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace jass {

struct ScriptSource
{
    std::string name;
    std::string text;
};

struct ApiScripts
{
    std::shared_ptr<const Environment> environment;
    std::vector<Diagnostic> diagnostics; // the scripts' own findings, shown only on request
};

// Checks the scripts in order, each seeing the declarations of those before it.
ApiScripts LoadApiScripts(const std::vector<ScriptSource>& scripts, Switches fileSwitches = {});

// What a check keeps beyond the findings and declarations, for a caller that needs less.
struct CheckOptions
{
    // The references behind navigation, and a copy of the text. Without, the result refers to
    // the checked text, which must outlive it and every environment extended from it, and
    // answers no navigation query.
    bool navigation = true;
    // Function bodies are checked. Without, only declarations are read and the bodies give no
    // findings: enough for an API script whose own findings nobody reads.
    bool functionBodies = true;
};

// A fresh full check of one file.
std::shared_ptr<const Analysis> CheckScript(std::string_view text, const std::string& fileName,
                                            std::shared_ptr<const Environment> environment,
                                            Switches fileSwitches = {}, CheckOptions options = {});

// Checks successive versions of one file. Functions are independent once the declarations above
// them are known, so a check re-reads only the chunks an edit touched (and those whose
// declarations above changed) and reuses the others, shifted to their new lines. One checker
// serves one thread at a time; its results may be read anywhere.
class Checker
{
public:
    explicit Checker(std::shared_ptr<const Environment> environment = Environment::Empty());

    void setEnvironment(std::shared_ptr<const Environment> environment);
    const std::shared_ptr<const Environment>& environment() const { return m_env; }

    // `text` is the whole document, its lines joined by line breaks. Once `cancel` is set, the
    // check stops after the chunk it is in and returns null; the previous result stays the base
    // of the next check.
    std::shared_ptr<const Analysis> check(std::string_view text, const std::string& fileName,
                                          Switches fileSwitches = {},
                                          const std::atomic<bool>* cancel = nullptr);
    // Forgets the previous result, so the next check is a full one.
    void reset() { m_last.reset(); }

private:
    std::shared_ptr<const Analysis> checkFrom(std::string_view text, const std::string& fileName,
                                              Switches fileSwitches,
                                              const std::atomic<bool>* cancel) const;

    std::shared_ptr<const Environment> m_env;
    std::shared_ptr<const Analysis> m_last;
    Switches m_lastSwitches;
};

} // namespace jass
