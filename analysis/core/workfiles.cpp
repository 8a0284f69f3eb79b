/*
 * Does positioned file input and output at two levels. The plain calls wrap the system's open,
 * pread, pwrite and close and hand back an error number; the slot operations find a file in the
 * run's table, use those calls and turn a failure into a message for the failure sink. A slot has
 * to be opened before it is read or written, and a handle below zero marks it as closed. Reads and
 * writes take their position as an argument and leave the slot's own untouched.
 */
#include "analysis/core/workfiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "common/numbertext.h"

namespace kelvor {

namespace {
// The run-time error number and text of a slot number outside the table.
constexpr int kSubscriptOutOfRange = 9;
const char* const kSubscriptText = "Subscript out of range";

// Tested before a slot number is cast to size_t, where a negative one would become a huge index.
bool validslot(int slot) { return slot >= 0 && slot < kWorkFileSlots; }

void seterror(int* error, int value) {
    if (error != nullptr) *error = value;
}
}  // namespace

WorkFiles::~WorkFiles() {
    for (WorkFile& w : slots) {
        if (w.handle >= 0) closelargefile(w.handle);
        w.handle = -1;
    }
}

int openlargefile(const std::string& path, int* error) {
    seterror(error, 0);
    int fd;
    do {
        // O_CLOEXEC closes the descriptor in a program started by exec; 0600 lets only the owner
        // read and write a newly made file.
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) seterror(error, errno);
    return fd;
}

bool readlargefile(int handle, std::int64_t position, std::int64_t count, unsigned char* buffer,
                   std::int64_t& bytesread, int* error) {
    bytesread = 0;
    seterror(error, 0);
    if (handle < 0 || position < 1 || count < 0) {
        seterror(error, handle < 0 ? EBADF : EINVAL);
        return false;
    }
    // pread may deliver less than asked, so the loop carries on from there. With position 101 and
    // 40 bytes already in, the next read starts at offset 140.
    while (bytesread < count) {
        ssize_t got = ::pread(handle, buffer + bytesread, static_cast<std::size_t>(count - bytesread),
                              static_cast<off_t>(position - 1 + bytesread));
        if (got < 0) {
            if (errno == EINTR) continue;
            seterror(error, errno);
            return false;
        }
        // Still a success, so a caller that needs the full count must compare it with `bytesread`.
        if (got == 0) break;  // the end of the file
        bytesread += got;
    }
    return true;
}

bool writelargefile(int handle, std::int64_t position, std::int64_t count, const unsigned char* buffer, int* error) {
    seterror(error, 0);
    if (handle < 0 || position < 1 || count < 0) {
        seterror(error, handle < 0 ? EBADF : EINVAL);
        return false;
    }
    std::int64_t done = 0;
    while (done < count) {
        ssize_t put = ::pwrite(handle, buffer + done, static_cast<std::size_t>(count - done),
                               static_cast<off_t>(position - 1 + done));
        if (put < 0) {
            if (errno == EINTR) continue;
            // Bytes written by earlier rounds stay in the file when a later one fails.
            seterror(error, errno);
            return false;
        }
        if (put == 0) {  // nothing more goes in: treat it as a full disk
            seterror(error, ENOSPC);
            return false;
        }
        done += put;
    }
    return true;
}

void closelargefile(int handle) {
    if (handle >= 0) ::close(handle);
}

std::string workfilefailure(const std::string& what, const std::string& path, const std::string& source, int line,
                            int code, const std::string& description) {
    return "File " + what + " failure for \"" + path + "\" in " + source + " at or near line" + numbertext(line) +
           " is code" + numbertext(code) + " (" + description + ")";
}

int openslot(WorkFile& w, const std::string& path) {
    // A failed open leaves the slot closed but holding the new path, so later failure messages can
    // name it.
    if (w.handle >= 0) closelargefile(w.handle);
    int error = 0;
    w.handle = openlargefile(path, &error);
    w.size = 0;
    w.position = 1;
    w.path = path;
    // The fallback to EBADF keeps a failed open from being returned as 0, which callers take as
    // success.
    return w.handle < 0 ? (error != 0 ? error : EBADF) : 0;
}

bool openworkfile(WorkFiles& files, const std::string& path, int slot, WorkFileFailures& failures) {
    if (!validslot(slot)) {
        failures.internalerror(workfilefailure("open", path, "openworkfile", 1, kSubscriptOutOfRange, kSubscriptText));
        return false;
    }
    WorkFile& w = files.slots[static_cast<std::size_t>(slot)];
    if (const int error = openslot(w, path); error != 0) {
        failures.workfileproblem(workfilefailure("open", path, "openworkfile", 2, error, std::strerror(error)));
        return false;
    }
    return true;
}

void closeworkfile(WorkFiles& files, int slot) {
    if (!validslot(slot)) return;
    WorkFile& w = files.slots[static_cast<std::size_t>(slot)];
    if (w.handle < 0) return;
    closelargefile(w.handle);
    // Cleared, so that a second close cannot hit a descriptor reused since.
    w.handle = -1;
}

bool workfileread(const WorkFiles& files, int slot, std::int64_t position, std::int64_t count, unsigned char* buffer,
                  std::int64_t& bytesread, WorkFileFailures& failures) {
    bytesread = 0;
    const WorkFile* w = validslot(slot) ? &files.slots[static_cast<std::size_t>(slot)] : nullptr;
    // Stands for a slot outside the table, where no file call runs; a closed slot gets the same
    // number from `readlargefile`.
    int error = EBADF;
    if (w != nullptr && readlargefile(w->handle, position, count, buffer, bytesread, &error)) {
        return true;
    }
    failures.internalerror(workfilefailure("read", w != nullptr ? w->path : std::string(), "workfileread", 1, error,
                                           std::strerror(error)));
    return false;
}

bool workfilewrite(WorkFiles& files, int slot, std::int64_t position, std::int64_t count, const unsigned char* buffer,
                   WorkFileFailures& failures) {
    WorkFile* w = validslot(slot) ? &files.slots[static_cast<std::size_t>(slot)] : nullptr;
    int error = EBADF;
    if (w != nullptr && writelargefile(w->handle, position, count, buffer, &error)) {
        return true;
    }
    // A slot outside the table has no path to name, so the message shows an empty one.
    failures.workfileproblem(workfilefailure("write", w != nullptr ? w->path : std::string(), "workfilewrite", 1, error,
                                             std::strerror(error)));
    return false;
}

}  // namespace kelvor
