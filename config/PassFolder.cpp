#include "config/PassFolder.h"

#include <filesystem>
#include <system_error>

namespace {

bool Absolute(const RXString& name) {
    return !name.empty() && name[0] == '/';
}

// A file (not a folder) of that name, readable or not: an unreadable table
// in the configuration's folder is reported as such, not replaced by another.
bool FileThere(const RXString& path) {
    std::error_code failed;
    const std::filesystem::file_status status = std::filesystem::status(path.c_str(), failed);
    return !failed && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

}  // namespace

RXString InPassFolder(const RXString& folder, const RXString& name) {
    if (folder.empty() || Absolute(name)) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

RXString PassFolder(const FileName& configName, const RXString& tableName) {
    const RXString folder = configName.Directory();
    if (folder.empty() || Absolute(tableName)) return RXString();
    // The current folder named another way ("./", its full path): names as
    // they stand, so that messages name the files as the configuration does.
    std::error_code failed;
    if (std::filesystem::equivalent(folder.c_str(), ".", failed)) return RXString();
    return FileThere(InPassFolder(folder, tableName)) ? folder : RXString();
}
