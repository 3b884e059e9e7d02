// The temporary-file-and-rename write that keeps the earlier file when a write fails.
//
// The temporary file is made beside the target under a name of its own ("NAME.tmp-XXXXXX"),
// created exclusively and never through a link, so that nothing planted in the folder can
// steer the write elsewhere and two saves of one name never share a file. Each save holds
// an advisory lock on its temporary file while it writes: a later save of the same name
// removes only the temporary files that nobody holds, those of a save that was killed.
#include "SafeFileWrite.h"

#include "DescriptorWrite.h"

#include "DescriptorStreamBuffer.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <locale>
#include <ostream>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* TemporaryMark = ".tmp-";
// Links followed from the named target to the file it names, at most.
constexpr int MaxLinks = 40;

std::string SystemText(int code) { return std::generic_category().message(code); }

SafeWriteFailure& InjectedFailure()
{
    static SafeWriteFailure failure;
    return failure;
}

// The error number the installed failure gives the step, 0 to carry it out.
int InjectedError(SafeWriteStep step) { return InjectedFailure() ? InjectedFailure()(step) : 0; }

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor()
    {
        if (_fd >= 0)
            ::close(_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return _fd; }
    // Closes now; false when the close reports an error (a write that did not reach the disk).
    bool Close()
    {
        const int fd = _fd;
        _fd = -1;
        return ::close(fd) == 0;
    }

private:
    int _fd;
};

// The file a save of path writes: path itself, or the file that its chain of links names.
bool WrittenTarget(const fs::path& path, fs::path& target, std::string& error)
{
    target = path;
    for (int links = 0; links < MaxLinks; ++links) {
        std::error_code code;
        if (!fs::is_symlink(target, code))
            return true;
        const fs::path next = fs::read_symlink(target, code);
        if (code) {
            error = path.string() + ": the link cannot be read: " + code.message() + "; nothing was written";
            return false;
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    error = path.string() + ": too many links lead from this name; nothing was written";
    return false;
}

// A refusal of the target as it stands, "" when it may be replaced.
std::string RefusalOfTarget(const std::string& named, const fs::path& target, struct stat& existing, bool& exists)
{
    exists = ::stat(target.c_str(), &existing) == 0;
    if (!exists) {
        if (errno == ENOENT)
            return {};
        return named + ": " + SystemText(errno) + "; nothing was written";
    }
    if (S_ISDIR(existing.st_mode))
        return named + " is a folder, not a file; nothing was written";
    if (!S_ISREG(existing.st_mode))
        return named + " is not a regular file; nothing was written";
    // Checked on the bits themselves, so that a read-only file stays so for every user.
    if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return named + " is read-only; the earlier file is kept";
    return {};
}

std::string RandomSuffix()
{
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(6, 'a');
    for (char& c : suffix)
        c = Letters[generator() % (sizeof(Letters) - 1)];
    return suffix;
}

bool SameFile(int fd, const fs::path& path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// Creates and locks a fresh temporary file beside target; -1 with errno set on failure.
int CreateTemporary(const fs::path& target, fs::path& temporary)
{
    if (const int injected = InjectedError(SafeWriteStep::Create)) {
        errno = injected;
        return -1;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target;
        temporary += TemporaryMark + RandomSuffix();
        const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // A clean-up of another save may have taken the name between the open and the lock.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(fd, temporary))
            return fd;
        if (SameFile(fd, temporary))
            ::unlink(temporary.c_str());
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Removes the temporary files of earlier saves of target that no running save holds.
void RemoveAbandonedTemporaries(const fs::path& target)
{
    const std::string prefix = target.filename().string() + TemporaryMark;
    std::error_code code;
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(fd, it->path()))
            ::unlink(it->path().c_str());
        ::close(fd);
    }
}

// The saved file keeps the owner and group of the one it replaces where this process may
// give them. Where the group cannot be kept, the group's permissions are dropped, so that
// they do not pass to another group.
bool KeepOwnership(int fd, const struct stat& existing)
{
    if (::fchown(fd, existing.st_uid, existing.st_gid) == 0 ||
        ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid) == 0)
        return ::fchmod(fd, existing.st_mode & 07777) == 0;
    return ::fchmod(fd, existing.st_mode & 07777 & ~static_cast<mode_t>(S_IRWXG | S_ISGID)) == 0;
}

// Copies the whole of one open file into another from its start; false on a failed read or write.
bool CopyAll(int from, int to)
{
    if (::lseek(from, 0, SEEK_SET) != 0)
        return false;
    std::array<char, 65536> chunk;
    for (;;) {
        const ssize_t got = ::read(from, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        if (!WriteToDescriptor(to, chunk.data(), static_cast<std::size_t>(got)))
            return false;
    }
}

// A file with other names (hard links) is rewritten in place, so that every name sees the
// new text; the text is already complete and on the disk in the temporary file, and the space
// is reserved before the first byte is overwritten. An empty answer when it worked.
std::string WriteThrough(const fs::path& target, const struct stat& existing, int temporary)
{
    Descriptor in(::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {};
    if (in.Get() < 0)
        return SystemText(errno);
    if (::fstat(in.Get(), &opened) != 0 || opened.st_dev != existing.st_dev || opened.st_ino != existing.st_ino)
        return "the file changed while it was saved";
    const off_t size = ::lseek(temporary, 0, SEEK_END);
    if (size < 0)
        return SystemText(errno);
    const int reserved = size > 0 ? ::posix_fallocate(in.Get(), 0, size) : 0;
    if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL)
        return SystemText(reserved);
    if (::lseek(in.Get(), 0, SEEK_SET) != 0 || !CopyAll(temporary, in.Get()) || ::ftruncate(in.Get(), size) != 0 ||
        ::fsync(in.Get()) != 0 || !in.Close())
        return SystemText(errno);
    return {};
}

void SyncFolder(const fs::path& target)
{
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool WriteFileSafely(const std::string& path, const std::function<bool(std::ostream&)>& write, std::string& error)
{
    fs::path target;
    if (!WrittenTarget(path, target, error))
        return false;
    struct stat existing {};
    bool exists = false;
    error = RefusalOfTarget(path, target, existing, exists);
    if (!error.empty())
        return false;

    // What a failure leaves: the earlier file, or no file at all.
    const std::string kept = exists ? "; the earlier file is kept" : "; nothing was written";
    RemoveAbandonedTemporaries(target);
    fs::path temporary;
    Descriptor out(CreateTemporary(target, temporary));
    if (out.Get() < 0) {
        const int code = errno;
        const std::string folder = target.parent_path().empty() ? "." : target.parent_path().string();
        const bool readOnly = code == EACCES || code == EPERM || code == EROFS;
        error = path + ": no file can be made in the folder " + folder + (readOnly ? ", which is read-only" : "") +
                " (" + SystemText(code) + ")" + kept;
        return false;
    }
    const auto fail = [&](const std::string& what) {
        const int code = errno;
        ::unlink(temporary.c_str());
        error = path + ": " + what + " (" + SystemText(code) + ")" + kept;
        return false;
    };
    // The saved file keeps the permissions, owner and group of the one it replaces (a private
    // save stays private).
    if (exists && !KeepOwnership(out.Get(), existing))
        return fail("the permissions of the file cannot be kept");
    // The text goes straight into the temporary file, a chunk at a time.
    DescriptorStreamBuffer buffer(out.Get());
    std::ostream text(&buffer);
    text.imbue(std::locale::classic());
    const bool complete = write(text) && text.flush() && !text.fail();
    if (buffer.Error() != 0) {
        errno = buffer.Error();
        return fail("the file could not be written completely (is the disk full?)");
    }
    if (!complete) {
        ::unlink(temporary.c_str());
        error = path + ": the file could not be written completely" + kept;
        return false;
    }
    if (::fsync(out.Get()) != 0)
        return fail("the file could not be written to the disk");
    if (exists && existing.st_nlink > 1) {
        const std::string failed = WriteThrough(target, existing, out.Get());
        if (failed.empty()) {
            ::unlink(temporary.c_str());
            error.clear();
            return true;
        }
        // This name gets the whole new file at least; its other names may hold a damaged one.
        if (::rename(temporary.c_str(), target.c_str()) != 0)
            return fail("the file cannot be replaced");
        error = path + ": the file's other names (hard links) could not be updated (" + failed +
                "); this name holds the new file";
        return false;
    }
    if (const int injected = InjectedError(SafeWriteStep::Rename)) {
        errno = injected;
        return fail("the file cannot be replaced");
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return fail("the file cannot be replaced");
    SyncFolder(target);
    if (!out.Close()) {
        error = path + ": the file could not be closed after it was written (" + SystemText(errno) + ")";
        return false;
    }
    error.clear();
    return true;
}

SafeWriteFailure InstallSafeWriteFailure(SafeWriteFailure failure)
{
    SafeWriteFailure previous = std::move(InjectedFailure());
    InjectedFailure() = std::move(failure);
    return previous;
}
