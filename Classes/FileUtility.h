// Plain file-system operations for the pictures the game keeps on the host's storage.
#pragma once

#include <string>

class FileUtility {
public:
    // One directory, 0777 under the process's own file-mode mask; parents are not made.
    // True when it was created or already is a directory.
    [[nodiscard]] static bool createDirectory(const char* path);
    // The host's storage path; "" when the host cannot tell.
    static std::string getStoragePath();
    // A file is deleted; a directory is emptied (recursively), the directory itself stays.
    // False when the directory cannot be opened.
    [[nodiscard]] static bool removeDir(const std::string& path);
    // dir, a "/" unless dir already ends with one, then name.
    static std::string getFilePath(const char* dir, const char* name);
    // The path itself, a symbolic link not followed.
    static bool isDir(const char* path);
    static bool isFile(const char* path);
};
