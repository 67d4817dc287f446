/*
 * Sends each line to an in-memory capture, a size-limited file and stderr, depending on one shared
 * state. OpenFile and Line both open the file through OpenAppending, which moves an oversized log
 * aside first. stderr is the fallback when there is neither a file nor a capture, but not after
 * the log file has failed to open.
 */
#include "engine/core/Log.h"

#include <errno.h>   // program_invocation_short_name

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {
struct LogState {
    std::FILE* file = nullptr;
    std::string path;
    long bytes = 0;   // in the file now
    bool echo = false;
    bool off = false;   // the log file could not be opened
    bool capturing = false;
    std::vector<std::string> captured;
    std::string programName = program_invocation_short_name;
};
LogState& State() {
    static LogState state;
    return state;
}

// Opens the file for appending; one grown past the limit becomes the older log first.
std::FILE* OpenAppending(LogState& s) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(s.path, ec);
    // The older log takes the place of any earlier ".1", so at most one is kept. If the rename
    // fails, the error is ignored and writing goes on in the same file.
    if (!ec && size > uintmax_t(Log::MAX_FILE_BYTES)) std::filesystem::rename(s.path, s.path + ".1", ec);
    s.file = std::fopen(s.path.c_str(), "a");
    s.bytes = s.file ? std::ftell(s.file) : 0;
    return s.file;
}
}   // namespace

void Log::Line(std::string_view text) {
    LogState& s = State();
    if (s.capturing) s.captured.emplace_back(text);
    if (s.file) {
        std::fwrite(text.data(), 1, text.size(), s.file);
        std::fputc('\n', s.file);
        // Flushed per line, so text already logged is not lost in the buffer if the program dies.
        std::fflush(s.file);
        s.bytes += long(text.size()) + 1;
        // Checked after the write, so a line is never split and the file may pass the limit by its
        // last line.
        if (s.bytes > Log::MAX_FILE_BYTES) {
            std::fclose(s.file);
            s.off = !OpenAppending(s);
        }
    }
    // off keeps a failed log file from flooding stderr; echo still prints regardless.
    if (s.echo || (!s.file && !s.capturing && !s.off)) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
}

void Log::SetProgramName(const std::string& name) { State().programName = name; }
const std::string& Log::ProgramName() { return State().programName; }

bool Log::OpenFile(const std::string& path) {
    CloseFile();
    LogState& s = State();
    s.path = path;
    s.off = !OpenAppending(s);
    if (s.off)
        std::fprintf(stderr, "The log could not be opened at %s (%s); nothing is logged.\n", path.c_str(),
                     std::strerror(errno));
    return !s.off;
}

void Log::CloseFile() {
    LogState& s = State();
    if (s.file) std::fclose(s.file);
    // Line tests this pointer, so it must not keep the closed stream.
    s.file = nullptr;
    s.off = false;
}

void Log::SetEcho(bool toStderr) { State().echo = toStderr; }

void Log::StartCapture() {
    // Cleared at the start, not at the stop, so the captured lines stay readable after
    // StopCapture.
    State().captured.clear();
    State().capturing = true;
}

void Log::StopCapture() { State().capturing = false; }

const std::vector<std::string>& Log::Captured() { return State().captured; }

bool Log::CapturedContains(std::string_view fragment) {
    // Each captured line is searched by itself, so a fragment cannot match across two of them.
    for (const auto& line : State().captured)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}
