// Dying of a signal without leaving the user's terminal broken. Whatever a
// front end took over is given back first, then the signal's own default
// action ends the process, so whoever started it still sees 128+N (and a
// core dump where the signal makes one).
#pragma once

#include <list>
#include <string>
#include <utility>

namespace linetrail::host {

// What to undo before dying; async-signal-safe. Null: nothing to undo.
using GiveBack = void (*)();
void set_give_back_before_death(GiveBack give_back);

// A line (ending in a newline) written to standard error before dying: what
// the run leaves unwritten, which the user must hear of. The text must stay
// as it is until replaced; null: nothing to say.
void set_words_before_death(const char* line);

// The words said from construction to destruction, or until replaced.
class WordsBeforeDeath {
  public:
    explicit WordsBeforeDeath(std::string line) { replace(std::move(line)); }
    WordsBeforeDeath(const WordsBeforeDeath&) = delete;
    WordsBeforeDeath& operator=(const WordsBeforeDeath&) = delete;
    ~WordsBeforeDeath() { set_words_before_death(nullptr); }

    // Says `line` instead (empty: nothing). The lines said before are kept
    // until the end: another thread dying of a signal may be reading one.
    void replace(std::string line) {
        lines_.push_back(std::move(line));
        set_words_before_death(lines_.back().empty() ? nullptr : lines_.back().c_str());
    }

  private:
    std::list<std::string> lines_;
};

// Gives back what was taken and says the words before death, once, from a
// signal handler that is about to let the process end some other way.
// Async-signal-safe.
void give_back_before_death();

// Gives back what was taken, says the words before death, and dies of
// `signal_number` with its default action, from a signal handler or from
// any thread. Async-signal-safe.
[[noreturn]] void die_of_signal(int signal_number);

// Named temporaries (outputs on a file system without unnamed files) that
// a death by signal removes first, so no run leaves one behind. Noting one
// gives a slot to forget it by once it is renamed or removed; -1 when all
// slots are taken.
int note_temporary(const char* name);
void forget_temporary(int slot);

// Makes every signal that would end the process at once (its default
// action) die through die_of_signal instead, so the noted temporaries go
// first. Signals already caught or ignored are left alone: whoever caught
// them dies through die_of_signal too, and handlers installed later put
// these back when they are removed.
void remove_temporaries_on_fatal_signals();

// Whether `signal_number` is ignored (as nohup leaves SIGHUP): such a signal
// must stay ignored rather than be caught.
bool signal_is_ignored(int signal_number);

}  // namespace linetrail::host
