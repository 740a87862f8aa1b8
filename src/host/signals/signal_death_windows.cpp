// Dying of a stop on Windows: the console's events are the stop signals'
// (stop_signals_windows.cpp), and a process ended from outside
// (TerminateProcess) runs no code at all, so there is nothing to guard the
// temporaries with. What there is to say before dying is said.
#include <windows.h>

#include <atomic>
#include <cstring>

#include "host/signals/signal_death.h"

namespace linetrail::host {
namespace {

std::atomic<const char*> g_words{nullptr};
std::atomic<GiveBack> g_give_back{nullptr};

}  // namespace

void set_give_back_before_death(GiveBack give_back) {
    g_give_back = give_back;
}

void set_words_before_death(const char* line) {
    g_words = line;
}

void die_of_signal(int signal_number) {
    if (const GiveBack give_back = g_give_back.exchange(nullptr)) give_back();
    if (const char* words = g_words.load()) {
        DWORD written = 0;
        ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), words, static_cast<DWORD>(std::strlen(words)), &written,
                    nullptr);
    }
    ::ExitProcess(static_cast<UINT>(128 + signal_number));
}

void remove_temporaries_on_fatal_signals() {}

}  // namespace linetrail::host
