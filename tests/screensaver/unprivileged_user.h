// The screensaver daemon refuses to run as root, and so does the program it
// is meant to run under it: tests run as root (as CI does) start both as an
// unprivileged user, made for the purpose when there is none yet.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "child_process.h"

namespace linetrail::test_support {

struct UnprivilegedUser {
    bool switch_needed = false;  // false: we are not root, and run as ourselves
    uid_t uid = 0;
    gid_t gid = 0;
};

// Ourselves when not root; else the user "linetrail-saver", made when
// missing, or "nobody". Empty, with the reason, when none can be had.
std::optional<UnprivilegedUser> unprivileged_user(std::string& problem);

// `arguments` run as `user`: the command, and options that give it
// `environment` alone, nothing of ours.
struct UserCommand {
    std::vector<std::string> arguments;
    ProcessOptions options;
};
UserCommand as_user(const UnprivilegedUser& user, const Environment& environment,
                    const std::vector<std::string>& arguments);

}  // namespace linetrail::test_support
