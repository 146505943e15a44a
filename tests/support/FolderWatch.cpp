/*
 * Records file activity through inotify: the constructor sets one watch per folder, and Events
 * drains the queue and turns each entry into a line of text.
 */
#include "FolderWatch.h"

#include <stdexcept>
#include <sys/inotify.h>
#include <unistd.h>

namespace testing_support {

// Non-blocking, so that Events stops at an empty queue instead of waiting for more.
FolderWatch::FolderWatch(const std::filesystem::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ < 0) throw std::runtime_error("no inotify");
    // An inotify watch does not reach into sub-folders, so each gets its own. The walk ends before
    // the first watch is set, which keeps its own opens and reads out of the events.
    std::vector<std::filesystem::path> folders{folder};
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_directory() && !e.is_symlink()) folders.push_back(e.path());
    for (const auto& f : folders) {
        const int wd = inotify_add_watch(fd_, f.c_str(), IN_OPEN | IN_ACCESS | IN_CREATE);
        if (wd < 0) throw std::runtime_error("cannot watch " + f.string());
        watches_.emplace_back(wd, f);
    }
}

FolderWatch::~FolderWatch() { close(fd_); }

std::vector<std::string> FolderWatch::Events() {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t got = read(fd_, buffer, sizeof buffer);
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            std::filesystem::path where;
            for (const auto& [wd, path] : watches_)
                if (wd == e->wd) where = path;
            // An event on the watched folder itself carries no name.
            if (e->len > 0) where /= e->name;
            const char* what = e->mask & IN_CREATE ? "create " : e->mask & IN_ACCESS ? "read " : "open ";
            if (e->mask & (IN_OPEN | IN_ACCESS | IN_CREATE)) events_.push_back(what + where.string());
            // The length includes the padding after the name, so this lands on the next event.
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
    // Earlier events are kept, so each call returns the whole history.
    return events_;
}

} // namespace testing_support
