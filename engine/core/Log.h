#pragma once
// The program's diagnostic log: plain text lines, no levels. A normal run writes them to a file in
// the data directory; tests can capture them to check that a rule logged what it should.
#include <string>
#include <string_view>
#include <vector>

class Log {
public:
    static void Line(std::string_view text);

    // The name a program's messages on the terminal start with ("name: what went wrong"); the
    // program file's name until the program sets it.
    static void SetProgramName(const std::string& name);
    static const std::string& ProgramName();

    // Destinations. With neither set, lines go to stderr.
    // Appends to the file; the terminal stays quiet. When the file cannot be opened, one line on
    // stderr says where the log would have gone and the log is off (not poured onto the
    // terminal) until the next OpenFile; false then.
    // A file that has grown past MAX_FILE_BYTES (at the open, or while writing) moves to
    // "<path>.1", replacing the one there, and the log goes on in a new file: at most twice the
    // limit on disk however long the game is played.
    static constexpr long MAX_FILE_BYTES = 1 << 20;
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    static void SetEcho(bool toStderr);

    // Capture for tests: every line written since StartCapture.
    static void StartCapture();
    static void StopCapture();
    static const std::vector<std::string>& Captured();
    static bool CapturedContains(std::string_view fragment);
};
