// Runs the orvanta program as a user would and collects what it leaves.
#pragma once

#include <string>
#include <vector>

namespace clitest {

struct RunResult {
    int status = -1;  // exit status; -1 when it did not exit normally (signal, timeout)
    std::string out;
    std::string err;
};

// args without the program; extraEnv as "NAME=value", or "-NAME" to leave NAME out.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& extraEnv = {}, int timeoutSeconds = 120,
                     const std::string& cwd = "");

// A fresh, empty folder for one test under the build's work folder.
std::string freshDir(const std::string& name);
bool writeText(const std::string& path, const std::string& text);
std::string readText(const std::string& path);
bool exists(const std::string& path);
std::vector<std::string> lines(const std::string& text);

}  // namespace clitest
