// What the file a text was loaded from or saved to looked like then: another program's write
// changes its size or its time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace syn {

struct TFileStamp
{
    bool Exists = false;
    std::uintmax_t Size = 0;
    std::filesystem::file_time_type Time{};

    // The file as it is now; a file that cannot be looked at does not exist.
    static TFileStamp Of(const std::string& fileName);
    friend bool operator==(const TFileStamp&, const TFileStamp&) = default;
};

} // namespace syn
