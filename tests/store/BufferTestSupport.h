// Scratch folders, file bytes and child processes for the line list's tests.
#pragma once

#include "SynEditTextBuffer.h"
#include "TestFiles.h"

#include <functional>
#include <string>
#include <vector>

namespace buffertest {

using testfiles::ReadBytes;
using testfiles::TempDir;
using testfiles::WriteBytes;

std::vector<std::string> LinesOf(const syn::TSynEditStringList& list);

// Runs `body` in a forked child and returns what it returned; with `unprivileged`, the child
// first drops to the user and group 65534 with no supplementary groups (when run as root). A child
// that dies or cannot drop its rights yields a text starting with "child failed".
std::string RunInChild(const std::function<std::string()>& body, bool unprivileged);

// Runs `body` in a child whose files may grow to `limit` bytes at most (SIGXFSZ ignored).
std::string RunWithFileSizeLimit(const std::function<std::string()>& body, long limit);

// The message of the ESynError `call` throws, or "no error".
std::string ErrorOf(const std::function<void()>& call);

} // namespace buffertest
