/*
 * Watches a device's folder and its records and rfcomm subfolders through one non-blocking inotify
 * descriptor opened in the constructor and closed in the destructor. Each watch is kept with the
 * prefix that Take puts before the file names it reports. Take drains every event queued since the
 * last call and turns each deletion or move-in into a "gone" or "written" line, in the order the
 * kernel queued them.
 */
#include "AirChanges.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

namespace quorrin::test {

AirChanges::AirChanges(const std::string& devicePath) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    // The empty folder name stands for the device's own folder, whose files are reported without a
    // prefix.
    for (const std::string folder : {"", "records", "rfcomm"}) {
        const std::string path = folder.empty() ? devicePath : devicePath + "/" + folder;
        const int watch = ::inotify_add_watch(fd_, path.c_str(), IN_DELETE | IN_MOVED_TO);
        // A folder that does not exist gets no watch and no error, so its changes are simply never
        // reported.
        if (watch >= 0) {
            watches_.push_back({watch, folder.empty() ? "" : folder + "/"});
        }
    }
}

AirChanges::~AirChanges()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::vector<std::string> AirChanges::Take()
{
    std::vector<std::string> changes;
    alignas(inotify_event) char buffer[4096];
    ssize_t length;
    // The descriptor is non-blocking, so read returns -1 once the queue is empty and the loop ends
    // instead of waiting; one read may return several events.
    while ((length = ::read(fd_, buffer, sizeof buffer)) > 0) {
        for (ssize_t offset = 0; offset < length;) {
            inotify_event event;
            // The event header is copied out of the buffer before its fields are read; the name
            // follows the header and is padded with zero bytes to event.len.
            std::memcpy(&event, buffer + offset, sizeof event);
            const char* name = buffer + offset + sizeof event;
            for (const Watch& watch : watches_) {
                // Events with len 0 carry no file name, such as those about the watched folder
                // itself, and are skipped.
                if (watch.descriptor == event.wd && event.len > 0) {
                    changes.push_back(watch.prefix + name + ((event.mask & IN_DELETE) != 0 ? " gone" : " written"));
                }
            }
            // Steps past the header and its padded name to the next event; a 16-byte header with
            // len 16 moves the offset on by 32.
            offset += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
    return changes;
}

}  // namespace quorrin::test
