// A run that dies of a fault the processor raises (not a signal sent to it)
// still gives the terminal back, says what it leaves unwritten and removes
// its named temporaries, and still dies of that fault, in a child process
// that executes an illegal instruction.
#include "host/signals/signal_death.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "scratch_directory.h"

namespace linetrail::host {
namespace {

int g_given_back_to = -1;  // the pipe the child's give-back writes to

void give_back_into_pipe() {
    const char word = 'G';
    [[maybe_unused]] const ssize_t written = ::write(g_given_back_to, &word, 1);
}

std::string read_all(int fd) {
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

TEST(ProcessorFault, GivesBackSaysTheWordsRemovesTemporariesAndStillDiesOfIt) {
    const test_support::ScratchDirectory scratch;
    const std::filesystem::path temporary = scratch.path() / ".linetrail-record-XXXXXX";
    {
        std::FILE* file = std::fopen(temporary.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    int given_back[2];
    int words[2];
    ASSERT_EQ(::pipe(given_back), 0);
    ASSERT_EQ(::pipe(words), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);  // no core file left in the test's folder
        ::dup2(words[1], STDERR_FILENO);
        g_given_back_to = given_back[1];
        remove_temporaries_on_fatal_signals();
        set_give_back_before_death(give_back_into_pipe);
        set_words_before_death("not written: --record\n");
        note_temporary(temporary.c_str());
        __builtin_trap();  // an illegal instruction: SIGILL from the processor
    }
    ::close(given_back[1]);
    ::close(words[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGILL);
    EXPECT_EQ(read_all(given_back[0]), "G") << "given back once";
    EXPECT_EQ(read_all(words[0]), "not written: --record\n");
    EXPECT_FALSE(std::filesystem::exists(temporary));
    ::close(given_back[0]);
    ::close(words[0]);
}

}  // namespace
}  // namespace linetrail::host
