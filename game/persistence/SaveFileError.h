#pragma once
// A save file that could not be read or written, with the step that failed. The message is one
// line naming the file and the step, ready to show to the player or print by a tool.
#include <stdexcept>
#include <string>

class SaveFileError : public std::runtime_error {
public:
    // Missing: the file is gone but its backup is there, so a new game must not start over it.
    enum class Step { Missing, Read, Decrypt, Decompress, Parse, Write };

    SaveFileError(Step step, const std::string& path, const std::string& detail)
        : std::runtime_error(path + ": " + StepName(step) + " failed: " + detail),
          _step(step),
          _path(path),
          _detail(detail) {}

    Step GetStep() const { return _step; }
    const std::string& Path() const { return _path; }
    const std::string& Detail() const { return _detail; }

    static const char* StepName(Step step) {
        switch (step) {
            case Step::Missing: return "open";
            case Step::Read: return "read";
            case Step::Decrypt: return "decrypt";
            case Step::Decompress: return "gzip";
            case Step::Parse: return "JSON";
            case Step::Write: return "write";
        }
        return "?";
    }

private:
    Step _step;
    std::string _path;
    std::string _detail;
};
