// Starts a console program and stops it as a user at its console would:
//   console-stop WATCH REPORT PROGRAM [ARGUMENT]...
// The program shares this one's console. Once a file matching WATCH (a
// path whose name may hold wildcards) has something in it, Ctrl+C goes to
// the console; when the program has ended with status N, the file REPORT
// says "status N". This program ends with 0 then, with 1 when there is no
// console, or the program could not be started or would not end in time.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The console's stop events are for the program; this one stays to report.
BOOL WINAPI stay(DWORD) {
    return TRUE;
}

// One argument as the program's C runtime will read it back.
std::wstring quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

bool has_content(const std::wstring& pattern) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool content = false;
    do {
        content = content || found.nFileSizeLow != 0 || found.nFileSizeHigh != 0;
    } while (!content && ::FindNextFileW(search, &found));
    ::FindClose(search);
    return content;
}

}  // namespace

int wmain(int count, wchar_t** words) {
    if (count < 4) {
        std::fprintf(stderr, "usage: console-stop WATCH REPORT PROGRAM [ARGUMENT]...\n");
        return 2;
    }
    const std::wstring watch = words[1];
    const std::wstring report = words[2];
    std::wstring command_line;
    for (int i = 3; i < count; ++i) command_line += (i > 3 ? L" " : L"") + quoted(words[i]);
    if (::GetConsoleWindow() == nullptr) {
        std::fprintf(stderr, "console-stop: no console\n");
        return 1;
    }
    ::SetConsoleCtrlHandler(stay, TRUE);

    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                          &process)) {
        std::fprintf(stderr, "console-stop: cannot start the program (error %lu)\n", ::GetLastError());
        return 1;
    }
    // Five minutes at most for the file: a busy machine is slow.
    for (int look = 0; look < 3000 && !has_content(watch); ++look) {
        if (::WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0) break;
    }
    // To every process at the console: this one stays (see stay()).
    ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    if (::WaitForSingleObject(process.hProcess, 5 * 60 * 1000) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.hProcess, 1);
        std::fprintf(stderr, "console-stop: the program did not end\n");
        return 1;
    }
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    FILE* out = ::_wfopen(report.c_str(), L"w");
    if (out == nullptr) return 1;
    std::fprintf(out, "status %lu\n", status);
    return std::fclose(out) == 0 ? 0 : 1;
}
