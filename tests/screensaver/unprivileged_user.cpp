#include "unprivileged_user.h"

#include <pwd.h>
#include <unistd.h>

#include "child_process.h"

namespace linetrail::testing_support {
namespace {

constexpr const char* kUserName = "linetrail-saver";

std::optional<UnprivilegedUser> user_named(const char* name) {
    const passwd* entry = ::getpwnam(name);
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
    int status = -1;
    if (tool_exists("useradd")) {
        run_tool({"useradd", "--system", "--user-group", "--no-create-home", "--home-dir", "/nonexistent",
                  "--shell", "/usr/sbin/nologin", kUserName},
                 &status, &said);
    }
    if (auto user = user_named(kUserName)) return user;
    if (auto user = user_named("nobody")) return user;
    problem = std::string("running as root, and no unprivileged user to run the daemon as (useradd ") +
              kUserName + ": " + (said.empty() ? "not available" : said) + ")";
    return std::nullopt;
}

std::vector<std::string> as_user(const UnprivilegedUser& user, const std::vector<std::string>& environment,
                                 const std::vector<std::string>& argv) {
    std::vector<std::string> command;
    if (user.switch_needed) {
        command = {"setpriv", "--reuid=" + std::to_string(user.uid), "--regid=" + std::to_string(user.gid),
                   "--clear-groups"};
    }
    command.insert(command.end(), {"env", "-i"});
    command.insert(command.end(), environment.begin(), environment.end());
    command.insert(command.end(), argv.begin(), argv.end());
    return command;
}

}  // namespace linetrail::testing_support
