/*
 * Picks the user a test's command runs as and builds that command. A process that is not root
 * stays itself; as root it looks for an account, trying useradd if need be. The ids travel in an
 * UnprivilegedUser to as_user, which puts setpriv in front when switch_needed is set.
 */
#include "unprivileged_user.h"

#include <pwd.h>
#include <unistd.h>

namespace linetrail::test_support {
namespace {

constexpr const char* kUserName = "linetrail-saver";

std::optional<UnprivilegedUser> user_named(const char* name) {
    const passwd* entry = ::getpwnam(name);
    // An account with uid 0 is refused whatever its name, since switching to it would change
    // nothing.
    if (entry == nullptr || entry->pw_uid == 0) return std::nullopt;
    return UnprivilegedUser{true, entry->pw_uid, entry->pw_gid};
}

}  // namespace

std::optional<UnprivilegedUser> unprivileged_user(std::string& problem) {
    if (::geteuid() != 0) return UnprivilegedUser{false, ::geteuid(), ::getegid()};
    if (!tool_exists("setpriv")) {
        problem = "running as root, and setpriv is missing to run the daemon as another user";
        return std::nullopt;
    }
    if (auto user = user_named(kUserName)) return user;
    std::string said;
    if (tool_exists("useradd")) {
        const RunResult made =
            run_to_end({"useradd", "--system", "--user-group", "--no-create-home", "--home-dir",
                        "/nonexistent", "--shell", "/usr/sbin/nologin", kUserName});
        said = made.out + made.err;
    }
    // Looked up again whether or not useradd succeeded; its output matters only for the problem
    // text, when nobody fails too.
    if (auto user = user_named(kUserName)) return user;
    if (auto user = user_named("nobody")) return user;
    problem = std::string("running as root, and no unprivileged user to run the daemon as (useradd ")
                  .append(kUserName)
                  .append(": ")
                  .append(said.empty() ? "not available" : said)
                  .append(")");
    return std::nullopt;
}

UserCommand as_user(const UnprivilegedUser& user, const Environment& environment,
                    const std::vector<std::string>& arguments) {
    UserCommand command;
    if (user.switch_needed) {
        // Without --clear-groups the command would keep root's supplementary groups.
        command.arguments = {"setpriv", "--reuid=" + std::to_string(user.uid),
                             "--regid=" + std::to_string(user.gid), "--clear-groups"};
    }
    command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
    command.options.added_environment = environment;
    // Nothing of the caller's environment passes through, so HOME, PATH and DISPLAY must be in
    // `environment` if the command needs them.
    command.options.inherit_environment = false;
    return command;
}

}  // namespace linetrail::test_support
