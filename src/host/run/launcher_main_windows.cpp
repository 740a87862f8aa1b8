// linetrailw.exe: linetrail for the Start menu, Explorer and shortcuts. A
// console program (linetrail.exe) started from there gets a console window of
// its own beside its window; a windowed program started from a prompt is not
// waited for, so the prompt would come back at once, its output after it and
// its exit status lost. So linetrail.exe stays the command line's program,
// and this windowed one starts it from its own folder, with the same
// arguments and no console window, and ends with its exit status.
//
// Started with standard handles (redirected, or from another program), it
// hands them on. Started with none, what linetrail.exe writes is shown in a
// message box once it ends, since nobody would see it otherwise: an error,
// or the answer to --help.
#include <windows.h>

#include <string>

namespace {

constexpr const wchar_t* kTitle = L"linetrail";

std::wstring own_folder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// The command line after the program's own name, quoted as it was given: the
// name ends at the first blank outside quotes, and has no escapes.
std::wstring arguments_after_own_name() {
    const wchar_t* line = ::GetCommandLineW();
    bool quoted = false;
    while (*line != L'\0' && (quoted || (*line != L' ' && *line != L'\t'))) {
        if (*line == L'"') quoted = !quoted;
        ++line;
    }
    while (*line == L' ' || *line == L'\t') ++line;
    return line;
}

// One of our standard handles as the child can inherit it, or null.
HANDLE inheritable(DWORD which) {
    const HANDLE own = ::GetStdHandle(which);
    if (own == nullptr || own == INVALID_HANDLE_VALUE || ::GetFileType(own) == FILE_TYPE_UNKNOWN)
        return nullptr;
    HANDLE copy = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), own, ::GetCurrentProcess(), &copy, 0, TRUE,
                           DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), length);
    return text;
}

std::wstring error_text(DWORD code) {
    wchar_t* text = nullptr;
    ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring said = text != nullptr ? text : L"error " + std::to_wstring(code);
    ::LocalFree(text);
    while (!said.empty() && (said.back() == L'\n' || said.back() == L'\r' || said.back() == L'.'))
        said.pop_back();
    return said;
}

// What to say, where it can be read: on standard error when there is one,
// else in a message box.
void tell(const std::wstring& text, bool failed, HANDLE errors) {
    if (errors != nullptr) {
        const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                 nullptr, 0, nullptr, nullptr);
        std::string bytes(static_cast<std::size_t>(length), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length,
                              nullptr, nullptr);
        bytes += '\n';
        DWORD written = 0;
        ::WriteFile(errors, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        return;
    }
    ::MessageBoxW(nullptr, text.c_str(), kTitle, MB_OK | (failed ? MB_ICONERROR : MB_ICONINFORMATION));
}

}  // namespace

int wmain() {
    const std::wstring program = own_folder() + L"linetrail.exe";
    std::wstring command = L"\"" + program + L"\"";
    const std::wstring arguments = arguments_after_own_name();
    if (!arguments.empty()) command += L" " + arguments;

    HANDLE input = inheritable(STD_INPUT_HANDLE);
    HANDLE output = inheritable(STD_OUTPUT_HANDLE);
    HANDLE errors = inheritable(STD_ERROR_HANDLE);
    // Without somewhere to write, the child writes to a pipe the message box
    // is filled from.
    HANDLE said_read = nullptr;
    HANDLE said_write = nullptr;
    if (output == nullptr || errors == nullptr) {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        if (::CreatePipe(&said_read, &said_write, &inherited, 0)) {
            ::SetHandleInformation(said_read, HANDLE_FLAG_INHERIT, 0);
            if (output == nullptr) output = said_write;
            if (errors == nullptr) errors = said_write;
        }
    }
    // Our own standard error, not the copy the child gets (closed once it has it).
    const HANDLE own_errors = errors == said_write ? nullptr : ::GetStdHandle(STD_ERROR_HANDLE);

    STARTUPINFOW own{};
    own.cb = sizeof own;
    ::GetStartupInfoW(&own);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = input;
    start.hStdOutput = output;
    start.hStdError = errors;
    // A shortcut's "Run: Maximized" reaches the window.
    if ((own.dwFlags & STARTF_USESHOWWINDOW) != 0) {
        start.dwFlags |= STARTF_USESHOWWINDOW;
        start.wShowWindow = own.wShowWindow;
    }

    // linetrail.exe ends with us: closed or killed, we take it along.
    const HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
    if (job != nullptr) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        ::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    // Its window comes to the front, as ours would have.
    ::AllowSetForegroundWindow(ASFW_ANY);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE,
                          CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, nullptr, &start, &process)) {
        tell(L"linetrail: cannot start " + program + L": " + error_text(::GetLastError()), true, own_errors);
        return 1;
    }
    if (job != nullptr) ::AssignProcessToJobObject(job, process.hProcess);
    ::ResumeThread(process.hThread);
    ::CloseHandle(process.hThread);
    // Only the child holds the pipe's writing end now: it reads as ended
    // once the child has.
    for (HANDLE handle : {input, output, errors}) {
        if (handle != nullptr && handle != said_write) ::CloseHandle(handle);
    }
    std::string said;
    if (said_write != nullptr) {
        ::CloseHandle(said_write);
        char buffer[4096];
        DWORD got = 0;
        while (::ReadFile(said_read, buffer, sizeof buffer, &got, nullptr) && got > 0)
            said.append(buffer, got);
        ::CloseHandle(said_read);
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hProcess);
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
    if (!said.empty()) tell(wide(said), status != 0, own_errors);
    return static_cast<int>(status);
}
