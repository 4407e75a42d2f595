#include "hidrawdirectory.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <vector>

namespace HidrawDirectory {

std::optional<std::string> snapshot(const char* path)
{
    DIR* directory = opendir(path);
    if (!directory) {
        if (errno == ENOENT)
            return std::string();
        return std::nullopt;
    }
    // readdir gives each entry's inode number without a stat per entry: the listing stays a
    // handful of system calls however many devices there are.
    std::vector<std::string> lines;
    errno = 0;
    while (const dirent* entry = readdir(directory)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            lines.push_back(std::string(entry->d_name) + ' ' + std::to_string(entry->d_ino));
        errno = 0;
    }
    const bool complete = errno == 0;
    closedir(directory);
    if (!complete)
        return std::nullopt;
    std::sort(lines.begin(), lines.end());
    std::string listing;
    for (const std::string& line : lines)
        listing += line + '\n';
    return listing;
}

} // namespace HidrawDirectory
