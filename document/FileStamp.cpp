// A file's stamp: its size and time, when it is a regular file.
#include "FileStamp.h"

#include <system_error>

namespace syn {

TFileStamp TFileStamp::Of(const std::string& fileName)
{
    TFileStamp stamp;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(fileName, error);
    if (error || !std::filesystem::is_regular_file(status))
        return stamp;
    stamp.Size = std::filesystem::file_size(fileName, error);
    stamp.Time = std::filesystem::last_write_time(fileName, error);
    stamp.Exists = !error;
    return stamp;
}

} // namespace syn
